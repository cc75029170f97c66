"""A receipt whose lines another program's CSV file gives. The clerk starts a receipt of the
automatic form "IM" from Furnizor Doi SRL, configures the header's "IMPORT" with a right click
(the companion program's folder, its query and result table), and clicks it: the companion
program (a stand-in that converts the CSV file placed here) leaves its result, which becomes
the automatic lines page's work table, the row without an article left out. "Detalii" shows
the rows in their detail window; "Adauga" asks about the row marked deleted and posts the
others: the lines keep their row numbers with the gap, the stock grows on each line's place
and the first article's sale price becomes the file's."""

import os
import shutil
import subprocess
from decimal import Decimal

import clerk
from tables import num

HERE = os.path.dirname(os.path.abspath(__file__))

# What the companion program makes of the other program's CSV file: the rows, numbered, with
# the articles it found for their codes (none for the second), the final place (the file's, or
# the article's when the file gives none) and the final sale price (likewise).
CSV = """ncrt;codpr;artnr;cn;cant;ir_lp;fmlp;lp;lopa;pftva;nm_prva;ir_prva;pvftva;tva;denumire;prva;cantit
1;SUR6;1;1;10;1;1;1;Depozit central;5.5;8.5;9;9;21;Surub M6;9;10
2;XYZ9;;0;3;1;1;1;Depozit central;7;0;0;0;21;;0;3
3;PIU6;2;1;4;0;2;2;Magazin;1.25;2;;2;21;Piulita M6;2;4
"""


def companion(p, query_set, rows):
    """The companion program's folder, named with its separator: the stand-in as its
    executable, and beside it what the query set gives (`rows`, a CSV text)."""
    folder = os.path.join(p.tmp, "Brelvo")
    os.makedirs(folder, exist_ok=True)
    exe = os.path.join(folder, "bv.exe")
    shutil.copy2(os.path.join(HERE, "..", "companion_query.py"), exe)
    os.chmod(exe, 0o755)
    with open(os.path.join(folder, query_set + ".csv"), "w", encoding="utf-8") as f:
        f.write(rows)
    return folder + os.sep


def configure_companion(p, values):
    """A right click on the header page's IMPORT: the companion program's settings take the
    `values` (box name, text) and Ok keeps them, each of the two files said written."""
    with p.step("a right click on IMPORT opens the companion program's settings"):
        p.click(p.wait("IMPORT", lambda s: s.widget(name="Cmdimport1")), button=3)
        win = p.wait_window(name="conf_bvsettings")
    for box, text in values:
        with p.step(f"{text!r} into the settings' {box}"):
            p.click(p.screen().widget(win, name=box))
            p.wait_focus(box)
            p.key("ctrl+a")
            p.type(text)
    with p.step("Ok keeps the settings"):
        p.click(p.screen().widget(p.screen().window(name="conf_bvsettings"), name="ok"))
        for written in ("bv_settings.xml", "bv_pgftr_re.xml"):
            p.wait(written, lambda s: s.window(name="msgbox")
                   and any(written in t for t in s.texts()))
            clerk.press(p, "OK")
            p.wait_gone(written, lambda s: any(written in t for t in s.texts()))
        p.wait_gone("the settings", lambda s: s.window(name="conf_bvsettings"))


def own_places(p, tables):
    """The firm's location keys of its two storage places, as the full reindex builds them."""
    places = (("Depozit central", 1), ("Magazin", 2))
    if p.server:
        for name, code in places:
            tables.client(f"insert into lpk (lopa, lp, tl) values ('{name}', {code}, '  ')")
        return
    maker = os.path.join(os.path.dirname(tables.reader), "local_rows")
    for name, code in places:
        subprocess.run([maker, tables.path("lpk"), f"lopa={name}", f"lp={code}", "tl="],
                       check=True)


def page2_button(s, caption):
    """The button of the automatic lines page with this caption."""
    page = s.widget(name="page2")
    if not page:
        return None
    return next((w for w in s.widgets(cls="QPushButton")
                 if w["parent"] == page["id"] and w["text"].replace("&", "") == caption
                 and w["enabled"]), None)


def run(p, tables):
    clerk.first_start(p)
    own_places(p, tables)
    exepath = companion(p, "receptie", CSV)
    clerk.open_documents(p)
    clerk.start_document(p, "re", form="IM")
    with p.step("Tab from the date reaches the supplier"):
        p.key("Tab")
        p.wait_focus("Tb1")
    clerk.pick_from_list(p, "Tb1", "doi", "Furnizor Doi SRL")
    configure_companion(p, (("exepath", exepath), ("set", "receptie"), ("cod", "7"),
                            ("dbf", "receptie")))
    with p.step("IMPORT runs the companion program: its rows on the automatic lines page"):
        p.click(p.screen().widget(name="Cmdimport1"))
        p.wait("the imported rows", lambda s: any(
            "Surub M6" in r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])))
    with p.step("IMPORT again takes the file anew: its rows once"):
        p.click(p.screen().widget(name="Cmdimport1"))
        p.settle(1)

        def names(s):
            return [r["cells"][0] for w in s.widgets(name="Grd1") for r in w.get("rows", [])
                    if r["cells"] and r["cells"][0] in ("Surub M6", "Piulita M6")]
        p.wait("each article once", lambda s: names(s) == ["Surub M6", "Piulita M6"])
    p.shot("imported")
    with p.step("Detalii shows the rows in their detail window"):
        p.click(p.wait("Detalii", lambda s: page2_button(s, "Detalii")))
        p.wait_window(name="reimp")
    p.shot("reimp")
    with p.step("the detail window: the caption, the rows, the cursor on the first quantity"):
        s = p.screen()
        win = s.window(name="reimp")
        assert any("DETALII IM-1 Furnizor Doi SRL" in t for t in s.texts()), s.texts()
        assert s.focus and s.focus["window"] == win["id"], s.focus
        cells = [r["cells"] for w in s.widgets(win, name="Grd1") for r in w.get("rows", [])]
        assert [c[:2] for c in cells[:3]] == [["1", "SUR6"], ["2", "XYZ9"], ["3", "PIU6"]], cells
    with p.step("12 typed over the first row's quantity"):
        p.type("12")
        p.key("Return")
        p.settle(0.5)
    p.shot("edited")
    with p.step("Ok closes the detail window"):
        clerk.press(p, "Ok")
        p.wait_gone("the detail window", lambda s: s.window(name="reimp"))
    p.shot("after-ok")
    with p.step("Adauga asks about the row marked deleted"):
        p.click(p.wait("Adauga", lambda s: page2_button(s, "Adauga")))
        p.wait_window(name="nuda")
        assert any("Exista 1 pozitii marcate la stergere" in t for t in p.screen().texts())
        p.click(next(c for c in p.screen().widgets(window=p.screen().window(name="nuda"),
                                                  cls="QPushButton")
                     if c["text"].replace("&", "") == "Da"))
        p.wait_gone("the question", lambda s: s.window(name="nuda"))
    with p.step("the posted lines in the header's totals"):
        p.wait("the totals", lambda s: s.widget(text="71.00"))
    p.shot("posted")
    with p.step("the stored header"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "re"]
        assert len(heads) == 1, heads
        assert heads[0]["fldo"] == "IM" and num(heads[0]["nrdo"]) == 1, heads
        assert num(heads[0]["surs"]) == 2, heads
    with p.step("the stored lines"):
        lines = sorted((int(num(t["no"])), num(t["artnr"]), num(t["cant"]), num(t["prun"]),
                        num(t["lp"]), num(t["tva"]))
                       for t in tables.rows("tran") if t["fetr"] == "re")
        # the row marked deleted is left out, the others keep their numbers locally (the
        # server numbers its lines itself); the quantity typed in the detail window is the line's
        second = 2 if p.server else 3
        assert lines == [(1, 1, 12, Decimal("5.5"), 1, 21),
                         (second, 2, 4, Decimal("1.25"), 2, 21)], lines
    with p.step("the stock"):
        stock = sorted((num(s["artnr"]), num(s["lp"]), num(s["stoc"])) for s in tables.rows("stoc"))
        assert stock == [(1, 1, 12), (2, 2, 4)], stock
    with p.step("the sale prices: the file's for the first article, the second's kept"):
        prices = {num(a["artnr"]): num(a["prva"]) for a in tables.rows("fismat")}
        assert prices == {1: 9, 2: 2, 3: Decimal("0.5"), 4: 35}, prices
