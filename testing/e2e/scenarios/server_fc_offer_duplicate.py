"""A supplier offer copied and checked on a firm on the server. An offer in currency (kind fc,
form OF) is typed for Furnizor Unu SA, two lines; page 2's "Duplicare" copies it for Furnizor Doi
SRL: the server holds the copy, offer 2 under the kind's next number, with the offer's lines,
both headers linked to the first offer (outside any chain, it became the chain's key). "Verifica"
reads the server's lines and finds the two offers comparable. A second line of Surub M6 typed
on the copy: "Verifica" now says the article is doubled on [OF2]."""

from decimal import Decimal

import clerk
from fc_offer_compare import duplicate_for, type_offer, verify_comparable
from tables import num

SERVER = True


def run(p, tables):
    type_offer(p)
    duplicate_for(p, "Furnizor Doi SRL")
    with p.step("the server's copy: the next number, the other supplier, the chain's link"):
        heads = sorted((num(h["nrdo"]), num(h["surs"]), h["ft"], h["fd"], num(h["nd"]))
                       for h in tables.rows("fisdoc") if h["fetr"] == "fc")
        assert heads == [(Decimal(1), Decimal(1), "fc", "OF", Decimal(1)),
                         (Decimal(2), Decimal(2), "fc", "OF", Decimal(1))], heads

        def lines():
            return sorted((num(t["nrdo"]), num(t["artnr"]), num(t["cant"]), num(t["pret"]))
                          for t in tables.rows("ftran") if t["fldo"] == "OF")

        assert lines() == [(Decimal(1), Decimal(1), Decimal(10), Decimal("1.5")),
                           (Decimal(1), Decimal(2), Decimal(4), Decimal("0.2")),
                           (Decimal(2), Decimal(1), Decimal(10), Decimal("1.5")),
                           (Decimal(2), Decimal(2), Decimal(4), Decimal("0.2"))], lines()
    verify_comparable(p)
    clerk.currency_line(p, "Surub M6", "sur", "3", "1.4")
    with p.step("the copy's second line of Surub M6 on the server"):
        p.wait("the line", lambda s: len(lines()) == 5)
    clerk.press(p, "Verifica")
    with p.step("Verifica says the article is doubled on the copy"):
        box = p.wait("the verification's box", lambda s: s.window(name="msgbox"))
        assert "Exista incompatibilitati" in (box.get("title") or ""), box.get("title")
        texts = " ".join(w.get("text") or "" for w in box["widgets"])
        assert "ARTNR" in texts and "dublat(e) la : [OF2]" in texts, texts
        assert "Pot apare erori la comparare" in texts, texts
