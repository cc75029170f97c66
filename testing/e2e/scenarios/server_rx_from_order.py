"""An external receipt made from a supplier order through flow page 6, on a firm on the server.
A supplier order in currency (kind fc, form CD) is typed for Furnizor Unu SA with two lines; a
new external receipt (kind rx, form FE) for that supplier shows page 6, a right click on its
order box lists the supplier's order, and a right click on the order's row proposes its two
lines under "+cf.fcCD1". "Detalii" shows them in the detail window, each column with the decimals
its values use (quantities whole, prices with one decimal); a price typed there with a letter
and a second decimal keeps only the digits and the one decimal its column takes. On the
window's close the page's "Adauga" writes the lines into the receipt's lines (tran_rx) with the
order's articles and quantities, the order's price or the one typed, each naming its order
line in trno, and the receipt's cost row (fisdrx). A second external receipt for the same
supplier finds the order used up: its lookup no longer lists it and nothing is proposed."""

from decimal import Decimal

import clerk
from flow_offer_order import grid_has, visible, visible_button
from tables import num

SERVER = True

DOC = "form1"
ORDERS = "frmgkdf6nr2"


def supplier(p):
    clerk.pick_from_list(p, "Tb1", "fur", "Furnizor Unu SA")
    with p.step("the supplier shows in the header"):
        p.wait("the supplier's name", lambda s: s.widget(name="Tb1", text="FURNIZOR UNU SA"))


def open_orders(p):
    with p.step("a right click on page 6's order box lists the supplier's orders"):
        box = p.wait("the order box", lambda s: (visible(s, "nr2") or {}).get("enabled")
                     and visible(s, "nr2"))
        p.click(box, button=3)

        def lookup(s):
            w = s.window(name=ORDERS)
            if not w or not w.get("active"):
                return None
            return next((c for c in w["widgets"] if "rows" in c), None)
        return p.wait("the order lookup", lookup)


def proposed(s):
    for w in s.widgets(s.window(name=DOC), cls="QTableView"):
        headers = w.get("headers") or []
        rows = [[c.strip() for c in r["cells"]] for r in w.get("rows", [])]
        if "CANTIT" in headers and "FETR" not in headers and rows:
            return rows
    return None


def details(s):
    w = s.active if "DETALII" in (s.active or {}).get("title", "") else None
    return next((c for c in w["widgets"] if c.get("name") == "Grd1" and c.get("rows")),
                None) if w else None


def cell(g, row, header):
    return g["rows"][row]["cells"][g["headers"].index(header)].strip()


def at_cell(g, row, header):
    r = g["rows"][row]["rect"]
    x, w = g["columns_x"][g["headers"].index(header)]
    assert x >= 0, (header, g["columns_x"])
    return (x + min(w // 2, 30), r["y"] + r["h"] // 2)


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "fc", "CD")
    supplier(p)
    for name, typed, qty, price in (("Surub M6", "sur", "10", "1.5"),
                                    ("Piulita M6", "piu", "4", "0.2")):
        clerk.pick_from_list(p, "txtDema91", typed, name)
        clerk.type_into(p, "tran.pret", price)
        p.click(p.screen().widget(name="cant"))
        clerk.type_into(p, "cant", qty)
        clerk.press(p, "Adauga")
        with p.step(f"the order's line of {name} in the lines grid"):
            p.wait(f"the line of {name}", lambda s: grid_has(s, name))
    with p.step("the order's two lines stored"):
        p.wait("the order's lines", lambda s: len(
            [t for t in tables.rows("ftran") if t["fldo"] == "CD"]) == 2)
    order = {num(t["artnr"]): num(t["no"]) for t in tables.rows("ftran") if t["fldo"] == "CD"}

    clerk.start_document(p, "rx", "FE")
    supplier(p)
    grid = open_orders(p)
    with p.step("the order in the lookup; a right click on its row proposes its lines"):
        row = next(r for r in grid["rows"] if "rect" in r and "1" in [c.strip() for c in r["cells"]])
        assert len(grid["rows"]) == 1, grid["rows"]
        r = row["rect"]
        at = (r["x"] + min(r["w"] // 2, 40), r["y"] + r["h"] // 2)
        p.click(None, at=at)
        p.click(None, at=at, button=3)
        p.wait_gone("the order lookup", lambda s: s.window(name=ORDERS))
        rows = p.wait("the proposed lines", proposed)
        assert len(rows) == 2, rows
        assert any("Surub M6" in c for c in rows[0] + rows[1]), rows
        p.wait("the source in the page's caption",
               lambda s: s.widget(text="+cf.fcCD1") or s.widget(text="+CF.FCCD1"))
    p.shot("proposed lines")
    with p.step("Detalii shows the proposed lines in the detail window"):
        p.click(p.wait("Detalii", lambda s: visible_button(s, "Detalii")))
        w = p.wait("the detail window",
                   lambda s: s.active if "DETALII" in (s.active or {}).get("title", "") else None)
        assert "fc-CD-1" in w["title"], w["title"]
        p.shot("details")
    with p.step("the quantities show whole, the prices with the one decimal they use"):
        g = p.wait("the detail grid", details)
        assert [(cell(g, r, "pret"), cell(g, r, "cant")) for r in (0, 1)] == [
            ("1.5", "10"), ("0.2", "4")], g["rows"]
    with p.step("a price typed with a letter and a second decimal keeps one decimal, no letter"):
        g = details(p.screen())
        p.click(None, at=at_cell(g, 0, "pret"))
        p.type("2a.25")
        p.key("Return")
        p.wait("the typed price", lambda s: cell(details(s), 0, "pret") == "2.2")
        p.shot("price typed")
    with p.step("Ok closes it and the page's Adauga writes the lines into the external receipt"):
        clerk.press(p, "Ok")
        p.wait("the detail window closed",
               lambda s: "DETALII" not in (s.active or {}).get("title", ""))
        assert not tables.rows("tran_rx")
        p.click(p.wait("the proposed lines' Adauga", lambda s: visible_button(s, "Adauga")))
        p.wait("the receipt's lines", lambda s: len(tables.rows("tran_rx")) == 2)
        p.wait("the default lines page again", lambda s: proposed(s) is None)
    with p.step("the stored lines: the order's articles and quantities, the typed price of Surub "
                "M6 and the order's of Piulita M6, each naming its order line; the cost row"):
        lines = sorted((num(t["artnr"]), num(t["cant"]), num(t["pret"]), num(t["trno"]))
                       for t in tables.rows("tran_rx"))
        assert lines == [(Decimal(1), Decimal(10), Decimal("2.2"), order[Decimal(1)]),
                         (Decimal(2), Decimal(4), Decimal("0.2"), order[Decimal(2)])], lines
        assert {(t["fetr"], t["fldo"], num(t["nrdo"])) for t in tables.rows("tran_rx")} == {
            ("rx", "FE", Decimal(1))}, tables.rows("tran_rx")
        costs = [num(c["nrdo"]) for c in tables.rows("fisdrx")]
        assert costs == [Decimal(1)], tables.rows("fisdrx")

    clerk.start_document(p, "rx", "FE")
    supplier(p)
    grid = open_orders(p)
    with p.step("a second external receipt: the used order is no longer offered"):
        assert [r for r in grid["rows"] if r.get("cells")] == [], grid["rows"]
        p.key("Escape")
        p.wait_gone("the order lookup", lambda s: s.window(name=ORDERS))
        assert proposed(p.screen()) is None
        assert len(tables.rows("tran_rx")) == 2, tables.rows("tran_rx")
