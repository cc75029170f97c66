"""A sale written from a receipt's draft on a firm on the server. A receipt of two articles is
saved as a draft with "Ciorna" of its print dialog; a new sale goes to the drafts page, a right
click on the drafts box lists the draft and a right click on its row proposes the receipt's
lines. "Adauga" of the proposed lines checks the split over the stock lots (its questions
answered "Da") and writes the sale: one line per lot, from the receipt's lots, in the
receipt's chain, and the stock on the server goes down by the sale."""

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

    clerk.start_document(p, "va")
    with p.step("the client chain's arrow goes to the drafts page"):
        arrow = p.wait("page 1's arrow",
                       lambda s: (server_drafts_page.visible(s, "cmd1", 1) or {}).get("enabled")
                       and server_drafts_page.visible(s, "cmd1", 1))
        p.click(arrow)
        box = p.wait("the drafts box", lambda s: server_drafts_page.visible(s, "nr1", 4))
    with p.step("a right click on the drafts box lists the receipt's draft"):
        p.click(box, button=3)
        grid, row = p.wait("the draft in the lookup", flow_offer_order.lookup_row(DRAFTS, "NI"))
        assert len(grid["rows"]) == 1, grid["rows"]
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
        stock = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(0), Decimal(2): Decimal(0)}, stock
