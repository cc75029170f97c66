"""The receipt whose lines another program's CSV file gives, on a firm on the server: the same
clerk's work as on the local tables (receipt_import.py), the lines, the stock and the prices
read back from the server."""

import receipt_import

SERVER = True


def run(p, tables):
    receipt_import.run(p, tables)
