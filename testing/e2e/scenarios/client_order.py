"""A client order entered as a clerk enters it: kind cc, a client picked from the list opened by
a middle part of its name ("doi": no name begins with it, so the list is left at its end and the
row clicked is the one taken), an article line typed, Adauga. The order's header is stored in
fisdoc and its line in the order lines (ctran), none in the document lines (tran); the order
moves no stock, and the order stock (cstoc) holds the ordered quantity; the lines grid shows the
order with its client."""

from decimal import Decimal

import clerk
from tables import num


def in_grid(s, *texts):
    return any(all(t in r["cells"] for t in texts)
               for w in s.widgets(name="Grd1") for r in w.get("rows", []))


def client_order(p):
    clerk.start_document(p, "cc")
    with p.step("Tab from the date reaches the client"):
        p.key("Tab")
        f = p.wait_focus("Tb1")
        s = p.screen()
        assert s.by_id[f["parent"]]["name"] == "ctbkCli", f
    clerk.pick_from_list(p, "Tb1", "doi", "Client Doi SRL")
    with p.step("the client shows in the header"):
        p.wait("the client's name", lambda s: s.widget(name="Tb1", text="CLIENT DOI SRL"))
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    with p.step("Surub M6 in the line"):
        p.wait("the name box", lambda s: s.widget(name="txtDema91", text="Surub M6"))
    clerk.type_into(p, "cant", "5")
    clerk.type_into(p, "pftva", "9.99")
    clerk.press(p, "Adauga")
    with p.step("the order in the lines grid"):
        p.wait("the order's line with its client",
               lambda s: in_grid(s, "cc", "Surub M6", "Client Doi SRL"))


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    client_order(p)
    p.shot("client_order")
    with p.step("the stored header"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "cc"]
        assert len(heads) == 1, heads
        h = heads[0]
        assert h["fldo"] == "CD" and num(h["nrdo"]) == 1, h
        assert num(h["dest"]) == 2, h  # Client Doi SRL
        assert h["docuser"] == "root", h
    with p.step("the stored order line"):
        lines = [(t["fetr"], t["fldo"], num(t["nrdo"]), num(t["no"]), num(t["artnr"]),
                  num(t["cant"]), num(t["prva"]))
                 for t in tables.rows("ctran")]
        assert lines == [("cc", "CD", 1, 1, 1, 5, Decimal("9.99"))], lines
        assert not [t for t in tables.rows("tran") if t["fetr"] == "cc"]
    with p.step("the order stock and the stock"):
        # The open order of the client: order 1, no supplier order, open (blank) status.
        ordered = [(num(c["nrdo"]), num(c["nrcf"]), c["status"], num(c["artnr"]), num(c["stoc"]))
                   for c in tables.rows("cstoc")]
        assert ordered == [(1, 0, "", 1, 5)], ordered
        assert tables.rows("stoc") == [], tables.rows("stoc")
