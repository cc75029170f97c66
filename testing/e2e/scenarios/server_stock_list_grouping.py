"""The grouping criteria of the stock list on a firm on the server (stock_list_grouping.py):
the same clicks and drag give the same headings over the stock the server holds, and nothing
changes there."""

import stock_list_grouping

SERVER = True


def run(p, tables):
    stock_list_grouping.run(p, tables)
