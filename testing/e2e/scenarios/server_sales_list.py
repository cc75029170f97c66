"""The sales list of a firm on the server: after a receipt and a sale of "Surub M6" and
"Piulita M6" to Client Doi SRL, Rapoarte > Liste > Vanzari shows the sale in list 1 with its
management value and its value without VAT, as the server holds its lines; the article typed
into the filter container narrows it to the screws; "Listare" to a text file writes the
narrowed list with its totals. The partner box's list, asked of the server, offers the
client of the sale, and the client picked with the partner filter ticked keeps the sale.
The report check of the lists makes no second "_issqs" folder inside the server firm's report
folder, which is one already. Listing stores nothing on the server."""

import os

import clerk
from list_partner_pick import open_lookup, partner_box
from sales_list import MENU, TITLES, choose, has, two_line_sale, wait_rows
from sales_list_print import listed_sale
from stock_balance_report import stored

SERVER = True


def run(p, tables):
    two_line_sale(p, tables)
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

    listed_sale(p, "the text file holds the narrowed sale and the totals")

    with p.step("the report check made no second report folder inside the server firm's"):
        nested = [d for d, _, _ in os.walk(p.tmp)
                  if os.path.basename(d).lower() == "_issqs"
                  and os.path.basename(os.path.dirname(d)).lower() == "_issqs"]
        assert not nested, nested

    with p.step("listing stored nothing"):
        assert stored(tables) == before
