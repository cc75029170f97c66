"""A lot's quantity changed in the docked detail window of a sale typed by hand: after two
receipts of "Surub M6" at two unit costs, 13 screws typed with the lines page's SQL box ticked
are split 10 and 3 over the two stock rows. The clerk ticks the second row's forced box and
types 5 into its quantity: the other row takes the rest of the 13, 8. Adauga writes one line per
row with those quantities, and the stock goes down by them."""

from decimal import Decimal

import clerk
import receipt
from manual_lots_sale import (detail_adauga, docked, inside, sale_lines, sale_with_sql_box,
                              second_receipt)
from tables import num


def detail_grid(s):
    """The grid of the docked detail window as the probe shows it."""
    d = docked(s)
    if d is None:
        return None
    return next((c for c in s.widgets(s.window(name="form1"))
                 if inside(s, d, c) and c.get("headers") and c.get("rows")), None)


def column(g, caption):
    return [h.lower() for h in g["headers"]].index(caption)


def scrollbar(s):
    """The detail grid's horizontal scroll bar."""
    d = docked(s)
    return next((c for c in s.widgets(s.window(name="form1"), cls="QScrollBar")
                 if inside(s, d, c) and c["rect"]["w"] > c["rect"]["h"] and
                 c.get("visible", True)), None)


def scroll_to(p, caption, right):
    """The grid scrolled a column at a time by the scroll bar's arrow until `caption` shows."""
    for _ in range(30):
        g = detail_grid(p.screen())
        if g["columns_x"][column(g, caption)][0] >= 0:
            return
        b = p.wait("the scroll bar", scrollbar)
        r = b["rect"]
        p.click(None, at=(r["x"] + r["w"] - 6 if right else r["x"] + 6, r["y"] + r["h"] // 2))
    raise AssertionError(f"{caption} never showed")


def row_of(g, prun):
    """The grid row of the stock row at unit cost `prun` (its pretgest cell)."""
    c = column(g, "pretgest")
    return next(i for i, r in enumerate(g["rows"]) if r["cells"][c].strip() == prun)


def cell_at(g, y, caption, left=None):
    """A point in the column `caption` at the height y of a row (a row scrolled sideways has
    no rectangle of its own: its height is taken before)."""
    x, w = g["columns_x"][column(g, caption)]
    assert x >= 0, (caption, g["headers"], g["columns_x"])
    return (x + (left if left is not None else min(w // 2, 20)), y)


def row_y(g, prun):
    r = g["rows"][row_of(g, prun)]["rect"]
    return r["y"] + r["h"] // 2


def quantities(s):
    """{unit cost: lot quantity} of the lots the detail window shows."""
    g = detail_grid(s)
    if g is None:
        return None
    p, q = column(g, "pretgest"), column(g, "cant")
    return {r["cells"][p].strip(): r["cells"][q].strip() for r in g["rows"]
            if r["cells"][p].strip()}


def used(s):
    """{unit cost: quantity} of the lots given a quantity in the detail window."""
    q = quantities(s)
    return q and {k: v for k, v in q.items() if v not in ("", "0")}


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    second_receipt(p)

    sale_with_sql_box(p)
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", "13")
    clerk.type_into(p, "pftva", "9.99")
    clerk.press(p, "Adauga")
    with p.step("the 13 screws split 10 and 3 in the detail window"):
        p.wait("the split", lambda s: quantities(s) == {"5.5000": "10", "6.2500": "3"},
               timeout=20)
    p.shot("manual_lots_edit_before")

    with p.step("the second row's forced box ticked"):
        y = row_y(detail_grid(p.screen()), "6.2500")
        scroll_to(p, "forced", right=True)
        g = detail_grid(p.screen())
        p.click(None, at=cell_at(g, y, "forced", left=10))
        p.settle(1)
    with p.step("5 typed into the second row's quantity"):
        scroll_to(p, "cant", right=False)
        g = detail_grid(p.screen())
        p.click(None, at=cell_at(g, y, "cant"))
        p.type("5")
        p.key("Return")
        p.wait("the other row takes the rest",
               lambda s: quantities(s) == {"5.5000": "8", "6.2500": "5"}, timeout=20)
    p.shot("manual_lots_edit_after")
    with p.step("nothing is written before the detail window's Adauga"):
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]

    detail_adauga(p)
    with p.step("the stored sale: 8 and 5 from the two rows"):
        p.wait("the sale's lines stored", lambda s: len(sale_lines(tables)) >= 2, timeout=20)
        assert sale_lines(tables) == [(1, Decimal("5.5"), 8, Decimal("9.99")),
                                      (1, Decimal("6.25"), 5, Decimal("9.99"))], \
            sale_lines(tables)
    with p.step("the stock after the sale: each row down by what it gave"):
        stock = sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"]))
                       for s in tables.rows("stoc"))
        assert stock == [(1, Decimal("5.5"), 2), (1, Decimal("6.25"), 1),
                         (2, Decimal("1.25"), 4)], stock
