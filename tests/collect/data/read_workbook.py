"""Prints a workbook as the tests compare it, one line per fact:
sheet NAME | freeze CELL | filter RANGE | bold ROW1-CELLS... and then a line
per cell "A2 n 18" (n number, s text, d date, t time, with its value)."""
import datetime
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet %s" % sheet.title)
    print("freeze %s" % sheet.freeze_panes)
    print("filter %s" % sheet.auto_filter.ref)
    print("bold %s" % "".join("1" if c.font.b else "0" for c in sheet[1]))
    for row in sheet.iter_rows():
        for cell in row:
            v = cell.value
            if v is None:
                continue
            if isinstance(v, bool):
                kind = "b"
            elif isinstance(v, (int, float)):
                kind, v = "n", repr(v)
            elif isinstance(v, datetime.datetime):
                kind, v = "d", v.strftime("%Y-%m-%d %H:%M:%S") + " " + cell.number_format
            elif isinstance(v, datetime.time):
                kind, v = "t", v.strftime("%H:%M:%S") + " " + cell.number_format
            else:
                kind, v = "s", v.encode("unicode_escape").decode("ascii")
            print("%s %s %s" % (cell.coordinate, kind, v))
