"""An invoice made from its client's order through the document-flow frame, split over the
stock lots in the issue detail window. After two receipts of "Surub M6" at two unit costs (two
stock rows) a client order asks 13 of them and 2 "Piulita M6"; a new sale for that client
enables the order box of the client chain, a right click lists the order and a right click on
its row proposes its lines. "Detalii" opens the detail window modally, its lines collapsed;
Ctrl+Space shows the screws split 10 and 3 over both rows; Esc leaves it and writes nothing, the proposed lines stay. "Detalii" again
and the window's "Adauga" (its price question answered "Da") close the window and write the
sale at once: one line per lot at the order's price, the stock of each row down by what it gave,
and the sale in the order's chain."""

from decimal import Decimal

import clerk
import flow_offer_order
import manual_lots_sale
import receipt
from tables import num

DOC = "form1"
ORDERS = "frmgkdfnr2"


def detail_window(s):
    w = s.window(name="cout_det")
    return w if w and w.get("active") else None


def detail_rows(s):
    w = detail_window(s)
    if not w:
        return None
    return [[c.strip() for c in r["cells"]] for c in s.widgets(w, name="Grd1")
            for r in c.get("rows", [])]


def split_shown(s):
    rows = detail_rows(s)
    if not rows:
        return None
    flat = [" ".join(r) for r in rows]
    if any("5.5000" in r for r in flat) and any("6.2500" in r for r in flat):
        return rows
    return None


def detalii(p):
    """Detalii of the proposed lines: the detail window opens with its lines collapsed (the
    screws on two lots); Ctrl+Space shows the lots: the screws over both rows."""
    p.click(p.wait("the proposed lines' Detalii",
                   lambda s: flow_offer_order.visible_button(s, "Detalii")))
    rows = p.wait("the detail window's lines", detail_rows, timeout=30)
    assert not split_shown(p.screen()), rows
    p.key("ctrl+space")
    return p.wait("the detail window with the split over both stock rows", split_shown,
                  timeout=30)


def answer_questions(p, tables, done):
    """Every question of the confirmation answered Da, until `done` holds."""
    def next_thing(s):
        if done():
            return "done"
        q = s.window(name="nuda")
        return q if q and q.get("active") else None
    while True:
        got = p.wait("a question or the written sale", next_thing, timeout=30)
        if got == "done":
            return
        texts = " ".join(c.get("text", "") for c in got["widgets"] if c.get("text"))
        print("question:", texts)
        s = p.screen()
        da = next(c for c in s.widgets(s.window(name="nuda"), cls="QPushButton")
                  if c["text"].replace("&", "") == "Da")
        p.click(da)
        p.wait("the question answered", lambda s: done() or not s.window(name="nuda")
               or s.window(name="nuda")["widgets"] != got["widgets"])


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    manual_lots_sale.second_receipt(p)

    clerk.start_document(p, "cc", "CD")
    flow_offer_order.client(p)
    for name, typed, qty, price in (("Surub M6", "sur", "13", "9.99"),
                                    ("Piulita M6", "piu", "2", "2.5")):
        clerk.pick_from_list(p, "txtDema91", typed, name)
        clerk.type_into(p, "cant", qty)
        clerk.type_into(p, "pftva", price)
        clerk.press(p, "Adauga")
        with p.step(f"the order's line of {name} in the lines grid"):
            p.wait(f"the line of {name}", lambda s: flow_offer_order.grid_has(s, name))
    with p.step("the order's two lines stored"):
        p.wait("the order's lines",
               lambda s: len([t for t in tables.rows("ctran") if t["fldo"] == "CD"]) == 2)

    clerk.start_document(p, "va")
    flow_offer_order.client(p)
    with p.step("the sale enables the order box of the client chain"):
        box = p.wait("the order box",
                     lambda s: (flow_offer_order.visible(s, "nr2") or {}).get("enabled")
                     and flow_offer_order.visible(s, "nr2"))
    with p.step("a right click on the order box lists the client's order"):
        p.click(box, button=3)
        grid, row = p.wait("the order in the lookup", flow_offer_order.lookup_row(ORDERS, "CD"))
        assert len(grid["rows"]) == 1, grid["rows"]
    with p.step("a right click on the order's row proposes its lines"):
        rows = flow_offer_order.pick_row(p, ORDERS, row)
        assert len(rows) == 2, rows
        assert any("Surub M6" in c and "13.000" in c for c in rows), rows

    with p.step("Detalii shows the split: 10 from the first row, 3 from the second"):
        rows = detalii(p)
        print("detail rows:", rows)
        flat = [" ".join(r) for r in rows]
        assert any("5.5000" in r and " 10" in " " + r for r in flat), rows
        assert any("6.2500" in r and " 3" in " " + r for r in flat), rows
    p.shot("order_invoice_split")
    with p.step("Esc leaves the detail window and writes nothing"):
        p.key("Escape")
        p.wait_gone("the detail window", lambda s: s.window(name="cout_det"))
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]
        assert not [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        rows = p.wait("the proposed lines still there", flow_offer_order.proposed)
        assert len(rows) == 2, rows
        # Back on the proposed lines, not recording: no question of the confirmation.
        p.wait("the proposed lines' Detalii again",
               lambda s: flow_offer_order.visible_button(s, "Detalii"))
        assert not p.screen().window(name="nuda")
        assert not [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]

    with p.step("Detalii again and the window's Adauga write the sale"):
        detalii(p)
        b = p.wait("the detail window's Adauga", lambda s: next(
            (w for w in s.widgets(detail_window(s), cls="QPushButton")
             if w["text"].replace("&", "") == "Adauga" and w["enabled"]), None)
            if detail_window(s) else None)
        p.click(b)

        def written():
            return len([t for t in tables.rows("tran") if t["fetr"] == "va"]) >= 3
        answer_questions(p, tables, written)
        p.wait_gone("the detail window", lambda s: s.window(name="cout_det"))

    with p.step("the stored sale: one line per lot at the order's price"):
        lines = sorted((num(t["artnr"]), num(t["cant"]), num(t["prun"]), num(t["prva"]))
                       for t in tables.rows("tran") if t["fetr"] == "va")
        assert lines == [(Decimal(1), Decimal(3), Decimal("6.25"), Decimal("9.99")),
                         (Decimal(1), Decimal(10), Decimal("5.5"), Decimal("9.99")),
                         (Decimal(2), Decimal(2), Decimal("1.25"), Decimal("2.5"))], lines
    with p.step("the stock of each row down by what it gave"):
        stock = sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"]))
                       for s in tables.rows("stoc"))
        assert stock == [(1, Decimal("5.5"), 0), (1, Decimal("6.25"), 3),
                         (2, Decimal("1.25"), 2)], stock
    with p.step("the sale is in the order's chain"):
        heads = [(h["fldo"], h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1 and heads[0][1:] == ("cc", "CD", Decimal(1)), heads
