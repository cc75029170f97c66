"""An internal receipt whose lines the companion program's query gives, each linked to the
document it came from. After a receipt of 10 "Surub M6" and 4 "Piulita M6", the clerk names
the companion program's folder in its settings (a right click on the receipt's "IMPORT"), then
starts an internal receipt of the automatic form "IL": its kind's query runs at once and its
rows stand on the automatic lines page. "Detalii" shows them in the program's list, "Adauga"
writes them at their management price and place: the stock grows, and the new document is its
chain's key while the receipt the rows came from links to it."""

from decimal import Decimal

import automatic_kinds
import clerk
import receipt
from receipt_import import companion, configure_companion, page2_button
from tables import num

# The rows the kind's query leaves: articles, place, quantity, management and sale prices and
# the source document of each row (the receipt).
ROWS = """artnr;tl;lp;cant;tva;prgest;prva;dema;cath;ft;fd;nd;denumire;pftva;cantit
1;;1;3;21;5.5;8.5;Surub M6;;re;NI;1;Surub M6;5.5;3
2;;1;2;21;1.25;2;Piulita M6;;re;NI;1;Piulita M6;1.25;2
"""


def run(p, tables):
    clerk.first_start(p)
    exepath = companion(p, "legate", ROWS)
    # the internal receipt's program's query, whose set "legate" the companion answers
    automatic_kinds.catalogue(p, "reco_", "legate")
    receipt.receipt(p)
    configure_companion(p, (("exepath", exepath),))
    clerk.start_document(p, "ti", form="IL")
    automatic_kinds.query_rows_shown(p)
    with p.step("Tab from the date reaches the source place"):
        p.key("Tab")
        p.wait_focus("Tb1")
    clerk.pick_from_list(p, "Tb1", "san", "Santier Cluj")
    p.shot("selected")
    with p.step("Detalii shows the program's list"):
        p.click(p.wait("Detalii", lambda s: page2_button(s, "Detalii")))
        p.wait_text("apasati ESC pt a continua")
    p.shot("list")
    with p.step("4 typed over the first row's quantity"):
        p.key("Right", "Right")
        p.type("4")
        p.key("Return")
        p.wait("the quantity", lambda s: any(
            r["cells"][:3] == ["Surub M6", "", "4.000"] for w in s.widgets(name="Grd1")
            for r in w.get("rows", [])))
    with p.step("Esc leaves the list"):
        p.key("Escape")
        p.wait_gone("the list", lambda s: any("apasati ESC" in t for t in s.texts()))
    with p.step("Adauga writes the lines"):
        p.click(p.wait("Adauga", lambda s: page2_button(s, "Adauga")))
        p.wait("the lines in the header's totals", lambda s: s.widget(text="24.50"))
    p.shot("written")
    with p.step("the stored lines"):
        lines = sorted((num(t["artnr"]), num(t["cant"]), num(t["prun"]), num(t["lp"]))
                       for t in tables.rows("tran") if t["fetr"] == "ti")
        # at the management price and on the place of each row; the quantity typed in the list
        assert lines == [(1, 4, Decimal("5.5"), 1), (2, 2, Decimal("1.25"), 1)], lines
    with p.step("the headers and their links"):
        heads = {(h["fetr"], h["fldo"], int(num(h["nrdo"]))): (h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc")}
        # the new document is its chain's key, the receipt the rows came from links to it
        assert heads == {("re", "NI", 1): ("ti", "IL", 1), ("ti", "IL", 1): ("ti", "IL", 1)}, \
            heads
    with p.step("the stock: the receipt's, and the lines' on their place"):
        stock = sorted((num(s["artnr"]), num(s["lp"]), num(s["stoc"])) for s in tables.rows("stoc"))
        assert stock == [(1, 0, 10), (1, 1, 4), (2, 0, 4), (2, 1, 2)], stock
