"""A sale picks its client from the client list over the document window. The list opened from
the client box of the sale's header page takes keys and clicks (the document window is modal:
a list it does not hold gets no input), closes on the pick and gives the focus back to the
client box, which shows the client; the fiscal-code box shows the client's code. First by
keys: part of a name typed in the box and Tab, Up to the other client, Enter; then by the
mouse: a right click on the box, a click on the row and a right click on it. Esc leaves the
window."""

import clerk

DOC = "form1"  # the document window
CLIENTS = "frmgkclx"  # the client list, "CLIENTI (INS=nou SHIF+ENTER=modificare)"


def inside(outer, inner):
    o, i = outer["rect"], inner["rect"]
    return (o["x"] <= i["x"] and i["x"] + i["w"] <= o["x"] + o["w"]
            and o["y"] <= i["y"] and i["y"] + i["h"] <= o["y"] + o["h"])


def header_box(s, container):
    """The text box Tb1 of a lookup container of the header page (ctbkCli, ctbkCodfisc)."""
    doc = s.window(name=DOC)
    c = s.widget(doc, name=container)
    if not c:
        return None
    return next((b for b in s.widgets(doc, name="Tb1") if inside(c, b)), None)


def client_list(s):
    """The grid of the client list while the list is the active window, or None."""
    w = s.window(name=CLIENTS)
    if not w or not w.get("active"):
        return None
    return s.widget(w, name="Grd1")


def row_of(grid, name):
    return next(i for i, r in enumerate(grid["rows"]) if r["cells"][0] == name)


def on_row(p, grid, name):
    """Waits for the list's current row to be the client named."""
    row = row_of(grid, name)
    p.wait(f"the list on {name}", lambda s: (client_list(s) or {}).get("current_row") == row)


def fiscal_code(grid, row):
    return grid["rows"][row]["cells"][grid["headers"].index("COD FISCAL")]


def wait_list(p, current):
    """The list over the document window: active, the focus in its grid, on the row named."""
    def focused(s):
        grid, f = client_list(s), s.focus
        return grid if grid and f and f["id"] == grid["id"] else None
    grid = p.wait("the client list to take the input and the focus", focused)
    names = [r["cells"][0] for r in grid["rows"]]
    assert {"Client Doi SRL", "Client Unu SRL"} <= set(names), names
    assert grid["current_row"] == row_of(grid, current), (current, grid["current_row"], names)
    return grid


def picked(p, name, code):
    """The list closed; the header shows the client and the focus is back on its box."""
    p.wait_gone("the client list", lambda s: s.window(name=CLIENTS))
    box = p.wait(f"the client box to show {name}",
                 lambda s: (header_box(s, "ctbkCli") or {}).get("text") == name.upper()
                 and header_box(s, "ctbkCli"))
    s = p.wait("the document window to take the input back",
               lambda s: s.active and s.active["name"] == DOC and s)
    assert s.focus and s.focus["id"] == box["id"], ("focus", s.focus and s.focus["name"])
    assert header_box(s, "ctbkCodfisc")["text"] == code, header_box(s, "ctbkCodfisc")


def run(p, tables):
    clerk.first_start(p)
    clerk.toolbar(p, "Tranzactii")
    with p.step("a sale proposes the invoice form"):
        p.wait_window(name=DOC)
        p.wait_focus("fetr")
        p.type("va")
        p.key("Tab")
        f = p.wait_focus("fldo")
        assert f["text"] == "FA", f["text"]

    with p.step("part of a name and Tab open the client list on it"):
        box = p.wait("the client box", lambda s: header_box(s, "ctbkCli"))
        p.click(box)
        p.wait_focus("Tb1")
        p.type("CLIENT U")
        p.key("Tab")
        grid = wait_list(p, "Client Unu SRL")
    with p.step("Up and Enter pick the client above"):
        p.key("Up")
        on_row(p, grid, "Client Doi SRL")
        p.key("Return")
        picked(p, "Client Doi SRL", fiscal_code(grid, row_of(grid, "Client Doi SRL")))

    with p.step("a right click on the client box opens the list on the client"):
        p.click(header_box(p.screen(), "ctbkCli"), button=3)
        grid = wait_list(p, "Client Doi SRL")
    with p.step("a click on a row and a right click on it pick that client"):
        row = grid["rows"][row_of(grid, "Client Unu SRL")]["rect"]
        at = (row["x"] + 20, row["y"] + row["h"] // 2)
        p.click(None, at=at)
        on_row(p, grid, "Client Unu SRL")
        p.click(None, at=at, button=3)
        picked(p, "Client Unu SRL", fiscal_code(grid, row_of(grid, "Client Unu SRL")))

    with p.step("Esc leaves the document window"):
        p.key("Escape")
        p.wait_gone("the document window", lambda s: s.window(name=DOC))
    clerk.main_window(p)
