"""A client order made from its client's offer through the document-flow frame. An offer (client
order kind, form "OF") is entered for a client with three lines, the same article on two of
them; a new client order for that client enables the offer box of the client chain, a right
click on it lists the client's offer, and a right click on the offer's row proposes its lines
on the proposed-lines page: one line per article, the quantities of the same article summed.
"Adauga" writes them into the order, with the offer's line numbers and prices, and the offer
and the order share the offer's chain link."""

from decimal import Decimal

import clerk
from tables import num

DOC = "form1"
OFFERS = "frmgkdfnr1"


def client(p):
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")
    with p.step("the client shows in the header"):
        p.wait("the client's name", lambda s: s.widget(name="Tb1", text="CLIENT DOI SRL"))


def visible(s, name):
    return next((w for w in s.widgets(s.window(name=DOC), name=name)
                 if w.get("visible", True)), None)


def visible_button(s, caption):
    return next((w for w in s.widgets(s.active, cls="QPushButton")
                 if w["text"].replace("&", "") == caption and w["enabled"]
                 and w.get("visible", True)), None)


def grid_has(s, text):
    return any(text in r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", []))


def lookup_row(lookup, form):
    """The predicate of the active lookup's grid and its row of that form."""
    def row(s):
        w = s.window(name=lookup)
        if not w or not w.get("active"):
            return None
        for c in w["widgets"]:
            for r in c.get("rows", []):
                if form in r["cells"] and "rect" in r:
                    return c, r
        return None
    return row


def proposed(s):
    """The rows of the proposed-lines page's grid, beside the lines grid of the kind."""
    for w in s.widgets(s.window(name=DOC), cls="QTableView"):
        headers = w.get("headers") or []
        rows = [[c.strip() for c in r["cells"]] for r in w.get("rows", [])]
        if "CANTIT" in headers and "FETR" not in headers and rows:
            return rows
    return None


def pick_row(p, lookup, row):
    """A click and a right click on the lookup's row: the lookup closes and the proposed lines
    show; gives their rows."""
    r = row["rect"]
    at = (r["x"] + min(r["w"] // 2, 40), r["y"] + r["h"] // 2)
    p.click(None, at=at)
    p.click(None, at=at, button=3)
    p.wait_gone("the lookup", lambda s: s.window(name=lookup))
    return p.wait("the proposed lines", proposed)


def run(p, tables):
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "cc", "OF")
    client(p)
    for name, typed, qty, price in (("Surub M6", "sur", "3", "9.99"),
                                    ("Piulita M6", "piu", "2", "2.5"),
                                    ("Surub M6", "sur", "1", "9.99")):
        clerk.pick_from_list(p, "txtDema91", typed, name)
        clerk.type_into(p, "cant", qty)
        clerk.type_into(p, "pftva", price)
        clerk.press(p, "Adauga")
        with p.step(f"the offer's line of {name} in the lines grid"):
            p.wait(f"the line of {name}", lambda s: grid_has(s, name))
    with p.step("the offer's three lines stored"):
        p.wait("the offer's lines",
               lambda s: len([t for t in tables.rows("ctran") if t["fldo"] == "OF"]) == 3)

    clerk.start_document(p, "cc", "CD")
    client(p)
    with p.step("the order enables the offer box of the client chain"):
        box = p.wait("the offer box", lambda s: (visible(s, "nr1") or {}).get("enabled")
                     and visible(s, "nr1"))
    with p.step("a right click on the offer box lists the client's offer"):
        p.click(box, button=3)
        grid, row = p.wait("the offer in the lookup", lookup_row(OFFERS, "OF"))
        assert len(grid["rows"]) == 1, grid["rows"]
    with p.step("a right click on the offer's row proposes its lines"):
        rows = pick_row(p, OFFERS, row)
        assert len(rows) == 2, rows
        assert any("Surub M6" in c and "4.000" in c for c in rows), rows
    p.shot("proposed lines")
    with p.step("Adauga writes the proposed lines into the order"):
        p.click(p.wait("the proposed lines' Adauga", lambda s: visible_button(s, "Adauga")))
        p.wait("the order's lines", lambda s: len(
            [t for t in tables.rows("ctran") if t["fldo"] == "CD"]) == 2)

    with p.step("the stored order: the offer's numbers and prices, the summed quantity, "
                "the chain link"):
        lines = sorted((num(t["no"]), num(t["artnr"]), num(t["cant"]), num(t["prva"]))
                       for t in tables.rows("ctran") if t["fldo"] == "CD")
        assert lines == [(Decimal(1), Decimal(1), Decimal(4), Decimal("9.99")),
                         (Decimal(2), Decimal(2), Decimal(2), Decimal("2.5"))], lines
        heads = {(h["fldo"], num(h["nrdo"])): (h["ft"], h["fd"], num(h["nd"]))
                 for h in tables.rows("fisdoc") if h["fetr"] == "cc"}
        assert heads == {("OF", Decimal(1)): ("cc", "OF", Decimal(1)),
                         ("CD", Decimal(1)): ("cc", "OF", Decimal(1))}, heads
