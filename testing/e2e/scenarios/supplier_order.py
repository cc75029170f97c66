"""A supplier order entered as a clerk enters it: kind cf, a supplier picked from the list, an
article line typed, Adauga. The order's header is stored in fisdoc with its supplier and its
line in the order lines (ctran) at the article's price, none in the document lines (tran); the
order moves no stock, and with no client order open it settles nothing in the order stock
(cstoc); the lines grid shows the order with its supplier."""

from decimal import Decimal

import clerk
from client_order import in_grid
from tables import num


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "cf")
    with p.step("Tab from the date reaches the supplier"):
        p.key("Tab")
        f = p.wait_focus("Tb1")
        s = p.screen()
        assert s.by_id[f["parent"]]["name"] == "ctbkFurn", f
    clerk.pick_from_list(p, "Tb1", "fur", "Furnizor Doi SRL")
    with p.step("the supplier shows in the header"):
        p.wait("the supplier's name", lambda s: s.widget(name="Tb1", text="FURNIZOR DOI SRL"))
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    with p.step("Surub M6 in the line"):
        p.wait("the name box", lambda s: s.widget(name="txtDema91", text="Surub M6"))
    clerk.type_into(p, "cant", "7")
    clerk.press(p, "Adauga")
    with p.step("the order in the lines grid"):
        p.wait("the order's line with its supplier",
               lambda s: in_grid(s, "cf", "Surub M6", "Furnizor Doi SRL"))
    p.shot("supplier_order")
    with p.step("the stored header"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "cf"]
        assert len(heads) == 1, heads
        h = heads[0]
        assert h["fldo"] == "CD" and num(h["nrdo"]) == 1, h
        assert num(h["surs"]) == 2, h  # Furnizor Doi SRL
    with p.step("the stored order line"):
        lines = [(t["fetr"], t["fldo"], num(t["nrdo"]), num(t["no"]), num(t["artnr"]),
                  num(t["cant"]), num(t["prva"]))
                 for t in tables.rows("ctran")]
        assert lines == [("cf", "CD", 1, 1, 1, 7, Decimal("8.5"))], lines
        assert tables.rows("tran") == [], tables.rows("tran")
    with p.step("the order stock and the stock"):
        assert tables.rows("cstoc") == [], tables.rows("cstoc")
        assert tables.rows("stoc") == [], tables.rows("stoc")
