"""A client order on a firm on the server: the same clerk's work as on the local tables
(client_order.py), the header, the order line in ctran (none in tran), the order stock and the
stock read back from the server."""

import client_order

SERVER = True


def run(p, tables):
    client_order.run(p, tables)
