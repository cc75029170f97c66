"""The receipt of two articles on a firm on the server: the same clerk's work as on the local
tables (receipt.py), the header, the lines and the stock read back from the server."""

import receipt

SERVER = True


def run(p, tables):
    receipt.run(p, tables)
