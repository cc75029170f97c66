"""An existing article changed from the article search on a firm on the server
(article_change_bar_codes.py): the search shows the server's articles, the code list saves the
new code into the server's `codbars`, and the article written back keeps its other fields."""

import article_change_bar_codes

SERVER = True


def run(p, tables):
    article_change_bar_codes.run(p, tables)
