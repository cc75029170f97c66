"""A saved sale deleted on a firm on the server (delete_document.py): "Stergere" of the invoice
print dialog on the sale, and the server holds neither its header nor its line, with the stock
of the article sold back to what the receipt brought in."""

import delete_document

SERVER = True


def run(p, tables):
    delete_document.run(p, tables)
