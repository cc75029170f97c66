"""The sales list of a firm on the server: after a receipt and a sale of "Surub M6" and
"Piulita M6" to Client Doi SRL, Rapoarte > Liste > Vanzari shows the sale in list 1 with its
management value and its value without VAT, as the server holds its lines; the article typed
into the filter container narrows it to the screws; "Listare" to a text file writes the
narrowed list with its totals. The partner box's list, asked of the server, offers the
client of the sale, and the client picked with the partner filter ticked keeps the sale.
The report check of the lists makes no second "_issqs" folder inside the server firm's report
folder, which is one already. Listing stores nothing on the server."""

import os
from datetime import date

import clerk
import receipt
import reopen
import sale
from list_partner_pick import open_lookup, partner_box
from sales_list import MENU, TITLES, choose, has, wait_rows
from stock_balance_report import listing_text, stored

SERVER = True


def run(p, tables):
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
    with p.step("the sale's two lines on the server"):
        lines = [t for t in tables.rows("tran") if t["fetr"] == "va"]
        assert len(lines) == 2, lines
    before = stored(tables)

    clerk.menu(p, *MENU)
    with p.step("the listing window of the sales"):
        win = p.wait_window(name="listare_")
        assert win["title"] == "LISTARE VANZARI", win["title"]
        box = p.wait("the list box", lambda s: s.widget(s.window(name="listare_"), name="Lst1"))
        assert box.get("items") == TITLES, box.get("items")
    choose(p, 0)
    with p.step("list 1: the sale with its management value and its value without VAT"):
        wait_rows(p, "frmglc1", "the sale FA 1 of Client Doi SRL, 17.75 and 32.47",
                  lambda rows: has(rows, "FA", "Client Doi SRL", "17.75", "32.47"))
    p.shot("server_sales_list_1")

    with p.step("the article typed into the filter narrows the sale to the screws"):
        dema = p.wait("the article box", lambda s: [
            w for w in s.widgets(s.window(name="listare_"), name="Tb1")
            if s.by_id[w["parent"]]["name"] == "CtbkDema"])
        p.click(dema[0])
        p.type("surub")
        p.key("Tab")
        wait_rows(p, "frmglc1", "the sale with the screws only: 16.50 and 29.97",
                  lambda rows: has(rows, "FA", "Client Doi SRL", "16.50", "29.97"))
    p.shot("server_sales_list_filtered")

    with p.step("the partner filter ticked"):
        tb, chk = p.wait("the partner box", partner_box)
        p.click(chk)
        p.wait("the tick on", lambda s: (partner_box(s) or [None, {}])[1].get("checked"))
    rows = open_lookup(p)
    with p.step("the partner list from the server offers the client of the sale"):
        clients = [r for r in rows if any(c.strip() == "Client Doi SRL" for c in r["cells"])]
        assert len(clients) == 1 and len(rows) == 1, [r["cells"] for r in rows]
    p.shot("server_sales_list_partners")
    with p.step("Client Doi SRL taken from the list"):
        r = clients[0]["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the partner list", lambda s: (s.window(name="frmgkext") or {}).get(
            "visible", False))
        p.wait("the client in the partner box",
               lambda s: (partner_box(s) or [{}])[0].get("text", "").strip() == "Client Doi SRL")
    with p.step("list 1 keeps the sale of the client picked"):
        wait_rows(p, "frmglc1", "the sale of Client Doi SRL, 16.50 and 29.97",
                  lambda rows: has(rows, "FA", "Client Doi SRL", "16.50", "29.97"))

    with p.step("Listare opens the listing dialog"):
        button = p.wait("the button Listare", lambda s: s.widget(
            s.window(name="listare_"), name="listare"))
        p.click(button)
        lis = p.wait_window(name="lis")
        assert lis["title"].strip() == "Listare", lis["title"]
    text = listing_text(p, "listare_")

    with p.step("the text file holds the narrowed sale and the totals"):
        found = [os.path.join(d, f) for d, _, files in os.walk(p.tmp) for f in files
                 if f.lower() == "lisva1.txt"]
        assert len(found) == 1, found
        with open(found[0], encoding="cp1250") as f:
            written = f.read()
        assert written.replace("\r\n", "\n").strip("\f\n") == text.replace("\r\n", "\n").strip(
            "\f\n"), (written, text)
        lines = written.splitlines()
        today = date.today().strftime("%d.%m.%Y")
        doc = [ln for ln in lines if "Client Doi SRL" in ln]
        assert len(doc) == 1, written
        assert today in doc[0] and "FA" in doc[0] and "16.50" in doc[0] \
            and "29.97" in doc[0], doc
        total = [ln for ln in lines if ln.startswith("Total")]
        assert len(total) == 1 and "16.50" in total[0] and "29.97" in total[0], written

    with p.step("the report check made no second report folder inside the server firm's"):
        nested = [d for d, _, _ in os.walk(p.tmp)
                  if os.path.basename(d).lower() == "_issqs"
                  and os.path.basename(os.path.dirname(d)).lower() == "_issqs"]
        assert not nested, nested

    with p.step("listing stored nothing"):
        assert stored(tables) == before
