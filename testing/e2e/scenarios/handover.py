"""The hand-over from transfers, from the menu. A receipt brings 10 "Surub M6" and 4 "Piulita
M6" into the central store; a transfer takes 6 and 3 of them to the shop "Magazin". The row
"Predare pe baza de transfer" of Administrare > Operatii opens the screen; the shop is picked
as the place the goods were transferred to, Select shows the transferred quantities, the
beneficiary is picked from the outside places and Start writes the hand-over: its header, its
lines out of the shop's stock, and the shop's stock back to 0."""

from decimal import Decimal

import clerk
import receipt
import reopen
from tables import num

MENU = ("TARVEL", "Administrare", "Operatii", "Predare pe baza de transfer")


def transfer(p):
    clerk.start_document(p, "ts")
    with p.step("Tab from the date reaches the destination"):
        p.key("Tab")
        f = p.wait_focus("Tb1")
        s = p.screen()
        assert s.by_id[f["parent"]]["name"] == "ctbkLopad", (f, s.by_id[f["parent"]])
    clerk.pick_from_list(p, "Tb1", "mag", "Magazin")
    for name, typed, qty in (("Surub M6", "sur", "6"), ("Piulita M6", "piu", "3")):
        clerk.pick_from_list(p, "txtDema91", typed, name)
        with p.step(f"{name} in the line"):
            p.wait(f"{name} in the name box", lambda s: s.widget(name="txtDema91", text=name))
        clerk.type_into(p, "cant", qty)
        clerk.press(p, "Adauga")
        with p.step(f"{name} in the lines grid"):
            p.wait(f"{name} among the lines",
                   lambda s: any(name in r["cells"] for w in s.widgets(name="Grd1")
                                 for r in w.get("rows", [])))


def after_receipt_and_transfer(p):
    """The first start, a receipt and the transfer typed, the document window closed."""
    clerk.first_start(p)
    receipt.receipt(p)
    transfer(p)
    reopen.close_window(p)


def run(p, tables):
    after_receipt_and_transfer(p)
    with p.step("the stored transfer"):
        moved = sorted((t["fetr"], num(t["artnr"]), num(t["cant"]), num(t["lp"]))
                       for t in tables.rows("tran") if t["fetr"].startswith("ts"))
        received = {num(t["lp"]) for t in tables.rows("tran") if t["fetr"] == "re"}
        assert len(received) == 1, received
        source = received.pop()
        assert moved == [("tsi", 1, 6, 2), ("tsi", 2, 3, 2),
                         ("tso", 1, 6, source), ("tso", 2, 3, source)], moved
    clerk.leave(p)
    p.ended()
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.menu(p, *MENU)
    with p.step("the screen Predare pe baza de transfer opens on the shop"):
        win = p.wait_window(name="ts2to")
        assert win["title"] == "Predare pe baza de transfer", win
        p.wait("the proposed place", lambda s: s.widget(name="txtLopad", text="Magazin"))
        p.wait("the first number", lambda s: s.widget(name="txtNrdo", text="1"))
    clerk.press(p, "Select")
    with p.step("the selection in the list Avizat"):
        def avizat(s):
            w = s.window(name="avizat")
            if not w:
                return None
            rows = [r["cells"] for c in w["widgets"] for r in c.get("rows", [])]
            names = {cell for r in rows for cell in r}
            return rows if {"Surub M6", "Piulita M6"} <= names else None
        rows = p.wait("two groups", avizat)
        print("avizat:", rows)
        p.wait("Start", lambda s: s.widget(name="sre1", text="&Start"))
    with p.step("the beneficiary typed opens the outside places on it"):
        p.click(p.wait("the box txtBene", lambda s: s.widget(name="txtBene")))
        p.wait_focus("txtBene")
        p.key("ctrl+a")
        p.type("san")
        p.key("Tab")
        p.wait("the list Destinatii", lambda s: s.modal and s.modal["name"] == "wbr_lopae")
    with p.step("the list stands on Santier Cluj"):
        def current(s):
            for c in s.modal["widgets"]:
                rows = c.get("rows")
                if rows and 0 <= c.get("current_row", -1) < len(rows):
                    return rows[c["current_row"]]["cells"]
            return None
        cells = p.wait("the current row", current)
        assert "Santier Cluj" in cells, cells
    clerk.press(p, "Ok")
    with p.step("Santier Cluj taken from the list"):
        p.wait_gone("the list", lambda s: s.window(name="wbr_lopae"))
        p.wait("the beneficiary", lambda s: s.widget(name="txtBene", text="Santier Cluj"))
    p.shot("selected")
    clerk.press(p, "Start")
    with p.step("back to choosing, with the next number"):
        p.wait("Select again", lambda s: s.widget(name="sre1", text="&Select"))
        p.wait("the next number", lambda s: s.widget(name="txtNrdo", text="2"))
        p.wait_gone("the list Avizat", lambda s: s.window(name="avizat"))
    clerk.press(p, "Renunta")
    with p.step("the screen closes"):
        p.wait_gone("the screen", lambda s: s.window(name="ts2to"))
    clerk.leave(p)
    p.ended()
    with p.step("the stored hand-over"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "to"]
        assert len(heads) == 1, heads
        assert heads[0]["fldo"] == "BF" and num(heads[0]["nrdo"]) == 1, heads
        assert num(heads[0]["dest"]) == 2, heads  # Santier Cluj
        lines = sorted((num(t["artnr"]), num(t["cant"]), num(t["lp"]), t["tl"].strip(),
                        num(t["redu"]), num(t["tva"]))
                       for t in tables.rows("tran") if t["fetr"].strip() == "to")
        assert lines == [(1, 6, 2, "", 0, 21), (2, 3, 2, "", 0, 21)], lines
    with p.step("the shop's stock is handed over"):
        shop = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")
                if num(s["lp"]) == 2}
        assert shop == {Decimal(1): Decimal(0), Decimal(2): Decimal(0)}, shop
