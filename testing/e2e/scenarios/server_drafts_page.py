"""The drafts page of the document flow on a firm on the server. A receipt of two articles and
a receipt of one are saved as drafts with "Ciorna" of their print dialog: their headers are
copied into the server's drafts table. A new sale goes from the client chain's page to the
drafts page with its arrow; a right click on the drafts box lists both drafts, Shift+Space on
the first one's number filters the list to it, and a right click on its row makes the draft the
sale's source: the draft's kind shows beside box 1, and the proposed-lines page
shows the receipt's two lines under "cf." + kind, form, number and date. A double click on
"CIORNE" asks root whether to delete the drafts; "Da" drops the drafts table."""

import re

import clerk
import flow_offer_order
import receipt
from tables import num

SERVER = True

DOC = "form1"
DRAFTS = "frmgkdf4nr1"


def visible(s, name, page):
    """The control of that name on page `page` of the flow frame."""
    frame = s.widget(s.window(name=DOC), name="pgdflow1")
    if not frame:
        return None
    for w in s.widgets(s.window(name=DOC), name=name):
        at = w
        while at and at.get("name") not in ("pgdflow1",) and at.get("parent") in s.by_id:
            if at.get("name") == f"Page{page}":
                return w if w.get("visible", True) else None
            at = s.by_id[at["parent"]]
    return None


def save_draft(p, tables, count):
    """Ciorna of the receipt's print dialog: the server's drafts then hold `count` rows."""
    clerk.press(p, "Listare")
    with p.step("Ciorna of the receipt's print dialog saves the draft on the server"):
        d = p.wait_window(name="lisre")
        ciorna = p.wait("the Ciorna button", lambda s: next(
            (w for w in s.widgets(s.window(name="lisre"), name="ciorna") if w["enabled"]), None))
        p.click(ciorna)
        p.wait("the draft on the server",
               lambda s: len(tables.rows("fddf", order="id")) == count)
        h = tables.rows("fddf", order="id")[-1]
        assert (h["fetr"], h["fldo"], num(h["nrdo"]), h["trlink"]) == ("re", "NI", count, True), h
        assert num(h["surs"]) == 2, h
        p.click(p.screen().widget(d, name="renunta"))
        p.wait_gone("the print dialog", lambda s: s.window(name="lisre"))


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    save_draft(p, tables, 1)
    receipt.receipt(p, (("Piulita M6", "piu", "3", "1.5"),), open_window=False,
                    number="2")
    save_draft(p, tables, 2)

    clerk.start_document(p, "va")
    with p.step("the client chain's arrow goes to the drafts page"):
        arrow = p.wait("page 1's arrow", lambda s: (visible(s, "cmd1", 1) or {}).get("enabled")
                       and visible(s, "cmd1", 1))
        p.click(arrow)
        box = p.wait("the drafts box", lambda s: visible(s, "nr1", 4))
        assert p.screen().widget(p.screen().window(name=DOC), name="lbl1", text="CIORNE")
    with p.step("a right click on the drafts box lists the receipt's draft"):
        p.click(box, button=3)
        grid, row = p.wait("the drafts in the lookup", flow_offer_order.lookup_row(DRAFTS, "NI"))
        assert len(grid["rows"]) == 2, grid["rows"]
        cells = [c.strip() for c in row["cells"]]
        assert "re" in cells and "FURNIZOR DOI SRL" in [c.upper() for c in cells], cells
    with p.step("Shift+Space on the first draft's number filters the list to that draft"):
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 40), r["y"] + r["h"] // 2))
        p.key("Home")
        for _ in range(3):
            p.key("Right")
        p.key("shift+space")

        def one_left(s):
            got = flow_offer_order.lookup_row(DRAFTS, "NI")(s)
            return got if got and len(got[0]["rows"]) == 1 else None
        grid, row = p.wait("the first draft alone", one_left)
        heads = p.screen().widget(p.screen().window(name=DRAFTS), name="Grd1")["headers"]
        assert heads[2] == "NRDO =\n1", heads
        cells = [c.strip() for c in row["cells"]]
        assert "1" in cells and "2" not in cells, cells
    with p.step("a right click on the draft's row proposes the receipt's lines"):
        rows = flow_offer_order.pick_row(p, DRAFTS, row)
        assert len(rows) == 2, rows
        assert any("Surub M6" in " ".join(c) and "10.000" in c for c in rows), rows
        assert any("Piulita M6" in " ".join(c) and "4.000" in c for c in rows), rows
    p.shot("proposed lines of the draft")
    with p.step("the draft is the chain's key: its kind beside box 1, the title names it"):
        s = p.screen()
        assert (visible(s, "Tbft", 4) or {}).get("text", "").strip() == "re", visible(s, "Tbft", 4)
        assert (visible(s, "nr1", 4) or {}).get("text", "").strip() == "1", visible(s, "nr1", 4)
        p.wait("the proposed lines' title", lambda s: any(
            re.match(r"cf\.reNI1/\d", (w.get("text") or "").strip())
            for w in s.widgets(s.window(name=DOC))))
    with p.step("nothing is written before Adauga"):
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]

    with p.step("a double click on CIORNE asks root whether to delete the drafts"):
        label = p.screen().widget(p.screen().window(name=DOC), name="lbl1", text="CIORNE")
        p.click(label, double=True)
        q = p.wait_window(name="nuda")
        texts = " ".join(c["text"] for c in q["widgets"] if c["text"])
        assert "Doriti sa stergeti ciornele?" in texts, texts
        s = p.screen()
        p.click(next(c for c in s.widgets(window=s.window(name="nuda"), cls="QPushButton")
                     if c["text"].replace("&", "") == "Da"))
        p.wait_gone("the question", lambda s: s.window(name="nuda"))
    with p.step("the drafts table is gone from the server"):
        p.wait("the drafts table dropped",
               lambda s: tables.client("show tables like 'fddf'").strip() == "")
        p.wait_gone("the message that closes by itself",
                    lambda s: s.window(name="drafts_deleted"))
