"""The monthly totals on a firm on the server (monthly_totals_report.py): the same form, the
same figures of the receipt and the sale, computed by the server's statements (the receiving
halves of transfers from tran_tsi), and nothing changed on the server."""

import monthly_totals_report

SERVER = True


def run(p, tables):
    monthly_totals_report.run(p, tables)
