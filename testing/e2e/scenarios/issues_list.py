"""The issues list from the menu Rapoarte > Liste > Iesiri cu retete, after a receipt and a
transfer of 6 "Surub M6" and 3 "Piulita M6" to the shop "Magazin". The form "Total iesiri cu
retete" opens on "cronologic" with "dest", "prod" and "prod(m)" disabled; "detaliat" enables
them; with "prod", Start and "in fisier text" list the transfer's issuing lines by product
(each article once, in the order of their names, with its quantity and the total value); "cronologic" again lists the
transfer with its destination "Magazin". Listing stores nothing."""

import clerk
import handover
from stock_balance_report import listing_text, stored, tick

MENU = ("TARVEL", "Rapoarte", "Liste", "Iesiri cu retete")


def in_form(s, name):
    return s.widget(s.window(name="totor"), name=name)


def choose(p, name):
    with p.step(f"{name} chosen"):
        tick(p, p.wait(name, lambda s: in_form(s, name)))
        p.wait(f"{name} checked", lambda s: in_form(s, name)["checked"])


def text_of_start(p, what):
    with p.step(f"Start opens the listing dialog ({what})"):
        clerk.press(p, "Start")
        p.wait_window(name="lis")
    return listing_text(p, "totor")


def leave_unchanged(p, tables, before):
    """Renunta closes the form; listing stored nothing."""
    with p.step("Renunta closes the form"):
        clerk.press(p, "Renunta")
        p.wait_gone("the form", lambda s: s.window(name="totor"))
    clerk.main_window(p)
    with p.step("listing stored nothing"):
        assert stored(tables) == before


def run(p, tables):
    handover.after_receipt_and_transfer(p)
    before = stored(tables)

    clerk.menu(p, *MENU)
    with p.step("the form on cronologic, its detail choices disabled"):
        w = p.wait_window(name="totor")
        assert w["title"].strip() == "Total iesiri cu retete", w["title"]
        s = p.screen()
        assert in_form(s, "ord1")["checked"] and in_form(s, "tt1")["checked"]
        assert not any(in_form(s, f"tt{n}")["enabled"] for n in (1, 2, 3))
    p.shot("totor")
    choose(p, "ord3")
    with p.step("detaliat enables dest, prod and prod(m)"):
        p.wait("the detail choices enabled",
               lambda s: all(in_form(s, f"tt{n}")["enabled"] for n in (1, 2, 3)))
    choose(p, "tt2")
    text = text_of_start(p, "products")
    with p.step("the issuing lines by product, each once, with the total"):
        assert "IESIRI CU RETETE - PE PRODUSE" in text, text
        lines = text.splitlines()
        for name, qty in (("Surub M6", "6.000"), ("Piulita M6", "3.000")):
            rows = [ln for ln in lines if name in ln]
            assert len(rows) == 1 and qty in rows[0], (name, text)
        assert any(ln.startswith("Total") for ln in lines), text
        order = [n for ln in lines for n in ("Piulita M6", "Surub M6") if n in ln]
        assert order == ["Piulita M6", "Surub M6"], ("by the article's name", text)

    choose(p, "ord1")
    with p.step("cronologic disables the detail choices again"):
        p.wait("the detail choices disabled",
               lambda s: not any(in_form(s, f"tt{n}")["enabled"] for n in (1, 2, 3)))
    text = text_of_start(p, "chronological")
    with p.step("the transfer with its destination"):
        assert "IESIRI CU RETETE - CRONOLOGIC" in text, text
        assert any("Magazin" in ln for ln in text.splitlines()), text

    leave_unchanged(p, tables, before)
