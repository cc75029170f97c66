"""An internal receipt and a hand-over on a firm on the server: the same clerk's work as on the
local tables (internal_receipt_handover.py), the lines grid naming the outside place through the
server's nomenclatures, the headers, lines and stock read back from the server."""

import internal_receipt_handover

SERVER = True


def run(p, tables):
    internal_receipt_handover.run(p, tables)
