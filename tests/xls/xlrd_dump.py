#!/usr/bin/python3
"""Prints what xlrd, an independent reader, sees in a workbook, as JSON.

Usage: /usr/bin/python3 xlrd_dump.py FILE
"""
import json
import sys

import xlrd

BORDER = {0: "none", 1: "thin", 2: "medium", 5: "thick"}
HOR = {0: "general", 1: "left", 2: "center", 3: "right"}
VERT = {0: "top", 1: "center", 2: "bottom"}


def text(cell):
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return repr(cell.value)
    return str(cell.value)


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    out = {"sheets": []}
    for sheet in book.sheets():
        s = {"name": sheet.name, "cells": [], "merged": [], "formats": {},
             "colwidths": {}, "rowheights": {}}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype != xlrd.XL_CELL_EMPTY:
                    s["cells"].append([r, c, text(cell), cell.ctype])
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                b = xf.border
                a = xf.alignment
                s["formats"]["%d,%d" % (r, c)] = {
                    "font": font.name, "height": font.height, "bold": bool(font.bold),
                    "hor": HOR.get(a.hor_align, a.hor_align), "vert": VERT.get(a.vert_align, a.vert_align),
                    "wrap": bool(a.text_wrapped),
                    "top": BORDER.get(b.top_line_style, b.top_line_style),
                    "bottom": BORDER.get(b.bottom_line_style, b.bottom_line_style),
                    "left": BORDER.get(b.left_line_style, b.left_line_style),
                    "right": BORDER.get(b.right_line_style, b.right_line_style),
                }
        for rlo, rhi, clo, chi in sheet.merged_cells:
            s["merged"].append([rlo, clo, rhi - 1, chi - 1])
        s["merged"].sort()
        for col, info in sheet.colinfo_map.items():
            s["colwidths"][str(col)] = info.width
        for row, info in sheet.rowinfo_map.items():
            s["rowheights"][str(row)] = info.height
        out["sheets"].append(s)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
