"""Two supplier offers compared and made into one order per supplier. An offer in currency
(kind fc, form OF) is typed for Furnizor Unu SA on the currency lines page, two lines; page 2's
"Duplicare" copies it for Furnizor Doi SRL into the same chain (the first offer becomes the
chain's key). "Verifica" finds them comparable; "Compara" opens COMPARARE OFERTE with one group
of columns per offer: currencies and a price typed into the cells move the prices in lei and
each article goes whole to the cheaper supplier (equal prices to the column name that sorts
first); a right click marks a quantity cell, which keeps the quantity typed into it. "Ok"
writes the price and currency back into the offers and one supplier order per supplier with
the quantities chosen, linked to the chain. Opened again, the mark read back from the key
offer's note still holds its quantity; a double click on a price header shows the prices with
2 decimals; "Renunta" writes nothing."""

import time
from decimal import Decimal

import clerk
import harness
from tables import num


def grid(s):
    """The comparison's grid on the screen, None while the window is not there."""
    w = s.window(name="br_fc_comp")
    return next(c for c in w["widgets"] if c.get("name") == "Grd1") if w else None


def cell(s, row, header):
    """The text of a cell of the comparison's grid."""
    g = grid(s)
    return g["rows"][row]["cells"][g["headers"].index(header)].strip()


def at_cell(g, row, header):
    """Where the clerk clicks a cell of the grid."""
    r = g["rows"][row]["rect"]
    x, w = g["columns_x"][g["headers"].index(header)]
    assert x >= 0, (header, g["columns_x"])
    return (x + min(w // 2, 30), r["y"] + r["h"] // 2)


def in_comparison(s):
    f = s.focus
    return f is not None and s.by_id[f["window"]].get("name") == "br_fc_comp"


def type_cell(p, row, header, text):
    """The clerk clicks a cell of the comparison, types the text and Enter."""
    with p.step(f"{text} typed into {header} of row {row + 1}"):
        g = p.wait("the grid", grid)
        # A click that only brings the window forward is not taken by the cell: the
        # clerk clicks again until the comparison holds the focus.
        for _ in range(3):
            p.click(None, at=at_cell(g, row, header))
            try:
                p.wait("the comparison holding the focus", in_comparison, timeout=2)
                break
            except harness.StepFailed:
                continue
        p.type(text)
        p.key("Return")
        p.wait(f"{header} showing {text}",
               lambda s: cell(s, row, header).upper().startswith(text.upper()[:3]))



def mark_cell(p, row, header, step):
    """The clerk clicks a quantity cell and right-clicks it: its mark is toggled."""
    with p.step(step):
        g = grid(p.screen())
        p.click(None, at=at_cell(g, row, header))
        p.click(None, at=at_cell(g, row, header), button=3)
        time.sleep(0.5)


def open_comparison(p):
    """"Compara" pressed until the comparison shows."""
    # The save's status messages hold the window for a few seconds; a press meanwhile is not
    # taken, and the clerk presses again.
    for _ in range(8):
        clerk.press(p, "Compara")
        try:
            p.wait("the comparison", lambda s: s.window(name="br_fc_comp"), timeout=2)
            return
        except harness.StepFailed:
            continue
    p.wait("the comparison", lambda s: s.window(name="br_fc_comp"))


def type_offer(p, installed=None):
    """From the first start: the offer fc/OF of Furnizor Unu SA, 10 Surub M6 at 1.5 and 4
    Piulita M6 at 0.2 on the currency lines page. `installed`, when given, runs after the first
    start, before the document window opens."""
    clerk.first_start(p)
    if installed:
        installed()
    clerk.open_documents(p)
    clerk.start_document(p, "fc", "OF")
    clerk.pick_from_list(p, "Tb1", "fur", "Furnizor Unu SA")
    clerk.currency_line(p, "Surub M6", "sur", "10", "1.5")
    clerk.currency_line(p, "Piulita M6", "piu", "4", "0.2")


def duplicate_for(p, supplier):
    """"Duplicare" pressed and the copy's supplier picked from the list: the copy, offer 2,
    is shown."""
    clerk.press(p, "Duplicare")
    with p.step("the supplier of the copy chosen"):
        def row(s):
            w = s.window(name="wbr__new_surs")
            if not w or not w.get("active"):
                return None
            for c in w["widgets"]:
                for r in c.get("rows", []):
                    if supplier in r["cells"] and "rect" in r:
                        return r
            return None
        r = p.wait("the suppliers' list", row)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the list", lambda s: s.window(name="wbr__new_surs"))
    with p.step("the copy is shown"):
        p.wait("offer 2", lambda s: (s.widget(name="nrdo") or {}).get("text", "").strip() == "2")


def verify_comparable(p):
    """"Verifica" shows "Documente comparabile.", and OK closes its box."""
    clerk.press(p, "Verifica")
    with p.step("Verifica finds the two offers comparable"):
        box = p.wait("the verification's box", lambda s: s.window(name="msgbox"))
        assert "Documente comparabile." in [w.get("text") for w in box["widgets"]], box
    clerk.press(p, "OK")
    with p.step("the box closes"):
        p.wait_gone("the box", lambda s: s.window(name="msgbox"))


def run(p, tables):
    type_offer(p)
    duplicate_for(p, "Furnizor Doi SRL")
    with p.step("the copy joins the chain whose key is the first offer"):
        links = sorted((num(h["nrdo"]), num(h["surs"]), h["ft"], h["fd"], num(h["nd"]))
                       for h in tables.rows("fisdoc"))
        assert links == [(Decimal(1), Decimal(1), "fc", "OF", Decimal(1)),
                         (Decimal(2), Decimal(2), "fc", "OF", Decimal(1))], links
    verify_comparable(p)
    clerk.press(p, "Compara")
    with p.step("Compara opens the comparison"):
        p.wait("the comparison window", lambda s: s.window(name="br_fc_comp"))

    for row, header in ((0, "furni_v"), (0, "furn2_v"), (1, "furni_v"), (1, "furn2_v")):
        type_cell(p, row, header, "EUR")
    with p.step("equal prices in lei: the column name that sorts first takes the quantity"):
        s = p.screen()
        assert (cell(s, 0, "FURNI_L"), cell(s, 0, "FURN2_L")) == ("7.46550", "7.46550")
        assert (cell(s, 0, "furni_c"), cell(s, 0, "furn2_c")) == ("0", "10"), grid(s)["rows"]
    type_cell(p, 0, "furn2_p", "1.6")
    with p.step("Surub M6 goes whole to the cheaper supplier in lei"):
        p.wait("Unu's quantity", lambda s: (cell(s, 0, "furni_c"), cell(s, 0, "furn2_c"),
                                            cell(s, 0, "FURN2_L")) == ("10", "0", "7.96320"))
    mark_cell(p, 1, "furni_c", "a right click on Unu's quantity of Piulita M6 marks it")
    type_cell(p, 1, "furni_c", "1")
    with p.step("the marked cell keeps what was typed, the rest goes to Doi"):
        p.wait("the rest", lambda s: (cell(s, 1, "furni_c"), cell(s, 1, "furn2_c"),
                                      cell(s, 1, "TCANT")) == ("1", "3", "4"))
    p.shot("compared")
    clerk.press(p, "Ok")
    with p.step("Ok closes the comparison"):
        p.wait_gone("the comparison", lambda s: s.window(name="br_fc_comp"))

    with p.step("the stored orders: one per supplier, with the quantities chosen"):
        def orders():
            return sorted((num(t["nrdo"]), num(t["artnr"]), num(t["cant"]), num(t["pret"]))
                          for t in tables.rows("ftran") if t["fldo"] == "CD")
        p.wait("the orders' lines", lambda s: len(orders()) == 3)
        assert orders() == [(Decimal(1), Decimal(1), Decimal(10), Decimal("1.5")),
                            (Decimal(1), Decimal(2), Decimal(1), Decimal("0.2")),
                            (Decimal(2), Decimal(2), Decimal(3), Decimal("0.2"))], orders()
        heads = sorted((num(h["nrdo"]), num(h["surs"]), h["ft"], h["fd"], num(h["nd"]))
                       for h in tables.rows("fisdoc") if h["fldo"] == "CD")
        assert heads == [(Decimal(1), Decimal(1), "fc", "OF", Decimal(1)),
                         (Decimal(2), Decimal(2), "fc", "OF", Decimal(1))], heads
    with p.step("the offers hold the typed price and currency"):
        offers = sorted((num(t["nrdo"]), num(t["artnr"]), num(t["pret"]))
                        for t in tables.rows("ftran") if t["fldo"] == "OF")
        assert offers == [(Decimal(1), Decimal(1), Decimal("1.5")),
                          (Decimal(1), Decimal(2), Decimal("0.2")),
                          (Decimal(2), Decimal(1), Decimal("1.6")),
                          (Decimal(2), Decimal(2), Decimal("0.2"))], offers
        vta = {num(h["nrdo"]): h["dvta"] for h in tables.rows("fisdoc") if h["fldo"] == "OF"}
        assert vta == {Decimal(1): "EUR", Decimal(2): "EUR"}, vta
    open_comparison(p)
    with p.step("opened again, the mark kept in the key offer's note holds Unu's quantity"):
        p.wait("the comparison again", lambda s: s.window(name="br_fc_comp") and grid(s))
        p.wait("the rows", lambda s: (cell(s, 1, "furni_c"), cell(s, 1, "furn2_c"),
                                      cell(s, 0, "furni_c")) == ("1", "3", "10"))
    with p.step("a double click on a price header shows the prices with 2 decimals"):
        g = grid(p.screen())
        x, w = g["columns_x"][g["headers"].index("furni_p")]
        p.click(None, at=(x + min(w // 2, 30), g["rows"][0]["rect"]["y"] - 6), double=True)
        # The header's click also orders the rows by that column: Surub is found by name.

        def surub(s):
            g = grid(s)
            return next(i for i, r in enumerate(g["rows"]) if r["cells"][0].startswith("Surub"))

        p.wait("2 decimals", lambda s: (cell(s, surub(s), "furni_p"), cell(s, surub(s), "FURNI_L"),
                                        cell(s, surub(s), "furn2_p")) == ("1.50", "7.47", "1.60"))
    clerk.press(p, "Renunta")
    with p.step("Renunta writes nothing"):
        p.wait_gone("the comparison", lambda s: s.window(name="br_fc_comp"))
        assert orders() == [(Decimal(1), Decimal(1), Decimal(10), Decimal("1.5")),
                            (Decimal(1), Decimal(2), Decimal(1), Decimal("0.2")),
                            (Decimal(2), Decimal(2), Decimal(3), Decimal("0.2"))], orders()
