#!/usr/bin/python3
"""A stand-in of the companion query program for the scenarios, installed as its executable.
Called as the program calls it (run, query code, host program, working folder, its own
folder, user, query set), it reads the CSV file the query set names in its own folder
(<set>.csv, ';' between the columns) and writes its rows as the result table <set>.dbf of the
working folder, each column with the type its name has in the result tables of the automatic
documents. A query set that is not a plain name, or a column it does not know, is refused."""

import csv
import os
import sys
from decimal import Decimal

import dbf

TYPES = {
    "ncrt": "N(4,0)", "codpr": "C(13)", "artnr": "N(8,0)", "cn": "N(2,0)", "cant": "N(10,3)",
    "tl": "C(2)", "ir_lp": "N(5,0)", "fmlp": "N(5,0)", "lp": "N(5,0)", "lopa": "C(25)",
    "pftva": "N(14,4)", "nm_prva": "N(14,4)", "vvta": "C(3)", "vl_curs": "N(10,4)",
    "vl_roun": "N(6,4)", "ir_prva": "N(14,4)", "pvftva": "N(14,4)", "tva": "N(2,0)",
    "denumire": "C(50)", "prva": "N(14,4)", "cantit": "C(10)", "dema": "C(35)",
    "cath": "C(25)", "prgest": "N(18,8)", "ft": "C(2)", "fd": "C(2)", "nd": "N(7,0)",
    "prun": "N(14,4)", "lot": "C(10)", "stoc": "N(10,3)", "err": "L", "chnged": "N(1,0)",
    "schpret": "L", "prun_": "N(14,4)", "ft1": "C(2)", "fd1": "C(2)", "nd1": "N(7,0)",
    "padaos": "N(8,2)", "prlist": "N(14,4)", "prlistl": "N(14,4)", "redu": "N(8,2)",
    "grup": "N(5,0)",
}


def value(kind, text):
    """A CSV cell as the column's type holds it (a logical from T or 1)."""
    if kind[0] == "N":
        return Decimal(text) if text.strip() else Decimal(0)
    if kind[0] == "L":
        return text.strip().upper() in ("T", "1")
    return text


def main(argv):
    if len(argv) != 8 or argv[1] != "run":
        print("usage: bv.exe run code host working-folder own-folder user set", file=sys.stderr)
        return 2
    working, own, query_set = argv[4], argv[5], argv[7]
    if not query_set or "/" in query_set or "\\" in query_set or ".." in query_set:
        print(f"not a query set: {query_set!r}", file=sys.stderr)
        return 2
    with open(os.path.join(own, query_set + ".csv"), newline="", encoding="utf-8") as f:
        reader = csv.DictReader(f, delimiter=";")
        rows = list(reader)
        columns = reader.fieldnames
    unknown = [c for c in columns if c not in TYPES]
    if unknown:
        print(f"unknown columns: {unknown}", file=sys.stderr)
        return 2
    table = dbf.Table(os.path.join(working, query_set + ".dbf"),
                      "; ".join(f"{c} {TYPES[c]}" for c in columns), codepage="cp1250")
    table.open(dbf.READ_WRITE)
    for r in rows:
        table.append({c: value(TYPES[c], v) for c, v in r.items()})
    table.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
