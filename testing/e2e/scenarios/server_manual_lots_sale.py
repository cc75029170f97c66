"""A sale typed by hand with the lines page's SQL box ticked on a firm on the server, while
another station moves the same stock. After two receipts of "Surub M6" (10 at 5.5 and 6 at
6.25) the sale is opened. While the server's place table is missing the first line typed
(3 screws) cannot be split: the program says the stock could not be read, the SQL box goes
off and the line stays typed; with the table back and the box ticked again, Adauga splits it.
Another station then takes 4 screws of the first row on the server. The table goes missing
again and 8 more screws are refused the same way; ticked again, the 3 screws left in the work
lines are offered, and with "Da" the 11 are split over the stock as the server holds it now:
6 and 5.
Another station puts 2 back on the first row; the detail window's refresh reads the server
again and splits 8 and 3. Its Adauga writes one line per row, and the server's stock goes down
by exactly what each row gave."""

from decimal import Decimal

import clerk
import receipt
from manual_lots_edit import quantities, used
from manual_lots_sale import (detail_adauga, detail_button, go_on_with_left, sale_lines,
                              sale_with_sql_box, second_receipt, stock_rows, tick_sql_box,
                              type_line)
from tables import num

SERVER = True

FIRST_ROW = "artnr = 1 and prun = 5.5"
UNREAD = "Stocul nu s-a putut citi de pe server"


def refused(p, tables, qty, what):
    """While the server's place table is missing, `qty` screws typed cannot be split: the
    program says so, the SQL box goes off, the line stays typed and nothing is written."""
    with p.step(f"the server's place table gone: {what} cannot be split"):
        tables.client("rename table lpk to lpk_gone")
        type_line(p, "sur", "Surub M6", qty)
        text = p.wait_text(UNREAD, timeout=20)
        print("the program said:", text)
        p.shot(f"server_manual_lots_unread_{qty}")
    with p.step("the message closed: the SQL box is off and the line still typed"):
        p.key("Return")
        p.wait_gone("the message", lambda s: any(UNREAD in t for t in s.texts()))
        s = p.wait("the SQL box unticked", lambda s: not s.widget(
            s.window(name="form1"), name="sql").get("checked") and s)
        form = s.window(name="form1")
        assert s.widget(form, name="txtDema91")["text"].strip() == "Surub M6", s.texts()
        assert num(s.widget(form, name="cant")["text"]) == Decimal(qty), s.texts()
        assert not quantities(s), "no detail window"
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    second_receipt(p)
    sale_with_sql_box(p)
    refused(p, tables, "3", "the first line")
    with p.step("the table back, the box ticked again: Adauga splits the line kept"):
        tables.client("rename table lpk_gone to lpk")
        tick_sql_box(p)
        clerk.press(p, "Adauga")
        p.wait("the 3 screws split", lambda s: used(s) == {"5.5000": "3"}, timeout=20)
    with p.step("another station takes 4 screws of the first row"):
        tables.client(f"update stoc set stoc = stoc - 4 where {FIRST_ROW}")
        assert stock_rows(tables) == [(1, Decimal("5.5"), 6), (1, Decimal("6.25"), 6),
                                 (2, Decimal("1.25"), 4)], stock_rows(tables)

    refused(p, tables, "8", "8 more screws")
    with p.step("the table back, the box ticked again: the 3 screws left are offered, Da"):
        tables.client("rename table lpk_gone to lpk")
        tick_sql_box(p)
        clerk.press(p, "Adauga")
        go_on_with_left(p, 1)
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
        p.wait("the sale's lines stored", lambda s: len(sale_lines(tables)) >= 2, timeout=20)
        assert sale_lines(tables) == [(1, Decimal("5.5"), 8, Decimal("9.99")),
                                      (1, Decimal("6.25"), 3, Decimal("9.99"))], \
            sale_lines(tables)
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1 and num(heads[0]["dest"]) == 2, heads
    with p.step("the server's stock down by what each row gave"):
        assert stock_rows(tables) == [(1, Decimal("5.5"), 0), (1, Decimal("6.25"), 3),
                                 (2, Decimal("1.25"), 4)], stock_rows(tables)
