"""The stock card opens maximised, and lists its detail under both filtering modes, after a receipt and a transfer of 6
"Surub M6" and 3 "Piulita M6" to the shop "Magazin": the screw then has two stock rows (4 at
the central store, 6 at the shop) and the card lists one row per stock row. A right click on
the name tick (no filter on) steps the filtering mode from 1 to 2, as the articles dialog
shows ("[2]: index+set_key"); "Surub M6" picked from the names list and the tick on, the list
holds the screw's two stored stock rows alone. The tick off lists every row again; a second
right click steps back to mode 1 ("[1]: index filtrat") and the tick on gives the same two
rows. Nothing is stored."""

import clerk
import handover
from stock_balance_report import stored
from stock_card import MENU, article_rows, child, rows_of
from tables import num

SCREEN = (1280, 1024)  # the harness's screen


def filter_mode_shown(p, text):
    with p.step(f"the articles dialog shows the filtering mode {text}"):
        p.click(p.wait("the mode box", lambda s: s.widget(name="Chkpg1mode")))
        p.wait_window(name="fisamag_conf")
        p.wait(text, lambda s: (w := s.widget(s.window(name="fisamag_conf"), name="txtFltMode"))
               and w["text"].strip() == text)
        p.key("Escape")
        p.wait_gone("the articles dialog", lambda s: s.window(name="fisamag_conf"))


def step_filter_mode(p):
    with p.step("a right click on the name tick steps the filtering mode"):
        p.click(p.wait("the name tick", lambda s: child(s, "CtbkDema", "chk1")), button=3)


def pick_name(p, name, typed):
    with p.step(f"{name} picked from the names list"):
        box = p.wait("the name box", lambda s: child(s, "CtbkDema", "Tb1"))
        p.click(box)
        p.wait_focus("Tb1")
        p.key("ctrl+a")
        p.type(typed)
        p.click(box, button=3)

        def shown_row(s):
            for w in s.windows:
                if w["name"].lower() == "frmgkdc":
                    for c in w["widgets"]:
                        for r in c.get("rows", []):
                            if name in r["cells"] and "rect" in r:
                                return r
            return None
        r = p.wait(f"the names list with {name}", shown_row)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the names list", lambda s: s.window(name="frmgkdc"))


def name_tick(p, what):
    with p.step(f"the name tick {what}"):
        p.click(p.wait("the name tick", lambda s: child(s, "CtbkDema", "chk1")))


def run(p, tables):
    handover.after_receipt_and_transfer(p)
    before = stored(tables)
    screw = next(num(a["artnr"]) for a in tables.rows("fismat") if a["dema"].strip() == "Surub M6")
    screw_rows = sorted(f"{num(s['stoc']):.3f}" for s in tables.rows("stoc")
                        if num(s["artnr"]) == screw)
    print("the screw's stored stock rows:", screw_rows)
    assert screw_rows == ["4.000", "6.000"], screw_rows
    all_rows = len(tables.rows("stoc"))

    def only_the_screw(rows):
        return (len(rows) == len(screw_rows) and all("Surub M6" in r for r in rows)
                and sorted(c for r in rows for c in r if c in screw_rows) == screw_rows)

    clerk.menu(p, *MENU)
    with p.step("the card opens maximised"):
        p.wait("the card over the whole screen", lambda s: (w := s.window(name="fisamag"))
               and w["rect"]["w"] >= SCREEN[0] - 10 and w["rect"]["h"] >= SCREEN[1] - 60)
    with p.step("the card lists one row per stored stock row"):
        p.wait_focus("Tb1")
        rows = article_rows(p, "every stock row", lambda rows: len(rows) == all_rows)
        print("the card:", rows)
        assert sum("Surub M6" in r for r in rows) == 2, rows
    filter_mode_shown(p, "[1]: index filtrat")
    step_filter_mode(p)
    filter_mode_shown(p, "[2]: index+set_key")
    pick_name(p, "Surub M6", "surub")
    name_tick(p, "on")
    article_rows(p, "the screw's two stock rows alone (filtering mode 2)", only_the_screw)
    p.shot("stock_card_mode2")
    name_tick(p, "off")
    article_rows(p, "every stock row again", lambda rows: len(rows) == all_rows)
    step_filter_mode(p)
    filter_mode_shown(p, "[1]: index filtrat")
    name_tick(p, "on")
    article_rows(p, "the screw's two stock rows alone (filtering mode 1)", only_the_screw)
    with p.step("Esc closes the stock card"):
        p.click(p.wait("the articles grid", lambda s: s.widget(name="pgfg1_grd1")))
        p.key("Escape")
        p.wait_gone("the stock card", lambda s: s.window(name="fisamag"))
    clerk.main_window(p)
    with p.step("nothing stored"):
        assert stored(tables) == before
