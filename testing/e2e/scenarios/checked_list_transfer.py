"""A transfer whose lines a checked list gives. After a receipt of 10 "Surub M6" and 4 "Piulita
M6" (re/NI/1), the clerk starts a transfer of the automatic form "TL", whose kind row names the
program tsts_: its query runs at once and its rows, each with its stock and the receipt as its
source, stand on the automatic lines page. The shop "Magazin" is picked as the destination.
"Detalii" opens the check list, titled for a check that found nothing: 12 typed over the nut's
quantity (above its stock of 4) takes the row out. "Detalii" again: the list now names the
keys, stands on the row in error, Ctrl+Up goes to the first row and Ctrl+K back to the row in
error, where 3 (within the stock) takes it back; Ctrl+H lists only the rows in error or
changed, Ctrl+H again all. "Adauga" writes each row as the transfer's two halves, the
transfer is its chain's key and the receipt links to it, its note names the receipt, and the
stock moves from the central store to the shop."""

from decimal import Decimal

import automatic_kinds
import clerk
import receipt
from automatic_kinds import add_kind, catalogue, column, type_in_cell
from receipt_import import companion, configure_companion, page2_button
from tables import num

# The rows the kind's query leaves: article, the place the goods leave from, management and
# sale prices, quantity, the stock of the row's stock row and the batch's source document (and
# the name and quantity the automatic lines page shows).
ROWS = ("artnr;tl;lp;prun;lot;cant;prva;tva;stoc;err;chnged;schpret;dema;cath;prun_;lopa;"
        "ft1;fd1;nd1;denumire;cantit\n"
        """1;;0;5.5;;3;8.5;21;10;F;0;F;Surub M6;;5.5;Depozit;re;NI;1;Surub M6;3
2;;0;1.25;;2;2;21;4;F;0;F;Piulita M6;;1.25;Depozit;re;NI;1;Piulita M6;2
""")
TITLE_END = " > [ESC]"


def list_title(s, w):
    """The title line of a list window."""
    return next((c["text"] for c in s.widgets(w) if c["text"].endswith(TITLE_END)), None)


def list_window(s):
    """The program's check list over traut, when it is the active window."""
    return next((w for w in s.windows if w.get("name") == "_tsts_" and w.get("active")
                 and list_title(s, w)), None)


def list_grid(s):
    w = list_window(s)
    if not w:
        return None
    return next((c for c in s.widgets(w, name="Grd1") if c.get("headers")), None)


def grid_names(s):
    g = list_grid(s)
    return [r["cells"][column(g, "Denumire")] for r in g["rows"]] if g else None


def current_name(s):
    g = list_grid(s)
    if not g or g["current_row"] < 0 or g["current_row"] >= len(g["rows"]):
        return None
    return g["rows"][g["current_row"]]["cells"][column(g, "Denumire")]


def type_quantity(p, row, text):
    """A click on the quantity cell of the list's row `row`, `text` typed over it and Enter."""
    type_in_cell(p, list_grid, row, "Cantitate", text)


def open_list(p, title):
    with p.step(f"Detalii opens the check list titled {title!r}"):
        p.click(p.wait("Detalii", lambda s: page2_button(s, "Detalii")))
        s = p.wait("the list", lambda s: s if list_window(s) else None)
        assert list_title(s, list_window(s)) == title, list_title(s, list_window(s))


def close_list(p):
    with p.step("Esc leaves the list"):
        p.key("Escape")
        p.wait_gone("the list", lambda s: s.window(name="_tsts_"))


def transfer(p):
    """The transfer ts/TL from the checked list, up to its lines written."""
    clerk.start_document(p, "ts", form="TL")
    automatic_kinds.query_rows_shown(p)
    with p.step("Tab from the date reaches the destination"):
        p.key("Tab")
        p.wait_focus("Tb1")
    clerk.pick_from_list(p, "Tb1", "mag", "Magazin")
    open_list(p, "iesire" + TITLE_END)
    p.shot("list")
    with p.step("12 over the nut's quantity, above its stock, takes the row out"):
        type_quantity(p, 1, "12")
        p.wait("the quantity", lambda s: (list_grid(s) or {}).get("rows")
               and "12.000" in list_grid(s)["rows"][1]["cells"])
    close_list(p)
    with p.step("the check says the row taken out"):
        p.wait_text("Exista 1 pozitii sterse")
    open_list(p, "[CTRL+K] >eroare | [CTRL+SUS/JOS] | [CTRL+H]erori" + TITLE_END)
    p.shot("errors")
    with p.step("the list stands on the row in error"):
        p.wait("the nut", lambda s: current_name(s) == "Piulita M6")
    with p.step("Ctrl+Up goes to the first row, Ctrl+K to the next row in error"):
        p.key("ctrl+Up")
        p.wait("the screw", lambda s: current_name(s) == "Surub M6")
        p.key("ctrl+k")
        p.wait("the nut", lambda s: current_name(s) == "Piulita M6")
    with p.step("3, within the stock, takes the row back"):
        type_quantity(p, 1, "3")
        p.wait("the quantity", lambda s: (list_grid(s) or {}).get("rows")
               and "3.000" in list_grid(s)["rows"][1]["cells"])
    with p.step("Ctrl+H lists only the rows in error or changed, Ctrl+H again all"):
        p.key("ctrl+h")
        p.wait("the changed row alone", lambda s: grid_names(s) == ["Piulita M6"])
        p.key("ctrl+h")
        p.wait("every row", lambda s: grid_names(s) == ["Surub M6", "Piulita M6"])
    close_list(p)
    with p.step("Adauga writes the lines"):
        p.click(p.wait("Adauga", lambda s: page2_button(s, "Adauga")))
        p.wait("the lines in the header's totals", lambda s: s.widget(text="20.25"), timeout=20)
    p.shot("written")


def prepare(p):
    """The firm's own kind row ts/TL naming tsts_, the catalogue and the companion program."""
    add_kind(p, "Transferuri", "ts", "Din lista", "TL", "tsts_")
    catalogue(p, "tsts_", "transfer")
    return companion(p, "transfer", ROWS)


def check_stored(p, tables):
    with p.step("the stored halves"):
        halves = sorted((t["fetr"], num(t["artnr"]), num(t["cant"]), num(t["lp"]), num(t["prun"]))
                        for t in tables.rows("tran") if t["fetr"].startswith("ts"))
        if p.server:
            halves += sorted(("tsi", num(t["artnr"]), num(t["cant"]), num(t["lp"]),
                              num(t["prun"])) for t in tables.rows("tran_tsi"))
            halves.sort()
        # each accepted row: its issuing half from the central store, its receiving half in
        # the shop; the nut with the quantity typed in the list. The server keeps one row per
        # line under the transfer's kind, and its receiving half beside it.
        out = "ts" if p.server else "tso"
        want = [("tsi", 1, 3, 2, Decimal("5.5")), ("tsi", 2, 3, 2, Decimal("1.25")),
                (out, 1, 3, 0, Decimal("5.5")), (out, 2, 3, 0, Decimal("1.25"))]
        assert halves == sorted(want), halves
    with p.step("the headers, their links and the transfer's note"):
        heads = {(h["fetr"], h["fldo"], int(num(h["nrdo"]))): (h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc")}
        assert heads == {("re", "NI", 1): ("ts", "TL", 1), ("ts", "TL", 1): ("ts", "TL", 1)}, \
            heads
        notes = [h["nota"].strip() for h in tables.rows("fisdoc") if h["fetr"] == "ts"]
        assert notes == ["cf.NI-1"], notes
    with p.step("the stock: out of the central store, into the shop"):
        stock = sorted((num(s["artnr"]), num(s["lp"]), num(s["stoc"])) for s in tables.rows("stoc"))
        assert stock == [(1, 0, 7), (1, 2, 3), (2, 0, 1), (2, 2, 3)], stock


def run(p, tables):
    clerk.first_start(p)
    exepath = prepare(p)
    receipt.receipt(p)
    configure_companion(p, (("exepath", exepath),))
    transfer(p)
    check_stored(p, tables)
