"""The bar codes of new articles on a firm on the server (article_bar_codes.py): the refusal
names the holder as the server check does, the program creates the three bar-code triggers, and
the insert trigger files each new article's main code in `codbars`."""

import article_bar_codes

SERVER = True


def run(p, tables):
    article_bar_codes.run(p, tables)
