"""A supplier offer compared on a firm on the server. An offer in currency (kind fc, form OF) is
typed for Furnizor Unu SA, two lines; outside any chain it is its own chain's key, and "Compara"
opens COMPARARE OFERTE with its one group of columns: every article goes whole to its one
supplier. A currency and a price typed into the cells; "Ok" writes them into the offer's lines
and header on the server and makes the supplier order (fc, CD) there, linked to the offer, with
the offer's quantities. Opened again, a quantity cell marked and 1 typed into it: the refresh button
("Schimbare ecran") saves at once, finding the order and only changing its line, and the
window takes the screen's height (the wide view); "Ok" saves again and changes nothing more."""

import time
from decimal import Decimal

import clerk
from fc_offer_compare import cell, grid, mark_cell, open_comparison, type_cell, type_offer
from tables import num

SERVER = True


def run(p, tables):
    type_offer(p)
    open_comparison(p)
    with p.step("one group of columns, every article to its one supplier"):
        p.wait("the rows", lambda s: grid(s) and len(grid(s)["rows"]) == 2)
        s = p.screen()
        assert (cell(s, 0, "furni_c"), cell(s, 1, "furni_c")) == ("10", "4"), grid(s)["rows"]
    type_cell(p, 0, "furni_v", "EUR")
    type_cell(p, 0, "furni_p", "1.6")
    with p.step("the price in lei of the typed price"):
        p.wait("7.96320", lambda s: cell(s, 0, "FURNI_L") == "7.96320")
    clerk.press(p, "Ok")
    with p.step("Ok closes the comparison"):
        p.wait_gone("the comparison", lambda s: s.window(name="br_fc_comp"))

    def orders():
        return sorted((num(t["nrdo"]), num(t["artnr"]), num(t["cant"]), num(t["pret"]))
                      for t in tables.rows("ftran") if t["fldo"] == "CD")

    with p.step("the server's order: the offer's quantities and prices, linked to the offer"):
        p.wait("the order's lines", lambda s: len(orders()) == 2)
        assert orders() == [(Decimal(1), Decimal(1), Decimal(10), Decimal("1.6")),
                            (Decimal(1), Decimal(2), Decimal(4), Decimal("0.2"))], orders()
        heads = [(num(h["nrdo"]), num(h["surs"]), h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc") if h["fetr"] == "fc" and h["fldo"] == "CD"]
        assert heads == [(Decimal(1), Decimal(1), "fc", "OF", Decimal(1))], heads
    with p.step("the offer's price and currency on the server"):
        offer = sorted((num(t["artnr"]), num(t["pret"]))
                       for t in tables.rows("ftran") if t["fldo"] == "OF")
        assert offer == [(Decimal(1), Decimal("1.6")), (Decimal(2), Decimal("0.2"))], offer
        vta = [h["dvta"] for h in tables.rows("fisdoc") if h["fldo"] == "OF"]
        assert vta == ["EUR"], vta
    open_comparison(p)
    with p.step("opened again over the order"):
        p.wait("the rows", lambda s: grid(s) and cell(s, 1, "furni_c") == "4")
    mark_cell(p, 1, "furni_c", "a right click on Piulita's quantity marks it")
    type_cell(p, 1, "furni_c", "1")
    with p.step("the marked cell keeps what was typed"):
        p.wait("1 of 4", lambda s: (cell(s, 1, "furni_c"), cell(s, 1, "TCANT")) == ("1", "1"))
    changed = [(Decimal(1), Decimal(1), Decimal(10), Decimal("1.6")),
               (Decimal(1), Decimal(2), Decimal(1), Decimal("0.2"))]
    with p.step("the refresh button saves while the window stays, in the wide view"):
        before = p.screen().window(name="br_fc_comp")["rect"]["h"]
        p.click(next(w for w in p.screen().widgets(p.screen().active)
                     if w["name"] == "CmdRefresh"))
        p.wait("the changed line", lambda s: orders() == changed)
        p.wait("the wide view",
               lambda s: s.window(name="br_fc_comp")["rect"]["h"] > before)
        heads = [h for h in tables.rows("fisdoc") if h["fldo"] == "CD"]
        assert len(heads) == 1, heads
    clerk.press(p, "Ok")
    with p.step("Ok saves again and changes nothing more"):
        p.wait_gone("the comparison", lambda s: s.window(name="br_fc_comp"))
        time.sleep(1)
        assert orders() == changed, orders()
        heads = [h for h in tables.rows("fisdoc") if h["fldo"] == "CD"]
        assert len(heads) == 1, heads
