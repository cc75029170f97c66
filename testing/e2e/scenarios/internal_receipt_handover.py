"""An internal receipt and a hand-over typed in the document window: 5 "Surub M6" received
from the outside place "Santier Cluj" (kind ti), then 2 of them handed over to it (kind to). The
lines grid names the place on each line; the headers name it as source and destination, each
line is stored once and the stock is up by 5 and down by 2."""

from decimal import Decimal

import clerk
import reopen
from tables import num


def rows(s):
    return [r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])]


def document(p, kind, box, qty, price=None):
    clerk.start_document(p, kind)
    with p.step(f"Tab from the date reaches the place of the {kind}"):
        p.key("Tab")
        f = p.wait_focus("Tb1")
        s = p.screen()
        assert s.by_id[f["parent"]]["name"] == box, (f, s.by_id[f["parent"]])
    clerk.pick_from_list(p, "Tb1", "san", "Santier Cluj")
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    with p.step("Surub M6 in the line"):
        p.wait("the name box", lambda s: s.widget(name="txtDema91", text="Surub M6"))
    clerk.type_into(p, "cant", qty)
    if price:
        clerk.type_into(p, "prun", price)
    clerk.press(p, "Adauga")
    with p.step(f"the {kind} line in the lines grid with the place"):
        p.wait(f"the {kind} line naming Santier Cluj",
               lambda s: any(kind in r and "Surub M6" in r and "Santier Cluj" in r
                             for r in rows(s)))


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    document(p, "ti", "ctbklopae", "5", "5.5")
    document(p, "to", "ctbkLopae", "2")
    p.shot("internal_receipt_handover")
    reopen.close_window(p)
    with p.step("the stored headers"):
        heads = {h["fetr"].strip(): (num(h["nrdo"]), num(h["surs"]), num(h["dest"]),
                                     h["td"].strip())
                 for h in tables.rows("fisdoc")}
        # Santier Cluj is the outside place 2: the source of the receipt, the destination of
        # the hand-over.
        assert heads["ti"] == (1, 2, 0, ""), heads
        assert heads["to"][0] == 1 and heads["to"][2:] == (2, ""), heads
    with p.step("the stored lines"):
        lines = sorted((t["fetr"].strip(), num(t["artnr"]), num(t["cant"]), num(t["prun"]))
                       for t in tables.rows("tran"))
        assert lines == [("ti", 1, 5, Decimal("5.5")), ("to", 1, 2, Decimal("5.5"))], lines
    with p.step("the stock: 5 in, 2 out"):
        stock = [(num(s["artnr"]), num(s["stoc"])) for s in tables.rows("stoc")]
        assert stock == [(1, 3)], stock
