#!/usr/bin/env python3
"""A collection in a PostgreSQL server, side by side in one run, median of 5:
  - formwick-cli collect of a 1,000,000-record data file (the example's
    layout) into a new schema of a private server, against psql's \\copy of
    the same records as CSV into a new table of the same typed columns (the
    store table's: the record columns, batch, file, line, terminal, time of
    adding), and against \\copy of the CSV that `records` writes (the
    record columns, file and line) into those columns, typed the same;
  - eight collectors at once, 100,000 records each (eight terminals), into
    one schema: their total rate against one collector's.
The server is a private one (tests/support/postgres_server.sh) in a folder
under /tmp on a free port, stopped at the end; like the test server it runs
without fsync, so the figures measure the programs, not the disk.
usage: bench/collect/postgres_bench.py [BUILD_DIR] [RECORDS]   (default: build, 1000000)"""
import os, resource, statistics, subprocess, sys, tempfile, time

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
cli = os.path.join(build, "cli", "formwick-cli")
example = os.path.join(top, "examples", "stock.json")
server_script = os.path.join(top, "tests", "support", "postgres_server.sh")
psql = "psql"


def load():
    return open("/proc/loadavg").read().split()[0]


def write_data(path, records, first=0):
    with open(path, "w", newline="") as f:
        for i in range(first, first + records):
            f.write(f"{4000000000000 + i:<13};{i % 1000000:06d}\r\n")


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def server_cpu():
    """Processor seconds of the server's processes that ended (each session
    is one, reaped by the postmaster) and of those still running."""
    pid = open(os.path.join(server, "data", "postmaster.pid")).readline().strip()
    tick = os.sysconf("SC_CLK_TCK")
    total = 0
    for p in [pid] + open(f"/proc/{pid}/task/{pid}/children").read().split():
        try:
            fields = open(f"/proc/{p}/stat").read().rsplit(")", 1)[1].split()
        except FileNotFoundError:
            continue
        total += sum(int(f) for f in fields[11:15]) if p == pid else sum(int(f) for f in fields[11:13])
    return total / tick


cpu = {}


def timed(command, key=None, **kw):
    """Wall seconds; with `key`, the processor seconds of the program and of
    the server are kept under it too."""
    client, serve = children_cpu(), server_cpu()
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **kw)
    wall = time.perf_counter() - start
    if key:
        cpu.setdefault(key, []).append((children_cpu() - client, server_cpu() - serve))
    return wall


server = f"/tmp/formwick-pg-bench-{os.getuid()}-{os.getpid()}"
subprocess.run(["bash", server_script, "setup", server], check=True)
try:
    port = open(os.path.join(server, "port")).read().strip()
    user = open(os.path.join(server, "user")).read().strip()
    env = dict(os.environ, PGHOST=server, PGPORT=port, PGUSER=user, PGDATABASE="postgres")
    uri = f"postgresql://{user}@/postgres?host={server}&port={port}"

    def sql(text):
        return subprocess.run([psql, "-qAtX", "-v", "ON_ERROR_STOP=1", "-c", text], env=env, check=True,
                              capture_output=True, text=True).stdout.strip()

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "Counts.txt")
        write_data(data, count)
        csv = os.path.join(work, "counts.csv")
        subprocess.run([cli, "records", example, data, "--header", "names", "-o", csv], check=True)
        header = open(csv, encoding="utf-8-sig").readline().strip()

        # The same records with the store table's columns (batch, file,
        # line, terminal, time of adding), for a \copy into a table of the
        # same typed columns; and the CSV that `records` writes, for a
        # \copy into its columns typed as the store types them.
        subprocess.run([cli, "collect", example, "--terminal", "T1", "--into", uri, "--schema", "probe", data],
                       check=True, stdout=subprocess.DEVNULL)
        same = os.path.join(work, "same-columns.csv")
        subprocess.run([psql, "-qX", "-v", "ON_ERROR_STOP=1", "-c",
                        f"\\copy (SELECT * FROM probe.\"Counts\") TO '{same}' WITH (FORMAT csv)"], env=env, check=True)
        types = dict(line.split("|", 1) for line in sql(
            "SELECT attname || '|' || format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
            "'probe.\"Counts\"'::regclass AND attnum > 0 AND NOT attisdropped").splitlines())
        record_columns = ['"%s" %s' % (name, types[name]) for name in header.split(",")]

        runs = {"collect": [], "copy": [], "same": []}
        loads = []
        for i in range(5):
            loads.append(load())
            runs["collect"].append(timed([cli, "collect", example, "--terminal", "T1", "--into", uri,
                                          "--schema", f"run{i}", data], "collect"))
            sql(f"CREATE TABLE copy{i} ({', '.join(record_columns)}); "
                f"CREATE TABLE same{i} (LIKE probe.\"Counts\")")
            runs["copy"].append(timed([psql, "-qX", "-v", "ON_ERROR_STOP=1", "-c",
                                       f"\\copy copy{i} FROM '{csv}' WITH (FORMAT csv, HEADER true)"], "copy", env=env))
            runs["same"].append(timed([psql, "-qX", "-v", "ON_ERROR_STOP=1", "-c",
                                       f"\\copy same{i} FROM '{same}' WITH (FORMAT csv)"], "same", env=env))
        median = {k: statistics.median(v) for k, v in runs.items()}
        print(f"{count} records into PostgreSQL 15, median of 5 (load average during the runs: {' '.join(loads)})")
        print(f"  formwick-cli collect into a new schema            {median['collect']:7.3f} s  {count / median['collect']:>10,.0f} records/s")
        print(f"  psql \\copy, the store table's columns (CSV)       {median['same']:7.3f} s  {count / median['same']:>10,.0f} records/s")
        print(f"  psql \\copy, the columns of `records` CSV          {median['copy']:7.3f} s  {count / median['copy']:>10,.0f} records/s")
        for key, name in (("collect", "collect"), ("same", "\\copy, same columns"), ("copy", "\\copy, records CSV")):
            client = statistics.median(c for c, _ in cpu[key])
            serve = statistics.median(s for _, s in cpu[key])
            print(f"  processor time, {name:22} client {client:6.2f} s  server {serve:6.2f} s  (medians)")
        print(f"  collect / \\copy of the same columns: {median['collect'] / median['same']:.2f}x; "
              f"/ \\copy of the records CSV: {median['collect'] / median['copy']:.2f}x")

        # Eight collectors at once against one, 100,000 records each.
        each = 100000
        files = []
        for k in range(8):
            folder = os.path.join(work, f"t{k}")
            os.mkdir(folder)
            files.append(os.path.join(folder, "Counts.txt"))
            write_data(files[-1], each, first=k * each)
        one, eight = [], []
        for i in range(5):
            one.append(timed([cli, "collect", example, "--terminal", "T0", "--into", uri, "--schema", f"one{i}", files[0]]))
            start = time.perf_counter()
            children = [subprocess.Popen([cli, "collect", example, "--terminal", f"T{k}", "--into", uri,
                                          "--schema", f"eight{i}", files[k]], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                        for k in range(8)]
            if any(c.wait() != 0 for c in children):
                sys.exit("a collector failed")
            eight.append(time.perf_counter() - start)
            stored = sql(f"SELECT count(*) FROM eight{i}.\"Counts\"")
            if int(stored) != 8 * each:
                sys.exit(f"eight collectors stored {stored} records, not {8 * each}")
        m1, m8 = statistics.median(one), statistics.median(eight)
        print(f"  one collector, {each:,} records             {m1:7.3f} s  {each / m1:>10,.0f} records/s")
        print(f"  eight collectors at once, {each:,} each      {m8:7.3f} s  {8 * each / m8:>10,.0f} records/s in all"
              f" ({8 * each / m8 / (each / m1):.2f}x one)")
finally:
    subprocess.run(["bash", server_script, "cleanup", server], check=False)
