"""The monthly totals after a receipt and a sale, from the menu Rapoarte > Balante si gestiune
> Total tranzactii pe luna. A receipt brings 10 "Surub M6" at 5.5 and 4 "Piulita M6" at 1.25
(value 60.00); a sale takes 3 "Surub M6" (value 16.50 at the management price).

The form `totalm` opens on the first and the last day of the month of the documents with
"global" ticked; OK, "in fisier text" and Start show the month with the receipt (60.00 in,
the place's and the firm's stock value 60.00 after it) and the sale (16.50 out, 43.50 after
it). The 17th of the previous month typed as the first date becomes the 1st and as the second
the month's last day; with "global" cleared the report of that month holds no row. Nothing the
report reads changes."""

import re
from datetime import date, timedelta

import clerk
import reopen
from stock_balance_report import figures, stored, text_report, tick

MONTHLY = ("TARVEL", "Rapoarte", "Balante si gestiune", "Total tranzactii pe luna")


def month_bounds(day):
    first = day.replace(day=1)
    last = (first + timedelta(days=32)).replace(day=1) - timedelta(days=1)
    return first.strftime("%d.%m.%Y"), last.strftime("%d.%m.%Y")


def movement_lines(text):
    """The report's rows: in, out, returnable transfers, the place's and the firm's value."""
    return [figures(ln) for ln in text.splitlines() if len(figures(ln)) == 5]


def typed_date(p, box, text, shown):
    with p.step(f"{text} typed in {box} becomes {shown}"):
        p.click(p.screen().widget(p.screen().window(name="totalm"), name=box))
        clerk.type_into(p, box, text)
        p.wait(f"{box} {shown}",
               lambda s: s.widget(s.window(name="totalm"), name=box)["text"] == shown)


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    before = stored(tables)
    today = date.today()

    clerk.menu(p, *MONTHLY)
    with p.step("the form on the month of the documents, global ticked"):
        d = p.wait_window(name="totalm")
        assert d["title"].strip() == "Total tranzactii pe luna", d["title"]
        s = p.screen()
        shown = (s.widget(d, name="txtDat1")["text"], s.widget(d, name="txtDat2")["text"])
        assert shown == month_bounds(today), shown
        assert s.widget(d, name="chkTper")["checked"]
    p.shot("totalm")
    text = text_report(p, "totalm")
    with p.step("the month's receipt and sale with the running stock values"):
        assert "Total tranzactii pe luna" in text, text
        assert "Luna " + today.strftime("%m.%Y") in text, text
        rows = movement_lines(text)
        assert rows == [["60.00", "0.00", "0.00", "60.00", "60.00"],
                        ["0.00", "16.50", "0.00", "43.50", "43.50"]], rows
        assert re.search(r"\bre\b", text) and re.search(r"\bva\b", text), text

    previous = today.replace(day=1) - timedelta(days=1)
    seventeenth = previous.replace(day=17).strftime("%d.%m.%Y")
    first, last = month_bounds(previous)
    typed_date(p, "txtDat1", seventeenth, first)
    typed_date(p, "txtDat2", seventeenth, last)
    with p.step("global cleared"):
        tick(p, p.screen().widget(p.screen().window(name="totalm"), name="chkTper"))
        p.wait("global cleared",
               lambda s: not s.widget(s.window(name="totalm"), name="chkTper")["checked"])
    text = text_report(p, "totalm")
    with p.step("the previous month alone: no row"):
        assert movement_lines(text) == [], text
        assert "Luna " not in text, text
    with p.step("Renunta closes the form"):
        clerk.press(p, "Renunta")
        p.wait_gone("the form", lambda s: s.window(name="totalm"))
    clerk.main_window(p)
    with p.step("the report changed nothing"):
        after = stored(tables)
        assert after == before, (before, after)
