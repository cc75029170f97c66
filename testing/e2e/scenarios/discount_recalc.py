"""The recalculation of the client discounts from the menu. A sale to Client Doi SRL is entered
as a clerk does; the firm's settings then turn the discount recalculation on and its threshold
grid gives 2.5% above 10 lei, while Client Unu SRL holds a discount of 4% from before. The
row "Recalculare procente discount" of Administrare > Operatii opens the window, the period
typed is the sale's day, Start shows the clients that change and, once the list is closed,
their discounts are stored: 2.5 for the client with the sale, 0 for the one without."""

from decimal import Decimal

import dbf

import clerk
import receipt
import reopen
import sale
from tables import num

MENU = ("TARVEL", "Administrare", "Operatii", "Recalculare procente discount")


def switch_on(p):
    """What the settings window would store: disc_calc on in the firm's settings, beside the
    field in the settings template; the grid (0, 0), (10, 2.5); Client Unu's discount 4."""
    firm = f"{p.root}/_demo"
    for path, value in ((f"{firm}/vzini.dbf", True), (f"{p.root}/_stru/stgi.dbf", None)):
        t = dbf.Table(path, codepage="cp1250")
        t.open(dbf.READ_WRITE)
        t.add_fields("disc_calc L")
        if value is not None:
            with t[0] as row:
                row["disc_calc"] = value
        t.close()
    g = dbf.Table(f"{firm}/date/grila_d.dbf", "pana_la N(6,0); disc N(4,1)", codepage="cp1250")
    g.open(dbf.READ_WRITE)
    g.append((0, Decimal("0")))
    g.append((10, Decimal("2.5")))
    g.close()
    c = dbf.Table(f"{firm}/date/cli.dbf", codepage="cp1250")
    c.open(dbf.READ_WRITE)
    for row in c:
        if int(row["codi"]) == 1:
            with row:
                row["disc"] = Decimal("4")
    c.close()


def type_box(p, name, text):
    with p.step(f"{text!r} into {name}"):
        p.click(p.wait(f"the box {name}", lambda s: s.widget(name=name)))
        p.wait_focus(name)
        p.key("ctrl+a")
        p.type(text)


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p, qty="3", price="9.99")
    reopen.close_window(p)
    clerk.leave(p)
    p.ended()
    heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
    assert len(heads) == 1, heads
    day = heads[0]["data"]  # yyyy-mm-dd
    typed = f"{day[8:10]}.{day[5:7]}.{day[0:4]}"
    value = sum(num(t["prva"]) * num(t["cant"]) for t in tables.rows("tran") if t["fetr"] == "va")
    value = value * (1 - num(heads[0]["disc"]) / 100)
    assert value > 10, value

    with p.step("the firm's settings turn the recalculation on"):
        switch_on(p)
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.menu(p, *MENU)
    with p.step("the window Recalculare discount opens"):
        win = p.wait_window(name="dis_cal")
        assert win["title"] == "Recalculare discount", win
    type_box(p, "txtDat14", typed)
    type_box(p, "txtDat25", typed)
    clerk.press(p, "Start")
    with p.step("the clients that change are listed"):
        def listed(s):
            w = s.window(name="wbr_va_ftva2")
            if not w:
                return None
            rows = [r["cells"] for c in w["widgets"] for r in c.get("rows", [])]
            return (w, rows) if rows else None
        w, rows = p.wait("the list of the changes", listed)
        p.shot("changes")
        text = " ".join(" ".join(str(c) for c in r) for r in rows)
        assert "Client Doi SRL" in text and "Client Unu SRL" in text, rows
        assert "Clienti la care se vor efectua schimbari" in " ".join(p.screen().texts())
    # The clients read with the project's reader alone: python3-dbf reads the blank numbers the
    # demonstration's client rows keep as None, where the program reads 0.
    with p.step("nothing is written while the list is open"):
        discs = {num(r["codi"]): num(r["disc"]) for r in tables.ours("cli")}
        assert discs == {1: Decimal("4"), 2: Decimal("0")}, discs
    clerk.press(p, "Ok")
    with p.step("the list closes back to the window"):
        p.wait_gone("the list", lambda s: s.window(name="wbr_va_ftva2"))
        p.wait_window(name="dis_cal")
    clerk.press(p, "Renunta")
    with p.step("Renunta closes the window"):
        p.wait_gone("the window", lambda s: s.window(name="dis_cal"))
    clerk.main_window(p)
    with p.step("the stored discounts: 2.5 above 10 lei, 0 without sales"):
        discs = {num(r["codi"]): num(r["disc"]) for r in tables.ours("cli")}
        assert discs == {1: Decimal("0"), 2: Decimal("2.5")}, discs
    clerk.leave(p)
    p.ended()
