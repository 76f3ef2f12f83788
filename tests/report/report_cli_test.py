"""formwick-cli collect --lookup, report and records --format xlsx, end to end.

A stock count of two terminals is collected with its lookup file (articles
with the quantity ordered, one description holding HTML); the report's
counted-against-expected table is checked against SQL over the same store;
the page is opened in headless Chromium from file://: no request, no console
error, no script, printed to A4; its screenshot is kept for a person to look
at (report.png). The workbook `records` writes is read back cell by cell
against the CSV of the same records, and the report's workbook against SQL.

usage: /usr/bin/python3 report_cli_test.py --cli FORMWICK_CLI --examples DIR --work DIR --part report|workbook|summary
Exit status 77 (skipped) when Chromium, selenium or openpyxl is missing.
"""
import argparse
import base64
import csv
import html.parser
import io
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

SKIP = 77

ARTICLES = [
    ("8712345678906", "Coffee beans 1kg", "BAG", "12"),
    ("8712345678913", "Tea <script>alert(1)</script>", "BOX", "5"),
    ("8712345678920", "Sugar 1kg", "BAG", "7"),
    ("0000000000017", "Never counted", "PCS", "3"),
]
# terminal -> records (article, quantity)
COUNTS = {
    "T1": [("8712345678906", 5), ("8712345678913", 2), ("8712345678906", 4)],
    "T2": [("8712345678906", 1), ("8712345678920", 7), ("0099999999999", 2)],
}


def definition(examples, work):
    """The stock-count template with the quantity ordered as a fourth lookup
    field, shown on a Lookup line "Ordered:"."""
    with open(os.path.join(examples, "templates", "stock-count", "stock-count.json"), encoding="utf-8") as f:
        d = json.load(f)
    lookup = d["lookups"][0]
    lookup["fieldCount"] = 4
    lookup["fields"].append({"offset": 0, "maxLength": 6})
    lookup["recordSize"] = 2 + 4 + sum(f["maxLength"] for f in lookup["fields"])
    lines = d["forms"][0]["lines"]
    lines.append({"dataType": "Lookup", "prompt": "Ordered:", "variable": "Var 1", "lookupSource": "Lookup 1",
                  "more": {"matchDisplayField": "Look 1-4"}})
    path = os.path.join(work, "count.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(d, f)
    return path


def run(args, *words, ok=True):
    r = subprocess.run([args.cli, *words], capture_output=True, text=True)
    if ok:
        assert r.returncode == 0, "%s: %s %s" % (words, r.stdout, r.stderr)
    return r


class Cells(html.parser.HTMLParser):
    """Every table row of a page as its cells' texts."""

    def __init__(self):
        super().__init__()
        self.rows, self.row, self.cell, self.table = [], None, None, 0

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.table += 1
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.row is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr":
            self.rows.append((self.table, self.row))
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def collect(args, work):
    d = definition(args.examples, work)
    with open(os.path.join(work, "Articles.txt"), "w", encoding="utf-8", newline="") as f:
        for a in ARTICLES:
            f.write(";".join(a) + "\r\n")
    store = os.path.join(work, "counts.db")
    for terminal, records in COUNTS.items():
        folder = os.path.join(work, "counts", terminal)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Counts.txt"), "w", newline="") as f:
            for article, quantity in records:
                f.write("%s;%06d\r\n" % (article, quantity))
    run(args, "collect", d, "--into", store, "--lookup", os.path.join(work, "Articles.txt"))
    again = run(args, "collect", d, "--into", store, "--lookup", "1=" + os.path.join(work, "Articles.txt"))
    assert "unchanged" in again.stdout, again.stdout
    for terminal in COUNTS:
        run(args, "collect", d, "--into", store, "--terminal", terminal,
            os.path.join(work, "counts", terminal, "Counts.txt"))
    return d, store


def check_figures(store, page):
    """The counted-against-expected rows against SQL over the store."""
    db = sqlite3.connect(store)
    version = db.execute("SELECT max(id) FROM lookup_versions WHERE lookup_table = 'lookup_Articles'").fetchone()[0]
    expected = dict(db.execute('SELECT "Look 1-1", "Look 1-4" FROM lookup_Articles WHERE version = ?', (version,)))
    counted = dict(db.execute('SELECT "Var 1", total("Var 2") FROM Counts GROUP BY "Var 1"'))
    parser = Cells()
    with open(page, encoding="utf-8") as f:
        parser.feed(f.read())
    head = ["Key", "Description", "Expected", "Counted", "Difference"]
    table = next(t for t, row in parser.rows if row == head)
    shown = {row[0]: row for t, row in parser.rows if t == table and row != head}
    keys = set(expected) | set(counted)
    assert set(shown) == keys, (shown, keys)
    for key in keys:
        e = float(expected[key]) if key in expected else None
        c = counted.get(key)
        row = shown[key]
        assert row[2] == ("never expected" if e is None else "%g" % e), (key, row)
        assert row[3] == ("never counted" if c is None else "%g" % c), (key, row)
        assert float(row[4]) == (c or 0) - (e or 0), (key, row)
    # Largest differences first.
    diffs = [abs(float(r[4])) for r in list(shown.values())]
    assert diffs == sorted(diffs, reverse=True), diffs
    # The description as the lookup holds it (cut to its field's 20
    # characters, as the terminal cuts it), markup shown as text.
    described = db.execute('SELECT "Look 1-2" FROM lookup_Articles WHERE "Look 1-1" = ?', ("8712345678913",)).fetchone()[0]
    assert described == "Tea <script>alert(1)", described
    assert shown["8712345678913"][1] == described


def start_chromium(work):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=900,1400", "--user-data-dir=" + tempfile.mkdtemp(dir=work)):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


def check_in_browser(work, page):
    driver = start_chromium(work)
    try:
        url = "file://" + page
        driver.get(url)
        assert driver.execute_script("return document.scripts.length") == 0
        assert driver.execute_script("return document.querySelectorAll('svg.chart').length") >= 2
        text = driver.execute_script("return document.body.innerText")
        assert "Tea <script>alert(1)" in text
        driver.save_screenshot(os.path.join(work, "report.png"))
        pdf = driver.execute_cdp_cmd("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69,
                                                         "preferCSSPageSize": True})
        data = base64.b64decode(pdf["data"])
        with open(os.path.join(work, "report.pdf"), "wb") as f:
            f.write(data)
        assert data.startswith(b"%PDF")
        errors = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
        assert not errors, "the page logged: %s" % errors
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            requested = message["params"]["request"]["url"]
            if requested.startswith("chrome://") or message["params"].get("documentURL", "").startswith("chrome://"):
                continue
            assert requested == url, "the page asked for " + requested
    finally:
        driver.quit()


def part_report(args, work):
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("skipped: selenium is missing")
        return SKIP
    if not shutil.which("chromedriver"):
        print("skipped: chromedriver is missing")
        return SKIP
    d, store = collect(args, work)
    page = os.path.join(work, "report.html")
    run(args, "report", store, "--definition", d, "--counted", "Quantity", "--expected", "Ordered", "-o", page)
    check_figures(store, page)
    refused = run(args, "report", store, "--expected", "Weight", "-o", os.path.join(work, "no.html"), ok=False)
    assert refused.returncode == 1 and "--expected Weight" in refused.stderr, refused.stderr
    assert not os.path.exists(os.path.join(work, "no.html"))
    check_in_browser(work, page)
    return 0


def part_workbook(args, work):
    try:
        import openpyxl
    except ImportError:
        print("skipped: openpyxl is missing")
        return SKIP
    d = definition(args.examples, work)
    data = os.path.join(work, "Counts.txt")
    with open(data, "w", newline="") as f:
        f.write("0004711      ;000018\r\n8712345678906;000005\r\n0000000000001;      \r\n")
    book = os.path.join(work, "counts.xlsx")
    run(args, "records", d, data, "--format", "xlsx", "-o", book)
    table = run(args, "records", d, data).stdout
    rows = list(csv.reader(io.StringIO(table)))
    sheet = openpyxl.load_workbook(book).worksheets[0]
    assert sheet.title == "Counts" and sheet.freeze_panes == "A2", (sheet.title, sheet.freeze_panes)
    got = [[c.value for c in row] for row in sheet.iter_rows()]
    assert len(got) == len(rows), (got, rows)
    assert got[0] == rows[0], (got[0], rows[0])
    assert all(c.font.b for c in sheet[1])
    for want, have in zip(rows[1:], got[1:]):
        for header, w, h in zip(rows[0], want, have):
            if header in ("Quantity", "Line"):
                assert h == (float(w) if w else None), (header, w, h)  # numbers as numbers, empty stays empty
            else:
                assert h == w, (header, w, h)  # text keeps every leading zero
    assert got[1][0] == "0004711"
    usage = run(args, "records", d, data, "--format", "xlsx", ok=False)
    assert usage.returncode == 2 and "needs -o" in usage.stderr, usage.stderr
    return 0


def part_summary(args, work):
    """report --workbook: the counted-against-expected sheet and the key
    field's full list, cell by cell against SQL over the same store."""
    try:
        import openpyxl
    except ImportError:
        print("skipped: openpyxl is missing")
        return SKIP
    d, store = collect(args, work)
    book = os.path.join(work, "summary.xlsx")
    run(args, "report", store, "--definition", d, "--counted", "Quantity", "--expected", "Ordered", "--workbook", book)
    workbook = openpyxl.load_workbook(book)
    db = sqlite3.connect(store)
    version = db.execute("SELECT max(id) FROM lookup_versions WHERE lookup_table = 'lookup_Articles'").fetchone()[0]
    expected = {k: float(v) for k, v in
                db.execute('SELECT "Look 1-1", "Look 1-4" FROM lookup_Articles WHERE version = ?', (version,))}
    described = dict(db.execute('SELECT "Look 1-1", "Look 1-2" FROM lookup_Articles WHERE version = ?', (version,)))
    counted = dict(db.execute('SELECT "Var 1", total("Var 2") FROM Counts GROUP BY "Var 1"'))

    sheet = workbook["Counted against expected"]
    rows = [[c.value for c in row] for row in sheet.iter_rows()]
    assert rows[0] == ["Key", "Description", "Expected", "Counted", "Difference", "Note"], rows[0]
    assert sheet.freeze_panes == "A2" and all(c.font.b for c in sheet[1])
    keys = set(expected) | set(counted)
    assert sorted(r[0] for r in rows[1:]) == sorted(keys), rows
    for key, description, e, c, difference, note in rows[1:]:
        assert isinstance(key, str)  # a barcode is text, its leading zeros kept
        assert description == described.get(key), (key, description)
        assert e == expected.get(key), (key, e)
        assert c == counted.get(key), (key, c)
        assert isinstance(difference, (int, float)) and difference == (c or 0) - (e or 0), (key, difference)
        assert note == ("never counted" if c is None else "never expected" if e is None else None), (key, note)
    differences = [abs(r[4]) for r in rows[1:]]
    assert differences == sorted(differences, reverse=True), differences
    assert "0000000000017" in [r[0] for r in rows[1:]] and "0099999999999" in [r[0] for r in rows[1:]]

    # The key field's full list: every key with its records and total.
    key_label = db.execute("SELECT label FROM labels WHERE data_table = 'Counts' AND name = 'Var 1'").fetchone()[0]
    rows = [[c.value for c in row] for row in workbook[key_label].iter_rows()]
    assert rows[0][:3] == [key_label, "Description", "Records"], rows[0]
    listed = {r[0]: r for r in rows[1:]}
    for key, records, total in db.execute('SELECT "Var 1", count(*), total("Var 2") FROM Counts GROUP BY "Var 1"'):
        assert listed[key][2] == records and listed[key][3] == total, (key, listed[key])
    assert len(listed) == db.execute('SELECT count(DISTINCT "Var 1") FROM Counts').fetchone()[0]
    return 0


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cli", "--examples", "--work", "--part"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    work = os.path.join(os.path.abspath(args.work), args.part)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    return {"report": part_report, "workbook": part_workbook, "summary": part_summary}[args.part](args, work)


if __name__ == "__main__":
    sys.exit(main())
