"""The transfer from a checked list on a firm on the server: the same clerk's work as on the
local tables (checked_list_transfer.py), the kind row and the catalogue added while the program
is closed; the transfer's rows, the receiving halves the server keeps, the links, the note and
the stock read back from the server."""

import checked_list_transfer
import receipt
from automatic_kinds import set_up_while_closed
from receipt_import import configure_companion

SERVER = True


def run(p, tables):
    exepath = set_up_while_closed(p, "the firm's transfer kind from a checked list",
                                  checked_list_transfer.prepare)
    receipt.receipt(p)
    configure_companion(p, (("exepath", exepath),))
    checked_list_transfer.transfer(p)
    checked_list_transfer.check_stored(p, tables)
