"""The listing of the stock card's movements: after a receipt of 10 "Surub M6" and a sale of 3,
the card's listing button is off while the movements page is off and on with it; Ctrl+Shift+L
in Surub M6's movements opens the listing dialog, "in fisier text" and Start show the card's
text with the receipt and the sale each with its balance (10, then 7) as the page shows them. The
dialog's Renunta gives the focus back to the movements grid; a right click on the splitter's
gripper shows the draft of the card on the screen, and Esc closes it. The listing wrote
nothing: the lines and the stock stay as the documents left them."""

import clerk
import receipt
import reopen
import sale
import stock_card
from stock_card_movements import MENU, grid_rows, movements
from stock_list import click_in, tick


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    reopen.close_window(p)
    stored = sorted((t["fetr"], t["fldo"], float(t["nrdo"]), float(t["cant"]), t.get("sold"))
                    for t in tables.rows("tran"))
    clerk.menu(p, *MENU)
    with p.step("the stock card opens with the listing button off"):
        p.wait_window(name="fisamag")
        p.wait_focus("Tb1")
        stock_card.article_rows(p, "the articles", lambda rows: any(
            "Surub M6" in r for r in rows))
        assert not p.screen().widget(name="CmdLis")["enabled"]
    with p.step("Surub M6's movements on the page"):
        def surub(s):
            return next((r for r in grid_rows(s, "pgfg1_grd1") or []
                         if "Surub M6" in r["cells"] and "rect" in r), None)
        r = p.wait("the row of Surub M6", surub)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.click(p.wait("the on/off button", lambda s: s.widget(name="CmdOnoff")))
        movements(p, "the receipt and the sale", lambda w, rows: len(rows) == 2)
        p.wait("the listing button on", lambda s: s.widget(name="CmdLis")["enabled"])
        grid = p.wait("the movements grid", lambda s: s.widget(name="pgfg2_grd1"))
        p.click(None, at=(grid["rect"]["x"] + 40, grid["rect"]["y"] + 40))
        p.wait_focus("pgfg2_grd1")
    with p.step("Ctrl+Shift+L in the movements grid opens the listing dialog"):
        p.key("ctrl+shift+l")
        p.wait_window(name="lisfisa")
        tick(p, "lisfisa", "lla3")
        p.wait("in fisier text chosen",
               lambda s: s.widget(s.window(name="lisfisa"), name="lla3")["checked"])
    click_in(p, "lisfisa", "Start")
    with p.step("the card's text: each movement with its balance"):
        p.wait_window(name="report_text", timeout=20)
        text = p.wait("the text", lambda s: next(
            (w["text"] for w in s.widgets(s.window(name="report_text"), cls="QPlainTextEdit")
             if w.get("text")), None))
        print(text)
        assert "Fisa magazie" in text, text
        # date, kind, form, number, quantity, balance
        rows = [ln.split()[1:6] for ln in text.splitlines()
                if len(ln.split()) > 5 and ln.split()[1] in ("re", "va")]
        assert rows == [["re", "NI", "1", "10.000", "10.000"],
                        ["va", "FA", "1", "3.000", "7.000"]], text
    p.shot("stock_card_listing")
    with p.step("the text closes, Renunta gives the focus back to the movements"):
        p.key("Escape")
        p.wait_gone("the text", lambda s: s.window(name="report_text"))
        click_in(p, "lisfisa", "Renunta")
        p.wait_gone("the listing dialog", lambda s: s.window(name="lisfisa"))
        p.wait_focus("pgfg2_grd1")
    with p.step("a right click on the gripper shows the draft of the card"):
        p.click(p.wait("the gripper", lambda s: s.widget(name="gripper")), button=3)
        preview = p.wait_window(name="report_preview", timeout=20)
        print("the preview:", repr(preview["title"]))
        p.settle(0.5)
    p.shot("stock_card_listing_draft")
    with p.step("Esc closes the draft, back on the stock card"):
        p.key("Escape")
        p.wait_gone("the draft", lambda s: s.window(name="report_preview"))
        p.wait("the stock card active", lambda s: s.active and s.active["name"] == "fisamag")
    with p.step("Esc closes the stock card"):
        p.key("Escape")
        p.wait_gone("the stock card", lambda s: s.window(name="fisamag"))
    clerk.main_window(p)
    with p.step("the lines as the documents left them"):
        now = sorted((t["fetr"], t["fldo"], float(t["nrdo"]), float(t["cant"]), t.get("sold"))
                     for t in tables.rows("tran"))
        assert now == stored, (now, stored)
