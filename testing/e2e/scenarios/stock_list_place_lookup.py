"""The place box of the stock list's filter opens its lookup by a right click: after a receipt of
10 "Surub M6" and 4 "Piulita M6" and a transfer of 6 and 3 of them to the shop "Magazin", the
lookup offers the firm's storage places; "Magazin" taken and its tick set lists the shop's
stored stock alone, and "Depozit central" taken under the tick lists what is stored there.
Listing stores nothing."""

from decimal import Decimal

import clerk
import handover
from stock_list import CURRENT, click_in, grid_rows, leave_unchanged, shown_stock, stored
from tables import num


def filter_box(s, box="Ctbklopa"):
    """The text box and the tick of a filter box of the stock list."""
    win = s.window(name="listoc")
    if not win:
        return None
    container = s.widget(win, name=box)
    if not container:
        return None
    tb = [w for w in s.widgets(win, name="Tb1") if w["parent"] == container["id"]]
    chk = [w for w in s.widgets(win, name="chk1") if w["parent"] == container["id"]]
    return (tb[0], chk[0]) if tb and chk else None


def place_box(s):
    return filter_box(s)


def lookup_rows(s, lookup="frmgklp"):
    w = s.window(name=lookup)
    if not w or not w.get("visible", True):
        return None
    return next((c["rows"] for c in w["widgets"] if c.get("rows")), None)


def pick(p, name, box="Ctbklopa", lookup="frmgklp", what="the places' lookup"):
    """`name` taken from the lookup a right click in the filter box opens; the lookup's rows."""
    with p.step(f"{name} taken from {what}"):
        tb, _ = p.wait("the filter box", lambda s: filter_box(s, box))
        p.click(tb, button=3)
        rows = p.wait("the lookup with its rows", lambda s: lookup_rows(s, lookup), timeout=20)
        print("offered:", [r["cells"] for r in rows])
        row = next(r for r in rows if r["cells"][0].strip() == name)
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the lookup", lambda s: (s.window(name=lookup) or {}).get("visible", False))
        p.wait("the choice in the box",
               lambda s: (filter_box(s, box) or [{}])[0].get("text", "").strip() == name)
    return rows


def pick_place(p, name):
    return pick(p, name)


def stock_at(tables, lp):
    names = {num(a["artnr"]): a["dema"].strip() for a in tables.rows("fismat")}
    out = {}
    for s in tables.rows("stoc"):
        if num(s["lp"]) == lp and not s["tl"].strip():
            name = names[num(s["artnr"])]
            out[name] = out.get(name, Decimal(0)) + num(s["stoc"])
    return out


def shown_now(p, expected):
    if not expected:
        p.wait("no rows", lambda s: grid_rows(s) == [])
        return
    rows = p.wait("the rows", lambda s: grid_rows(s) if grid_rows(s) and
                  shown_stock(grid_rows(s)) == expected else None)
    print("shown:", rows)


def run(p, tables):
    handover.after_receipt_and_transfer(p)
    before = stored(tables)
    places = {r["lopa"].strip(): num(r["lp"]) for r in tables.rows("lopa")}
    in_shop = stock_at(tables, places["Magazin"])
    in_store = stock_at(tables, places["Depozit central"])
    print("places:", places, "in the shop:", in_shop, "in the store:", in_store)
    assert in_shop == {"Surub M6": Decimal(6), "Piulita M6": Decimal(3)}, in_shop

    clerk.menu(p, *CURRENT)
    p.wait_window(name="listoc")
    click_in(p, "listoc", "OK")
    with p.step("OK lists the stock of every place"):
        p.wait("the rows", lambda s: grid_rows(s) or None)

    rows = pick_place(p, "Magazin")
    with p.step("the lookup offers the firm's places"):
        assert sorted(r["cells"][0].strip() for r in rows) == sorted(places), rows
    with p.step("the tick set: the shop's stored stock alone"):
        _, chk = place_box(p.screen())
        p.click(chk)
        p.wait("the tick on", lambda s: (place_box(s) or [None, {}])[1].get("checked"))
        shown_now(p, in_shop)
    p.shot("stock_list_shop")

    pick_place(p, "Depozit central")
    with p.step("under the tick the central store's stored stock"):
        shown_now(p, in_store)

    leave_unchanged(p, tables, before)
