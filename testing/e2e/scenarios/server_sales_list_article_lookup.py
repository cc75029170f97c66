"""The article lookup of the sales list's filter on a firm on the server
(sales_list_article_lookup.py): the lookup asks the server for the articles, the article picked
and ticked narrows the sale to its line as the server holds it, and nothing changes there."""

import sales_list_article_lookup

SERVER = True


def run(p, tables):
    sales_list_article_lookup.run(p, tables)
