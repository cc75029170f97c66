"""A receipt priced from a primary receipt through page 3 of the document-flow frame. The firm
enters receipts in two stages (its settings turn the pricing from primary receipts on; its
kinds hold the primary receipt rp/fa and the receipt re/FA). The clerk enters a primary receipt
of two articles from Furnizor Doi SRL; a new receipt re/FA from that supplier enables the
primary receipt box of page 3, a right click lists the primary receipt and a right click on its
row proposes its lines. "Detalii" shows them with their unit costs, sale prices and margins;
the clerk types a new sale price with VAT into the first line, and its margin follows; a
right click on the second line's price opens the check of the article's earlier receipts that
still have stock (read from the firm's archive folder), where a price typed shows the margin it
leaves over each and "Ok" puts it into the line. "Ok"
closes the window and "Adauga" writes the receipt: the primary receipt's line numbers, unit
costs and the reviewed price, the stock in, the receipt validated and linked under the primary
receipt."""

import os
import shutil
from decimal import Decimal

import dbf

import clerk
import flow_offer_order
import receipt
from tables import num

DOC = "form1"
PRIMARY = "frmgkdf3nr1"
DETAIL = "dtform_RP"
CHECK = "prvcheck"
# The firm's kept flags as its settings window saves them: bravon on.
SETTINGS = ('<?xml version="1.0" encoding="utf-8"?>\r\n'
            '<SettingsFile xmlns="urn:tarvel:settings" CurrentProfile="(Default)" '
            'GeneratedClassNamespace="" GeneratedClassName="Settings">\r\n'
            '\t<Profiles />\r\n\t<Settings>\r\n'
            '\t\t<Setting Name="bravon" Type="System.Boolean" Scope="User">\r\n'
            '\t\t\t<Value Profile="(Default)">True</Value>\r\n\t\t</Setting>\r\n'
            '\t</Settings>\r\n</SettingsFile>')
LINES = (("Surub M6", "sur", "10", "5.5"), ("Piulita M6", "piu", "4", "1.25"))


def prepare(p):
    """What the firm's set-up would hold: the pricing from primary receipts on (bravon) and the
    two kinds of page 3."""
    firm = f"{p.root}/_demo"
    with open(f"{firm}/vzpeci.xml", "w", encoding="utf-8", newline="") as f:
        f.write(SETTINGS)
    k = dbf.Table(f"{firm}/date/fetr_.dbf", codepage="cp1250")
    k.open(dbf.READ_WRITE)
    for detr, cdetr, dotr, cdotr in (("Rec.primare", "rp", "Rec.primara", "fa"),
                                     ("Receptii", "re", "Factura", "FA")):
        k.append({"detr": detr, "cdetr": cdetr, "dotr": dotr, "cdotr": cdotr,
                  "nr1": 1, "nr2": 999999})
    k.close()


def archive(p):
    """The archive folder of the firm with the lines and headers of the data folder, as the
    firm's year-end archiving leaves them."""
    data = f"{p.root}/_demo/date"
    target = f"{p.root}/_arhiva/date"
    os.makedirs(target, exist_ok=True)
    for name in os.listdir(data):
        if name.lower().split(".")[0] in ("tran", "fisdoc"):
            shutil.copy(os.path.join(data, name), os.path.join(target, name))


def document(p, tables, kind, form, lines):
    """A document of this kind and form from Furnizor Doi SRL with these lines (name, typed
    part, quantity, unit cost), entered as a clerk does."""
    receipt.receipt(p, lines, open_window=False, kind=kind, form=form)
    with p.step(f"the lines of {kind} {form} stored"):
        p.wait(f"the lines of {kind} {form}", lambda s: len(
            [t for t in tables.rows("tran") if t["fetr"] == kind and t["fldo"] == form])
            == len(lines))


def type_in_cell(p, g, row, caption, text):
    """A click on the grid's cell, `text` typed over it and Tab."""
    r = g["rows"][row]["rect"]
    x, w = g["columns_x"][column(g, caption)]
    p.click(None, at=(x + min(w // 2, 20), r["y"] + r["h"] // 2))
    p.key("ctrl+a")
    p.type(text)
    p.key("Tab")


def detail_window(s):
    w = s.window(name=DETAIL)
    return w if w and w.get("active") else None


def detail_grid(s):
    w = detail_window(s)
    if not w:
        return None
    return next((c for c in s.widgets(w, name="Grd1") if c.get("headers") and c.get("rows")),
                None)


def check_grid(s):
    w = s.window(name=CHECK)
    if not w or not w.get("active"):
        return None
    return next((c for c in s.widgets(w, name="Grd1") if c.get("headers") and c.get("rows")),
                None)


def check_cell(g, row, caption):
    return g["rows"][row]["cells"][column(g, caption)].strip()


def column(g, caption):
    return [h.lower() for h in g["headers"]].index(caption)


def cells(s, caption):
    """The column `caption` of the detail window's rows."""
    g = detail_grid(s)
    if not g:
        return None
    c = column(g, caption)
    return [r["cells"][c].strip() for r in g["rows"]]


def run(p, tables):
    clerk.first_start(p)
    clerk.leave(p)
    p.ended()
    with p.step("the firm prices its receipts from primary receipts"):
        prepare(p)
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.open_documents(p)
    # An earlier receipt of the nuts, still in stock: the check window lists it.
    document(p, tables, "re", "NI", (("Piulita M6", "piu", "3", "1.6"),))
    with p.step("the earlier receipts are kept in the archive folder too"):
        archive(p)
    document(p, tables, "rp", "fa", LINES)
    with p.step("the stored primary receipt: its costs and the articles' sale prices"):
        source = sorted((num(t["no"]), num(t["artnr"]), num(t["cant"]), num(t["prun"]),
                         num(t["prva"])) for t in tables.rows("tran") if t["fetr"] == "rp")
        assert [r[1:] for r in source] == [(1, 10, Decimal("5.5"), Decimal("8.5")),
                                           (2, 4, Decimal("1.25"), Decimal("2"))], source

    receipt.receipt(p, (), open_window=False, kind="re", form="FA")
    with p.step("the receipt enables the primary receipt box of page 3"):
        box = p.wait("the primary receipt box",
                     lambda s: (flow_offer_order.visible(s, "nr1") or {}).get("enabled")
                     and flow_offer_order.visible(s, "nr1"))
    with p.step("a right click on the box lists the primary receipt"):
        p.click(box, button=3)
        grid, row = p.wait("the primary receipt in the lookup",
                           flow_offer_order.lookup_row(PRIMARY, "fa"))
        assert len(grid["rows"]) == 1, grid["rows"]
    with p.step("a right click on its row proposes its lines"):
        rows = flow_offer_order.pick_row(p, PRIMARY, row)
        assert len(rows) == 2, rows
        assert any("Surub M6" in " ".join(r) for r in rows), rows
    p.shot("primary_receipt_proposed")

    with p.step("Detalii shows the lines with their costs, prices and margins"):
        p.click(p.wait("the proposed lines' Detalii",
                       lambda s: flow_offer_order.visible_button(s, "Detalii")))
        g = p.wait("the detail window's lines", detail_grid, timeout=30)
        print("detail headers:", g["headers"])
        print("detail rows:", [r["cells"] for r in g["rows"]])
        assert cells(p.screen(), "pretin") == ["5.5000", "1.2500"], cells(p.screen(), "pretin")
    p.shot("primary_receipt_detail")
    price = Decimal(cells(p.screen(), "pctva")[0])
    with p.step("a new sale price typed into the first line: its margin follows"):
        type_in_cell(p, detail_grid(p.screen()), 0, "pctva", "12.1")
        # 12.1 / 1.21 = 10 without VAT, 81.82% over the cost of 5.5.
        p.wait("the margin over 10 without VAT",
               lambda s: (cells(s, "padaos") or [""])[0] == "81.82", timeout=20)
        assert cells(p.screen(), "pftva")[0] == "10.0000", cells(p.screen(), "pftva")
        assert Decimal(cells(p.screen(), "pctva_")[0]) == price
    with p.step("a right click on the second line's price opens the check of its earlier "
                "receipts"):
        g = detail_grid(p.screen())
        r = g["rows"][1]["rect"]
        x, w = g["columns_x"][column(g, "pctva_")]
        at = (x + min(w // 2, 20), r["y"] + r["h"] // 2)
        p.click(None, at=at)
        p.click(None, at=at, button=3)
        check = p.wait("the check window", lambda s: check_grid(s), timeout=20)
        title = p.screen().window(name=CHECK)["title"]
        assert title == "RECEPTII [] Piulita M6", title
        rows = [[c.strip() for c in r["cells"]] for r in check["rows"]]
        print("check rows:", check["headers"], rows)
        # The earlier receipt at 1.6: 2 / 1.21 = 1.6529 without VAT, 3.31% over its cost.
        assert len(rows) == 1, rows
        assert check_cell(check, 0, "pretin") == "1.6000", rows
        assert check_cell(check, 0, "padaos") == "3.31", rows
        assert check_cell(check, 0, "stoc") == "3.000", rows
    with p.step("a price typed in the check window gives the earlier receipt's margin"):
        type_in_cell(p, check, 0, "pctva", "2.42")
        # 2.42 / 1.21 = 2, 25% over 1.6.
        p.wait("the margin over 1.6", lambda s: check_grid(s) and check_cell(
            check_grid(s), 0, "padaos") == "25.00", timeout=20)
    with p.step("Ok of the check window puts its price into the line"):
        clerk.press(p, "Ok")
        p.wait_gone("the check window", lambda s: s.window(name=CHECK))
        # 2 without VAT, 60% over the cost of 1.25.
        p.wait("the second line's new price", lambda s: (cells(s, "pctva") or ["", ""])[1]
               == "2.4200" and cells(s, "padaos")[1] == "60.00", timeout=20)
        assert cells(p.screen(), "pftva")[1] == "2.0000", cells(p.screen(), "pftva")
    p.shot("primary_receipt_checked")
    with p.step("Ok closes the detail window"):
        clerk.press(p, "Ok")
        p.wait_gone("the detail window", lambda s: s.window(name=DETAIL))
    with p.step("Adauga writes the receipt"):
        p.click(p.wait("the proposed lines' Adauga",
                       lambda s: flow_offer_order.visible_button(s, "Adauga")))
        p.wait("the receipt's lines", lambda s: len(
            [t for t in tables.rows("tran") if t["fetr"] == "re" and t["fldo"] == "FA"]) == 2,
            timeout=30)

    with p.step("the stored receipt: the primary receipt's numbers and costs, the new price"):
        lines = sorted((num(t["no"]), num(t["artnr"]), num(t["cant"]), num(t["prun"]),
                        num(t["prva"])) for t in tables.rows("tran")
                       if t["fetr"] == "re" and t["fldo"] == "FA")
        assert [r[1:] for r in lines] == [(1, 10, Decimal("5.5"), Decimal("12.1")),
                                          (2, 4, Decimal("1.25"), Decimal("2.42"))], lines
        # The server numbers every line itself; the local lines keep the primary receipt's.
        if not p.server:
            assert [r[0] for r in lines] == [r[0] for r in source], (lines, source)
    with p.step("the receipt is validated and the primary receipt heads its chain"):
        heads = {(h["fetr"], h["fldo"]): (h["ft"], h["fd"], num(h["nd"]), h["vali"])
                 for h in tables.rows("fisdoc") if h["fetr"] in ("rp", "re")}
        assert heads[("re", "FA")] == ("rp", "fa", Decimal(1), True), heads
        assert heads[("rp", "fa")][:3] == ("rp", "fa", Decimal(1)), heads
    with p.step("the stock came in with the receipt"):
        stock = sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"]))
                       for s in tables.rows("stoc") if num(s["stoc"]) != 0)
        assert stock == [(1, Decimal("5.5"), 10), (2, Decimal("1.25"), 4),
                         (2, Decimal("1.6"), 3)], stock
