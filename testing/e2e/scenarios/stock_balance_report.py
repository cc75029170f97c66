"""The stock balance and the management report after a receipt and a sale, from the menu
Rapoarte > Balante si gestiune. A receipt brings 10 "Surub M6" at 5.5 and 4 "Piulita M6" at
1.25; a sale takes 3 "Surub M6" at 9.99 (21 % VAT) to Client Doi SRL.

"Balanta stocurilor" opens its dialog on the day of the documents with all places and
groups; OK opens the listing dialog, and "in fisier text" with Start shows the balance: each
stock row with its initial stock 0, its entries and exits and its stock (Surub M6 10 in, 3
out, 7 left; Piulita M6 4 in, 4 left); the place picked from its list by a right click, with
its box "tot" unticked, gives the balance of that place, named in its caption. "Raport de
gestiune" opens on the central store; the clerk picks the documents' place from its lookup,
and the report lists the receipt (value 60.00, stock value 60.00 after it) and the sale
(value 16.50, sale value with VAT 36.26, stock value 43.50 after it), from the opening value
0.00; the firm's report lists the same.
"Balanta stocurilor globala" with "fara stocul zero" set under Config lists per article name
the quantities, the mean price and the values (Surub M6 received 55.00, issued 16.50, left
38.50; in all 43.50) and keeps the option in wbstg.mem. Nothing the reports read changes."""

import os
import re
from datetime import date
from decimal import Decimal

import clerk
import reopen
from tables import num

BALANCE = ("TARVEL", "Rapoarte", "Balante si gestiune", "Balanta stocurilor")
GLOBAL = ("TARVEL", "Rapoarte", "Balante si gestiune", "Balanta stocurilor globala")
REPORT = ("TARVEL", "Rapoarte", "Balante si gestiune", "Raport de gestiune")
FIRM_REPORT = ("TARVEL", "Rapoarte", "Balante si gestiune", "Raport de gestiune pe firma")


def stored(tables):
    def rows(name):
        return [{k: v for k, v in r.items() if not k.startswith("_nullflags")}
                for r in tables.rows(name, deleted=True)]
    return {name: rows(name) for name in ("tran", "stoc", "fisdoc")}


def tick(p, box):
    r = box["rect"]
    p.click(None, at=(r["x"] + 8, r["y"] + r["h"] // 2))


def text_report(p, owner):
    """OK of the dialog `owner`: the listing dialog; "in fisier text" and Start show the
    report's text, which is given back; the text and the listing dialog are closed again."""
    clerk.press(p, "OK")
    with p.step("OK opens the listing dialog"):
        lis = p.wait_window(name="lis")
        assert lis["title"].strip() == "Listare", lis["title"]
    return listing_text(p, owner)


def listing_text(p, owner):
    """In the open listing dialog, "in fisier text" and Start show the report's text, which is
    given back; the text and the listing dialog are closed again, back to `owner`."""
    with p.step("in fisier text and Start show the report's text"):
        tick(p, p.wait("lla3", lambda s: s.widget(s.window(name="lis"), name="lla3")))
        p.wait("in fisier text chosen",
               lambda s: s.widget(s.window(name="lis"), name="lla3")["checked"])
        clerk.press(p, "Start")
        shown = p.wait_window(name="report_text", timeout=20)
        text = p.wait("the report's text", lambda s: next(
            (w["text"] for w in s.widgets(s.window(name="report_text"), cls="QPlainTextEdit")
             if w.get("text")), None))
        print(f"{shown['title']}:\n{text}")
    p.shot(shown["title"])
    with p.step("the text and the listing dialog close"):
        p.key("Escape")
        p.wait_gone("the text", lambda s: s.window(name="report_text"))
        p.wait("the listing dialog active", lambda s: s.active and s.active["name"] == "lis")
        clerk.press(p, "Renunta")
        p.wait_gone("the listing dialog", lambda s: s.window(name="lis"))
        p.wait("the dialog active", lambda s: s.active and s.active["name"] == owner)
    return text


def line_with(text, name):
    line = next((ln for ln in text.splitlines() if name in ln), None)
    assert line, (name, text)
    return line


def figures(line):
    return re.findall(r"-?\d+\.\d+", line)


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    before = stored(tables)
    today = date.today().strftime("%d.%m.%Y")

    clerk.menu(p, *BALANCE)
    with p.step("the balance's dialog on the day of the documents, all places and groups"):
        d = p.wait_window(name="dtlpgr")
        s = p.screen()
        shown = {n: s.widget(d, name=n)["text"] for n in ("txtDat1", "txtDat2")}
        assert shown == {"txtDat1": today, "txtDat2": today}, shown
        assert s.widget(d, name="chkTotl")["checked"] and s.widget(d, name="chkTotg")["checked"]
        print("the place proposed:", s.widget(d, name="txtLopa")["text"])
    p.shot("dtlpgr")
    text = text_report(p, "dtlpgr")
    with p.step("the balance: initial stock, entries, exits, stock"):
        assert "Balanta stocurilor" in text, text
        surub = figures(line_with(text, "Surub M6"))
        piulita = figures(line_with(text, "Piulita M6"))
        # price, initial stock, entries, exits, stock
        assert surub == ["5.5000", "0.000", "10.000", "3.000", "7.000"], surub
        assert piulita == ["1.2500", "0.000", "4.000", "0.000", "4.000"], piulita
    with p.step("a right click on the place opens its list, Enter takes the place"):
        p.click(p.screen().widget(p.screen().window(name="dtlpgr"), name="txtLopa"), button=3)
        picker = p.wait_window(name="lpksoabl")
        entries = [r["cells"] for c in picker["widgets"] for r in c.get("rows", [])]
        print("the places offered:", entries)
        p.key("Return")
        p.wait_gone("the list", lambda s: s.window(name="lpksoabl"))
        p.wait("the place", lambda s: s.widget(s.window(name="dtlpgr"), name="txtLopa",
                                               text="[0]"))
    with p.step("the place's box tot unticked"):
        tick(p, p.screen().widget(p.screen().window(name="dtlpgr"), name="chkTotl"))
        p.wait("one place", lambda s: not s.widget(s.window(name="dtlpgr"),
                                                   name="chkTotl")["checked"])
    text = text_report(p, "dtlpgr")
    with p.step("the balance of the one place, named in its caption"):
        assert "<[0]>" in text, text
        assert figures(line_with(text, "Surub M6"))[-1] == "7.000", text
    with p.step("Renunta closes the balance"):
        clerk.press(p, "Renunta")
        p.wait_gone("the balance's dialog", lambda s: s.window(name="dtlpgr"))

    clerk.menu(p, *GLOBAL)
    with p.step("the global balance's dialog"):
        p.wait_window(name="dtlpgr")
    clerk.press(p, "Config")
    with p.step("Config: fara stocul zero ticked, Ok"):
        cfg = p.wait_window(name="bstgcfg")
        tick(p, p.screen().widget(cfg, name="chkFstz"))
        p.wait("fara stocul zero ticked",
               lambda s: s.widget(s.window(name="bstgcfg"), name="chkFstz")["checked"])
        clerk.press(p, "Ok")
        p.wait_gone("the options", lambda s: s.window(name="bstgcfg"))
    text = text_report(p, "dtlpgr")
    with p.step("the global balance: quantities, price and values per article name"):
        assert "Balanta stocurilor globala" in text, text
        lines = text.splitlines()
        # initial, entries, exits, final stock, price; under them their values
        for name, quantities, values in (
                ("Surub M6", ["0.000", "10.000", "3.000", "7.000", "5.5000"],
                 ["0.00", "55.00", "16.50", "38.50"]),
                ("Piulita M6", ["0.000", "4.000", "0.000", "4.000", "1.2500"],
                 ["0.00", "5.00", "0.00", "5.00"])):
            at = next(i for i, ln in enumerate(lines) if name in ln)
            assert figures(lines[at]) == quantities, lines[at]
            assert figures(lines[at + 1]) == values, lines[at + 1]
        numbers = [ln.split()[0] for ln in lines if "Surub M6" in ln or "Piulita M6" in ln]
        assert numbers == ["1", "2"], numbers  # by name
        assert figures(line_with(text, "Total")) == ["0.00", "60.00", "16.50", "43.50"], text
    with p.step("Renunta closes the global balance and keeps its options"):
        clerk.press(p, "Renunta")
        p.wait_gone("the balance's dialog", lambda s: s.window(name="dtlpgr"))
        kept = [os.path.join(d, f) for d, _, files in os.walk(p.root) for f in files
                if f.lower() == "wbstg.mem"]
        assert len(kept) == 1, kept
        print("the options kept in", kept[0])

    clerk.menu(p, *REPORT)
    with p.step("the management report's dialog on the central store and the last day"):
        d = p.wait_window(name="dtlp")
        s = p.screen()
        assert s.widget(d, name="txtLopa")["text"] == "Depozit central", \
            s.widget(d, name="txtLopa")
        assert s.widget(d, name="txtDat1")["text"] == today
        assert s.widget(d, name="txtDat2")["text"] == today
    p.shot("dtlp")
    # The documents' lines keep the place code 0, which has no name among the own places: the
    # clerk types it and takes it from the lookup.
    look = clerk.pick_from_list(p, "txtLopa", "[0", "[0]")
    with p.step("the lookup of the places, the place taken"):
        assert look["name"] == "frmgklp" and look["title"] == "Loc_pastrare", look
        rows = [r["cells"] for c in look["widgets"] for r in c.get("rows", [])]
        print("the lookup's rows:", rows)
        assert any("Depozit central" in r for r in rows) and any("[0]" in r for r in rows), rows
        p.wait("the place taken", lambda s: s.widget(name="txtLopa", text="[0]"))
    text = text_report(p, "dtlp")
    with p.step("the management report: values and the running stock value"):
        assert "Raport de gestiune" in text, text
        opening = line_with(text, "Sold precedent")
        assert today in opening and figures(opening)[-1] == "0.00", opening
        received = figures(line_with(text, "Furnizor Doi SRL"))
        sold = figures(line_with(text, "Client Doi SRL"))
        # value at the management price (signed), sale value with VAT, stock value after
        assert received == ["60.00", "0.00", "60.00"], received
        assert sold == ["-16.50", "36.26", "43.50"], sold
    with p.step("Renunta closes the report"):
        clerk.press(p, "Renunta")
        p.wait_gone("the report's dialog", lambda s: s.window(name="dtlp"))
    clerk.menu(p, *FIRM_REPORT)
    with p.step("the firm's report: the period only"):
        d = p.wait_window(name="dt")
        assert not p.screen().widget(d, name="txtLopa"), d
    text = text_report(p, "dt")
    with p.step("the firm's report: the same documents and running values"):
        assert figures(line_with(text, "Furnizor Doi SRL")) == ["60.00", "0.00", "60.00"], text
        assert figures(line_with(text, "Client Doi SRL")) == ["-16.50", "36.26", "43.50"], text
    with p.step("Renunta closes the firm's report"):
        clerk.press(p, "Renunta")
        p.wait_gone("the report's dialog", lambda s: s.window(name="dt"))
    clerk.main_window(p)
    with p.step("the reports changed nothing"):
        after = stored(tables)
        assert after == before, (before, after)
        stock = {num(r["artnr"]): num(r["stoc"]) for r in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(7), Decimal(2): Decimal(4)}, stock
