"""The stock card after a receipt and a sale: Rapoarte > Fisa magazie opens "FISA MAGAZIE" on
the articles with their stock rows: "Surub M6" with 7 left of the 10 received and 3 sold,
"Piulita M6" with 4. Ctrl+Enter in the articles grid groups the rows by name (the place count
"#1" in LocPas), and again back to one row per stock row. A click on the mode box opens the
articles dialog "fisamag_conf": its option 3 and Ok group the rows by name; the dialog again,
"Implicit" and Ok give the stock rows back. The group filter's lookup (a right
click in the group box) lists the groups, and picking one narrows the list once its tick is
on. The gripper's list of shares puts the bar at a quarter of the window. Text typed into
the name box filters the names list by the box's search mode (the names
that hold it). Esc closes the card."""

import clerk
import reopen

MENU = ("TARVEL", "Rapoarte", "Fisa magazie")


def rows_of(s):
    w = s.window(name="fisamag")
    if not w:
        return None
    for c in w["widgets"]:
        if c["name"] == "pgfg1_grd1":
            return [r["cells"] for r in c.get("rows", [])]
    return None


def article_rows(p, what, check):
    def shown(s):
        rows = rows_of(s)
        return rows if rows is not None and check(rows) else None
    return p.wait(what, shown)


def child(s, container, name):
    """The widget `name` inside the container `container` of the stock card."""
    for w in s.widgets(name=name):
        parent = s.by_id.get(w["parent"])
        if parent is not None and parent["name"] == container:
            return w
    return None


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    clerk.menu(p, *MENU)
    with p.step("the stock card opens on the articles with their stock"):
        win = p.wait_window(name="fisamag")
        assert win["title"] == "FISA MAGAZIE", win
        # The window has started once the name box has the focus.
        p.wait_focus("Tb1")
        rows = article_rows(p, "the two articles", lambda rows: any(
            "Surub M6" in r for r in rows) and any("Piulita M6" in r for r in rows))
        print("articles:", rows)
    p.shot("stock_card")
    with p.step("the stock of each article as stored"):
        stock = {int(float(s["artnr"])): float(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {1: 7.0, 2: 4.0}, stock
        rows = rows_of(p.screen())
        surub = next(r for r in rows if "Surub M6" in r)
        piulita = next(r for r in rows if "Piulita M6" in r)
        assert "7.000" in surub, surub
        assert "4.000" in piulita, piulita
    with p.step("the gripper's list puts the bar at a quarter: the articles above it"):
        p.click(p.wait("the gripper", lambda s: s.widget(name="gripper")))
        p.wait_window(name="shares")
        # 50/50 stands preselected; one up is 25/75.
        p.key("Up")
        p.key("Return")
        p.wait_gone("the list of shares", lambda s: s.window(name="shares"))

        def at_a_quarter(s):
            win, grid = s.window(name="fisamag"), s.widget(name="pgfg1_grd1")
            if not win or not grid:
                return None
            bottom = grid["rect"]["y"] + grid["rect"]["h"]
            bar = win["rect"]["y"] + win["rect"]["h"] * 25 // 100
            return grid if abs(bottom - bar) <= 3 else None
        p.wait("the articles ending a quarter down the window", at_a_quarter)
        rows = rows_of(p.screen())
        assert any("Surub M6" in r and "7.000" in r for r in rows), rows
    with p.step("Ctrl+Enter in the articles grid groups by name"):
        grid = p.wait("the articles grid", lambda s: s.widget(name="pgfg1_grd1"))
        p.click(grid)
        p.wait_focus("pgfg1_grd1")
        p.key("ctrl+Return")
        p.wait("the mode box at 1", lambda s: s.widget(name="Chkpg1mode", text="1"))
        p.key("ctrl+Return")
        p.wait("the mode box at 2", lambda s: s.widget(name="Chkpg1mode", text="2"))
        p.key("ctrl+Return")
        p.wait("the mode box at 3", lambda s: s.widget(name="Chkpg1mode", text="3"))
        rows = article_rows(p, "one row per name with its place count",
                            lambda rows: any("#1" in r and "Surub M6" in r for r in rows))
        surub = next(r for r in rows if "Surub M6" in r)
        assert "7.000" in surub and "5.5000" in surub, surub
        p.key("ctrl+Return")
        p.wait("the mode box back at 0", lambda s: s.widget(name="Chkpg1mode", text="0"))
        article_rows(p, "the stock rows again",
                     lambda rows: any("Surub M6" in r and "#1" not in r for r in rows))
    def articles_dialog(option, what):
        with p.step(f"the articles dialog: {what} and Ok"):
            p.click(p.wait("the mode box", lambda s: s.widget(name="Chkpg1mode")))
            win = p.wait_window(name="fisamag_conf")
            assert win["title"].startswith("CONFIGURARE FISA MAGAZIE"), win
            p.click(p.wait(what, lambda s: s.widget(s.window(name="fisamag_conf"), name=option)))
            p.click(p.wait("the Ok button", lambda s: s.widget(
                s.window(name="fisamag_conf"), name="ok")))
            p.wait_gone("the articles dialog", lambda s: s.window(name="fisamag_conf"))

    articles_dialog("Chk4", "option 3")
    p.wait("the mode box at 3", lambda s: s.widget(name="Chkpg1mode", text="3"))
    article_rows(p, "one row per name after the dialog",
                 lambda rows: any("#1" in r and "Surub M6" in r for r in rows))
    p.shot("stock_card_articles_dialog")
    articles_dialog("CmImplicit", "Implicit")
    p.wait("the mode box back at 0", lambda s: s.widget(name="Chkpg1mode", text="0"))
    article_rows(p, "the stock rows after Implicit",
                 lambda rows: any("Surub M6" in r and "#1" not in r for r in rows))
    def listed_names(s):
        names = set()
        for w in s.windows:
            if w["name"].lower() == "frmgkdc":
                for c in w["widgets"]:
                    names.update(r["cells"][0] for r in c.get("rows", []) if r.get("cells"))
        return names

    with p.step("the name box's search mode filters the names list: the names holding the text"):
        box = p.wait("the name box", lambda s: child(s, "CtbkDema", "Tb1"))
        # The box holds the current row's name; in its mode 1 the list keeps the names that
        # hold the typed text anywhere.
        p.click(box)
        p.wait_focus("Tb1")
        p.key("ctrl+a")
        p.type("ulit")
        p.click(box, button=3)
        stocked = {int(float(s["artnr"])) for s in tables.rows("stoc")}
        holding = {a["dema"].strip() for a in tables.rows("fismat")
                   if "ulit" in a["dema"].lower() and int(float(a["artnr"])) in stocked}
        assert holding == {"Piulita M6"}, holding
        p.wait("only the stored names that hold the text",
               lambda s: listed_names(s) == holding or None)

        def shown_row(s):
            for w in s.windows:
                if w["name"].lower() == "frmgkdc":
                    for c in w["widgets"]:
                        for r in c.get("rows", []):
                            if "Piulita M6" in r["cells"] and "rect" in r:
                                return w, r
            return None
        win, row = p.wait("the names list with Piulita M6", shown_row)
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the names list", lambda s: s.window(name="frmgkdc"))
    with p.step("the name tick narrows the list to the picked article"):
        tick = p.wait("the name tick", lambda s: child(s, "CtbkDema", "chk1"))
        p.click(tick)
        article_rows(p, "only Piulita M6", lambda rows: len(rows) == 1 and any(
            "Piulita M6" in r for r in rows))
    p.shot("stock_card_filtered")
    with p.step("Esc closes the stock card"):
        grid = p.wait("the articles grid", lambda s: s.widget(name="pgfg1_grd1"))
        p.click(grid)
        p.key("Escape")
        p.wait_gone("the stock card", lambda s: s.window(name="fisamag"))
    clerk.main_window(p)
