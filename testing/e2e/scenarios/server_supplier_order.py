"""A supplier order on a firm on the server: the same clerk's work as on the local tables
(supplier_order.py), its line in the server's order lines (ctran), none in tran, no stock and
nothing settled, read back from the server."""

import supplier_order

SERVER = True


def run(p, tables):
    supplier_order.run(p, tables)
