"""Reads files back through LibreOffice Calc and compares its cells with what was written.

  libreoffice_cells.py SOFFICE FOLDER

FOLDER holds the exports: NAME.csv files, each read with Calc's default import (Tab, Comma and
Semicolon ticked, '"' as the quote) in the language of its decimal mark (people-comma*.csv and
batch-comma*.csv in Russian, the others in English), must give exactly the fields an RFC 4180
reader finds; journal.xlsx must give people-point.csv's cells, its time a date-time cell, and
columns as wide as their widest text. Prints one line a file and exits 1 on any difference.
"""
import csv
import datetime
import glob
import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

import openpyxl

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
RUSSIAN, ENGLISH = 1049, 1033


def convert(soffice, folder, files, infilter):
    """Each file as flat ODS in FOLDER/calc, through one soffice run with a profile of its own."""
    out = os.path.join(folder, "calc")
    profile = os.path.join(folder, "profile")
    command = [soffice, "-env:UserInstallation=file://" + profile, "--headless", "--norestore"]
    if infilter:
        command.append("--infilter=" + infilter)
    command += ["--convert-to", "fods", "--outdir", out] + files
    environment = dict(os.environ, HOME=os.path.join(folder, "home"))
    subprocess.run(command, check=True, env=environment, stdout=subprocess.DEVNULL, timeout=240)
    return {f: os.path.join(out, os.path.splitext(os.path.basename(f))[0] + ".fods") for f in files}


def paragraph_text(element):
    """A paragraph's text with its tabs, runs of spaces and line breaks, which ODF writes as elements."""
    parts = [element.text or ""]
    for child in element:
        name = child.tag.rsplit("}", 1)[-1]
        if name == "tab":
            parts.append("\t")
        elif name == "s":
            parts.append(" " * int(child.get("{%s}c" % NS["text"], "1")))
        elif name == "line-break":
            parts.append("\n")
        else:
            parts.append(paragraph_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def cells(fods):
    """The sheet's rows as (type, value, text) cells, empty cells and rows at the ends dropped."""
    rows = []
    for row in ET.parse(fods).iter("{%s}table-row" % NS["table"]):
        found = []
        for cell in row.findall("table:table-cell", NS):
            repeated = int(cell.get("{%s}number-columns-repeated" % NS["table"], "1"))
            kind = cell.get("{%s}value-type" % NS["office"])
            value = cell.get("{%s}value" % NS["office"]) or cell.get("{%s}date-value" % NS["office"])
            text = "\n".join(paragraph_text(p) for p in cell.findall("text:p", NS))
            found += [(kind, value, text)] * min(repeated, 100)
        while found and found[-1][0] is None and not found[-1][2]:
            found.pop()
        rows.append(found)
    while rows and not rows[-1]:
        rows.pop()
    return rows


def written(path):
    """The fields as written, read by an RFC 4180 reader with the file's own delimiter."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        text = f.read()
    first = text.split("\r\n", 1)[0]
    delimiter = max(",;\t", key=first.count)
    rows = [list(r) for r in csv.reader(text.splitlines(keepends=True), delimiter=delimiter)]
    for r in rows:
        while r and r[-1] == "":
            r.pop()
    return rows


def same(cell, field, mark):
    kind, value, text = cell
    if kind == "float":
        # Calc keeps 15 significant digits of a number.
        try:
            return math.isclose(float(field.replace(mark, ".")), float(value), rel_tol=1e-14)
        except ValueError:
            return False
    if kind == "date":
        # A time as the Russian Calc reads one: the same moment.
        try:
            return datetime.datetime.strptime(field, "%d.%m.%Y %H:%M:%S") == datetime.datetime.fromisoformat(value)
        except ValueError:
            return False
    if kind is None:
        return field == ""
    return kind == "string" and text == field


def compare(name, got, want, mark, problems):
    if len(got) != len(want):
        problems.append(f"{name}: {len(got)} rows in Calc, {len(want)} written")
    for n, (g, w) in enumerate(zip(got, want), 1):
        if len(g) != len(w):
            problems.append(f"{name} row {n}: {len(g)} columns in Calc, {len(w)} written: {[c[2] for c in g]}")
            continue
        for k, (cell, field) in enumerate(zip(g, w), 1):
            if not same(cell, field, mark):
                problems.append(f"{name} row {n} column {k}: Calc read {cell}, written {field!r}")


def check_workbook(book, fods, people, problems):
    want = written(people)
    got = cells(fods)
    if len(got) != len(want):
        problems.append(f"journal.xlsx: {len(got)} rows, {len(want)} in people-point.csv")
    for n, (g, w) in enumerate(zip(got, want), 1):
        for k, (cell, field) in enumerate(zip(g, w), 1):
            if n > 1 and k == 1:
                # The time: a date-time cell of the moment the CSV shows.
                moment = datetime.datetime.strptime(field, "%d.%m.%Y %H:%M:%S")
                if cell[0] != "date" or datetime.datetime.fromisoformat(cell[1]) != moment:
                    problems.append(f"journal.xlsx row {n}: the time is {cell}, not a date-time of {field}")
            elif not same(cell, field, "."):
                problems.append(f"journal.xlsx row {n} column {k}: Calc read {cell}, written {field!r}")
    # Each column as wide as its widest text (the time as its format shows it), within limits.
    sheet = openpyxl.load_workbook(book).active
    for k in range(len(want[0])):
        letter = openpyxl.utils.get_column_letter(k + 1)
        widest = max(len(r[k]) if k < len(r) else 0 for r in want)
        expected = min(max(widest, 8), 80) + 2
        # libxlsxwriter adds Excel's padding of a few pixels to the width asked for.
        width = sheet.column_dimensions[letter].width
        if not expected <= width < expected + 1:
            problems.append(f"journal.xlsx column {letter}: {width} wide, its widest text needs {expected}")


def main():
    soffice, folder = sys.argv[1], sys.argv[2]
    problems = []
    csvs = sorted(glob.glob(os.path.join(folder, "*.csv")))
    russian = [f for f in csvs if "-comma" in os.path.basename(f)]
    english = [f for f in csvs if f not in russian]
    for files, language, mark in ((russian, RUSSIAN, ","), (english, ENGLISH, ".")):
        if not files:
            continue
        # Calc's default import: Tab, Comma and Semicolon, '"', UTF-8, from line 1, the language.
        converted = convert(soffice, folder, files, f"CSV:9/44/59,34,76,1,,{language}")
        for path in files:
            before = len(problems)
            compare(os.path.basename(path), cells(converted[path]), written(path), mark, problems)
            print(os.path.basename(path), "ok" if len(problems) == before else "differs")
    book = os.path.join(folder, "journal.xlsx")
    if os.path.exists(book):
        converted = convert(soffice, folder, [book], None)
        before = len(problems)
        check_workbook(book, converted[book], os.path.join(folder, "people-point.csv"), problems)
        print("journal.xlsx", "ok" if len(problems) == before else "differs")
    for p in problems:
        print(p, file=sys.stderr)
    sys.exit(1 if problems else 0)


main()
