#!/usr/bin/python3
"""A stand-in of the companion query program for the scenarios, installed as its executable.
Called as the program calls it (run, query code, host program, working folder, its own
folder, user, query set), it reads the CSV file the query set names in its own folder and
writes its rows, numbered from 1, as the result table reimp.dbf of the working folder with
the columns of the receipt import: the final place is the file's place, or the article's when
the file gives none; the final sale price the file's, or the article's when the file gives
none. A query set that is not a plain name is refused."""

import csv
import os
import sys
from decimal import Decimal

import dbf

COLUMNS = ("ncrt N(4,0); codpr C(13); artnr N(8,0); cn N(2,0); cant N(10,3); tl C(2); "
           "ir_lp N(5,0); fmlp N(5,0); lp N(5,0); lopa C(25); pftva N(14,4); "
           "nm_prva N(14,4); vvta C(3); vl_curs N(10,4); vl_roun N(6,4); ir_prva N(14,4); "
           "pvftva N(14,4); tva N(2,0); denumire C(50); prva N(14,4); cantit C(10)")


def number(text):
    return Decimal(text) if text.strip() else Decimal(0)


def main(argv):
    if len(argv) != 8 or argv[1] != "run":
        print("usage: bv.exe run code host working-folder own-folder user set", file=sys.stderr)
        return 2
    working, own, query_set = argv[4], argv[5], argv[7]
    if not query_set or os.sep in query_set or "/" in query_set or ".." in query_set:
        print(f"not a query set: {query_set!r}", file=sys.stderr)
        return 2
    with open(os.path.join(own, query_set + ".csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter=";"))
    table = dbf.Table(os.path.join(working, "reimp.dbf"), COLUMNS, codepage="cp1250")
    table.open(dbf.READ_WRITE)
    for n, r in enumerate(rows, start=1):
        ir_lp, fmlp = number(r["ir_lp"]), number(r["fmlp"])
        ir_prva, nm_prva = number(r["ir_prva"]), number(r["nm_prva"])
        cant = number(r["cant"])
        price = ir_prva if ir_prva else nm_prva
        table.append({
            "ncrt": n, "codpr": r["codpr"], "artnr": number(r["artnr"]), "cn": number(r["cn"]),
            "cant": cant, "tl": "  ", "ir_lp": ir_lp, "fmlp": fmlp,
            "lp": ir_lp if ir_lp else fmlp, "lopa": r["lopa"], "pftva": number(r["pftva"]),
            "nm_prva": nm_prva, "vvta": "", "vl_curs": 0, "vl_roun": 0, "ir_prva": ir_prva,
            "pvftva": price, "tva": number(r["tva"]), "denumire": r["denumire"],
            "prva": price, "cantit": str(cant)})
    table.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
