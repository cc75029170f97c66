"""A supplier offer in currency (kind fc, form OF) typed for Furnizor Unu SA on the currency
lines page, two lines with their prices in the offer's currency. While the document-flow frame
shows its page 2 (the supplier chain), the offer's header, written with its first line, joins
the chain as the chain's own key document: its link is the offer itself. The stored lines keep
their quantities and prices in currency, and the offer holds one header extension row."""

from decimal import Decimal

import clerk
from tables import num


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "fc", "OF")
    clerk.pick_from_list(p, "Tb1", "fur", "Furnizor Unu SA")
    clerk.currency_line(p, "Surub M6", "sur", "10", "1.23456")
    clerk.currency_line(p, "Piulita M6", "piu", "4", "0.2")
    with p.step("the stored lines keep their quantities and prices in currency"):
        def lines():
            return sorted((num(t["nrdo"]), num(t["no"]), num(t["artnr"]), num(t["cant"]),
                           num(t["pret"]))
                          for t in tables.rows("ftran") if t["fldo"] == "OF")
        p.wait("the two lines", lambda s: len(lines()) == 2)
        assert lines() == [(Decimal(1), Decimal(1), Decimal(1), Decimal(10), Decimal("1.23456")),
                           (Decimal(1), Decimal(2), Decimal(2), Decimal(4), Decimal("0.2"))], \
            lines()
    with p.step("the offer is the key document of its own chain"):
        heads = [(num(h["nrdo"]), h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc") if h["fldo"] == "OF"]
        assert heads == [(Decimal(1), "fc", "OF", Decimal(1))], heads
    with p.step("one header extension row"):
        ext = [num(r["nrdo"]) for r in tables.rows("fdfc") if r["fldo"] == "OF"]
        assert ext == [Decimal(1)], ext
