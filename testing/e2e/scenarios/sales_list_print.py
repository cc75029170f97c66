"""After a receipt and a sale of 3 "Surub M6" to Client Doi SRL, the sales list opened from
the menu Rapoarte > Liste > Vanzari shows the sale in its first list; "Listare" of the
listing window opens the listing dialog, and "in fisier text" with Start writes the list into
a text file that holds the sale (FA 1, its date and client, its management value 16.50 and
its value without VAT 29.97) and the list's totals. Listing stores nothing."""

import os
from datetime import date

import clerk
import reopen
from sales_list import MENU, choose, has, wait_rows
from stock_balance_report import listing_text, stored


def listed_sale(p, what):
    """Listare of the listing window to a text file: the file holds what the dialog listed, the
    sale FA 1 of Client Doi SRL of today with 16.50 and 29.97, and the totals; gives the text."""
    with p.step("Listare opens the listing dialog"):
        button = p.wait("the button Listare", lambda s: s.widget(
            s.window(name="listare_"), name="listare"))
        p.click(button)
        lis = p.wait_window(name="lis")
        assert lis["title"].strip() == "Listare", lis["title"]
        s = p.screen()
        assert s.widget(s.window(name="lis"), name="lla1")["checked"], "the screen first"
    text = listing_text(p, "listare_")

    with p.step(what):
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
    return written


def run(p, tables):
    reopen.after_receipt_and_sale(p)
    before = stored(tables)

    clerk.menu(p, *MENU)
    with p.step("the listing window of the sales"):
        win = p.wait_window(name="listare_")
        assert win["title"] == "LISTARE VANZARI", win["title"]
    choose(p, 0)
    with p.step("list 1 shows the sale"):
        wait_rows(p, "frmglc1", "the sale FA 1 of Client Doi SRL, 16.50 and 29.97",
                  lambda rows: has(rows, "FA", "Client Doi SRL", "16.50", "29.97"))

    listed = listed_sale(p, "the text file holds the sale and the totals")
    assert "VANZARI PE DOCUMENTE" in listed, listed

    with p.step("listing stored nothing"):
        assert stored(tables) == before
