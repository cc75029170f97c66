"""The movements half of the stock card after a receipt of 10 "Surub M6" and a sale of 3:
the article picked in the articles grid, the movements page switched on by its on/off
button, the receipt and the sale in date order with the balance after each (checked against
the stored lines) with the partner and the user of each document, the totals and the net
movement in the page's title; a click on the mode box steps the mode, its right click opens
the mode dialog, which hands nothing over when left by Esc and whose option 4 with "Ok" gives
one row per kind (its line count and partner count, the prices as values); Shift+Enter in the
movements grid steps back. Esc closes the card."""

from decimal import Decimal

import clerk
import reopen
import stock_card

MENU = ("TARVEL", "Rapoarte", "Fisa magazie")


def grid_rows(s, name):
    w = s.widget(name=name)
    return [r for r in w.get("rows", [])] if w else None


def movements(p, what, check):
    def shown(s):
        w = s.widget(name="pgfg2_grd1")
        if not w or not w.get("visible", True):
            return None
        rows = [r["cells"] for r in w.get("rows", [])]
        return (w, rows) if check(w, rows) else None
    return p.wait(what, shown)


def num(text):
    return Decimal(text.strip() or "0")


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    clerk.menu(p, *MENU)
    with p.step("the stock card opens"):
        p.wait_window(name="fisamag")
        p.wait_focus("Tb1")
        stock_card.article_rows(p, "the two articles", lambda rows: any(
            "Surub M6" in r for r in rows) and any("Piulita M6" in r for r in rows))
    with p.step("Surub M6 picked in the articles grid"):
        def surub(s):
            for r in grid_rows(s, "pgfg1_grd1") or []:
                if "Surub M6" in r["cells"] and "rect" in r:
                    return r
            return None
        r = p.wait("the row of Surub M6", surub)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.wait("the name box on Surub M6", lambda s: any(
            "SURUB M6" in (w.get("text") or "").upper() for w in s.widgets(name="Tb1")))
    with p.step("the on/off button shows the movements with their balance"):
        button = p.wait("the on/off button", lambda s: s.widget(name="CmdOnoff"))
        p.click(button)
        w, rows = movements(p, "the receipt and the sale", lambda w, rows: len(rows) == 2)
        print("movements:", w.get("headers"), rows)
        headers = w["headers"]
        kind, qty, bal = (headers.index(h) for h in ("FETR", "CANTITATE", "SOLD"))
        shown = [(r[kind], num(r[qty]), num(r[bal])) for r in rows]
        # The stored lines of the article in the order of their documents, walked from the
        # initial stock (none here).
        dates = {(h["fetr"], h["fldo"], Decimal(str(h["nrdo"]))): h["data"]
                 for h in tables.rows("fisdoc")}
        stored = [t for t in tables.rows("tran") if Decimal(str(t["artnr"])) == 1]
        stored.sort(key=lambda t: dates[(t["fetr"][:2], t["fldo"], Decimal(str(t["nrdo"])))])
        balance, expected = Decimal(0), []
        for t in stored:
            q = Decimal(str(t["cant"]))
            balance += q if t["fetr"].startswith("re") else -q
            expected.append((t["fetr"].strip(), q, balance))
        assert shown == expected, (shown, expected)
        assert shown == [("re", 10, 10), ("va", 3, 7)], shown
        # The receipt names its supplier, the sale its client.
        partner = headers.index("DELA_LA")
        assert "Furnizor" in rows[0][partner] and "Client" in rows[1][partner], rows
        # Each movement shows its document's user, as the header stores it.
        users = {(h["fetr"], h["fldo"]): (h["docuser"] or "").strip()
                 for h in tables.rows("fisdoc")}
        user, form = headers.index("USER"), headers.index("DOC")
        assert [r[user] for r in rows] == [users[(r[kind], r[form])] for r in rows], rows
        assert all(r[user] for r in rows), rows
        # The card keeps its balances to itself: the stored lines are as written.
        assert all(Decimal(str(t["sold"] or 0)) == 0 for t in stored), stored
        screen = p.screen()
        totals = {n: screen.widget(name=n)["text"] for n in (
            "CtbTintrat", "CtbTiesit", "CtbStocini", "CtbStocfinal")}
        assert totals == {"CtbTintrat": "10", "CtbTiesit": "3", "CtbStocini": "0",
                          "CtbStocfinal": "7"}, totals
        title = screen.widget(name="lblPgfg2")["text"]
        assert title.endswith("( +7 )") and "Surub M6".upper() in title.upper(), title
    p.shot("stock_card_movements")
    with p.step("a click on the mode box steps to the modes summed per day"):
        box = p.wait("the mode box", lambda s: s.widget(name="Chkpg2mode", text="1"))
        p.click(box)
        box = p.wait("the mode box at 2", lambda s: s.widget(name="Chkpg2mode", text="2"))
    with p.step("the mode dialog left by Esc changes nothing"):
        p.click(box, button=3)
        p.wait_window(name="fisamag_conf2")
        option = p.wait("option 1", lambda s: s.widget(name="Chk2"))
        p.click(option)
        p.key("Escape")
        p.wait_gone("the mode dialog", lambda s: s.window(name="fisamag_conf2"))
        box = p.wait("the mode box still at 2", lambda s: s.widget(name="Chkpg2mode", text="2"))
    with p.step("the mode dialog's option 4 and Ok give one row per kind"):
        p.click(box, button=3)
        win = p.wait_window(name="fisamag_conf2")
        assert win["title"].startswith("CONFIGURARE FISA MAGAZIE"), win
        option = p.wait("option 4", lambda s: s.widget(name="Chk5"))
        p.click(option)
        p.click(p.wait("the Ok button", lambda s: s.widget(name="ok")))
        p.wait_gone("the mode dialog", lambda s: s.window(name="fisamag_conf2"))
        p.wait("the mode box at 4", lambda s: s.widget(name="Chkpg2mode", text="4"))
        w, rows = movements(p, "one row per kind", lambda w, rows: len(rows) == 2 and
                            "VALGEST" in w["headers"])
        headers = w["headers"]
        nr, val = headers.index("NRDOC"), headers.index("VALGEST")
        receipt_row = next(r for r in rows if r[headers.index("FETR")] == "re")
        assert receipt_row[nr] == "\u00d71" and num(receipt_row[val]) == Decimal("55.00"), \
            receipt_row
        # The partner column counts the documents' distinct destinations after a "•".
        assert all(r[headers.index("DELA_LA")] == "\u20221" for r in rows), rows
        assert p.screen().widget(name="CtbStocfinal")["text"] == "7"
    with p.step("Shift+Enter in the movements grid steps back"):
        grid = p.wait("the movements grid", lambda s: s.widget(name="pgfg2_grd1"))
        p.click(grid)
        p.wait_focus("pgfg2_grd1")
        p.key("shift+Return")
        p.wait("the mode box at 3", lambda s: s.widget(name="Chkpg2mode", text="3"))
    with p.step("Esc closes the stock card"):
        p.key("Escape")
        p.wait_gone("the stock card", lambda s: s.window(name="fisamag"))
    clerk.main_window(p)
