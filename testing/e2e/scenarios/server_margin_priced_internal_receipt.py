"""The internal receipt priced by its margins on a firm on the server: the same clerk's work as
on the local tables (margin_priced_internal_receipt.py), the kind's forms and the catalogue set
while the program is closed; the lines, their prices and the stock read back from the server."""

import margin_priced_internal_receipt
from automatic_kinds import set_up_while_closed

SERVER = True


def run(p, tables):
    exepath = set_up_while_closed(p, "the firm's margin-priced internal receipts",
                                  margin_priced_internal_receipt.prepare)
    margin_priced_internal_receipt.receipt_and_lines(p, tables, exepath)
