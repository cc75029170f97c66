"""The group box of the stock list's filter opens its lookup by a right click: after a receipt of
10 "Surub M6" and 4 "Piulita M6" and a transfer of 6 and 3 of them to the shop "Magazin", the
lookup offers the firm's groups; "Piulite si saibe" taken and its tick set lists the stored
stock rows of that group's articles alone (the nut, not the screw, which is in no group), and
"Vopsele" taken under the tick lists nothing (its paint has no stock). Listing stores nothing."""

from decimal import Decimal

import clerk
import handover
from stock_list import CURRENT, click_in, grid_rows, leave_unchanged, stored
from stock_list_place_lookup import filter_box, pick
from tables import num

BOX, LOOKUP = "CtbkGrupa", "frmgkgr"


def stock_rows(rows):
    """(name, quantity) of the list's rows (the name is the first cell, the stock the fourth)."""
    return sorted((cells[0].strip(), Decimal(cells[3].strip())) for cells in rows)


def stored_rows(tables, group):
    names = {num(a["artnr"]): a["dema"].strip() for a in tables.rows("fismat")
             if num(a["grup"]) == group}
    return sorted((names[num(s["artnr"])], num(s["stoc"])) for s in tables.rows("stoc")
                  if num(s["artnr"]) in names)


def run(p, tables):
    handover.after_receipt_and_transfer(p)
    before = stored(tables)
    groups = {g["den"].strip(): num(g["cod"]) for g in tables.rows("grdic")}
    nuts, paints = (stored_rows(tables, groups[g]) for g in ("Piulite si saibe", "Vopsele"))
    print("groups:", groups, "the nuts' stock rows:", nuts, "the paints':", paints)
    assert [n for n, _ in nuts] == ["Piulita M6", "Piulita M6"] and not paints, (nuts, paints)

    clerk.menu(p, *CURRENT)
    p.wait_window(name="listoc")
    click_in(p, "listoc", "OK")
    with p.step("OK lists the stock of every group"):
        p.wait("the rows", lambda s: grid_rows(s) or None)

    rows = pick(p, "Piulite si saibe", BOX, LOOKUP, "the groups' lookup")
    with p.step("the lookup offers the firm's groups"):
        assert sorted(r["cells"][0].strip() for r in rows) == sorted(groups), rows
    with p.step("the tick set: the stored stock rows of the group's articles alone"):
        _, chk = filter_box(p.screen(), BOX)
        p.click(chk)
        p.wait("the tick on", lambda s: (filter_box(s, BOX) or [None, {}])[1].get("checked"))
        shown = p.wait("the group's rows", lambda s: grid_rows(s) if grid_rows(s) and
                       stock_rows(grid_rows(s)) == nuts else None)
        print("shown:", shown)
    p.shot("stock_list_group")

    pick(p, "Vopsele", BOX, LOOKUP, "the groups' lookup")
    with p.step("under the tick the paints: no stock"):
        p.wait("no rows", lambda s: grid_rows(s) == [])

    leave_unchanged(p, tables, before)
