"""An invoice opens its client's preparation list through the document-flow frame. After a
receipt, a preparation list (sale form "fa") is entered for a client with one line; a new
invoice for that client shows the client chain, its list box is enabled, a right click on it
lists the client's lists ("L.PREG"), and a right click on the list's row opens that list in the
window (a list becomes an invoice by renumbering, not by proposed lines). The list and its line
are stored as entered, and no invoice was written."""

from decimal import Decimal

import clerk
import receipt
from tables import num

DOC = "form1"
LISTS = "frmgkdfnr3"


def client(p):
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")
    with p.step("the client shows in the header"):
        p.wait("the client's fiscal code", lambda s: s.widget(name="Tb1", text="RO11111111"))


def flow_box(s, name):
    return next((w for w in s.widgets(s.window(name=DOC), name=name)
                 if w.get("visible", True)), None)


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    clerk.start_document(p, "va", "fa")
    client(p)
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", "3")
    clerk.type_into(p, "pftva", "9.99")
    clerk.press(p, "Adauga")
    with p.step("the list's line in the lines grid"):
        p.wait("the list's line", lambda s: any(
            "Surub M6" in r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])))

    clerk.start_document(p, "va", "FA")
    client(p)
    with p.step("the invoice enables the list box of the client chain"):
        box = p.wait("the list box", lambda s: (flow_box(s, "nr3") or {}).get("enabled")
                     and flow_box(s, "nr3"))
        assert flow_box(p.screen(), "nr1")["enabled"], "the offer box of an invoice"
    with p.step("a right click on the list box lists the client's list"):
        p.click(box, button=3)

        def list_row(s):
            w = s.window(name=LISTS)
            if not w or not w.get("active"):
                return None
            for c in w["widgets"]:
                for r in c.get("rows", []):
                    if "fa" in r["cells"] and "rect" in r:
                        return c, r
            return None
        grid, row = p.wait("the list in the lookup", list_row)
        assert len(grid["rows"]) == 1, grid["rows"]
    with p.step("a right click on the list's row opens the list"):
        r = row["rect"]
        at = (r["x"] + min(r["w"] // 2, 40), r["y"] + r["h"] // 2)
        p.click(None, at=at)
        p.click(None, at=at, button=3)
        p.wait_gone("the list lookup", lambda s: s.window(name=LISTS))
        p.wait("the window on the list", lambda s: s.widget(name="fldo", text="fa"))
        p.wait("the list's number", lambda s: s.widget(name="nrdo", text="1"))
        p.wait("the list's line", lambda s: any(
            "Surub M6" in r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])))
    p.shot("list opened")

    with p.step("the stored list, and no invoice"):
        heads = [(h["fldo"], num(h["nrdo"]), num(h["dest"]))
                 for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert heads == [("fa", Decimal(1), Decimal(2))], heads
        lines = [(t["fldo"], num(t["nrdo"]), num(t["artnr"]), num(t["cant"]))
                 for t in tables.rows("tran") if t["fetr"].strip() == "va"]
        assert lines == [("fa", Decimal(1), Decimal(1), Decimal(3))], lines
    with p.step("Esc leaves the document window"):
        p.key("Escape")
        p.wait_gone("the document window", lambda s: s.window(name=DOC))
