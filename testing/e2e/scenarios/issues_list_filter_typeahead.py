"""The article picker of the issues list's filter dialog searches as the clerk types, after a
receipt and a transfer of 6 "Surub M6" and 3 "Piulita M6" to the shop "Magazin". Ctrl+Enter in
the article field opens the browse "Nomenclator" with the firm's articles in the order of their
names (stored as Surub, Piulita, Saiba, Vopsea). Typed "s" shows "S" in the field and stands on
"Saiba 6", "u" on "Surub M6", Backspace back on "Saiba 6", "u" again on "Surub M6"; Enter takes
it. "Ok": the list by product holds the screw's issuing line alone, with its stored quantity.
Listing stores nothing."""

from decimal import Decimal

import clerk
import handover
from issues_list import in_form, leave_unchanged, text_of_start
from issues_list_filter import in_filter, issued_of, open_article_browse, product_lines
from stock_balance_report import stored


def browse(s):
    if not s.active or s.active["name"] in ("flt", "totor"):
        return None
    if "Nomenclator" not in " ".join(w.get("text", "") for w in s.widgets(s.active)):
        return None
    return next((w for w in s.widgets(s.active) if w.get("rows")), None)


def name_at(grid):
    row = grid["rows"][grid["current_row"]]
    return next(c.strip() for c in row["cells"] if c.strip() in NAMES)


NAMES = ("Piulita M6", "Saiba 6", "Surub M6", "Vopsea alba")


def run(p, tables):
    handover.after_receipt_and_transfer(p)
    before = stored(tables)
    articles = [r["dema"].strip() for r in tables.rows("fismat")]
    print("the articles as stored:", articles)
    assert articles[:4] == ["Surub M6", "Piulita M6", "Saiba 6", "Vopsea alba"], articles
    issued = issued_of(tables, "Surub M6")
    print("the screw's issued quantity:", issued)
    assert issued == Decimal(6), issued

    open_article_browse(p)
    with p.step("the articles in the order of their names"):
        grid = browse(p.screen())
        shown = [c.strip() for r in grid["rows"] for c in r["cells"] if c.strip() in NAMES]
        print("the browse:", shown)
        assert shown == sorted(NAMES, key=str.upper), shown
    for key, text, name in (("s", "S", "Saiba 6"), ("u", "SU", "Surub M6"),
                            ("BackSpace", "S", "Saiba 6"), ("u", "SU", "Surub M6")):
        with p.step(f"{key}: {text} in the field, the browse on {name}"):
            p.key(key)
            p.wait(f"on {name}", lambda s: (g := browse(s)) and name_at(g) == name
                   and in_filter(s, "dema")["text"].strip() == text)
    p.shot("typeahead_browse")
    with p.step("Enter takes Surub M6"):
        p.key("Return")
        p.wait("back in the filter dialog", lambda s: s.active and s.active["name"] == "flt")
        p.wait("the article in its field",
               lambda s: in_filter(s, "dema")["text"].strip() == "Surub M6")
    with p.step("Ok shows the article in the list's form"):
        clerk.press(p, "Ok")
        p.wait_gone("the filter dialog", lambda s: s.window(name="flt"))
        p.wait("the article shown", lambda s: in_form(s, "denmat")["text"].strip() == "SURUB M6")

    text = text_of_start(p, "the screw alone")
    with p.step("the list by product holds the screw's line alone, its stored quantity"):
        lines = product_lines(text, ("Piulita M6", "Surub M6"))
        assert len(lines["Surub M6"]) == 1 and f"{issued:.3f}" in lines["Surub M6"][0], text
        assert not lines["Piulita M6"], text

    leave_unchanged(p, tables, before)
