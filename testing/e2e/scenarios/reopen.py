"""A receipt and a sale typed and the document window closed with Esc; "Tranzactii" opens it
again and the clerk finds each document by its kind, form and number typed into the header:
the header shows the document's partner with its fiscal code and the totals of its lines, the
lines grid its lines. Finding documents writes nothing: the headers, the lines and the stock
are what they were when the window closed."""

import re

import clerk
import receipt
import sale
from tables import num

DOC = "form1"  # the document window
QUESTIONS = ("nuda", "msgbox1")  # a yes/no question the window may ask on leaving


def stored(tables):
    """The stored rows that finding documents must leave as they are."""
    def rows(name):
        return [{k: v for k, v in r.items() if not k.startswith("_nullflags")}
                for r in tables.rows(name, deleted=True)]
    return {name: rows(name) for name in ("fisdoc", "tran", "stoc")}


def header_box(s, container):
    """The text box Tb1 of a lookup container of the header (ctbkFurn, ctbkCli, ctbkCodfisc)
    on the header page on show."""
    doc = s.window(name=DOC)
    for c in s.widgets(doc, name=container):
        if not c.get("visible", True):
            continue
        o = c["rect"]
        for b in s.widgets(doc, name="Tb1"):
            i = b["rect"]
            if (o["x"] <= i["x"] and i["x"] + i["w"] <= o["x"] + o["w"]
                    and o["y"] <= i["y"] and i["y"] + i["h"] <= o["y"] + o["h"]):
                return b
    return None


def grid_lines(s):
    """The lines grid's rows as (kind, form, number, article, quantity)."""
    g = s.widget(s.window(name=DOC), name="Grd1")
    if not g:
        return None
    h = g["headers"]
    col = {n: h.index(n) for n in ("FETR", "DOC", "NRDOC", "DENUMIRE ARTICOL", "CANTITATE")}
    return [tuple(r["cells"][col[n]] for n in ("FETR", "DOC", "NRDOC", "DENUMIRE ARTICOL",
                                              "CANTITATE"))
            for r in g.get("rows", [])]


def box_text(s, name):
    b = s.widget(s.window(name=DOC), name=name)
    return b["text"].strip() if b else None


def after_receipt_and_sale(p):
    """The first start, a receipt and a sale typed, the sale's line shown, the window closed."""
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    sale.sale_line_shown(p)
    close_window(p)


def close_window(p):
    """Esc closes the document window; a question on the way is answered "Da" (leave)."""
    with p.step("Esc closes the document window"):
        p.key("Escape")

        def settled(s):
            if not s.window(name=DOC):
                return "closed"
            for q in QUESTIONS:
                w = s.window(name=q)
                if w:
                    return w
            return None
        got = p.wait("the window to close or ask", settled)
        if got != "closed":
            print("leaving asked:", [c["text"] for c in got["widgets"] if c["text"]])
            yes = next(c for c in got["widgets"] if c["name"].endswith("_da")
                       or c["text"].replace("&", "") in ("Da", "Yes"))
            p.click(yes)
            p.wait_gone("the document window", lambda s: s.window(name=DOC))
    clerk.main_window(p)


def find_document(p, kind, number):
    """Types the kind, takes the proposed form and types the number over the proposed one."""
    with p.step(f"the kind {kind} and the number {number} typed into the header"):
        if p.screen().focus["name"] != "fetr":
            p.click(p.screen().widget(name="fetr"))
        p.wait_focus("fetr")
        p.key("ctrl+a")
        p.type(kind)
        p.key("Tab")
        p.wait_focus("fldo")
        p.key("Tab")
        f = p.wait_focus("nrdo")
        proposed = f["text"].strip()
        p.key("ctrl+a")
        p.type(str(number))
        p.key("Tab")
        p.wait_focus(re.compile("^(?!nrdo$)"))
        return proposed


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    with p.step("the sale's line in the lines grid"):
        p.wait("the sale's line", lambda s: ("va", "FA", "1", "Surub M6", "3.000")
               in (grid_lines(s) or []))
    close_window(p)
    before = stored(tables)
    with p.step("the stored documents before they are looked for"):
        heads = sorted((h["fetr"], h["fldo"], num(h["nrdo"]), num(h["surs"]), num(h["dest"]))
                       for h in before["fisdoc"] if not h["_deleted"])
        assert heads == [("re", "NI", 1, 2, 0), ("va", "FA", 1, 0, 2)], heads
        stock = {num(s["artnr"]): num(s["stoc"]) for s in before["stoc"] if not s["_deleted"]}
        assert stock == {1: 7, 2: 4}, stock

    clerk.open_documents(p)
    proposed = find_document(p, "re", 1)
    with p.step("the next free receipt number was proposed"):
        assert proposed == "2", proposed
    with p.step("receipt 1: its supplier and fiscal code in the header"):
        p.wait("the supplier in the header",
               lambda s: (header_box(s, "ctbkFurn") or {}).get("text") == "FURNIZOR DOI SRL")
        s = p.screen()
        assert header_box(s, "ctbkCodfisc")["text"] == "RO22222222", header_box(s, "ctbkCodfisc")
        assert box_text(s, "nrdo") == "1", box_text(s, "nrdo")
    with p.step("receipt 1: its lines in the grid and its totals"):
        lines = p.wait("the receipt's lines", grid_lines)
        assert sorted(lines) == [("re", "NI", "1", "Piulita M6", "4.000"),
                                 ("re", "NI", "1", "Surub M6", "10.000")], lines
        # 10 x 5.50 + 4 x 1.25 = 60.00 without VAT, 72.60 with 21% VAT
        p.wait("the receipt's totals", lambda s: {"60.00", "72.60"} <= {
            t.strip() for t in s.texts()})
    p.shot("receipt-found")

    find_document(p, "va", 1)
    with p.step("sale 1: its client and fiscal code in the header"):
        p.wait("the client in the header",
               lambda s: (header_box(s, "ctbkCli") or {}).get("text") == "CLIENT DOI SRL")
        s = p.screen()
        assert header_box(s, "ctbkCodfisc")["text"] == "RO11111111", header_box(s, "ctbkCodfisc")
        assert box_text(s, "fldo") == "FA" and box_text(s, "nrdo") == "1", (
            box_text(s, "fldo"), box_text(s, "nrdo"))
    with p.step("sale 1: its line in the grid and its totals"):
        lines = p.wait("the sale's line", grid_lines)
        assert lines == [("va", "FA", "1", "Surub M6", "3.000")], lines
        # 3 x 9.99 = 29.97 without VAT, 36.26 with 21% VAT
        p.wait("the sale's totals", lambda s: {"29.97", "36.26"} <= {
            t.strip() for t in s.texts()})
    p.shot("sale-found")

    close_window(p)
    with p.step("finding the documents wrote nothing"):
        after = stored(tables)
        for name in ("fisdoc", "tran", "stoc"):
            assert after[name] == before[name], (name, before[name], after[name])
