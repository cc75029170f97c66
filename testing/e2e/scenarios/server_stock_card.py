"""The stock card on a firm on the server (stock_card.py): after a receipt and a sale, Rapoarte
> Fisa magazie opens "FISA MAGAZIE" over the server's views with an empty articles list; the
words of a name typed into the name box list that article's stock rows as the server holds
them ("Surub M6" with 7 left of the 10 received and 3 sold), the name filter's tick on.
Ctrl+Enter in the articles grid steps through the grouping levels (one row per name with its
place count "#1" and the average price at level 3) and back to one row per stock row. Surub M6
picked and the movements page switched on show its receipt and its sale from the server's
lines of the article with the balance after each, and the seconds the lines took. Esc closes
the card, and the stock on the server is as the sale left it."""

import re

import clerk
import reopen
from stock_card import MENU, article_rows, child, rows_of
from stock_card_movements import grid_rows, movements, num

SERVER = True


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    clerk.menu(p, *MENU)
    with p.step("the stock card opens on the server with an empty list"):
        win = p.wait_window(name="fisamag")
        assert win["title"] == "FISA MAGAZIE", win
        p.wait_focus("Tb1")
        rows = rows_of(p.screen())
        assert rows == [], rows
    p.shot("server_stock_card_empty")
    with p.step("the words of a name typed into the name box list its stock rows"):
        box = p.wait("the name box", lambda s: child(s, "CtbkDema", "Tb1"))
        p.click(box)
        p.wait_focus("Tb1")
        p.type("sur m6")
        p.key("Tab")
        rows = article_rows(p, "the stock row of Surub M6", lambda rows: len(rows) == 1 and any(
            "Surub M6" in r for r in rows))
        print("articles:", rows)
        assert "7.000" in rows[0], rows
        assert not any("Piulita M6" in r for r in rows), rows
        p.wait("the name filter's tick on",
               lambda s: (child(s, "CtbkDema", "chk1") or {}).get("checked"))
    p.shot("server_stock_card")
    with p.step("Ctrl+Enter in the articles grid steps through the grouping levels"):
        grid = p.wait("the articles grid", lambda s: s.widget(name="pgfg1_grd1"))
        p.click(grid)
        p.wait_focus("pgfg1_grd1")
        for level in ("1", "2", "3"):
            p.key("ctrl+Return")
            p.wait("the mode box at " + level,
                   lambda s, level=level: s.widget(name="Chkpg1mode", text=level))
        rows = article_rows(p, "one row per name with its place count",
                            lambda rows: any("#1" in r and "Surub M6" in r for r in rows))
        surub = next(r for r in rows if "Surub M6" in r)
        assert "7.000" in surub and "5.5000" in surub, surub
        p.key("ctrl+Return")
        p.wait("the mode box back at 0", lambda s: s.widget(name="Chkpg1mode", text="0"))
        article_rows(p, "the stock row again",
                     lambda rows: any("Surub M6" in r and "#1" not in r for r in rows))
    with p.step("the movements of Surub M6 from the server's lines of the article"):
        def surub(s):
            return next((r for r in grid_rows(s, "pgfg1_grd1") or []
                         if "Surub M6" in r["cells"] and "rect" in r), None)
        r = p.wait("the row of Surub M6", surub)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.click(p.wait("the on/off button", lambda s: s.widget(name="CmdOnoff")))
        w, rows = movements(p, "the receipt and the sale", lambda w, rows: len(rows) == 2)
        print("movements:", w.get("headers"), rows)
        headers = w["headers"]
        kind, qty, bal = (headers.index(h) for h in ("FETR", "CANTITATE", "SOLD"))
        shown = [(r[kind], num(r[qty]), num(r[bal])) for r in rows]
        assert shown == [("re", 10, 10), ("va", 3, 7)], shown
        seconds = p.wait("the seconds of the lines", lambda s: s.widget(name="tbs2"))["text"]
        assert re.fullmatch(r"\d+\.\d{3}", seconds), seconds
        totals = {n: p.screen().widget(name=n)["text"] for n in ("CtbTintrat", "CtbTiesit")}
        assert totals == {"CtbTintrat": "10", "CtbTiesit": "3"}, totals
    p.shot("server_stock_card_movements")
    with p.step("Esc closes the stock card"):
        grid = p.wait("the articles grid", lambda s: s.widget(name="pgfg1_grd1"))
        p.click(grid)
        p.key("Escape")
        p.wait_gone("the stock card", lambda s: s.window(name="fisamag"))
    clerk.main_window(p)
    with p.step("the stock on the server as the sale left it"):
        stock = {int(float(s["artnr"])): float(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {1: 7.0, 2: 4.0}, stock
