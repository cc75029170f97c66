"""The stock balance and the management report on a firm on the server
(stock_balance_report.py): the same dialogs, the same figures of the receipt and the sale,
computed by the server's statements, and nothing changed on the server."""

import stock_balance_report

SERVER = True


def run(p, tables):
    stock_balance_report.run(p, tables)
