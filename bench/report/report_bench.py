#!/usr/bin/env python3
"""The collection report at scale, median of 5: formwick-cli report of a
store of a million records (ten terminals over thirty days, 20,000 articles
with a lookup file of their ordered quantities), against the goals of under
2 s and a page of under 2 MB; the peak resident memory too.
The store is made by formwick-cli collect (--lookup, then one delivery per
terminal and day).
usage: bench/report/report_bench.py [BUILD_DIR] [RECORDS]   (default: build, 1000000)
The machine's load is printed with each figure: on a shared machine the
times say more side by side than alone."""
import json, os, statistics, subprocess, sys, tempfile, time

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
cli = os.path.join(build, "cli", "formwick-cli")
TERMINALS, DAYS, ARTICLES = 10, 30, 20000


def load():
    return open("/proc/loadavg").read().split()[0]


def timed(command):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{command} failed ({status})")
    return time.perf_counter() - start, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(top, "examples", "templates", "stock-count", "stock-count.json"), encoding="utf-8") as f:
        d = json.load(f)
    lookup = d["lookups"][0]
    lookup["fieldCount"] = 4
    lookup["fields"].append({"offset": 0, "maxLength": 6})
    lookup["recordSize"] = 2 + 4 + sum(f["maxLength"] for f in lookup["fields"])
    d["forms"][0]["lines"].append({"dataType": "Lookup", "prompt": "Ordered:", "variable": "Var 1",
                                   "lookupSource": "Lookup 1", "more": {"matchDisplayField": "Look 1-4"}})
    definition = os.path.join(work, "count.json")
    with open(definition, "w", encoding="utf-8") as f:
        json.dump(d, f)
    articles = os.path.join(work, "Articles.txt")
    with open(articles, "w", newline="") as f:
        for a in range(ARTICLES):
            f.write("%013d;Article %d;PCS;%d\r\n" % (8712345000000 + a, a, (a * 7) % 50))
    store = os.path.join(work, "counts.db")
    subprocess.run([cli, "collect", definition, "--into", store, "--lookup", articles], check=True,
                   stdout=subprocess.DEVNULL)
    per = count // (TERMINALS * DAYS)
    n = 0
    for day in range(DAYS):
        for t in range(TERMINALS):
            folder = os.path.join(work, "d%02d" % day, "T%02d" % t)
            os.makedirs(folder)
            with open(os.path.join(folder, "Counts.txt"), "w", newline="") as f:
                for i in range(per):
                    n += 1
                    f.write("%013d;%06d\r\n" % (8712345000000 + (n * 7919) % (ARTICLES + 500), n % 13 + 1))
            subprocess.run([cli, "collect", definition, "--into", store, "--terminal", "T%02d" % t, "--as-new",
                            os.path.join(folder, "Counts.txt")], check=True, stdout=subprocess.DEVNULL)
    page = os.path.join(work, "report.html")
    runs = []
    for _ in range(5):
        runs.append(timed([cli, "report", store, "--definition", definition, "--counted", "Quantity",
                           "--expected", "Ordered", "-o", page]))
    seconds = statistics.median(r[0] for r in runs)
    memory = max(r[1] for r in runs)
    processor = statistics.median(r[2] for r in runs)
    size = os.path.getsize(page)
    print(f"report of {n} records: {seconds:.2f} s (goal < 2 s; processor {processor:.2f} s), page {size / 1e6:.2f} MB (goal < 2 MB), "
          f"peak {memory / 1024:.0f} MiB, load {load()}")
