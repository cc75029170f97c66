"""A sale written from a receipt's draft on a firm on the server. A receipt of two articles is
saved as a draft with "Ciorna" of its print dialog; a new sale goes to the drafts page, a right
click on the drafts box lists the draft and a right click on its row proposes the receipt's
lines. "Adauga" of the proposed lines checks the split over the stock lots (its questions
answered "Da") and writes the sale: one line per lot, from the receipt's lots, in the
receipt's chain, and the stock on the server goes down by the sale.

The sale stays shown: a double click on the drafts page's frame reopens the pick, and the second
receipt's draft picked then is proposed under "+cf." + its key; its "Adauga" adds its line to
the sale shown (no second sale), whose chain stays the first receipt's, and its note names the
second draft."""

from decimal import Decimal

import clerk
import flow_offer_order
import flow_order_invoice
import receipt
import server_drafts_page
from tables import num

SERVER = True

DOC = "form1"
DRAFTS = server_drafts_page.DRAFTS


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    server_drafts_page.save_draft(p, tables, 1)
    receipt.receipt(p, (("Piulita M6", "piu", "3", "1.5"),), open_window=False,
                    number="2")
    server_drafts_page.save_draft(p, tables, 2)

    clerk.start_document(p, "va")
    with p.step("the client chain's arrow goes to the drafts page"):
        arrow = p.wait("page 1's arrow",
                       lambda s: (server_drafts_page.visible(s, "cmd1", 1) or {}).get("enabled")
                       and server_drafts_page.visible(s, "cmd1", 1))
        p.click(arrow)
        box = p.wait("the drafts box", lambda s: server_drafts_page.visible(s, "nr1", 4))
    with p.step("a right click on the drafts box lists the receipts' drafts"):
        p.click(box, button=3)
        grid, row = p.wait("the first draft in the lookup", draft_row(1))
        assert len(grid["rows"]) == 2, grid["rows"]
    with p.step("a right click on the draft's row proposes the receipt's lines"):
        rows = flow_offer_order.pick_row(p, DRAFTS, row)
        assert len(rows) == 2, rows
    with p.step("nothing is written before Adauga"):
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]

    with p.step("Adauga of the proposed lines checks the split and writes the sale"):
        p.click(p.wait("the proposed lines' Adauga",
                       lambda s: flow_offer_order.visible_button(s, "Adauga")))

        def written():
            return len([t for t in tables.rows("tran") if t["fetr"] == "va"]) >= 2
        flow_order_invoice.answer_questions(p, tables, written)

    with p.step("the stored sale: one line per lot of the receipt"):
        lines = sorted((num(t["artnr"]), num(t["cant"]), num(t["prun"]))
                       for t in tables.rows("tran") if t["fetr"] == "va")
        assert lines == [(Decimal(1), Decimal(10), Decimal("5.5")),
                         (Decimal(2), Decimal(4), Decimal("1.25"))], lines
    with p.step("the sale is in the receipt's chain"):
        heads = [(h["fldo"], h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1 and heads[0][1:] == ("re", "NI", Decimal(1)), heads
    with p.step("the stock on the server down by the sale"):
        stock = stock_by_article(tables)
        assert stock == {Decimal(1): Decimal(0), Decimal(2): Decimal(3)}, stock

    with p.step("a double click on the drafts page's frame reopens the pick"):
        shp = p.wait("the drafts page's frame",
                     lambda s: server_drafts_page.visible(s, "Shp11", 4))
        p.click(shp, double=True)
        box = p.wait("the drafts box enabled",
                     lambda s: (server_drafts_page.visible(s, "nr1", 4) or {}).get("enabled")
                     and server_drafts_page.visible(s, "nr1", 4))
    with p.step("the second receipt's draft is proposed under +cf. and its key"):
        p.click(box, button=3)
        grid, row = p.wait("the second draft in the lookup", draft_row(2))
        rows = flow_offer_order.pick_row(p, DRAFTS, row)
        assert len(rows) == 1 and any("Piulita M6" in " ".join(c) for c in rows), rows
        p.wait("the proposed lines' title", lambda s: any(
            (w.get("text") or "").strip() == "+cf.reNI2"
            for w in s.widgets(s.window(name=DOC))))
    with p.step("Adauga adds the second draft's line to the sale shown"):
        p.click(p.wait("the proposed lines' Adauga",
                       lambda s: flow_offer_order.visible_button(s, "Adauga")))

        def added():
            return len([t for t in tables.rows("tran") if t["fetr"] == "va"]) >= 3
        flow_order_invoice.answer_questions(p, tables, added)
    with p.step("one sale: its lines from both drafts, its chain the first receipt's"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1, heads
        h = heads[0]
        assert (h["ft"], h["fd"], num(h["nd"])) == ("re", "NI", Decimal(1)), h
        lines = [t for t in tables.rows("tran") if t["fetr"] == "va"]
        assert {num(t["nrdo"]) for t in lines} == {num(h["nrdo"])}, lines
        piulita = sorted((num(t["cant"]), num(t["prun"])) for t in lines if num(t["artnr"]) == 2)
        assert piulita == [(Decimal(3), Decimal("1.5")), (Decimal(4), Decimal("1.25"))], piulita
        assert len({num(t["no"]) for t in lines}) == len(lines), lines
    with p.step("the sale's note names the second draft"):
        p.wait("the note", lambda s: any("+cf.reNI2" in (w.get("text") or "")
                                         for w in s.widgets(s.window(name=DOC))))
    with p.step("the stock on the server down by both drafts"):
        stock = stock_by_article(tables)
        assert stock == {Decimal(1): Decimal(0), Decimal(2): Decimal(0)}, stock


def draft_row(nrdo):
    """The predicate of the drafts lookup and its row of the draft with that number."""
    def row(s):
        got = flow_offer_order.lookup_row(DRAFTS, "NI")(s)
        if not got:
            return None
        for r in got[0]["rows"]:
            if "rect" in r and len(r["cells"]) > 2 and r["cells"][2].strip() == str(nrdo):
                return got[0], r
        return None
    return row


def stock_by_article(tables):
    out = {}
    for s in tables.rows("stoc"):
        out[num(s["artnr"])] = out.get(num(s["artnr"]), Decimal(0)) + num(s["stoc"])
    return out
