"""An internal receipt whose lines are priced by their margin. The firm's internal receipts are
all margin-priced: the kind's first (and only) form "RV" is automatic and its row names the
program reva_a. After a receipt (where the clerk names the companion program's folder), the
clerk starts an internal receipt: the kind starts on its automatic form and its query runs at
once, its rows on the automatic lines page. "Detalii" shows the program's list with the
management prices, margins and list prices: 9.00 typed as the screw's sale price over its
management price 8.00 gives the margin 12.50, a margin of 25 typed for the nut over 1.60 gives
the sale price 2.00. "Adauga" writes the lines at their management price, the sale prices
computed, on their place; the stock grows there."""

from decimal import Decimal

import dbf

import automatic_kinds
import clerk
import receipt
from automatic_kinds import add_kind, catalogue, column, edit_kinds
from receipt_import import companion, configure_companion, page2_button
from tables import num

# The rows the kind's query leaves: article, place, quantity, VAT, management price, sale
# price, lot, margin, list price (in lei), and the name and quantity the lines page shows.
ROWS = """artnr;tl;lp;cant;tva;prgest;prva;lot;dema;cath;padaos;prlist;vvta;prlistl;denumire;cantit
1;;1;2;21;8;8;;Surub M6;;0;10;;10;Surub M6;2
2;;1;5;21;1.6;1.6;;Piulita M6;;0;2.5;;2.5;Piulita M6;5
"""
LIST = "_reva_a"


def only_form(p):
    """The firm's internal receipts keep only their margin-priced form: the demonstration's
    other forms of the kind are taken out of the scenario's own copy."""
    def drop_internal_receipts(k):
        for r in k:
            if r.cdetr.strip() == "ti":
                dbf.delete(r)

    edit_kinds(p, drop_internal_receipts)


def list_grid(s):
    w = s.window(name=LIST)
    if not w or not w.get("active"):
        return None
    return next((c for c in s.widgets(w, name="Grd1") if c.get("headers")), None)


def cell(s, row, caption):
    g = list_grid(s)
    if not g or len(g["rows"]) <= row:
        return None
    return g["rows"][row]["cells"][column(g, caption)].strip()


def type_in_cell(p, row, caption, text):
    """A click on the list's cell, `text` typed over it and Enter."""
    automatic_kinds.type_in_cell(p, list_grid, row, caption, text)


def prepare(p):
    """The firm's margin-priced internal receipts, the catalogue and the companion program."""
    only_form(p)
    add_kind(p, "Intrari int", "ti", "Cu adaos", "RV", "reva_a")
    catalogue(p, "reva_a", "adaos")
    return companion(p, "adaos", ROWS)


def run(p, tables):
    clerk.first_start(p)
    exepath = prepare(p)
    receipt_and_lines(p, tables, exepath)


def receipt_and_lines(p, tables, exepath):
    """After the first start and the firm's set-up: the receipt, then the internal receipt."""
    receipt.receipt(p)
    configure_companion(p, (("exepath", exepath),))
    with p.step("the kind typed starts on its automatic form"):
        p.click(p.screen().widget(name="fetr"))
        p.wait_focus("fetr")
        p.key("ctrl+a")
        p.type("ti")
        p.key("Tab")
        p.wait_focus("fldo")
        p.wait("the form", lambda s: s.widget(name="fldo", text="RV"))
    automatic_kinds.query_rows_shown(p)
    with p.step("Tab over the form, number and date reaches the source place"):
        p.key("Tab")
        p.wait_focus("nrdo")
        p.key("Tab")
        p.wait_focus("data")
        p.key("Tab")
        p.wait_focus("Tb1")
    clerk.pick_from_list(p, "Tb1", "san", "Santier Cluj")
    with p.step("Detalii shows the program's list"):
        p.click(p.wait("Detalii", lambda s: page2_button(s, "Detalii")))
        p.wait("the list", list_grid)
        p.wait_text("apasati ESC pt a continua")
    p.shot("list")
    with p.step("9.00 as the screw's sale price over 8.00 gives the margin 12.50"):
        type_in_cell(p, 0, "PretVanz", "9")
        p.wait("the margin", lambda s: cell(s, 0, "Adaos") == "12.50")
    with p.step("a margin of 25 for the nut over 1.60 gives the sale price 2.00"):
        type_in_cell(p, 1, "Adaos", "25")
        p.wait("the sale price", lambda s: (cell(s, 1, "PretVanz") or "").startswith("2.00"))
    p.shot("priced")
    with p.step("Esc leaves the list"):
        p.key("Escape")
        p.wait_gone("the list", lambda s: s.window(name=LIST))
    with p.step("Adauga writes the lines"):
        p.click(p.wait("Adauga", lambda s: page2_button(s, "Adauga")))
        p.wait("the lines in the header's totals", lambda s: s.widget(text="24.00"), timeout=20)
    p.shot("written")
    with p.step("the stored lines"):
        lines = sorted((num(t["artnr"]), num(t["cant"]), num(t["prun"]), num(t["prva"]),
                        num(t["lp"])) for t in tables.rows("tran") if t["fetr"] == "ti")
        # at the management price and on the row's place; the sale prices the list computed
        assert lines == [(1, 2, Decimal(8), Decimal(9), 1),
                         (2, 5, Decimal("1.6"), Decimal(2), 1)], lines
        heads = [(h["fldo"], num(h["nrdo"])) for h in tables.rows("fisdoc") if h["fetr"] == "ti"]
        assert heads == [("RV", 1)], heads
    with p.step("the stock: the receipt's, and the lines' on their place"):
        stock = sorted((num(s["artnr"]), num(s["lp"]), num(s["stoc"])) for s in tables.rows("stoc"))
        assert stock == [(1, 0, 10), (1, 1, 2), (2, 0, 4), (2, 1, 5)], stock
