"""The internal receipt priced by its margins on a firm on the server: the same clerk's work as
on the local tables (margin_priced_internal_receipt.py), the kind's forms and the catalogue set
while the program is closed; the lines, their prices and the stock read back from the server."""

import clerk
import margin_priced_internal_receipt

SERVER = True


def run(p, tables):
    clerk.first_start(p)
    clerk.leave(p)
    p.ended()
    with p.step("the firm's margin-priced internal receipts"):
        exepath = margin_priced_internal_receipt.prepare(p)
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    margin_priced_internal_receipt.receipt_and_lines(p, tables, exepath)
