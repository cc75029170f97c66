"""The stock list, current and at a date, from the menu Rapoarte. A receipt three days ago
brings 10 "Surub M6" at 5.5 and 4 "Piulita M6" at 1.25; a sale yesterday takes 3 "Surub M6".

"Lista stoc" opens the dialog "LISTARE STOC" captioned with the date of the latest document
(yesterday) and its grid empty; OK lists the present stock (Surub M6 7, Piulita M6 4), the
article's name in the grid; Listare prints them. Unticking "si cu stoc zero" keeps both rows (neither is 0).
"Stoc la data" first asks the day in " Recalculare stoc "; at the day of the receipt the list
shows Surub M6 10 and Piulita M6 4; at the day before it both are 0, and unticking "si cu stoc
zero" leaves none (on the server those rows are absent at once). The stock at a date is written into the session's own folder, never the
firm's data folder, and nothing the list reads changes."""

import os
import time
from datetime import date, timedelta
from decimal import Decimal

import clerk
import reopen
from tables import num

CURRENT = ("TARVEL", "Rapoarte", "Lista stoc")
AT_DATE = ("TARVEL", "Rapoarte", "Stoc la data")


def dmy(d):
    return d.strftime("%d.%m.%Y")


def on_date(p, kind, day):
    """A new document of `kind` dated `day`: the date typed over the proposed one."""
    s = clerk.start_document(p, kind)
    assert s.focus["name"] == "data", s.focus
    p.key("ctrl+a")
    p.type(dmy(day))
    p.key("Tab")


def receipt_on(p, day):
    clerk.open_documents(p)
    on_date(p, "re", day)
    clerk.pick_from_list(p, "Tb1", "doi", "Furnizor Doi SRL")
    with p.step("the supplier shows in the header"):
        p.wait("the supplier's fiscal code", lambda s: s.widget(name="Tb1", text="RO22222222"))
    for name, typed, qty, price in (("Surub M6", "sur", "10", "5.5"),
                                    ("Piulita M6", "piu", "4", "1.25")):
        clerk.pick_from_list(p, "txtDema91", typed, name)
        with p.step(f"{name} in the line"):
            p.wait(f"{name} in the name box", lambda s: s.widget(name="txtDema91", text=name))
        clerk.type_into(p, "cant", qty)
        clerk.type_into(p, "prun", price)
        clerk.press(p, "Adauga")
        with p.step(f"{name} in the lines grid"):
            p.wait(f"{name} among the lines",
                   lambda s: any(name in r["cells"] for w in s.widgets(name="Grd1")
                                 for r in w.get("rows", [])))


def sale_on(p, day):
    on_date(p, "va", day)
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")
    with p.step("the client shows in the header"):
        p.wait("the client's fiscal code", lambda s: s.widget(name="Tb1", text="RO11111111"))
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", "3")
    clerk.type_into(p, "pftva", "9.99")
    clerk.press(p, "Adauga")
    with p.step("the sale in the lines grid"):
        p.wait("the sale's line", lambda s: any(
            "va" in r["cells"] and "Surub M6" in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))


def stored(tables):
    def rows(name):
        return [{k: v for k, v in r.items() if not k.startswith("_nullflags")}
                for r in tables.rows(name, deleted=True)]
    return {name: rows(name) for name in ("tran", "stoc", "fisdoc")}


def grid_rows(s):
    w = s.window(name="frmgls")
    if not w:
        return None
    grids = s.widgets(w, name="Grd1")
    return [r["cells"] for g in grids for r in g.get("rows", [])] if grids else None


def shown_stock(rows):
    """name -> quantity of the grid's rows (the name is the first cell, the stock the fourth)."""
    out = {}
    for cells in rows:
        out[cells[0].strip()] = Decimal(cells[3].strip())
    return out


def click_in(p, window, text, cls="QPushButton"):
    with p.step(f"{text} in {window}"):
        b = p.wait(f"{text} of {window}", lambda s: next(
            (w for w in s.widgets(s.window(name=window), cls=cls)
             if w["text"].replace("&", "") == text and w["enabled"]), None))
        p.click(b)


def tick(p, window, name):
    box = p.wait(name, lambda s: s.widget(s.window(name=window), name=name))
    r = box["rect"]
    p.click(None, at=(r["x"] + 8, r["y"] + r["h"] // 2))


def list_and_check(p, expected, caption_day):
    with p.step("the dialog LISTARE STOC with its date, the grid empty"):
        d = p.wait_window(name="listoc")
        assert d["title"] == f"LISTARE STOC - {dmy(caption_day)}", d["title"]
        p.wait_window(name="frmgls")
        p.wait("the grid without rows", lambda s: grid_rows(s) == [])
    p.shot("listoc empty")
    click_in(p, "listoc", "OK")
    if not expected:
        with p.step("OK lists no rows"):
            p.wait("the OK handled", lambda s: s.active and s.active["name"] in ("listoc", "frmgls"))
            time.sleep(1)
            assert grid_rows(p.screen()) == [], grid_rows(p.screen())
        return
    with p.step("OK lists the stock rows"):
        rows = p.wait("the rows", lambda s: (grid_rows(s) or None))
        print("the rows:", rows)
        assert shown_stock(rows) == expected, rows
    p.shot("listoc rows")


def printed(p):
    """Listare: the listing dialog; "in fisier text" and Start show the list's text, which is
    given back; the text and the listing dialog are closed again."""
    click_in(p, "listoc", "Listare")
    with p.step("Listare opens the listing dialog"):
        p.wait_window(name="lis")
        tick(p, "lis", "lla3")
        p.wait("in fisier text chosen",
               lambda s: s.widget(s.window(name="lis"), name="lla3")["checked"])
    click_in(p, "lis", "Start")
    with p.step("the list's text"):
        p.wait_window(name="report_text", timeout=20)
        text = p.wait("the text", lambda s: next(
            (w["text"] for w in s.widgets(s.window(name="report_text"), cls="QPlainTextEdit")
             if w.get("text")), None))
        print(text)
    with p.step("the text and the listing dialog close"):
        p.key("Escape")
        p.wait_gone("the text", lambda s: s.window(name="report_text"))
    click_in(p, "lis", "Renunta")
    p.wait_gone("the listing dialog", lambda s: s.window(name="lis"))
    return text


def run(p, tables):
    clerk.first_start(p)
    today = date.today()
    received, sold = today - timedelta(days=3), today - timedelta(days=1)
    receipt_on(p, received)
    sale_on(p, sold)
    reopen.close_window(p)
    before = stored(tables)
    with p.step("the documents on their days"):
        days = sorted((h["fetr"], h["data"]) for h in tables.rows("fisdoc"))
        print("the documents:", days)

    clerk.menu(p, *CURRENT)
    list_and_check(p, {"Surub M6": Decimal(7), "Piulita M6": Decimal(4)}, sold)
    text = printed(p)
    with p.step("the printed list: each row with its quantity under the stock date"):
        assert "Lista stoc" in text and dmy(sold) in text, text
        assert "7.000" in next(ln for ln in text.splitlines() if "Surub M6" in ln), text
        assert "4.000" in next(ln for ln in text.splitlines() if "Piulita M6" in ln), text
    with p.step("si cu stoc zero unticked keeps the rows that are not 0"):
        tick(p, "listoc", "chkStz")
        p.wait("si cu stoc zero unticked",
               lambda s: not s.widget(s.window(name="listoc"), name="chkStz")["checked"])
        rows = p.wait("the rows", lambda s: grid_rows(s) or None)
        assert shown_stock(rows) == {"Surub M6": Decimal(7), "Piulita M6": Decimal(4)}, rows
    click_in(p, "listoc", "Iesire")
    with p.step("Iesire closes the list"):
        p.wait_gone("the list", lambda s: s.window(name="listoc"))

    for day, expected in ((received, {"Surub M6": Decimal(10), "Piulita M6": Decimal(4)}),
                          (received - timedelta(days=1),
                           {"Surub M6": Decimal(0), "Piulita M6": Decimal(0)})):
        clerk.menu(p, *AT_DATE)
        with p.step("the day asked in Recalculare stoc"):
            d = p.wait_window(name="calstocx")
            assert d["title"].strip() == "Recalculare stoc", d["title"]
            box = p.wait("the date box", lambda s: s.widget(s.window(name="calstocx"),
                                                            name="txtDatx"))
            p.click(box)
            p.wait_focus("txtDatx")
            p.key("ctrl+a")
            p.type(dmy(day))
        click_in(p, "calstocx", "Start")
        if getattr(p, "server", None):
            # The server keeps no row whose stock at the date is 0.
            expected = {k: v for k, v in expected.items() if v}
        list_and_check(p, expected, day)
        if expected and not any(expected.values()):
            with p.step("si cu stoc zero unticked leaves no row"):
                tick(p, "listoc", "chkStz")
                p.wait("no rows", lambda s: grid_rows(s) == [])
        click_in(p, "listoc", "Iesire")
        with p.step("Iesire closes the list"):
            p.wait_gone("the list", lambda s: s.window(name="listoc"))

    clerk.main_window(p)
    if getattr(p, "server", None):
        with p.step("the list changed nothing"):
            assert stored(tables) == before
        return
    with p.step("the stock at a date stands in the session's folder only"):
        found = [os.path.join(d, f) for d, _, files in os.walk(p.root) for f in files
                 if f.lower() == "stocx.dbf"]
        print("stocx:", found)
        assert len(found) == 1, found
        assert not any(os.path.exists(os.path.join(os.path.dirname(f), "fisdoc.dbf"))
                       for f in found), found
    with p.step("the list changed nothing"):
        assert stored(tables) == before
        stock = {num(r["artnr"]): num(r["stoc"]) for r in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(7), Decimal(2): Decimal(4)}, stock


def leave_unchanged(p, tables, before):
    """Iesire closes the list, which changed none of the stored rows."""
    click_in(p, "listoc", "Iesire")
    with p.step("Iesire closes the list"):
        p.wait_gone("the list", lambda s: s.window(name="listoc"))
    clerk.main_window(p)
    with p.step("the list changed nothing"):
        assert stored(tables) == before
