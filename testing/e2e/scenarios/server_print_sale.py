"""The sale printed on a firm on the server (print_sale.py): the invoice print dialog on the
sale, the preview, the PDF with the document's number, the client and the line, and the header
marked printed on the server with the lines and the stock as the sale left them."""

import print_sale

SERVER = True


def run(p, tables):
    print_sale.run(p, tables)
