#!/usr/bin/env python3
"""Collected data at scale, side by side in one run, median of 5 each:
  - formwick-cli records of a 1,000,000-record data file (the example's
    layout) to CSV, against the sqlite3 shell's .import --csv of the same
    records as CSV into a new table of a new file (its default settings);
  - formwick-cli collect of the same file into a new store (at least
    300,000 records/s, and no slower than the .import);
  - the check for damage every collect makes before it writes (PRAGMA
    quick_check) on the store of a million records;
  - the peak resident memory of records and collect.
usage: bench/collect/collect_bench.py [BUILD_DIR] [RECORDS]   (default: build, 1000000)
The machine's load is printed with each figure: on a shared machine the
times say more side by side than alone."""
import os, statistics, subprocess, sys, tempfile, time

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
cli = os.path.join(build, "cli", "formwick-cli")
example = os.path.join(top, "examples", "stock.json")


def load():
    return open("/proc/loadavg").read().split()[0]


def timed(command, **kw):
    """Wall seconds, processor seconds and peak resident KiB of one run of `command`."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, **kw)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed ({status})")
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, "Counts.txt")
    with open(data, "w", newline="") as f:
        for i in range(count):
            f.write(f"{4000000000000 + i:<13};{i % 1000000:06d}\r\n")
    csv = os.path.join(work, "counts.csv")
    subprocess.run([cli, "records", example, data, "-o", csv], check=True)

    runs = {"records": [], "import": [], "collect": []}
    cpu = {"records": [], "import": [], "collect": []}
    rss = {"records": 0, "collect": 0}
    loads = []
    for i in range(5):
        loads.append(load())
        s, c, k = timed([cli, "records", example, data, "-o", os.path.join(work, "out.csv")])
        runs["records"].append(s)
        cpu["records"].append(c)
        rss["records"] = max(rss["records"], k)
        db = os.path.join(work, f"import{i}.db")
        s, c, _ = timed(["sqlite3", db, ".import --csv " + csv + " counts"])
        runs["import"].append(s)
        cpu["import"].append(c)
        store = os.path.join(work, f"store{i}.sqlite")
        s, c, k = timed([cli, "collect", example, "--into", store, data])
        runs["collect"].append(s)
        cpu["collect"].append(c)
        rss["collect"] = max(rss["collect"], k)
        os.remove(db)
        if i < 4:
            os.remove(store)

    # The check every collect makes before it writes, on the last store.
    checks, check_cpu = [], []
    for i in range(5):
        s, c, _ = timed(["sqlite3", store, "PRAGMA quick_check"])
        checks.append(s)
        check_cpu.append(c)
    opened, opened_cpu = [], []
    for i in range(5):
        s, c, _ = timed(["sqlite3", store, "SELECT 1"])
        opened.append(s)
        opened_cpu.append(c)

    median = {k: statistics.median(v) for k, v in runs.items()}
    median_cpu = {k: statistics.median(v) for k, v in cpu.items()}
    print(f"{count} records, median of 5 (load average during the runs: {' '.join(loads)})")
    for name, what in (("records", "formwick-cli records to CSV"),
                       ("import", "sqlite3 .import --csv into a new file"),
                       ("collect", "formwick-cli collect into a new store")):
        print(f"  {what:40} {median[name]:7.3f} s  {count / median[name]:>10,.0f} records/s"
              f"   (processor {median_cpu[name]:.3f} s: {count / median_cpu[name]:,.0f} records/s)")
    print(f"  records / import: {median['records'] / median['import']:.2f}x, "
          f"collect / import: {median['collect'] / median['import']:.2f}x")
    check = statistics.median(checks) - statistics.median(opened)
    check_p = statistics.median(check_cpu) - statistics.median(opened_cpu)
    print(f"  quick_check of the store of {count} records: {check:.3f} s (processor {check_p:.3f} s) "
          f"(store {os.path.getsize(store) / 1048576:.0f} MiB)")
    for what, m in (("wall", median), ("processor", median_cpu)):
        rate = count / m['collect']
        print(f"  collect ({what} time): {rate:,.0f} records/s ({'at least' if rate >= 300000 else 'BELOW'} 300,000), "
              f"{'no slower than' if m['collect'] <= m['import'] else 'SLOWER than'} .import")
    print(f"  peak resident memory: records {rss['records'] / 1024:.1f} MiB, collect {rss['collect'] / 1024:.1f} MiB")
