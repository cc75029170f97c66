"""The movement centraliser and the period close on a firm on the server: after a receipt the
figures come from the server's tables and are coherent over the full range; "Inchide" marks the
server's headers validated and stores the closed date in its firm header, "Deschide" clears
both."""

import clerk
import period_close
import receipt
import reopen
from server_partner_deletion import blank_row, operation_level

SERVER = True


def firm_with_receipt(p):
    """The firm on the server with its header and the operation level of the period close, and
    a receipt typed and its window closed."""
    with p.step("the period close is an operation of the administrators"):
        operation_level(p, "ID_PERV", 2)
    clerk.first_start(p)
    with p.step("the firm header on the server, as the firm's set-up holds it"):
        if p.server.client("select count(*) from intrfac").split()[-1] == "0":
            blank_row(p.server, "intrfac", {"nwork": 1})
    receipt.receipt(p)
    reopen.close_window(p)


def run(p, tables):
    firm_with_receipt(p)
    # receipt 10 x 5.50 + 4 x 1.25
    period_close.close_and_reopen(
        p, tables, {"st": "60.00", "re": "60.00", "in": "60.00", "va": "0.00", "ru": "60.00",
                    "ist": "0.00", "kst": "0.00"}, ["re"])
