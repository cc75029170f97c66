"""The grouping criteria of the stock list, chosen by clicks. After a receipt of 10 "Surub M6"
and 4 "Piulita M6" the dialog "LISTARE STOC" shows "CRITERII DE GRUPARE" with "loc pastrare"
above "grupa"; with no grouping chosen the printed list has no group heading; "loc pastrare"
clicked gives the list a place heading ("Loc_p:"); "grupa" dragged above "loc pastrare" and
both chosen give a group heading ("Grupa:") in its stead. Every listing shows the stored
stock, and listing stores nothing."""

from decimal import Decimal

import clerk
import receipt
import reopen
from stock_list import CURRENT, click_in, grid_rows, leave_unchanged, printed, shown_stock, stored
from tables import num


def criteria(s):
    w = s.window(name="listoc")
    box = s.widget(w, name="lst1") if w else None
    return box.get("rows") if box else None


def labels(s):
    return [r["cells"][0] for r in criteria(s) or []]


def row_of(s, label):
    return next(r for r in criteria(s) if r["cells"][0] == label)


def click_row(p, label):
    with p.step(f"{label} clicked in the grouping list"):
        r = row_of(p.screen(), label)["rect"]
        p.click(None, at=(r["x"] + 30, r["y"] + r["h"] // 2))


def listed(p, expected):
    """OK lists the rows again; Listare prints them; the printed text."""
    click_in(p, "listoc", "OK")
    with p.step("OK lists the stored stock"):
        rows = p.wait("the rows", lambda s: grid_rows(s) or None)
        assert shown_stock(rows) == expected, rows
    text = printed(p)
    with p.step("the printed list shows each article's stock"):
        for name, qty in expected.items():
            line = next(ln for ln in text.splitlines() if name in ln)
            assert f"{qty:.3f}" in line, (name, text)
    return text


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    reopen.close_window(p)
    before = stored(tables)
    expected = {}
    for s in tables.rows("stoc"):
        name = next(a["dema"].strip() for a in tables.rows("fismat")
                    if num(a["artnr"]) == num(s["artnr"]))
        expected[name] = expected.get(name, Decimal(0)) + num(s["stoc"])
    print("stored stock:", expected)
    assert expected == {"Surub M6": Decimal(10), "Piulita M6": Decimal(4)}, expected

    clerk.menu(p, *CURRENT)
    with p.step("the grouping criteria: loc pastrare above grupa"):
        p.wait_window(name="listoc")
        p.wait("the grouping list", lambda s: labels(s) == ["loc pastrare", "grupa"])
        texts = [w["text"] for w in p.screen().widgets(p.screen().window(name="listoc"))
                 if w.get("text")]
        assert "CRITERII DE GRUPARE" in texts, texts
    p.shot("grouping_none")
    text = listed(p, expected)
    with p.step("no grouping chosen: no group heading"):
        assert "Loc_p:" not in text and "Grupa:" not in text, text

    click_row(p, "loc pastrare")
    text = listed(p, expected)
    with p.step("loc pastrare chosen: the list is headed by the place"):
        assert "Loc_p:" in text and "Grupa:" not in text, text

    # A drag moves every selected row: grupa alone is selected while it is dragged.
    click_row(p, "loc pastrare")
    click_row(p, "grupa")
    with p.step("grupa dragged above loc pastrare"):
        s = p.screen()
        src, dst = row_of(s, "grupa")["rect"], row_of(s, "loc pastrare")["rect"]
        p.drag((src["x"] + 30, src["y"] + src["h"] // 2), (dst["x"] + 30, dst["y"] + 2))
        p.wait("the new order", lambda s: labels(s) == ["grupa", "loc pastrare"])
    click_row(p, "loc pastrare")
    p.shot("grouping_dragged")
    text = listed(p, expected)
    with p.step("both chosen, grupa first: the list is headed by the group"):
        assert "Grupa:" in text and "Loc_p:" not in text, text

    leave_unchanged(p, tables, before)
