#!/usr/bin/env python3
# Python's csv module on the same files as `vivelta --export -` (the week archive's, or the single
# weeks.csv, and cfig.vtz): read, parsed with csv.reader, written with csv.writer in the export's
# layout to standard output. The wall-time yardstick of the export.
#   python3 bench/export_floor.py FOLDER
import csv
import os
import sys

folder = sys.argv[1]
out = csv.writer(sys.stdout, lineterminator="\r\n")
weeks = []
archive = os.path.join(folder, "weeks")
if os.path.isdir(archive):
    for entry in sorted(os.listdir(archive)):
        if len(entry) != 8 or not entry.endswith(".csv"):
            continue
        with open(os.path.join(archive, entry), newline="", encoding="utf-8") as year:
            rows = csv.reader(year)
            next(rows, None)
            for row in rows:
                items = []
                path = os.path.join(archive, entry[:4], row[0] + ".csv")
                if os.path.exists(path):
                    with open(path, newline="", encoding="utf-8") as week:
                        lines = csv.reader(week)
                        next(lines, None)
                        items = [line for line in lines]
                weeks.append((row[:5], items))
single = os.path.join(folder, "weeks.csv")
if os.path.exists(single):
    with open(single, newline="", encoding="utf-8") as f:
        rows = csv.reader(f)
        next(rows, None)
        for row in rows:
            if not weeks or weeks[-1][0][0] != row[0]:
                weeks.append((row[:5], []))
            if row[5]:
                weeks[-1][1].append(row[5:])
totals = []
if os.path.exists(os.path.join(folder, "cfig.vtz")):
    with open(os.path.join(folder, "cfig.vtz"), encoding="latin-1") as f:
        totals = f.read().split("\r\n")[:-1]
kept = sum(1 for head, _ in weeks if head[4] == "kept")
out.writerow(["week", "date", "time", "score", "status", "sheet", "item", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"])
number = 0
for total in totals[: max(0, len(totals) - kept)]:
    number += 1
    out.writerow([number, "", "", int(total), "kept"] + [""] * 9)
for head, items in weeks:
    number += 1
    if not items:
        out.writerow([number] + head[1:] + [""] * 9)
    for item in items:
        out.writerow([number] + head[1:] + item)
