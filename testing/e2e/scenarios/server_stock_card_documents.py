"""The stock card on the server opens the documents of its movements (server_stock_card.py):
after a receipt of 10 "Surub M6" and a sale of 3, the card's movements of Surub M6 tell by
their tip that a right click shows the document; a right click on the receipt's row opens a
read-only window "#1" on the receipt's lines, a second right click on that row opens no other
window, and a right click on the sale's row opens "#2" on the sale's lines. The windows only
read: the stored lines and the stock stay as the documents left them."""

import clerk
import reopen
from stock_card import MENU, article_rows, child
from stock_card_movements import grid_rows, movements

SERVER = True


def doc_windows(s):
    return sorted(w["title"] for w in s.windows if (w.get("title") or "").startswith("#"))


def cells_of(s, title):
    win = s.window(title=title)
    return [c for g in (s.widgets(win) if win else []) for r in g.get("rows") or []
            for c in r["cells"]]


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    stored = sorted((t["fetr"], t["fldo"], float(t["nrdo"]), float(t["cant"]))
                    for t in tables.rows("tran"))
    clerk.menu(p, *MENU)
    with p.step("the movements of Surub M6 on the server"):
        p.wait_window(name="fisamag")
        p.wait_focus("Tb1")
        box = p.wait("the name box", lambda s: child(s, "CtbkDema", "Tb1"))
        p.click(box)
        p.wait_focus("Tb1")
        p.type("sur m6")
        p.key("Tab")
        article_rows(p, "the stock row of Surub M6",
                     lambda rows: len(rows) == 1 and "Surub M6" in rows[0])

        def surub(s):
            return next((r for r in grid_rows(s, "pgfg1_grd1") or []
                         if "Surub M6" in r["cells"] and "rect" in r), None)
        r = p.wait("the row of Surub M6", surub)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.click(p.wait("the on/off button", lambda s: s.widget(name="CmdOnoff")))
        w, rows = movements(p, "the receipt and the sale", lambda w, rows: len(rows) == 2)
        assert w.get("tooltip") == "click dreapta: vizualizare document", w.get("tooltip")

    def right_click_row(kind):
        def row(s):
            g = s.widget(name="pgfg2_grd1")
            if not g:
                return None
            kinds = g["headers"].index("FETR")
            return next((r for r in g.get("rows", [])
                         if r["cells"][kinds] == kind and "rect" in r), None)
        r = p.wait("the movement " + kind, row)["rect"]
        p.click(None, button=3, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))

    with p.step("a right click on the receipt opens its document"):
        right_click_row("re")
        p.wait("the receipt's window", lambda s: doc_windows(s) == ["#1"])
        p.wait("the receipt's line", lambda s: any(
            c.strip() == "10.000" for c in cells_of(s, "#1")))
    p.shot("server_stock_card_document")
    with p.step("again on the receipt: the same window, no other"):
        right_click_row("re")
        p.wait("the card's window active", lambda s: s.window(name="fisamag"))
        assert doc_windows(p.screen()) == ["#1"], doc_windows(p.screen())
    with p.step("a right click on the sale opens the sale's document"):
        right_click_row("va")
        p.wait("the sale's window", lambda s: doc_windows(s) == ["#1", "#2"])
        p.wait("the sale's line", lambda s: any(
            c.strip() == "3.000" for c in cells_of(s, "#2")))
        assert doc_windows(p.screen()) == ["#1", "#2"], doc_windows(p.screen())
    with p.step("Esc closes the stock card"):
        grid = p.wait("the articles grid", lambda s: s.widget(name="pgfg1_grd1"))
        p.click(grid)
        p.key("Escape")
        p.wait_gone("the stock card", lambda s: s.window(name="fisamag"))
    clerk.main_window(p)
    with p.step("the lines and the stock on the server as the documents left them"):
        now = sorted((t["fetr"], t["fldo"], float(t["nrdo"]), float(t["cant"]))
                     for t in tables.rows("tran"))
        assert now == stored, (now, stored)
        stock = {int(float(s["artnr"])): float(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {1: 7.0, 2: 4.0}, stock
