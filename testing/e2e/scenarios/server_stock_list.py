"""The stock list now and at a date on a firm on the server (stock_list.py): the same receipt
and sale on two days, the same rows from the menu, the stock at a date computed by the server
on the list's own connection, and nothing changed on the server."""

import stock_list

SERVER = True


def run(p, tables):
    stock_list.run(p, tables)
