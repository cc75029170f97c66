"""A new article defined from a sale on a firm on the server (quick_article.py): the article,
the line and the stock row the new article lacked are read back from the server."""

import quick_article

SERVER = True


def run(p, tables):
    quick_article.run(p, tables)
