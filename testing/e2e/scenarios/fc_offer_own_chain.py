"""A supplier offer in currency (kind fc, form OF) typed for Furnizor Unu SA on the currency
lines page, two lines with their prices in the offer's currency. The currency is chosen with
the mouse in the header's currency list: first USD, then EUR, whose rate the rate box shows and
the page's price in lei follows. While the document-flow frame shows its page 2 (the supplier
chain), the offer's header, written with its first line, joins the chain as the chain's own key
document: its link is the offer itself. The header keeps EUR at its rate, the stored lines keep
their quantities and prices in EUR, and the offer holds one header extension row."""

from decimal import Decimal

import clerk
from tables import num


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "fc", "OF")
    clerk.pick_from_list(p, "Tb1", "fur", "Furnizor Unu SA")
    for code, rate in (("USD", "4.3000"), ("EUR", "4.9770")):
        clerk.choose_in_combo(p, "CmbValuta", code)
        with p.step(f"the rate box shows the rate of {code}"):
            p.wait(f"the rate {rate}",
                   lambda s: any(w["text"].strip() == rate
                                 for c in s.widgets(name="ctbCurs")
                                 for w in s.widgets(name="tb1") if w["parent"] == c["id"]))
    # 1.23456 EUR x 4.9770 = 6.14440 lei
    clerk.currency_line(p, "Surub M6", "sur", "10", "1.23456", lei="6.1444")
    clerk.currency_line(p, "Piulita M6", "piu", "4", "0.2")
    with p.step("the stored lines keep their quantities and prices in EUR"):
        def lines():
            return sorted((num(t["nrdo"]), num(t["no"]), num(t["artnr"]), num(t["cant"]),
                           num(t["pret"]))
                          for t in tables.rows("ftran") if t["fldo"] == "OF")
        p.wait("the two lines", lambda s: len(lines()) == 2)
        assert lines() == [(Decimal(1), Decimal(1), Decimal(1), Decimal(10), Decimal("1.23456")),
                           (Decimal(1), Decimal(2), Decimal(2), Decimal(4), Decimal("0.2"))], \
            lines()
    with p.step("the offer is in EUR at its rate and the key document of its own chain"):
        heads = [(num(h["nrdo"]), h["dvta"].strip(), num(h["dcurs"]), h["ft"], h["fd"],
                  num(h["nd"]))
                 for h in tables.rows("fisdoc") if h["fldo"] == "OF"]
        assert heads == [(Decimal(1), "EUR", Decimal("4.9770"), "fc", "OF", Decimal(1))], heads
    with p.step("one header extension row"):
        ext = [num(r["nrdo"]) for r in tables.rows("fdfc") if r["fldo"] == "OF"]
        assert ext == [Decimal(1)], ext
