"""A transfer on a firm on the server: after the receipt of 10 "Surub M6" and 4 "Piulita M6"
into the central store, a transfer of 6 and 3 of them to the shop "Magazin", typed as on the
local tables (handover.py). The lines grid names the shop on each line; the server keeps each
line once under the transfer's kind with its receiving half, and the stock is down in the
central store and up in the shop by exactly the quantities moved."""

from decimal import Decimal

import clerk
import handover
import receipt
import reopen
from tables import num

SERVER = True


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    handover.transfer(p)
    with p.step("the lines grid names the shop on the transfer's lines"):
        def rows(s):
            return [r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])]
        p.wait("both lines with the shop",
               lambda s: all(any(name in r and "Magazin" in r for r in rows(s))
                             for name in ("Surub M6", "Piulita M6")))
    p.shot("transfer")
    reopen.close_window(p)
    with p.step("the stored transfer"):
        heads = [(h["fldo"], num(h["nrdo"]), num(h["dest"]), h["td"].strip())
                 for h in tables.rows("fisdoc") if h["fetr"] == "ts"]
        assert heads == [("BF", 1, 2, "")], heads  # to the internal place 2, Magazin
        source = {num(t["lp"]) for t in tables.rows("tran") if t["fetr"] == "re"}
        assert len(source) == 1, source
        source = source.pop()
        issued = [(num(t["artnr"]), num(t["cant"]), num(t["lp"]), num(t["no"]))
                  for t in tables.rows("tran") if t["fetr"].startswith("ts")]
        assert [i[:3] for i in issued] == [(1, 6, source), (2, 3, source)], issued
        received = [(num(t["artnr"]), num(t["cant"]), num(t["lp"]), num(t["no"]))
                    for t in tables.rows("tran_tsi", order="no")]
        assert received == [(a, c, 2, no) for a, c, _, no in issued], received
    with p.step("the stock in the central store and in the shop"):
        stock = {(num(s["artnr"]), num(s["lp"])): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {(Decimal(1), source): Decimal(4), (Decimal(1), Decimal(2)): Decimal(6),
                         (Decimal(2), source): Decimal(1), (Decimal(2), Decimal(2)): Decimal(3)}, \
            stock
