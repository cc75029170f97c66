"""The stock cards per article name after a receipt and a sale, from the menu Rapoarte >
Balante si gestiune > Fise mag tot. pe denumire. A receipt brings 10 "Surub M6" and 4
"Piulita M6"; a sale takes 3 "Surub M6".

The dialog `dtlpgrde` opens headed by its title line, on the dates of the
documents with every place, group and name. OK, "in fisier text" and Start print a card per
name: Piulita M6 with the receipt (4, stock 4), Surub M6 with the receipt (10, stock 10) and
the sale (3, stock 7). "Surub M6" typed in "Produs:" opens the card browse standing on that
name; left with Esc, the name stays. Ctrl+Enter opens it again: backspaces and "piu" typed
there show in "Produs:" as the search text and bring the browse to Piulita M6, taken by
Enter; "su" typed after clearing the text brings it back to Surub M6. With its "tot" cleared
the report holds the card of Surub M6 alone. Nothing the report reads changes."""

import re
from datetime import date

import clerk
import reopen
from stock_balance_report import figures, stored, text_report, tick

CARDS = ("TARVEL", "Rapoarte", "Balante si gestiune", "Fise mag tot. pe denumire")


def card_lines(text):
    """(kind, quantity, stock after it) of each movement row of the report."""
    out = []
    for ln in text.splitlines():
        kind = re.search(r"[\s\d](re|va)\s", ln)
        if kind:
            out.append((kind.group(1), *figures(ln)[-2:]))
    return out


def browse_name(s):
    """The name of the row the card browse stands on, or None."""
    w = s.window(name="wbr_totden")
    g = s.widget(w, name="Grd1") if w else None
    if not g or not 0 <= g.get("current_row", -1) < len(g.get("rows", [])):
        return None
    return g["rows"][g["current_row"]]["cells"][0].strip()


def seek_name(p, erase, typed, shown, name):
    """Ctrl+Enter in "Produs:", `erase` backspaces and `typed` in the card browse, which must
    show `shown` in the box and stand on `name`; Enter takes it."""
    with p.step(f"{typed!r} typed in the card browse"):
        d = p.screen().window(name="dtlpgrde")
        p.click(p.screen().widget(d, name="txtDema"))
        p.key("ctrl+Return")
        p.wait_window(name="wbr_totden")
        p.key(*["BackSpace"] * erase)
        p.wait("the search text cleared", lambda s: s.widget(
            s.window(name="dtlpgrde"), name="txtDema")["text"] == "")
        p.type(typed)
        p.wait(f"{shown} in the box", lambda s: s.widget(
            s.window(name="dtlpgrde"), name="txtDema")["text"] == shown)
        p.wait(f"the browse on {name}", lambda s: browse_name(s) == name)
    with p.step(f"Enter takes {name}"):
        p.key("Return")
        p.wait_gone("the card browse", lambda s: s.window(name="wbr_totden"))
        p.wait(f"{name} taken", lambda s: s.widget(
            s.window(name="dtlpgrde"), name="txtDema")["text"] == name)


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    before = stored(tables)
    today = date.today().strftime("%d.%m.%Y")

    clerk.menu(p, *CARDS)
    with p.step("the dialog on the documents' dates, every place, group and name"):
        d = p.wait_window(name="dtlpgrde")
        s = p.screen()
        title = s.widget(d, name="txtTitlu")["text"]
        # The title fills its 37 positions, so no rule is left beside it.
        assert title == " Fise magazie totalizate pe denumire ", title
        shown = (s.widget(d, name="txtDat1")["text"], s.widget(d, name="txtDat2")["text"])
        assert shown == (today, today), shown
        for box in ("chkTotl", "chkTotg", "chkTotd"):
            assert s.widget(d, name=box)["checked"], box
        assert s.widget(d, name="txtDema")["text"] == ""
    p.shot("dtlpgrde")
    text = text_report(p, "dtlpgrde")
    with p.step("a card per name with the running quantity"):
        assert "Fise magazie totalizate pe denumire" in text, text
        assert text.index("Piulita M6") < text.index("Surub M6"), text
        rows = card_lines(text)
        assert rows == [("re", "4.000", "4.000"), ("re", "10.000", "10.000"),
                        ("va", "3.000", "7.000")], rows

    with p.step("a name typed opens the card browse on it"):
        p.click(p.screen().widget(p.screen().window(name="dtlpgrde"), name="txtDema"))
        clerk.type_into(p, "txtDema", "Surub M6")
        w = p.wait_window(name="wbr_totden")
        bar = p.screen().widget(w, name="Tba")["text"]
        assert "FiseMagazie-vizualizare" in bar, bar
    p.shot("card browse")
    with p.step("Esc leaves the browse on the name"):
        p.key("Escape")
        p.wait_gone("the card browse", lambda s: s.window(name="wbr_totden"))
        p.wait("the name taken", lambda s: s.widget(
            s.window(name="dtlpgrde"), name="txtDema")["text"] == "Surub M6")
    seek_name(p, 8, "piu", "PIU", "Piulita M6")
    p.shot("card browse after typing")
    seek_name(p, 10, "su", "SU", "Surub M6")
    with p.step("the name's tot cleared"):
        tick(p, p.screen().widget(p.screen().window(name="dtlpgrde"), name="chkTotd"))
        p.wait("tot cleared",
               lambda s: not s.widget(s.window(name="dtlpgrde"), name="chkTotd")["checked"])
    text = text_report(p, "dtlpgrde")
    with p.step("the card of Surub M6 alone"):
        assert "Piulita M6" not in text, text
        assert "<Surub M6>" in text, text
        rows = card_lines(text)
        assert rows == [("re", "10.000", "10.000"), ("va", "3.000", "7.000")], rows
    with p.step("Renunta closes the dialog"):
        clerk.press(p, "Renunta")
        p.wait_gone("the dialog", lambda s: s.window(name="dtlpgrde"))
    clerk.main_window(p)
    with p.step("the report changed nothing"):
        after = stored(tables)
        assert after == before, (before, after)
