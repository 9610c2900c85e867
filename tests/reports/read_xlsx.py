#!/usr/bin/env python3
"""Prints a workbook as JSON for the tests: per sheet its frozen cell, its filter range, whether
the header is bold and every row as [type, value, number format] cells (type "s" text, "n" number,
"d" date or moment, null for an empty cell)."""
import json
import sys

import openpyxl


def cell(c):
    if c.value is None:
        return None
    if c.data_type == "d" or hasattr(c.value, "isoformat"):
        return ["d", c.value.isoformat(), c.number_format]
    return [c.data_type, c.value, c.number_format]


def main(path):
    book = openpyxl.load_workbook(path)
    out = {"sheets": book.sheetnames, "title": book.properties.title, "creator": book.properties.creator}
    for ws in book.worksheets:
        out[ws.title] = {
            "freeze": ws.freeze_panes,
            "filter": ws.auto_filter.ref,
            "headerBold": all(c.font.b for c in ws[1] if c.value is not None),
            "widths": [ws.column_dimensions[k].width for k in sorted(ws.column_dimensions)],
            "rows": [[cell(c) for c in row] for row in ws.iter_rows()],
        }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
