"""A new article defined from a sale: Ins on the line's article name opens the quick article
form, the name is typed and saved ("Articolul s-a inregistrat cu codul 5"), the form is left
with Renunta and the line holds the new article. Adding the line asks the stock row the new
article lacks ("IESIRE FARA INTRARE"); Alt+I makes it at the first storage place, and the line
is stored with the stock row taken below zero by the quantity sold."""

from decimal import Decimal

import clerk
from tables import num

NAME = "Piulita M8"


def article_form(s):
    return next((w for w in s.windows if w["name"] in ("qmatfm", "qmatfm1")), None)


def open_form(p):
    """Ins on the line's article name: the quick article form."""
    with p.step("Ins on the article name opens the quick article form"):
        p.click(p.wait("the article name", lambda s: s.widget(name="txtDema91")))
        p.wait_focus("txtDema91")
        p.key("Insert")
        form = p.wait("the article form", article_form)
        assert form["title"].startswith("DEFINIRE ARTICOL"), form["title"]


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "va")
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")
    open_form(p)
    with p.step("the name typed and saved"):
        p.click(p.wait("the name box", lambda s: s.widget(article_form(s), name="txtDema22")))
        p.wait_focus("txtDema22")
        p.key("ctrl+a")
        p.type(NAME)
        p.key("Tab")
        clerk.press(p, "Inregistr")
        p.wait_text("Articolul s-a inregistrat cu codul 5")
        p.key("Return")
    p.shot("quick-article")
    with p.step("Renunta leaves the form and the line holds the new article"):
        clerk.press(p, "Renunta")
        p.wait_gone("the article form", article_form)
        p.wait("the new article in the line", lambda s: s.widget(name="txtDema91", text=NAME))
    clerk.type_into(p, "cant", "2")
    clerk.type_into(p, "pftva", "3")
    clerk.press(p, "Adauga")
    with p.step("the stock row is asked and made with Alt+I"):
        st = p.wait("the stock-place form", lambda s: s.window(name="qmatst"))
        assert st["title"] == "IESIRE FARA INTRARE", st["title"]
        p.shot("quick-article-stock")
        p.key("alt+i")
        p.wait_gone("the stock-place form", lambda s: s.window(name="qmatst"))
    with p.step("the sale's line in the lines grid"):
        p.wait("the line", lambda s: any(
            "va" in r["cells"] and NAME in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))
    with p.step("the stored article, line and stock row"):
        arts = [(num(a["artnr"]), a["dema"].strip()) for a in tables.rows("fismat")]
        assert arts[-1] == (Decimal(5), NAME), arts
        assert len(arts) == 5, arts
        lines = [(num(t["artnr"]), num(t["cant"]), num(t["prva"]))
                 for t in tables.rows("tran") if t["fetr"] == "va"]
        assert lines == [(5, 2, Decimal(3))], lines
        stock = [(num(s["artnr"]), num(s["stoc"]), num(s["lp"])) for s in tables.rows("stoc")]
        assert stock == [(5, -2, 1)], stock
