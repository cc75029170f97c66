"""A sale of one of the received articles to a client picked from the list: the line is
stored with its price and the stock goes down by exactly the quantity sold."""

from decimal import Decimal

import clerk
import receipt
from tables import num


def sale(p, qty="3", price="9.99"):
    clerk.start_document(p, "va")
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")
    with p.step("the client shows in the header"):
        p.wait("the client's fiscal code", lambda s: s.widget(name="Tb1", text="RO11111111"))
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", qty)
    clerk.type_into(p, "pftva", price)
    clerk.press(p, "Adauga")


def sale_line_shown(p):
    with p.step("the sale in the lines grid"):
        p.wait("the sale's line", lambda s: any(
            "va" in r["cells"] and "Surub M6" in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    sale(p)
    sale_line_shown(p)
    p.shot("sale")
    with p.step("the stored sale"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1, heads
        assert heads[0]["fldo"] == "FA" and num(heads[0]["nrdo"]) == 1, heads
        assert num(heads[0]["dest"]) == 2, heads  # Client Doi SRL
        lines = [(num(t["artnr"]), num(t["cant"]), num(t["prva"]), num(t["prun"]))
                 for t in tables.rows("tran") if t["fetr"] == "va"]
        assert lines == [(1, 3, Decimal("9.99"), Decimal("5.5"))], lines
    with p.step("the stock after the sale"):
        stock = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(7), Decimal(2): Decimal(4)}, stock
