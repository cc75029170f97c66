"""After receipts from two suppliers, the receipts list opened from the menu shows both; the
partner box's list offers the two suppliers of the period's receipts; with the partner filter
ticked, the supplier picked from that list narrows the receipts list to its own receipt."""

import clerk
import receipt
import reopen
from tables import num

MENU = ("TARVEL", "Rapoarte", "Liste", "Receptii")


def grid_rows(w):
    """The rows of the window's grid (the first widget that shows rows)."""
    return next((c["rows"] for c in w["widgets"] if c.get("rows")), [])


def rows_of(s, window):
    w = s.window(name=window)
    if not w or not w.get("visible", True):
        return None
    return [r["cells"] for r in grid_rows(w)]


def has(rows, *cells):
    return any(all(c in r for c in cells) for r in rows)


def wait_rows(p, window, what, pred):
    def check(s):
        rows = rows_of(s, window)
        return rows if rows is not None and pred(rows) else None
    rows = p.wait(what, check, timeout=20)
    print(window, rows)
    return rows


def second_receipt(p):
    """A receipt of one article from Furnizor Unu SA, in a document window opened again."""
    clerk.open_documents(p)
    clerk.start_document(p, "re")
    with p.step("Tab from the date reaches the supplier"):
        p.key("Tab")
        p.wait_focus("Tb1")
    clerk.pick_from_list(p, "Tb1", "unu", "Furnizor Unu SA")
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", "2")
    clerk.type_into(p, "prun", "5")
    clerk.press(p, "Adauga")
    with p.step("the second receipt's line in the lines grid"):
        p.wait("the line of 2 screws", lambda s: any(
            "re" in r["cells"] and "Surub M6" in r["cells"] and "2" in " ".join(r["cells"])
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))


def partner_box(s):
    win = s.window(name="listare_")
    if not win:
        return None
    ext = s.widget(win, name="CtbkExtern")
    if not ext:
        return None
    tb = [w for w in s.widgets(win, name="Tb1") if w["parent"] == ext["id"]]
    chk = [w for w in s.widgets(win, name="chk1") if w["parent"] == ext["id"]]
    return (tb[0], chk[0]) if tb and chk else None


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    reopen.close_window(p)
    second_receipt(p)
    reopen.close_window(p)
    with p.step("the two stored receipts"):
        heads = sorted((num(h["nrdo"]), num(h["surs"])) for h in tables.rows("fisdoc")
                       if h["fetr"] == "re")
        assert heads == [(1, 2), (2, 1)], heads

    clerk.menu(p, *MENU)
    with p.step("the listing window of the receipts"):
        win = p.wait_window(name="listare_")
        assert win["title"] == "LISTARE RECEPTII", win["title"]
    with p.step("list 1 chosen in the list box"):
        box = p.wait("the list box", lambda s: s.widget(s.window(name="listare_"), name="Lst1"))
        p.click(box)
        p.settle(0.5)
        p.key("Home")
        p.key("Return")
    with p.step("list 1 shows both receipts"):
        wait_rows(p, "frmglc1", "the receipts of both suppliers",
                  lambda rows: has(rows, "Furnizor Doi SRL") and has(rows, "Furnizor Unu SA"))
    p.shot("list_partner_both")

    with p.step("the partner filter ticked"):
        tb, chk = p.wait("the partner box", partner_box)
        p.click(chk)
        p.wait("the tick on", lambda s: (partner_box(s) or [None, {}])[1].get("checked"))

    with p.step("a right click on the partner box opens its list of the period's suppliers"):
        tb, chk = partner_box(p.screen())
        p.click(tb, button=3)

        def lookup(s):
            for w in s.windows:
                if w["name"] == "frmgkext" and w.get("visible", True):
                    rows = grid_rows(w)
                    if rows:
                        return w, rows
            return None
        win, rows = p.wait("the partner list with its rows", lookup)
        names = sorted(r["cells"][0].strip() for r in rows)
        assert names == ["Furnizor Doi SRL", "Furnizor Unu SA"], names
    p.shot("list_partner_lookup")

    with p.step("Furnizor Unu SA taken from the list"):
        row = next(r for r in rows if r["cells"][0].strip() == "Furnizor Unu SA")
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the partner list", lambda s: (s.window(name="frmgkext") or {}).get(
            "visible", False))
        p.wait("the supplier in the partner box",
               lambda s: (partner_box(s) or [{}])[0].get("text", "").strip() == "Furnizor Unu SA")

    with p.step("list 1 shows only the receipt of Furnizor Unu SA"):
        rows = wait_rows(p, "frmglc1", "the receipt of Furnizor Unu SA alone",
                         lambda rows: has(rows, "Furnizor Unu SA")
                         and not has(rows, "Furnizor Doi SRL"))
        assert len(rows) == 1, rows
    p.shot("list_partner_picked")
