"""The windows of a receipt's and a sale's entry carry their captions and show every box: the
document window is titled "Tranzactii", every box of the kind's header page and of the line
page lies whole inside the frames around it and inside the window, the document's totals
carry their captions, and the supplier and client lists opened from the header are titled
with their own titles. Picks are not made: each list is only opened and left with Esc."""

import clerk

DOCUMENT_TITLE = "Tranzactii"
SUPPLIERS_TITLE = "FURNIZORI (INS=nou SHIFT+ENTER=modificare)"
CLIENTS_TITLE = "CLIENTI (INS=nou SHIFT+ENTER=modificare)"
TOTAL_CAPTIONS = {"vtftva": "Fara TVA:", "vttva": "+TVA:", "v_fac": "Total:"}


def inside(outer, inner):
    o, i = outer["rect"], inner["rect"]
    return (o["x"] <= i["x"] and o["y"] <= i["y"] and i["x"] + i["w"] <= o["x"] + o["w"]
            and i["y"] + i["h"] <= o["y"] + o["h"])


def ancestors(s, w):
    """The frames around a widget, its window last."""
    while w.get("parent"):
        w = s.by_id[w["parent"]]
        yield w


def descendants(s, root):
    return [w for w in s.by_id.values()
            if w is not root and any(a["id"] == root["id"] for a in ancestors(s, w))]


def clipped(s, w):
    """The first frame around the widget (or its window) that cuts it, None when it shows whole."""
    return next((a for a in ancestors(s, w) if not inside(a, w)), None)


def caption_of(s, box):
    """The label standing just left of a box on its row, in the same frame."""
    r = box["rect"]
    labels = [w for w in s.widgets(cls="QLabel")
              if w.get("parent") == box.get("parent")
              and w["rect"]["x"] + w["rect"]["w"] <= r["x"]
              and abs((w["rect"]["y"] + w["rect"]["h"] / 2) - (r["y"] + r["h"] / 2)) <= r["h"] / 2]
    return max(labels, key=lambda w: w["rect"]["x"])["text"] if labels else None


def start_kind(p, kind):
    """Types the kind into the document window's kind box and leaves it with Tab."""
    with p.step(f"the document window starts a {kind}"):
        s = p.screen()
        p.click(s.widget(s.window(name="form1"), name="fetr"))
        p.wait_focus("fetr")
        p.key("ctrl+a")
        p.type(kind)
        p.key("Tab")
        p.wait_focus("fldo")
        return p.wait(f"the header page of {kind}",
                      lambda s: s.widget(s.window(name="form1"), name="wtr" + kind))


def every_box_shows(p, kind):
    with p.step(f"every box of the {kind} header page and of the line page shows whole"):
        s = p.screen()
        window = s.window(name="form1")
        assert window["title"] == DOCUMENT_TITLE, window["title"]
        for frame in ("wtr" + kind, "pgtrand1"):
            root = s.widget(window, name=frame)
            assert root, f"no {frame} on screen"
            boxes = [root] + descendants(s, root)
            assert len(boxes) > 5, (frame, boxes)
            for b in boxes:
                cut = clipped(s, b)
                assert cut is None, (f"{b['class']} {b['name']!r} {b['text']!r} {b['rect']} is cut"
                                     f" by {cut['class']} {cut['name']!r} {cut['rect']}")
        p.shot(f"document-{kind}")


def totals_have_captions(p, kind):
    with p.step(f"the {kind} document's totals carry their captions"):
        s = p.screen()
        window = s.window(name="form1")
        for source, caption in TOTAL_CAPTIONS.items():
            box = s.widget(window, name=source)
            assert box, source
            assert caption_of(s, box) == caption, (source, caption_of(s, box))
        page = s.widget(window, name="wtr" + kind)
        total = next(w for w in descendants(s, page) if w["name"] == "txtTotal")
        assert caption_of(s, total) == "Total:", caption_of(s, total)


def list_title(p, kind, box, lookup, title):
    """Opens the list of a header box by a right click on it, reads its title, leaves it with
    Esc; the document window is opened again when the Esc reached it instead of the list."""
    with p.step(f"the {kind} header's {box} opens its list titled {title}"):
        s = p.screen()
        page = s.widget(s.window(name="form1"), name="wtr" + kind)
        container = next(w for w in descendants(s, page) if w["name"] == box)
        field = next(w for w in descendants(s, container) if w["name"] == "Tb1")
        p.click(field, button=3)
        w = p.wait_window(name=lookup)
        p.shot(lookup)
        assert w["title"] == title, w["title"]
    with p.step(f"Esc leaves the list {lookup}"):
        p.key("Escape")
        p.wait_gone(f"the list {lookup}", lambda s: s.window(name=lookup))
    if not p.screen().window(name="form1"):
        clerk.toolbar(p, "Tranzactii")
        p.wait_window(name="form1")


def run(p, tables):
    clerk.first_start(p)
    clerk.toolbar(p, "Tranzactii")
    with p.step("the document window opens titled Tranzactii"):
        w = p.wait_window(name="form1")
        assert w["title"] == DOCUMENT_TITLE, w["title"]
        p.wait_focus("fetr")
    start_kind(p, "re")
    every_box_shows(p, "re")
    totals_have_captions(p, "re")
    list_title(p, "re", "ctbkFurn", "frmgkfux", SUPPLIERS_TITLE)
    start_kind(p, "va")
    every_box_shows(p, "va")
    totals_have_captions(p, "va")
    list_title(p, "va", "ctbkCli", "frmgkclx", CLIENTS_TITLE)
