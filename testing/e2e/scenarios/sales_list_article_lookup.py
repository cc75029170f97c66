"""The article box of the sales list's filter opens its lookup by a right click: after a sale of
3 "Surub M6" and 1 "Piulita M6", the window "NOMENCLATOR (gri: nu figureaza in stoc)" offers
every article of the nomenclature. "Piulita M6" taken from it shows in the box and
leaves the list as it was while the box's tick is off; ticking it narrows the sale to the nut's
line, valued as its stored line. Listing stores nothing."""

import clerk
from sales_list import MENU, choose, has, two_line_sale, wait_rows
from tables import num


def article_box(s):
    win = s.window(name="listare_")
    if not win:
        return None
    dema = s.widget(win, name="CtbkDema")
    if not dema:
        return None
    tb = [w for w in s.widgets(win, name="Tb1") if w["parent"] == dema["id"]]
    chk = [w for w in s.widgets(win, name="chk1") if w["parent"] == dema["id"]]
    return (tb[0], chk[0]) if tb and chk else None


def lookup_rows(s):
    w = s.window(name="frmgkdc")
    if not w or not w.get("visible", True):
        return None
    rows = next((c["rows"] for c in w["widgets"] if c.get("rows")), None)
    return (w, rows) if rows else None


def stored(tables):
    return {name: tables.rows(name, deleted=True) for name in ("tran", "fisdoc", "stoc")}


def run(p, tables):
    two_line_sale(p, tables)
    before = stored(tables)
    articles = sorted(r["dema"].strip() for r in tables.rows("fismat"))
    in_stock = {num(r["artnr"]) for r in tables.rows("stoc")}
    nut = next(r for r in tables.rows("fismat") if r["dema"].strip() == "Piulita M6")
    nut_line = next(t for t in tables.rows("tran")
                    if t["fetr"] == "va" and num(t["artnr"]) == num(nut["artnr"]))
    nut_value = f"{num(nut_line['cant']) * num(nut_line['prun']):.2f}"
    print("articles:", articles, "in stock:", in_stock, "the nut's value:", nut_value)

    clerk.menu(p, *MENU)
    p.wait_window(name="listare_")
    choose(p, 0)
    wait_rows(p, "frmglc1", "the sale with both lines: 17.75 and 32.47",
              lambda rows: has(rows, "FA", "Client Doi SRL", "17.75", "32.47"))

    with p.step("a right click on the article box opens the articles' lookup"):
        tb, chk = p.wait("the article box", article_box)
        assert not chk["checked"], chk
        p.click(tb, button=3)
        w, rows = p.wait("the lookup with its rows", lookup_rows, timeout=20)
        print("lookup:", w["title"], [r["cells"] for r in rows])
    p.shot("article_lookup")
    with p.step("it offers every article of the nomenclature"):
        names = sorted(r["cells"][0].strip() for r in rows)
        assert names == articles, (names, articles)
        texts = " ".join(x["text"] for x in p.screen().widgets(w) if x.get("text"))
        assert "NOMENCLATOR (gri: nu figureaza in stoc)" in texts + w["title"], texts

    with p.step("Piulita M6 taken from the lookup"):
        row = next(r for r in rows if r["cells"][0].strip() == "Piulita M6")
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the lookup", lambda s: (s.window(name="frmgkdc") or {}).get("visible", False))
        p.wait("the article in the box",
               lambda s: (article_box(s) or [{}])[0].get("text", "").strip() == "Piulita M6")

    with p.step("with the tick off the list keeps both lines"):
        p.settle(1)
        rows = wait_rows(p, "frmglc1", "the sale unchanged",
                         lambda rows: has(rows, "FA", "Client Doi SRL", "17.75", "32.47"))
        tb, chk = article_box(p.screen())
        assert not chk["checked"], chk

    with p.step("ticking the article box narrows the sale to the nut's line"):
        p.click(chk)
        p.wait("the tick on", lambda s: (article_box(s) or [None, {}])[1].get("checked"))
        wait_rows(p, "frmglc1", f"the sale with the nut only: {nut_value} and 2.50",
                  lambda rows: has(rows, "FA", "Client Doi SRL", nut_value, "2.50")
                  and not has(rows, "17.75"))
    p.shot("article_lookup_picked")

    clerk.press(p, "Renunta")
    with p.step("the listing window closed"):
        got = p.wait("the listing window to close or a message to wait for a key",
                     lambda s: "closed" if not s.window(name="listare_")
                     else s.window(name="ww"))
        if got != "closed":
            p.key("Return")
        p.wait_gone("the listing window", lambda s: s.window(name="listare_"))
    with p.step("listing stored nothing"):
        assert stored(tables) == before
