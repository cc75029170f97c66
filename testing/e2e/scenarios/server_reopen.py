"""A saved receipt opened again and corrected on a firm on the server. The clerk types a receipt
of two articles and closes the document window; "Tranzactii" opens it again and the receipt is
found by its kind and number: the header shows its supplier with the fiscal code and the totals
of its lines, the lines grid its lines, all read from the server, and finding it writes nothing.
The quantity of one line is then typed over in the lines grid: the server holds the line with
the new quantity, the stock of its article follows exactly and the other line, the header and
the other article's stock are as they were."""

from decimal import Decimal

import clerk
import receipt
import reopen
from tables import num

SERVER = True


def stored(tables):
    return {name: tables.rows(name) for name in ("fisdoc", "tran", "stoc")}


def stock(rows):
    return {num(s["artnr"]): num(s["stoc"]) for s in rows["stoc"]}


def lines(rows):
    return [(num(t["no"]), num(t["artnr"]), num(t["cant"]), num(t["prun"])) for t in rows["tran"]]


def grid(s):
    return s.widget(s.window(name=reopen.DOC), name="Grd1")


def column(g, name):
    """The column of the lines grid with this heading; the root user's writable quantity is
    headed in lower case."""
    return [h.upper() for h in g["headers"]].index(name)


def grid_lines(s):
    """The lines grid's rows as (kind, form, number, article, quantity)."""
    g = grid(s)
    if not g:
        return None
    cols = [column(g, n) for n in ("FETR", "DOC", "NRDOC", "DENUMIRE ARTICOL", "CANTITATE")]
    return [tuple(r["cells"][c] for c in cols) for r in g.get("rows", [])]


def change_quantity(p, article, qty):
    """The line of `article` in the lines grid: its quantity cell reached by a click on the row
    and the arrow keys, the new quantity typed over it and Enter."""
    with p.step(f"the quantity of {article} typed over in the lines grid"):
        g = p.wait("the lines grid", grid)
        col = column(g, "CANTITATE")
        row = next(r for r in g["rows"] if article in r["cells"])
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 20), r["y"] + r["h"] // 2))
        p.key("Home")
        for _ in range(col):
            p.key("Right")
        p.type(qty)
        p.key("Return")


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    reopen.close_window(p)
    before = stored(tables)
    with p.step("the stored receipt before it is looked for"):
        heads = [(h["fetr"], h["fldo"], num(h["nrdo"]), num(h["surs"])) for h in before["fisdoc"]]
        assert heads == [("re", "NI", 1, 2)], heads
        assert [(a, q) for _, a, q, _ in lines(before)] == [(1, 10), (2, 4)], lines(before)
        assert stock(before) == {1: 10, 2: 4}, stock(before)

    clerk.open_documents(p)
    proposed = reopen.find_document(p, "re", 1)
    with p.step("the next free receipt number was proposed"):
        assert proposed == "2", proposed
    with p.step("receipt 1: its supplier and fiscal code in the header"):
        p.wait("the supplier in the header", lambda s: (
            reopen.header_box(s, "ctbkFurn") or {}).get("text") == "FURNIZOR DOI SRL")
        s = p.screen()
        codf = reopen.header_box(s, "ctbkCodfisc")
        assert codf["text"] == "RO22222222", codf
        assert reopen.box_text(s, "nrdo") == "1", reopen.box_text(s, "nrdo")
    with p.step("receipt 1: its lines in the grid and its totals"):
        got = p.wait("the receipt's lines", grid_lines)
        assert sorted(got) == [("re", "NI", "1", "Piulita M6", "4.000"),
                               ("re", "NI", "1", "Surub M6", "10.000")], got
        # 10 x 5.50 + 4 x 1.25 = 60.00 without VAT, 72.60 with 21% VAT
        p.wait("the receipt's totals", lambda s: {"60.00", "72.60"} <= {
            t.strip() for t in s.texts()})
    p.shot("receipt-found")
    with p.step("finding the receipt wrote nothing"):
        assert stored(tables) == before

    change_quantity(p, "Surub M6", "8")
    with p.step("the changed quantity in the grid and the totals"):
        p.wait("the line with 8", lambda s: ("re", "NI", "1", "Surub M6", "8.000")
               in (grid_lines(s) or []))
        # 8 x 5.50 + 4 x 1.25 = 49.00 without VAT, 59.29 with 21% VAT
        p.wait("the new totals", lambda s: {"49.00", "59.29"} <= {
            t.strip() for t in s.texts()})
    p.shot("line-changed")
    with p.step("the clerk leaves the grid for the kind box"):
        p.click(p.screen().widget(name="fetr"))
        p.wait_focus("fetr")
    reopen.close_window(p)
    after = stored(tables)
    with p.step("the server holds the changed line and its stock"):
        was = lines(before)
        assert lines(after) == [(was[0][0], 1, 8, Decimal("5.5")), was[1]], lines(after)
        assert stock(after) == {1: 8, 2: 4}, stock(after)
    with p.step("the header is the same receipt of the same supplier"):
        heads = [(h["fetr"], h["fldo"], num(h["nrdo"]), num(h["surs"])) for h in after["fisdoc"]]
        assert heads == [("re", "NI", 1, 2)], heads
