"""An existing article changed from the article search, with the firm's extra bar codes on. In
a sale, "sur" in the line's article name opens "CAUTARE ARTICOL"; Shift+Enter on "Surub M6"
opens the quick article form in update mode ("DEFINIRE ARTICOL - MODIFICARE"). A right click on
"CodBar:" opens the list "CODURI DE BARE"; "+" adds a row, a code is typed and saved ("1 coduri
adaugate pt cod articol [1]", stored at once). The list left, the form's box shows that code as the main code
(the article had none) and "Inregistr" writes the article back: `codbars` holds the code for
article 1 and the article's stored row is as it was but for its main code."""

import os
import subprocess

import article_bar_codes
import clerk
from tables import num

CODE = "5940000000055"
SEARCH = "frmgkde"


def search_window(s):
    return next((w for w in s.windows if w["name"].lower().startswith(SEARCH)), None)


def article_form(s):
    return article_bar_codes.article_form(s)


def codes_list(s):
    return s.window(name="frmgkcb")


def stored_article(tables, artnr):
    rows = [a for a in tables.rows("fismat") if int(num(a["artnr"])) == artnr]
    assert len(rows) == 1, rows
    return rows[0]


def live_codes(tables):
    """The codes of `codbars` that stand (a removed code keeps its row with the number negated)."""
    return sorted((int(num(r["artnr"])), r["codbar"].strip()) for r in tables.rows("codbars")
                  if num(r["artnr"]) > 0)


def run(p, tables):
    before = {}

    def local_table():
        if getattr(p, "server", None) is None:
            # The firm's local bar-code table, as the structure update makes it with the switch on.
            maker = os.path.join(os.path.dirname(tables.reader), "local_table")
            subprocess.run([maker, tables.folder + os.sep, "codbars"], check=True)
        before.update(stored_article(tables, 1))

    article_bar_codes.sale_with_bar_codes(p, tables, local_table)
    with p.step("'sur' in the article name opens the article search"):
        p.click(p.wait("the article name", lambda s: s.widget(name="txtDema91")))
        p.wait_focus("txtDema91")
        p.key("ctrl+a")
        p.type("sur")
        p.key("Tab")

        def shown_row(s):
            w = search_window(s)
            for c in (w or {}).get("widgets", []):
                for r in c.get("rows", []):
                    if "Surub M6" in r["cells"] and "rect" in r:
                        return r
            return None
        row = p.wait("the search with Surub M6", shown_row)
    with p.step("Shift+Enter on Surub M6 opens the article form in update mode"):
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("shift+Return")
        p.wait("the article form in update mode", lambda s: (article_form(s) or {}).get(
            "title") == "DEFINIRE ARTICOL - MODIFICARE")
        p.wait("the article's name in the form", lambda s: s.widget(
            article_form(s), name="txtDema22", text="Surub M6"))
    p.shot("article-change")
    with p.step("a right click on the bar-code box opens the code list"):
        p.click(p.wait("the bar-code box",
                       lambda s: s.widget(article_form(s), name="ctbkCodbar")), button=3)
        lst = p.wait_window(name="frmgkcb")
        assert lst["title"] == "CODURI DE BARE", lst["title"]
    with p.step("'+' adds a row and the code is typed into it"):
        p.click(p.wait("the + button", lambda s: s.widget(codes_list(s), name="cmdConfig")))
        p.wait_focus("grdCodbar")
        p.type(CODE)
        p.key("Return")
        p.settle(0.5)
        s = p.screen()
        assert codes_list(s) is not None and s.window(name="nuda") is None, \
            "Enter that ended the typing closed the list"
    with p.step("the list saved"):
        p.click(p.wait("the save button", lambda s: s.widget(codes_list(s), name="cmdSalv")))
        # "1 coduri adaugate pt cod articol [1]" shows for 0.8 seconds: the code is stored at
        # once, before the article is written.
        def stored(s):
            try:
                return live_codes(tables) == [(1, CODE)]
            except Exception as e:  # noqa: BLE001
                print("codbars not readable yet:", getattr(e, "stderr", e))
                return False
        p.wait("the code stored", stored)
        p.settle(1.5)  # the counted message takes the next key while it shows
        p.shot("article-change-codes")
    with p.step("the list left: the box holds the code as the main code"):
        p.key("Escape")
        p.wait_gone("the code list", codes_list)
        p.wait("the main code in the box", lambda s: s.widget(
            article_form(s), name="ctbkCodbar", text=CODE))
    with p.step("the article written back"):
        clerk.press(p, "Inregistr")
        p.wait_gone("the article form", article_form)
    with p.step("the stored codes and article"):
        assert live_codes(tables) == [(1, CODE)], live_codes(tables)
        after = stored_article(tables, 1)
        assert after["codbar"].strip() == CODE, after["codbar"]
        changed = {k: (before[k], after[k]) for k in before
                   if k != "codbar" and before[k] != after.get(k)}
        assert not changed, changed
