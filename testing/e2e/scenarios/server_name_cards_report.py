"""The stock cards per article name on a firm on the server (name_cards_report.py): the same
dialog, the same cards of the receipt and the sale with the running quantity, computed by the
server's statements, and nothing changed on the server."""

import name_cards_report

SERVER = True


def run(p, tables):
    name_cards_report.run(p, tables)
