"""A sale typed by hand with the lines page's SQL box ticked on a firm on the server, while
another station moves the same stock. After two receipts of "Surub M6" (10 at 5.5 and 6 at
6.25) the sale is opened; then another station takes 4 screws of the first row on the server.
The 11 screws typed (3, then 8) are split over the stock as the server holds it now: 6 and 5.
Another station puts 2 back on the first row; the detail window's refresh reads the server
again and splits 8 and 3. Its Adauga writes one line per row, and the server's stock goes down
by exactly what each row gave."""

from decimal import Decimal

import clerk
import receipt
from manual_lots_edit import quantities
from manual_lots_sale import detail_adauga, detail_button, sale_with_sql_box, second_receipt
from tables import num

SERVER = True

FIRST_ROW = "artnr = 1 and prun = 5.5"


def stock(tables):
    return sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"])) for s in tables.rows("stoc"))


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    second_receipt(p)
    sale_with_sql_box(p)
    with p.step("another station takes 4 screws of the first row"):
        tables.client(f"update stoc set stoc = stoc - 4 where {FIRST_ROW}")
        assert stock(tables) == [(1, Decimal("5.5"), 6), (1, Decimal("6.25"), 6),
                                 (2, Decimal("1.25"), 4)], stock(tables)

    for qty in ("3", "8"):
        clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
        clerk.type_into(p, "cant", qty)
        clerk.type_into(p, "pftva", "9.99")
        clerk.press(p, "Adauga")
        with p.step(f"the {qty} screws in the detail window"):
            p.wait("the detail window", quantities, timeout=20)
    with p.step("the 11 screws split over the stock the server holds now: 6 and 5"):
        p.wait("the split", lambda s: quantities(s) == {"5.5000": "6", "6.2500": "5"},
               timeout=20)
    p.shot("server_manual_lots_split")

    with p.step("another station puts 2 back; the window's refresh splits 8 and 3"):
        tables.client(f"update stoc set stoc = stoc + 2 where {FIRST_ROW}")
        p.click(p.wait("the detail window's refresh",
                       lambda s: detail_button(s, "QToolButton", name="CmdRefresh")))
        p.wait("the split again", lambda s: quantities(s) == {"5.5000": "8", "6.2500": "3"},
               timeout=20)
    with p.step("nothing is written before the detail window's Adauga"):
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]

    detail_adauga(p)
    with p.step("the stored sale on the server: one line per stock row"):
        def written():
            return sorted((num(t["artnr"]), num(t["prun"]), num(t["cant"]), num(t["prva"]))
                          for t in tables.rows("tran") if t["fetr"] == "va")
        p.wait("the sale's lines stored", lambda s: len(written()) >= 2, timeout=20)
        assert written() == [(1, Decimal("5.5"), 8, Decimal("9.99")),
                             (1, Decimal("6.25"), 3, Decimal("9.99"))], written()
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1 and num(heads[0]["dest"]) == 2, heads
    with p.step("the server's stock down by what each row gave"):
        assert stock(tables) == [(1, Decimal("5.5"), 0), (1, Decimal("6.25"), 3),
                                 (2, Decimal("1.25"), 4)], stock(tables)
