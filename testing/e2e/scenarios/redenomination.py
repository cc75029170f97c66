"""The redenomination of the firm from the menu. A receipt is entered as a clerk does; the
firm's settings then name the report folder REPO and the structure templates STRU, beside which
the new firm's _REPO.W holds its invoice and delivery-note layouts and _STRU its templates.
Administrare > Operatii > Denominare opens the dialog, 4 is typed as the decimals and Start
makes the firm __demo: its row in soc, the old firm's name in lower case after a ".", its data
with the prices divided by 10000 (the sale prices at 4 decimals, the stock key's price at 4),
the layouts of _REPO.W adjusted, while the old firm keeps its amounts."""

import os
import shutil
from decimal import Decimal

import dbf

import clerk
import receipt
import reopen
from tables import num

MENU = ("TARVEL", "Administrare", "Operatii", "Denominare")

# The tables the structure update brings to their templates, and the templates' names.
DATA_TEMPLATES = (
    ("ftran", "sttrf"), ("fetr_", "stftr"), ("bkod", "stbk"), ("fukod", "stbk"),
    ("pred", "stpr"), ("pcontact", "stpc"), ("valuta", "stvl"), ("tsfertot", "stft"),
    ("trase", "stts"), ("stoc", "stst"), ("tran", "sttr"), ("ctran", "stctr"),
    ("cstoc", "stcst"), ("ctrana", "stctra"), ("tr", "sttf"), ("unma", "stum"),
    ("fur", "stcl"), ("lopa", "stlp"), ("delegat", "stdl"), ("cli", "stcl"),
    ("grdic", "stgd"), ("lopae", "stlp"), ("scoco", "stsc"), ("kstoc", "stst"),
    ("fismat", "stfm"), ("constot", "stct"), ("fisdoc", "stfd"), ("fistot", "stft"),
    ("ftco", "stft"), ("arhi", "stah"), ("intrfac", "stif"), ("agenti", "stag"),
    ("notes", "stnt"), ("vizite", "stvz"))
FIRM_TEMPLATES = (
    ("fetr", "stftr"), ("doc", "stdo"), ("confdrs", "stcd"), ("config", "stcf"),
    ("vzini", "stgi"), ("tr2c", "stt2"), ("lp2lp", "stl2"))

LAYOUT = """<report platform="WINDOWS" columns="80">
  <band type="detail" height="2000">
    <field x="0" y="0" w="9000" h="1800" expr="roun(prva*cant,0)" picture="99,999,999" type="n"/>
    <field x="9000" y="0" w="9000" h="1800" expr="svtva2" picture="99,999,999.99" type="n"/>
  </band>
</report>
"""


def field_row(t, name):
    """A field as a template row: name, type letter, width, decimals."""
    info = t.field_info(name)
    return (name, chr(info.field_type), info.length, info.decimal)


def template(path, fields):
    t = dbf.Table(path, "field_name C(10); field_type C(1); field_len N(3,0); field_dec N(3,0)",
                  codepage="cp1250")
    t.open(dbf.READ_WRITE)
    for f in fields:
        t.append(f)
    t.close()


def templates(stru, firm, data):
    os.makedirs(stru, exist_ok=True)
    for folder, pairs in ((data, DATA_TEMPLATES), (firm, FIRM_TEMPLATES)):
        for table, name in pairs:
            path = os.path.join(folder, table + ".dbf")
            fields = [("cod", "C", 5, 0)]
            if os.path.exists(path):
                t = dbf.Table(path, codepage="cp1250")
                with t.open(dbf.READ_ONLY):
                    fields = [field_row(t, n) for n in t.field_names]
            template(os.path.join(stru, name + ".dbf"), fields)
    loc = dbf.Table(os.path.join(stru, "cslpk.dbf"),
                    "level N(1,0); lopa C(20); lp C(20); tl C(20); table C(20); wher C(20)",
                    codepage="cp1250")
    loc.open(dbf.READ_WRITE)
    loc.close()


def prepare(p):
    """What the firm's set-up would hold: the report and template folders of both firms."""
    root = p.root
    firm = f"{root}/_demo"
    data = f"{firm}/date"
    shutil.copytree(f"{root}/rapoarte.W", f"{root}/REPO.W", dirs_exist_ok=True)
    os.makedirs(f"{root}/REPO", exist_ok=True)
    os.makedirs(f"{root}/_REPO.W", exist_ok=True)
    for name in ("lfv", "lav"):
        with open(f"{root}/_REPO.W/{name}.rlx", "w", encoding="utf-8") as f:
            f.write(LAYOUT)
    templates(f"{root}/STRU", firm, data)
    templates(f"{root}/_STRU", firm, data)
    # The installation's editions, which the structure update reads its number from.
    e = dbf.Table(f"{root}/editii.dbf", "dbnr N(5,0)", codepage="cp1250")
    e.open(dbf.READ_WRITE)
    e.append((1,))
    e.close()
    v = dbf.Table(f"{firm}/vzini.dbf", codepage="cp1250")
    v.open(dbf.READ_WRITE)
    with v[0] as row:
        row["rpath"] = f"{root}/REPO/"
        row["stpath"] = f"{root}/STRU/"
    v.close()


def type_box(p, name, text):
    with p.step(f"{text!r} into {name}"):
        p.click(p.wait(f"the box {name}", lambda s: s.widget(name=name)))
        p.wait_focus(name)
        p.key("ctrl+a")
        p.type(text)


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    reopen.close_window(p)
    clerk.leave(p)
    p.ended()
    with p.step("the firm's set-up names the report and template folders"):
        prepare(p)
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.menu(p, *MENU)
    with p.step("the dialog Denominare opens with 2 decimals proposed"):
        win = p.wait_window(name="denomina")
        assert win["title"] == "Denominare", win
        p.wait("the decimals box", lambda s: s.widget(name="zdnm", text="2"))
    clerk.press(p, "Help")
    with p.step("Help shows the topic's text, where Alt+L opens the listing dialog"):
        p.wait_window(name="denomina_help")
        p.key("alt+l")
        p.wait_window(name="lis")
        clerk.press(p, "Renunta")
        p.wait_gone("the listing dialog", lambda s: s.window(name="lis"))
        clerk.press(p, "Ok")
        p.wait_gone("the help", lambda s: s.window(name="denomina_help"))
        p.wait_window(name="denomina")
    type_box(p, "zdnm", "4")
    clerk.press(p, "Start")
    with p.step("the redenomination ends: the new firm's row is stored and the dialog is gone"):
        p.wait("the new firm in soc",
               lambda s: len(tables.ours_at(p.root, "soc")) == 2 and not s.window(name="denomina")
               and not s.window(name="ww"), timeout=60)
        p.shot("done")
    clerk.main_window(p)
    clerk.leave(p)
    p.ended()

    new = os.path.join(p.root, "__demo", "date")
    with p.step("the firms: the new row and the old one renamed"):
        firms = [(r["firma"], r["spdir"]) for r in tables.ours_at(p.root, "soc")]
        assert firms == [(".firma demo srl", "_demo"), ("Firma Demo SRL", "__demo")], firms
        name = tables.ours_at(os.path.join(p.root, "_demo"), "vzini")[0]["firma"]
        assert name == ".firma demo srl", name
        settings = tables.ours_at(os.path.join(p.root, "__demo"), "vzini")[0]
        assert settings["firma"] == "FIRMA DEMO SRL", settings
        assert settings["dpath"] == f"{p.root}/__demo/date/", settings
        assert settings["rpath"] == f"{p.root}/_REPO/", settings
    with p.step("the new firm's prices are divided, the old firm's kept"):
        prices = {num(r["artnr"]): num(r["prva"]) for r in tables.ours_at(new, "fismat")}
        assert prices[1] == Decimal("0.0009") and prices[4] == Decimal("0.0035"), prices
        # python3-dbf reads the blank numbers of the article rows as None: ours alone.
        old = {num(r["artnr"]): num(r["prva"]) for r in tables.ours("fismat")}
        assert old[1] == Decimal("8.5"), old
        lines = sorted(num(t["prun"]) for t in tables.ours_at(new, "tran") if t["fetr"] == "re")
        assert lines == [Decimal("0.0001"), Decimal("0.0006")], lines
        stock = sorted(num(s["prun"]) for s in tables.ours_at(new, "stoc"))
        assert stock == [Decimal("0.0001"), Decimal("0.0006")], stock
        qty = {num(s["artnr"]): num(s["stoc"]) for s in tables.ours_at(new, "stoc")}
        assert qty == {Decimal(1): Decimal(10), Decimal(2): Decimal(4)}, qty
    with p.step("the new firm's layouts are adjusted"):
        with open(os.path.join(p.root, "_REPO.W", "lfv.rlx"), encoding="utf-8") as f:
            text = f.read()
        assert 'picture="999,999.99"' in text and "roun(prva*cant,2)" in text, text
        assert "roun(svtva2,3)" in text and 'picture="99,999,999.999"' in text, text
