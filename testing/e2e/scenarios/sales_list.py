"""After a receipt and a sale of two articles, the sales list opened from the menu shows the
sale with its totals; the article typed into the filter container narrows it; the lists 2
and 3 chosen in the list box show it per client and per line, one window at a time."""

import clerk
import receipt
import reopen
import sale

MENU = ("TARVEL", "Rapoarte", "Liste", "Vanzari")
TITLES = ["Vanzari pe documente", "Vanzari pe clienti", "Produse vandute pe clienti"]


def rows_of(s, window):
    w = s.window(name=window)
    if not w or not w.get("visible", True):
        return None
    # The grid's own rows: its header views list the same model rows again.
    return [r["cells"] for c in w["widgets"] if c.get("class") == "QTableView"
            for r in c.get("rows", [])]


def shown(s, window):
    return s.window(name=window) is not None


def choose(p, index):
    """Opens the list box and takes its row `index` (0 the first) with the keys."""
    with p.step(f"the list {index + 1} chosen in the list box"):
        box = p.wait("the list box", lambda s: s.widget(s.window(name="listare_"), name="Lst1"))
        p.click(box)
        p.settle(0.5)
        p.key("Home")
        for _ in range(index):
            p.key("Down")
        p.key("Return")


def wait_rows(p, window, what, pred):
    def check(s):
        rows = rows_of(s, window)
        return rows if rows is not None and pred(rows) else None
    rows = p.wait(what, check, timeout=20)
    print(window, rows)
    return rows


def has(rows, *cells):
    return any(all(c in r for c in cells) for r in rows)


def two_line_sale(p, tables):
    """A receipt, then a sale of 3 "Surub M6" and 1 "Piulita M6" to Client Doi SRL, stored."""
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    clerk.pick_from_list(p, "txtDema91", "piu", "Piulita M6")
    clerk.type_into(p, "cant", "1")
    clerk.type_into(p, "pftva", "2.50")
    clerk.press(p, "Adauga")
    with p.step("both lines of the sale in the lines grid"):
        p.wait("the sale's second line", lambda s: any(
            "va" in r["cells"] and "Piulita M6" in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))
    reopen.close_window(p)
    with p.step("the stored sale"):
        lines = [t for t in tables.rows("tran") if t["fetr"] == "va"]
        assert len(lines) == 2, lines


def run(p, tables):
    two_line_sale(p, tables)

    clerk.menu(p, *MENU)
    with p.step("the listing window of the sales"):
        win = p.wait_window(name="listare_")
        assert win["title"] == "LISTARE VANZARI", win["title"]
        box = p.wait("the list box", lambda s: s.widget(s.window(name="listare_"), name="Lst1"))
        assert box.get("items") == TITLES, box.get("items")
        assert not any(w.get("visible") for w in p.screen().windows
                       if w["name"].startswith("frmglc")), "a list window shows before a choice"
    choose(p, 0)
    with p.step("list 1: the sale with its management value and its value without VAT"):
        rows = wait_rows(p, "frmglc1", "the sale FA 1 of Client Doi SRL, 17.75 and 32.47",
                         lambda rows: has(rows, "FA", "Client Doi SRL", "17.75", "32.47"))
        assert len(rows) == 1, rows
    p.shot("sales_list_1")

    with p.step("the article typed into the filter narrows the sale to the screws"):
        dema = p.wait("the article box", lambda s: s.widget(
            s.window(name="listare_"), name="Tb1") and [
                w for w in s.widgets(s.window(name="listare_"), name="Tb1")
                if s.by_id[w["parent"]]["name"] == "CtbkDema"])
        p.click(dema[0])
        p.type("surub")
        p.key("Tab")
        wait_rows(p, "frmglc1", "the sale with the screws only: 16.50 and 29.97",
                  lambda rows: has(rows, "FA", "Client Doi SRL", "16.50", "29.97"))
        filt = p.screen().widget(s_window := p.screen().window(name="listare_"), name="edb1")
        print("filter:", filt and filt.get("text"))
    p.shot("sales_list_filtered")

    choose(p, 1)
    with p.step("list 2 shows alone, per client"):
        wait_rows(p, "frmglc2", "the sale in list 2",
                  lambda rows: has(rows, "FA", "Client Doi SRL", "16.50", "29.97"))
        s = p.screen()
        assert not s.window(name="frmglc1") or not s.window(name="frmglc1").get("visible", False)

    choose(p, 2)
    with p.step("list 3: the screws' line only"):
        rows = wait_rows(p, "frmglc3", "the line of Surub M6",
                         lambda rows: has(rows, "Surub M6", "Client Doi SRL"))
        assert not has(rows, "Piulita M6"), rows
        s = p.screen()
        assert not s.window(name="frmglc2") or not s.window(name="frmglc2").get("visible", False)
    p.shot("sales_list_3")
