"""The internal receipt whose lines are linked to their source on a firm on the server: the
same clerk's work as on the local tables (linked_internal_receipt.py), the lines, the headers'
links and the stock read back from the server."""

import linked_internal_receipt

SERVER = True


def run(p, tables):
    linked_internal_receipt.run(p, tables)
