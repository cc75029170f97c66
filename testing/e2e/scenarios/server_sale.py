"""A sale after the receipt on a firm on the server (sale.py): the client picked from the
server's list, the line stored with its price, the stock down by exactly the quantity sold, all
read back from the server."""

import sale

SERVER = True


def run(p, tables):
    sale.run(p, tables)
