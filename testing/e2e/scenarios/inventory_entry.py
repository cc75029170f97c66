"""An inventory counted from the menu, on a firm of a single workstation. After a receipt of 10 Surub M6 and 4 Piulita M6, Rapoarte
> Inscriere inventar proposes a new document BO 1 dated the last day of the month with its note;
Start opens the count, where 8 is typed as the counted stock of Surub M6 and Enter goes on.
Closing the count keeps what was counted: the stock row holds 8, the document BO 1 has one sale
line of the 2 missing at the management price, and the uncounted article is untouched."""

import calendar
import datetime
from decimal import Decimal

import dbf

import clerk
import receipt
import reopen
from tables import num

MENU = ("TARVEL", "Rapoarte", "Inscriere inventar")


def box(s, name, window):
    b = s.widget(s.window(name=window), name=name)
    return b["text"].strip() if b else None


def grid_rows(s):
    g = s.widget(s.window(name="broii"), name="grid")
    return g.get("rows", []) if g else []


def single_station(p):
    """What the firm's set-up holds for a firm kept on one workstation: no network flag."""
    t = dbf.Table(f"{p.root}/_demo/date/intrfac.dbf", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    with t[0] as row:
        row["nwork"] = False
    t.close()


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    reopen.close_window(p)
    clerk.leave(p)
    p.ended()
    with p.step("the firm is kept on one workstation"):
        single_station(p)
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.menu(p, *MENU)
    today = datetime.date.today()
    end = today.replace(day=calendar.monthrange(today.year, today.month)[1])
    with p.step("the dialog proposes BO 1 at the month's end with its note"):
        p.wait_window(name="iinv")
        p.wait("the proposed form", lambda s: box(s, "fldo", "iinv") == "BO")
        s = p.screen()
        assert box(s, "nrdo", "iinv") == "1", box(s, "nrdo", "iinv")
        shown = box(s, "data", "iinv")
        d, m, y = shown.split(".")
        assert (int(d), int(m)) == (end.day, end.month), shown
        assert box(s, "nota", "iinv") == "Pe baza inventarului din data de " + end.strftime(
            "%d.%m.%Y"), box(s, "nota", "iinv")
    clerk.press(p, "Start")
    with p.step("the count lists the stock rows with their book stock"):
        p.wait_window(name="broii")
        rows = p.wait("the rows", lambda s: grid_rows(s) or None)
        cells = sorted((r["cells"][3], r["cells"][0], r["cells"][1]) for r in rows)
        assert cells == [("Piulita M6", "4.000", "4.000"), ("Surub M6", "10.000", "10.000")], cells
    with p.step("8 counted for Surub M6"):
        row = next(r for r in grid_rows(p.screen()) if r["cells"][3] == "Surub M6")
        rect = row["rect"]
        p.click(None, at=(rect["x"] + 20, rect["y"] + rect["h"] // 2))
        p.type("8")
        p.key("Return")
        p.wait("the counted stock", lambda s: any(
            r["cells"][3] == "Surub M6" and r["cells"][0] == "8.000" for r in grid_rows(s)))
    p.shot("counted")
    with p.step("Esc closes the count"):
        p.key("Escape")
        p.wait_gone("the count", lambda s: s.window(name="broii"))
    clerk.main_window(p)
    with p.step("the stored count: the stock row, the document and its line"):
        stock = {num(r["artnr"]): num(r["stoc"]) for r in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(8), Decimal(2): Decimal(4)}, stock
        heads = sorted((h["fetr"], h["fldo"], num(h["nrdo"])) for h in tables.rows("fisdoc"))
        assert heads == [("re", "NI", 1), ("va", "BO", 1)], heads
        lines = [(num(t["artnr"]), num(t["cant"]), num(t["prun"]))
                 for t in tables.rows("tran") if t["fetr"] == "va"]
        assert lines == [(1, 2, Decimal("5.5"))], lines
