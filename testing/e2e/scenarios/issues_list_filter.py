"""The text-style filter dialog of the issues list (Rapoarte > Liste > Iesiri cu retete), after a
receipt and a transfer of 6 "Surub M6" and 3 "Piulita M6" to the shop "Magazin". "Filtre" opens
the dialog "Filtre" with every criterion on "toti"; the article's "toti" unticked and the
article picked with Ctrl+Enter in its field from the browse "Nomenclator", "Ok" shows the article in the list's form, and the list by product holds the nut's
issuing line alone, with its stored quantity. Opened again, "toti" ticked and "Renunta" leave
the filter as it was: the list still holds the nut alone. Listing stores nothing."""

from decimal import Decimal

import clerk
import handover
from issues_list import MENU, choose, in_form, leave_unchanged, text_of_start
from stock_balance_report import stored, tick
from tables import num


def in_filter(s, name):
    return s.widget(s.window(name="flt"), name=name)


def open_filter(p):
    with p.step("Filtre opens the filter dialog"):
        clerk.press(p, "Filtre")
        w = p.wait_window(name="flt")
        assert w["title"].strip() == "Filtre", w["title"]


def browse_rows(s):
    return next((w["rows"] for w in s.widgets(s.active) if w.get("rows")), None) if s.active else None


def product_lines(text, names):
    return {n: [ln for ln in text.splitlines() if n in ln] for n in names}


def issued_of(tables, name):
    """The quantity of the article `name` on the stored issuing lines of the transfer."""
    article = next(r for r in tables.rows("fismat") if r["dema"].strip() == name)
    return sum((num(t["cant"]) for t in tables.rows("tran")
                if t["fetr"].strip() in ("tso", "tsk") and num(t["artnr"]) == num(article["artnr"])),
               Decimal(0))


def open_article_browse(p):
    """The list by product; "Filtre" with every criterion on toti, the article's toti unticked
    and Ctrl+Enter in its field: the browse "Nomenclator" of the articles."""
    clerk.menu(p, *MENU)
    p.wait_window(name="totor")
    choose(p, "ord3")
    choose(p, "tt2")
    open_filter(p)
    with p.step("every criterion on toti"):
        s = p.screen()
        assert all(in_filter(s, n)["checked"] for n in ("totl", "totg", "totd"))
    with p.step("the article's toti unticked"):
        tick(p, in_filter(p.screen(), "totd"))
        p.wait("toti unticked", lambda s: not in_filter(s, "totd")["checked"])
    with p.step("Ctrl+Enter in the article field opens the browse Nomenclator"):
        p.click(in_filter(p.screen(), "dema"))
        p.wait_focus("dema")
        p.key("ctrl+Return")
        p.wait("the browse of the articles", lambda s: s.active if (
            s.active and s.active["name"] not in ("flt", "totor")
            and "Nomenclator" in " ".join(w.get("text", "") for w in s.widgets(s.active))
            and browse_rows(s)) else None)


def run(p, tables):
    handover.after_receipt_and_transfer(p)
    before = stored(tables)
    issued = issued_of(tables, "Piulita M6")
    print("the nut's issued quantity:", issued)
    assert issued == Decimal(3), issued

    open_article_browse(p)
    p.shot("filter_browse")
    with p.step("Piulita M6 taken from the browse"):
        rows = browse_rows(p.screen())
        print("the browse:", [r["cells"] for r in rows])
        row = next(r for r in rows if any(c.strip() == "Piulita M6" for c in r["cells"]))
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait("back in the filter dialog", lambda s: s.active and s.active["name"] == "flt")
        p.wait("the article in its field",
               lambda s: in_filter(s, "dema")["text"].strip() == "Piulita M6")
    p.shot("filter_article")
    with p.step("Ok shows the article in the list's form"):
        clerk.press(p, "Ok")
        p.wait_gone("the filter dialog", lambda s: s.window(name="flt"))
        p.wait("the article shown", lambda s: in_form(s, "denmat")["text"].strip() == "PIULITA M6")

    text = text_of_start(p, "the nut alone")
    with p.step("the list by product holds the nut's line alone, its stored quantity"):
        lines = product_lines(text, ("Piulita M6", "Surub M6"))
        assert len(lines["Piulita M6"]) == 1 and f"{issued:.3f}" in lines["Piulita M6"][0], text
        assert not lines["Surub M6"], text

    open_filter(p)
    with p.step("the dialog reads the article back: toti off, the article shown"):
        s = p.screen()
        assert not in_filter(s, "totd")["checked"]
        assert in_filter(s, "dema")["text"].strip() == "Piulita M6"
    with p.step("toti ticked, then Renunta"):
        tick(p, in_filter(p.screen(), "totd"))
        p.wait("toti ticked", lambda s: in_filter(s, "totd")["checked"])
        clerk.press(p, "Renunta")
        p.wait_gone("the filter dialog", lambda s: s.window(name="flt"))
        assert in_form(p.screen(), "denmat")["text"].strip() == "PIULITA M6"
    text = text_of_start(p, "still the nut alone")
    with p.step("Renunta left the filter: still the nut alone"):
        lines = product_lines(text, ("Piulita M6", "Surub M6"))
        assert len(lines["Piulita M6"]) == 1 and f"{issued:.3f}" in lines["Piulita M6"][0], text
        assert not lines["Surub M6"], text

    leave_unchanged(p, tables, before)
