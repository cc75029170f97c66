"""A sale typed by hand with the lines page's SQL box ticked: after two receipts of "Surub M6"
at two unit costs (two stock rows), the screws typed twice (3, then 10 more: more than the
first row holds) go into the work lines instead of the document; the docked detail window
shows the 13 split over both rows, and its Adauga writes the document: one line per row, at
the typed price, and both rows of stock go down by what each gave."""

from decimal import Decimal

import clerk
import receipt
from tables import num

DETAIL = "cout_det"
PRICE_QUESTION = "difera de cel din"


def q_texts(w):
    return [c.get("text", "") for c in w["widgets"]]


def second_receipt(p):
    """A second receipt of 6 "Surub M6" at 6.25 from the same supplier."""
    clerk.start_document(p, "re")
    p.key("Tab")
    clerk.pick_from_list(p, "Tb1", "doi", "Furnizor Doi SRL")
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", "6")
    clerk.type_into(p, "prun", "6.25")
    clerk.press(p, "Adauga")
    with p.step("the second receipt's line in the lines grid"):
        p.wait("the line of 6", lambda s: any(
            "re" in r["cells"] and "Surub M6" in r["cells"] and "6.000" in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))


def docked(s):
    """The detail window standing in the document window, when it shows."""
    w = s.widget(s.window(name="form1"), name=DETAIL)
    return w if w and w.get("visible", True) else None


def inside(s, widget, child):
    """Whether `child` stands (at any depth) in `widget`."""
    at = child
    while at is not None:
        if at["id"] == widget["id"]:
            return True
        at = s.by_id.get(at.get("parent"))
    return False


def detail_rows(s):
    d = docked(s)
    if d is None:
        return None
    return [r["cells"] for c in s.widgets(s.window(name="form1")) if inside(s, d, c)
            for r in c.get("rows", [])]


def type_line(p, typed, name, qty, price="9.99"):
    """An article picked by the typed start of its name, its quantity and price, Adauga."""
    clerk.pick_from_list(p, "txtDema91", typed, name)
    clerk.type_into(p, "cant", qty)
    clerk.type_into(p, "pftva", price)
    clerk.press(p, "Adauga")


def sale_lines(tables):
    """The stored sale's live lines: (artnr, prun, cant, prva), sorted."""
    return sorted((num(t["artnr"]), num(t["prun"]), num(t["cant"]), num(t["prva"]))
                  for t in tables.rows("tran") if t["fetr"] == "va" and not t.get("_deleted"))


def stock_rows(tables):
    """The stock rows: (artnr, prun, stoc), sorted."""
    return sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"])) for s in tables.rows("stoc"))


def sale_with_sql_box(p):
    """A new sale to "Client Doi SRL" with the lines page's SQL box ticked."""
    clerk.start_document(p, "va")
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")
    tick_sql_box(p)


def tick_sql_box(p):
    with p.step("the SQL box ticked"):
        box = p.wait("the SQL box", lambda s: s.widget(s.window(name="form1"), name="sql"))
        assert box["enabled"], box
        p.click(box)
        p.wait("the SQL box ticked", lambda s: s.widget(
            s.window(name="form1"), name="sql").get("checked"))


def detail_button(s, cls, name=None, text=None):
    """A button of the docked detail window, by its name or its text, while enabled."""
    d = docked(s)
    if d is None:
        return None
    return next((w for w in s.widgets(s.window(name="form1"), cls=cls)
                 if (name is None or w.get("name") == name)
                 and (text is None or w["text"].replace("&", "") == text)
                 and w["enabled"] and inside(s, d, w)), None)


def go_on_with_left(p, count):
    """The question on the `count` articles an earlier entry left unrecorded answered Da."""
    q = p.wait("the question on the articles left", lambda s: s.window(name="nuda"))
    text = " ".join(" ".join(c.get("text", "") for c in q["widgets"]).split())
    assert f"introduse anterior si neinregistrate ({count})" in text, text
    p.click(next(c for c in p.screen().widgets(window=p.screen().window(name="nuda"),
                                               cls="QPushButton")
                 if c["text"].replace("&", "") == "Da"))


def detail_adauga(p):
    """The detail window's Adauga, and the question on a price other than the article's
    answered Da."""
    with p.step("Adauga of the detail window writes the document"):
        p.click(p.wait("the detail window's Adauga",
                       lambda s: detail_button(s, "QPushButton", text="Adauga")))
    with p.step("the price other than the article's is confirmed with Da"):
        q = p.wait("the question on the price", lambda s: s.window(name="nuda"))
        assert any(PRICE_QUESTION in t for t in q_texts(q)), q_texts(q)
        da = p.wait("its Da", lambda s: next(
            (w for w in s.widgets(s.window(name="nuda"), cls="QPushButton")
             if w["text"].replace("&", "") == "Da"), None))
        p.click(da)


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    second_receipt(p)
    with p.step("two stock rows of the screws"):
        stock = sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"]))
                       for s in tables.rows("stoc"))
        assert stock == [(1, Decimal("5.5"), 10), (1, Decimal("6.25"), 6),
                         (2, Decimal("1.25"), 4)], stock

    sale_with_sql_box(p)
    # The screws typed twice: 3, then 10 more; the work lines hold them once, 13.
    for qty in ("3", "10"):
        type_line(p, "sur", "Surub M6", qty)
        with p.step(f"the {qty} screws in the detail window"):
            p.wait("the detail window", lambda s: detail_rows(s), timeout=20)
    with p.step("the detail window shows the split over both stock rows"):
        def split(s):
            r = detail_rows(s)
            return r if r and any("6.2500" in c and "13" in c and "3" in c for c in r) else None
        rows = p.wait("the detail window's rows: 10 and 3", split, timeout=20)
        print("detail rows:", rows)
        # the first row gives all it holds, the second the rest
        assert any("5.5000" in r and "13" in r and "10" in r for r in rows), rows
        assert any("6.2500" in r and "13" in r and "3" in r and "6" in r for r in rows), rows
        # the typed line's boxes start empty for the next article
        dema = p.screen().widget(p.screen().window(name="form1"), name="txtDema91")
        assert dema["text"].strip() == "", dema["text"]
    p.shot("manual_lots_split")
    with p.step("nothing is written before the detail window's Adauga"):
        assert not [t for t in tables.rows("tran") if t["fetr"] == "va"]

    detail_adauga(p)

    with p.step("the document is written"):
        def written(s):
            lines = [t for t in tables.rows("tran") if t["fetr"] == "va"]
            return lines if len(lines) >= 2 else None
        p.wait("the sale's lines stored", lambda s: written(s), timeout=20)
    p.shot("manual_lots_written")
    with p.step("the detail window hides and the lines grid shows both lines"):
        p.wait_gone("the detail window", docked)
        p.wait("the two lines in the grid", lambda s: sum(
            1 for w in s.widgets(name="Grd1") for r in w.get("rows", [])
            if "va" in r["cells"] and "Surub M6" in r["cells"]) >= 2)
        p.wait("the totals without VAT", lambda s: s.widget(
            s.window(name="form1"), name="vtftva", text="129.87"))
    with p.step("the stored sale: one line per stock row"):
        heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
        assert len(heads) == 1, heads
        assert heads[0]["fldo"] == "FA" and num(heads[0]["nrdo"]) == 1, heads
        assert num(heads[0]["dest"]) == 2, heads
        lines = sale_lines(tables)
        assert lines == [(1, Decimal("5.5"), 10, Decimal("9.99")),
                         (1, Decimal("6.25"), 3, Decimal("9.99"))], lines
    with p.step("the stock after the sale: each row down by what it gave"):
        stock = sorted((num(s["artnr"]), num(s["prun"]), num(s["stoc"]))
                       for s in tables.rows("stoc"))
        assert stock == [(1, Decimal("5.5"), 0), (1, Decimal("6.25"), 3),
                         (2, Decimal("1.25"), 4)], stock
