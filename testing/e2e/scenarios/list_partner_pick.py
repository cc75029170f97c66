"""The partner box of the receipts list offers the suppliers with receipts in the period: after
a receipt from one supplier only that one, after a receipt from a second one both; with the
partner filter ticked, the supplier picked from that list narrows the receipts list to its
own receipt."""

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


def open_list(p):
    """The receipts list from the menu, with its list 1 chosen."""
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


def open_lookup(p):
    """A right click on the partner box: its list, shown with its rows."""
    with p.step("a right click on the partner box opens its list"):
        tb, chk = p.wait("the partner box", partner_box)
        p.click(tb, button=3)

        def lookup(s):
            for w in s.windows:
                if w["name"] == "frmgkext" and w.get("visible", True):
                    rows = grid_rows(w)
                    if rows:
                        return w, rows
            return None
        return p.wait("the partner list with its rows", lookup)[1]


def names(rows):
    return sorted(r["cells"][0].strip() for r in rows)


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    reopen.close_window(p)

    open_list(p)
    with p.step("list 1 shows the receipt of Furnizor Doi SRL"):
        wait_rows(p, "frmglc1", "the receipt of Furnizor Doi SRL",
                  lambda rows: has(rows, "Furnizor Doi SRL"))
    rows = open_lookup(p)
    with p.step("the partner list offers only the supplier with a receipt"):
        assert names(rows) == ["Furnizor Doi SRL"], names(rows)
    p.shot("list_partner_one")
    with p.step("Esc closes the partner list, Renunta the listing window"):
        p.key("Escape")
        p.wait_gone("the partner list", lambda s: (s.window(name="frmgkext") or {}).get(
            "visible", False))
    clerk.press(p, "Renunta")
    with p.step("the listing window closed"):
        # A message on the status line that waits for a key may come first.
        got = p.wait("the listing window to close or a message to wait for a key",
                     lambda s: "closed" if not s.window(name="listare_")
                     else s.window(name="ww"))
        if got != "closed":
            p.key("Return")
        p.wait_gone("the listing window", lambda s: s.window(name="listare_"))

    second_receipt(p)
    reopen.close_window(p)
    with p.step("the two stored receipts"):
        heads = sorted((num(h["nrdo"]), num(h["surs"])) for h in tables.rows("fisdoc")
                       if h["fetr"] == "re")
        assert heads == [(1, 2), (2, 1)], heads

    open_list(p)
    with p.step("list 1 shows both receipts"):
        wait_rows(p, "frmglc1", "the receipts of both suppliers",
                  lambda rows: has(rows, "Furnizor Doi SRL") and has(rows, "Furnizor Unu SA"))
    p.shot("list_partner_both")

    with p.step("the partner filter ticked"):
        tb, chk = p.wait("the partner box", partner_box)
        p.click(chk)
        p.wait("the tick on", lambda s: (partner_box(s) or [None, {}])[1].get("checked"))

    rows = open_lookup(p)
    with p.step("the partner list offers both suppliers now"):
        assert names(rows) == ["Furnizor Doi SRL", "Furnizor Unu SA"], names(rows)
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
