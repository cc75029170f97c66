"""A saved sale deleted from the document window. After the receipt and the sale (sale.py), the
clerk presses "Listare" on the sale and, in the invoice print dialog, "Stergere", and answers
"Da" to "Doriti sa stergeti documentul?": the firm's tables hold neither the sale's header nor its
line, the stock of the article sold is back to what the receipt brought in, the receipt is as it
was, and the sale's number is free again in the window."""

from decimal import Decimal

import clerk
import print_sale
import receipt
import sale
from tables import num


def stock(tables):
    return {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}


def documents(tables):
    return sorted((h["fetr"], h["fldo"], num(h["nrdo"])) for h in tables.rows("fisdoc"))


def lines(tables):
    return [(t["fetr"], num(t["artnr"]), num(t["cant"])) for t in tables.rows("tran")]



def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    print_sale.sale_in_grid(p)
    with p.step("the stored sale before it is deleted"):
        assert documents(tables) == [("re", "NI", 1), ("va", "FA", 1)], documents(tables)
        assert lines(tables) == [("re", 1, 10), ("re", 2, 4), ("va", 1, 3)], lines(tables)
        assert stock(tables) == {1: 7, 2: 4}, stock(tables)
        receipt_header = [h for h in tables.rows("fisdoc") if h["fetr"] == "re"]

    clerk.press(p, "Listare")
    with p.step("Listare opens LISTARE FACTURA on the sale"):
        d = p.wait_window(name=print_sale.DIALOG)
        assert d["title"] == "LISTARE FACTURA", d["title"]
    with p.step("Stergere asks whether to delete the document"):
        b = p.wait("the button Stergere", lambda s: next(
            (w for w in s.widgets(s.window(name=print_sale.DIALOG), cls="QPushButton")
             if w["text"].replace("&", "") == "Stergere" and w["enabled"]), None))
        p.click(b)
        q = p.wait_window(name="nuda")
        texts = " ".join(c["text"] for c in q["widgets"] if c["text"])
        assert "Doriti sa stergeti documentul?" in texts, texts
    with p.step("Da deletes it and the dialog closes"):
        s = p.screen()
        yes = next(c for c in s.widgets(window=s.window(name="nuda"), cls="QPushButton")
                   if c["text"].replace("&", "") == "Da")
        p.click(yes)
        p.wait_gone("the invoice dialog", lambda s: s.window(name=print_sale.DIALOG))
    with p.step("the sale's line is gone from the lines grid"):
        p.wait("no sale line", lambda s: not any(
            "va" in r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])))
    with p.step("the line boxes do not hold the deleted line"):
        p.wait("an empty quantity", lambda s: (s.widget(s.window(name="form1"), name="cant")
                                               or {}).get("text", "").strip() == "0.000")
    p.shot("deleted")
    with p.step("the tables hold the receipt only, with its stock"):
        assert documents(tables) == [("re", "NI", 1)], documents(tables)
        assert lines(tables) == [("re", 1, 10), ("re", 2, 4)], lines(tables)
        assert stock(tables) == {1: Decimal(10), 2: Decimal(4)}, stock(tables)
        assert [h for h in tables.rows("fisdoc") if h["fetr"] == "re"] == receipt_header
