"""The other side of the table interchange test, run with the Debian python3-dbf.

    pydbf_peer.py dump <table>    prints every record, one line each, in the test's canonical form
    pydbf_peer.py write <table>   creates a table of every type it knows, with nulls, memos and a
                                  deleted row, then dumps it as it reads it back
"""
import datetime
import sys

import dbf


def canon(table, name, value):
    ftype = chr(table.field_info(name).field_type)
    dec = table.field_info(name).decimal
    if value is None or type(value).__name__ == "NullType":
        return "NULL"
    if ftype in "CM":
        return value.rstrip().replace("\r", "\\r").replace("\n", "\\n")
    if ftype in "GP":
        return bytes(value).hex()
    if ftype in "NF":
        return "%.*f" % (dec, value)
    if ftype == "Y":
        return "%.4f" % value
    if ftype == "B":
        return "%.17g" % value
    if ftype == "I":
        return str(int(value))
    if ftype == "L":
        return "T" if value else "F"
    if ftype == "D":
        return value.strftime("%Y-%m-%d")
    if ftype == "T":
        return value.strftime("%Y-%m-%d %H:%M:%S")
    return repr(value)


def dump(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    names = table.field_names
    for record in table:
        cells = ["*" if dbf.is_deleted(record) else " "]
        cells += [canon(table, n, record[n]) for n in names]
        print("|".join(cells))
    table.close()


def write(path):
    spec = ("name C(12) null; qty N(10,3) null; rate F(8,2) null; day D null; stamp T null; "
            "ok L null; price Y null; ratio B null; cnt I null; note M null; pic G null")
    table = dbf.Table(path, spec, dbf_type="vfp", codepage="cp1250")
    table.open(dbf.READ_WRITE)
    table.append(("ăîşţâ ĂÎŞŢÂ", -1234.5, 2.25, datetime.date(2024, 2, 29),
                  datetime.datetime(2026, 12, 31, 23, 59, 58), True, 12.5, 0.1, -7,
                  "memo ăş\r\nline 2", b"\x00\x01\xff"))
    table.append(("nulls", None, None, None, None, None, 0, 0.0, 0, "", b""))
    table.append(("deleted", 1, 1, datetime.date(2000, 1, 1), datetime.datetime(2000, 1, 1),
                  False, 1, 1.0, 1, "gone", b"\x02"))
    dbf.delete(table[2])
    table.close()
    dump(path)


if __name__ == "__main__":
    {"dump": dump, "write": write}[sys.argv[1]](sys.argv[2])
