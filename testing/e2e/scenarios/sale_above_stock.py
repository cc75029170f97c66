"""A sale of more than the stock: after the receipt of 10 "Surub M6", a sale of 15. The
demonstration firm never chose a negative-stock level (its settings hold no `stnegw`: 0, as a
firm that never set it), which lets an issue take the stock below zero without a word: the
line is added at once, no message or question comes, and the stock row the receipt made goes
to -5 (no second row)."""

from decimal import Decimal

import clerk
import receipt
import sale
from tables import num

NEGATIVE = "Stocul va fi negativ"


def stock_rows(tables):
    return [(s["_recno"], num(s["artnr"]), num(s["stoc"]), num(s["prun"]))
            for s in tables.rows("stoc")]


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    with p.step("the stock before the sale"):
        before = stock_rows(tables)
        assert before == [(1, 1, 10, Decimal("5.5")), (2, 2, 4, Decimal("1.25"))], before
        receipt_lines = [t for t in tables.rows("tran") if t["fetr"] == "re"]

    sale.sale(p, qty="15")
    with p.step("the line of 15 is added at once, without a message"):
        p.wait("the sale's line", lambda s: any(
            "va" in r["cells"] and "Surub M6" in r["cells"] and "15.000" in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))
        p.settle(0.5)
        s = p.screen()
        # no message box or question over the document window (itself modal)
        assert s.modal and s.modal["name"] == "form1", s.modal and s.modal["name"]
        assert s.active and s.active["name"] == "form1", s.active and s.active["name"]
        names = sorted(w["name"] for w in s.windows)
        assert names == ["form1", "tarvelw"], names
        assert not any(NEGATIVE in t for t in s.texts()), [t for t in s.texts() if t]
        # the line boxes are empty again for the next line
        dema = s.widget(s.window(name="form1"), name="txtDema91")
        assert dema["text"].strip() == "", dema["text"]
    p.shot("sale-above-stock")

    with p.step("the stored sale"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1, heads
        h = heads[0]
        assert h["fldo"] == "FA" and num(h["nrdo"]) == 1, h
        assert num(h["dest"]) == 2, h  # Client Doi SRL
        assert h["docuser"] == "root", h
        lines = [(num(t["artnr"]), num(t["cant"]), num(t["prva"]), num(t["prun"]), num(t["no"]))
                 for t in tables.rows("tran") if t["fetr"] == "va"]
        assert lines == [(1, 15, Decimal("9.99"), Decimal("5.5"), 1)], lines
    with p.step("the receipt is as it was"):
        assert [t for t in tables.rows("tran") if t["fetr"] == "re"] == receipt_lines
    with p.step("the stock after the sale: the receipt's row at -5"):
        after = stock_rows(tables)
        assert after == [(1, 1, -5, Decimal("5.5")), (2, 2, 4, Decimal("1.25"))], after
