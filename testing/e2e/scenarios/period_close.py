"""The movement centraliser from the menu, and the period closed and reopened from it. After a
receipt and a sale, Rapoarte > Centralizator opens the window with its figures not yet
calculated; Recalc over the full range finds the data coherent and shows the receipts and the
sales. "Listare" shows the report of the figures on the screen. "Inchide" proposes the period's end: a later day is refused and the proposal comes back;
"Renunta" writes nothing; "Start" marks every header validated and stores the closed date,
which the window's box shows with a hyphen. "Deschide" proposes the closed date and "Start"
clears the flags and the date."""

import datetime
import re

import clerk
import receipt
import reopen
import sale
from server_partner_deletion import operation_level

MENU = ("TARVEL", "Rapoarte", "Centralizator")
WIN = "total"
DIALOG = "id_per"


def box(s, name, window=WIN):
    b = s.widget(s.window(name=window), name=name)
    return b["text"].strip() if b else None


def title(s):
    w = s.window(name=WIN)
    return w["title"] if w else None


def flag(v):
    """A stored logical as the local reader and the server's give it."""
    return v in (True, 1, "1", "T", "t")


def stored(tables):
    heads = sorted((h["fetr"], flag(h["vali"])) for h in tables.rows("fisdoc"))
    firm = tables.rows("intrfac")
    idata = firm[0]["idata"] if firm else "<none>"
    # The server keeps an empty date as its zero date.
    return heads, None if idata in ("", "0000-00-00") else idata


def click(p, name, window):
    with p.step(f"click {name}"):
        b = p.wait(f"the button {name}", lambda s: next(
            (w for w in s.widgets(s.window(name=window), name=name) if w["enabled"]), None))
        p.click(b)


def open_dialog(p, button, caption):
    click(p, button, WIN)
    with p.step(f"the dialog{caption}opens"):
        w = p.wait_window(name=DIALOG)
        assert w["title"] == caption, w
        return p.wait("the proposed date", lambda s: box(s, "id_data", DIALOG))


def later(text, days):
    """`text` in the program's day.month.year form, `days` later, written the same way."""
    d, m, y = text.split(".")
    full = len(y) == 4
    when = datetime.date(int(y) if full else 2000 + int(y), int(m), int(d))
    when += datetime.timedelta(days=days)
    return when.strftime("%d.%m.%Y" if full else "%d.%m.%y")


def as_stored(text):
    """`text` in the program's day.month.year form as the reader gives a stored date."""
    d, m, y = text.split(".")
    return datetime.date(int(y) if len(y) == 4 else 2000 + int(y), int(m), int(d)).isoformat()


def run(p, tables):
    with p.step("the period close is an operation of the administrators"):
        operation_level(p, "ID_PERV", 2)
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    reopen.close_window(p)
    close_and_reopen(p, tables, {"st": "43.50", "re": "60.00", "in": "60.00", "va": "16.50",
                                 "ou": "16.50", "ru": "43.50", "ist": "0.00", "kst": "0.00"},
                     ["re", "va"])


def close_and_reopen(p, tables, figures, kinds):
    """The centraliser opened from the menu over the documents of `kinds`, recalculated to
    `figures`, the period closed and reopened."""
    clerk.menu(p, *MENU)
    with p.step("the window opens with its figures not calculated"):
        p.wait_window(name=WIN)
        assert title(p.screen()) == "CENTRALIZATOR (rulaj necalculat)", title(p.screen())
        assert box(p.screen(), "idata") == "", box(p.screen(), "idata")
    click(p, "recalc", WIN)
    with p.step("Recalc over the full range: coherent, with the receipts and the sales"):
        p.wait("the coherent title", lambda s: title(s) == "CENTRALIZATOR (date coerente)")
        s = p.screen()
        # receipt 10 x 5.50 + 4 x 1.25; sale 3 x 5.50 at the management price
        got = {n: box(s, n) for n in figures}
        assert got == figures, got
    p.shot("recalculated")
    click(p, "listare", WIN)
    with p.step("Listare shows the centraliser's report on the screen"):
        p.wait_window(name="lis")
        clerk.press(p, "Start")
        p.wait_window(name="report_preview")
        p.shot("listing")
        p.key("Escape")
        p.wait_gone("the preview", lambda s: s.window(name="report_preview"))
        clerk.press(p, "Renunta")
        p.wait_gone("the listing dialog", lambda s: s.window(name="lis"))
        assert title(p.screen()) == "CENTRALIZATOR (date coerente)", title(p.screen())
    before = stored(tables)
    with p.step("nothing is closed yet"):
        assert before == ([(k, False) for k in kinds], None), before

    proposed = open_dialog(p, "inchide", " Inchidere perioada ")
    with p.step("the close proposes the period's end; a later day is refused"):
        end = box(p.screen(), "dat2")
        assert proposed == end, (proposed, end)
        p.key("ctrl+a")
        p.type(later(proposed, 1))
        p.key("Tab")
        p.wait_text(re.compile(r"Data intre \["))
        p.key("space")
        p.wait("the proposal back", lambda s: box(s, "id_data", DIALOG) == proposed)
    click(p, "renunta", DIALOG)
    with p.step("Renunta writes nothing"):
        p.wait_gone("the dialog", lambda s: s.window(name=DIALOG))
        assert stored(tables) == before, stored(tables)

    open_dialog(p, "inchide", " Inchidere perioada ")
    click(p, "start", DIALOG)
    with p.step("Start closes the period: every header validated, the closed date stored"):
        p.wait_gone("the dialog", lambda s: s.window(name=DIALOG))
        p.wait("the closed date in the box", lambda s: box(s, "idata") == proposed + "-")
        heads, idata = stored(tables)
        assert heads == [(k, True) for k in kinds], heads
        assert idata == as_stored(proposed), (idata, proposed)
    p.shot("closed")

    reopened = open_dialog(p, "deschide", " Deschidere perioada ")
    with p.step("the open proposes the closed date"):
        assert reopened == proposed, (reopened, proposed)
    click(p, "start", DIALOG)
    with p.step("Start reopens: no header validated, no closed date"):
        p.wait_gone("the dialog", lambda s: s.window(name=DIALOG))
        p.wait("the box emptied", lambda s: box(s, "idata") == "")
        heads, idata = stored(tables)
        assert heads == [(k, False) for k in kinds], heads
        assert idata is None, idata
    click(p, "renunta", WIN)
    with p.step("Renunta closes the window"):
        p.wait_gone("the window", lambda s: s.window(name=WIN))
