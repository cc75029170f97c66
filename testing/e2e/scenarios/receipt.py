"""A receipt of two articles from a supplier picked by typing part of its name; each article
picked through the article name's list, its quantity and price typed, the line added: the
lines, the header and the stock are stored exactly."""

from decimal import Decimal

import clerk
from tables import num


LINES = (("Surub M6", "sur", "10", "5.5"), ("Piulita M6", "piu", "4", "1.25"))


def receipt(p, lines=LINES, open_window=True, number=None, kind="re", form=None):
    """A receipt from Furnizor Doi SRL of these lines (name, typed part, quantity, price), in the
    documents window (opened first unless it is open), with the proposed number or `number`
    (and the proposed form or `form`; another receipt `kind` the same way)."""
    if open_window:
        clerk.open_documents(p)
    clerk.start_document(p, kind, form, number=number)
    with p.step("Tab from the date reaches the supplier"):
        p.key("Tab")
        f = p.wait_focus("Tb1")
        s = p.screen()
        assert s.by_id[f["parent"]]["name"] == "ctbkFurn", f
    clerk.pick_from_list(p, "Tb1", "doi", "Furnizor Doi SRL")
    with p.step("the supplier shows in the header"):
        p.wait("the supplier's fiscal code",
               lambda s: s.widget(name="Tb1", text="RO22222222"))
    for name, typed, qty, price in lines:
        clerk.pick_from_list(p, "txtDema91", typed, name)
        with p.step(f"{name} in the line"):
            p.wait(f"{name} in the name box", lambda s: s.widget(name="txtDema91", text=name))
        clerk.type_into(p, "cant", qty)
        clerk.type_into(p, "prun", price)
        clerk.press(p, "Adauga")
        with p.step(f"{name} in the lines grid"):
            p.wait(f"{name} among the lines",
                   lambda s: any(name in r["cells"] for w in s.widgets(name="Grd1")
                                 for r in w.get("rows", [])))


def run(p, tables):
    clerk.first_start(p)
    receipt(p)
    p.shot("receipt")
    with p.step("the stored header"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "re"]
        assert len(heads) == 1, heads
        h = heads[0]
        assert h["fldo"] == "NI" and num(h["nrdo"]) == 1, h
        assert num(h["surs"]) == 2, h  # Furnizor Doi SRL
        assert h["docuser"] == "root", h
    with p.step("the stored lines"):
        lines = [(num(t["artnr"]), num(t["cant"]), num(t["prun"]), num(t["tva"]))
                 for t in tables.rows("tran") if t["fetr"] == "re"]
        assert lines == [(1, 10, Decimal("5.5"), 21), (2, 4, Decimal("1.25"), 21)], lines
    with p.step("the stock after the receipt"):
        stock = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(10), Decimal(2): Decimal(4)}, stock
