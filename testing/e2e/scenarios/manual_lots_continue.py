"""A sale typed by hand with the lines page's SQL box ticked, left unrecorded and taken up
again. After two receipts of "Surub M6", 3 screws are typed and split in the docked detail
window; the document window is closed without recording. In a new document window the first
line typed with the SQL box ticked (2 nuts) asks whether to go on with the article left from
the earlier entry; on "Da" the detail window holds both the 3 screws and the 2 nuts, and its
Adauga writes one line per lot of both."""

from decimal import Decimal

import clerk
import receipt
import reopen
from manual_lots_edit import used
from manual_lots_sale import (detail_adauga, go_on_with_left, sale_lines, sale_with_sql_box,
                              second_receipt, stock_rows, type_line)


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    second_receipt(p)
    sale_with_sql_box(p)
    type_line(p, "sur", "Surub M6", "3")
    with p.step("the 3 screws in the detail window"):
        p.wait("the split", lambda s: used(s) == {"5.5000": "3"},
               timeout=20)
    reopen.close_window(p)
    with p.step("nothing was written"):
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]

    clerk.open_documents(p)
    sale_with_sql_box(p)
    type_line(p, "piu", "Piulita M6", "2", "2.5")
    with p.step("asked whether to go on with the article left from the earlier entry: Da"):
        go_on_with_left(p, 1)
    with p.step("the detail window holds the screws left and the nuts typed"):
        p.wait("both articles' lots",
               lambda s: used(s) == {"5.5000": "3", "1.2500": "2"},
               timeout=20)
    p.shot("manual_lots_continue")

    detail_adauga(p)
    with p.step("the stored sale: the screws and the nuts, one line per lot"):
        p.wait("the sale's lines stored", lambda s: len(sale_lines(tables)) >= 2, timeout=20)
        assert sale_lines(tables) == [(1, Decimal("5.5"), 3, Decimal("9.99")),
                                      (2, Decimal("1.25"), 2, Decimal("2.5"))], \
            sale_lines(tables)
    with p.step("the stock down by the sale"):
        assert stock_rows(tables) == [(1, Decimal("5.5"), 7), (1, Decimal("6.25"), 6),
                                      (2, Decimal("1.25"), 2)], stock_rows(tables)
