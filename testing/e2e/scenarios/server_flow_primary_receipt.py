"""The receipt priced from a primary receipt on a firm on the server: the same clerk's work as
on the local tables (flow_primary_receipt.py), the source lines and the earlier receipts read by
the server, the receipt's rows read back from the server."""

import flow_primary_receipt

SERVER = True


def run(p, tables):
    flow_primary_receipt.run(p, tables)
