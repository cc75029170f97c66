"""The place box of the stock list's filter on a firm on the server (stock_list_place_lookup.py):
after the same receipt and transfer, its lookup offers the firm's storage places, and each place
taken under the tick lists the stock the server keeps there; nothing changed on the server."""

import stock_list_place_lookup

SERVER = True


def run(p, tables):
    stock_list_place_lookup.run(p, tables)
