"""The stored rows a scenario checks, read twice: with the project's reader (table_rows) and
with python3-dbf, an outside reader of the format. Both must give the same rows."""

import datetime
import decimal
import json
import os
import subprocess
import time

import dbf


class Tables:
    def __init__(self, build_dir, folder):
        self.reader = os.path.join(build_dir, "testing", "e2e", "table_rows")
        self.folder = folder

    def path(self, name):
        return os.path.join(self.folder, name + ".dbf")

    def ours(self, name):
        return self._read(self.path(name))

    def ours_at(self, folder, name):
        return self._read(os.path.join(folder, name + ".dbf"))

    def _read(self, path):
        out = subprocess.run([self.reader, path], check=True, capture_output=True,
                             text=True).stdout
        return [json.loads(line) for line in out.splitlines() if line]

    def outside(self, name):
        t = dbf.Table(self.path(name), codepage="cp1250")
        rows = []
        with t.open(dbf.READ_ONLY):
            for i, rec in enumerate(t):
                row = {"_recno": i + 1, "_deleted": dbf.is_deleted(rec)}
                for f in t.field_names:
                    v = rec[f]
                    if isinstance(v, str):
                        v = v.rstrip()
                    elif isinstance(v, (datetime.date,)):
                        v = v.isoformat()
                    elif isinstance(v, bool):
                        pass
                    elif v is None:
                        pass
                    elif isinstance(v, (int, float, decimal.Decimal)):
                        v = decimal.Decimal(str(v))
                    row[f.lower()] = v
                rows.append(row)
        return rows

    def rows(self, name, deleted=False):
        """The live rows (deleted ones too when asked), checked against python3-dbf."""
        ours = agreed(lambda: self.ours(name), lambda: self.outside(name),
                      lambda a, b: differ(name, a, b))
        return [r for r in ours if deleted or not r["_deleted"]]


def agreed(read_ours, read_theirs, difference_of):
    """The project reader's rows once the other reader gives the same. The program may write
    between the two reads (a scenario polls while it saves): the pair is read again a few times
    before a difference counts."""
    for attempt in range(5):
        ours = read_ours()
        difference = difference_of(ours, read_theirs())
        if difference is None:
            return ours
        time.sleep(0.2)
    raise AssertionError(difference)


def differ(name, ours, theirs):
    """How the two readers' rows differ, or None."""
    if len(ours) != len(theirs):
        return f"{name}: {len(ours)} rows by table_rows, {len(theirs)} by dbf"
    for a, b in zip(ours, theirs):
        for k, v in b.items():
            if k not in a or k.startswith("_nullflags"):
                continue
            if not same(a[k], v):
                return f"{name} row {a['_recno']} field {k}: {a[k]!r} by table_rows, {v!r} by dbf"
    return None


def same(ours, theirs):
    if isinstance(theirs, decimal.Decimal):
        try:
            return decimal.Decimal(ours or "0") == theirs
        except decimal.InvalidOperation:
            return False
    if theirs is None:
        # a blank logical is unknown to python3-dbf and false to the program; a blank number
        # is unknown to it and 0 to the program
        if ours in (None, "", False):
            return True
        try:
            return decimal.Decimal(ours) == 0
        except (decimal.InvalidOperation, TypeError):
            return False
    return ours == theirs


def num(v):
    return decimal.Decimal(v or "0")
