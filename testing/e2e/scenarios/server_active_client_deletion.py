"""An active client on a firm on the server: after the receipt and the sale to Client Doi SRL,
the card of Client Doi SRL (Nomenclatoare > Carti clienti) lists with Documente its one sale,
"CLIENT DOI SRL - documente existente", with the value with VAT 36.26. A right click on the row
shows the sale's lines in a window of their own, titled with the document and the client, and
the list keeps the focus. Stergere shows the list again; "Renunta" there stops before any
question. "Ok", "Da" to "Stergeti clientul activ Client Doi SRL ?" and the operation's level
(the firm lets level 2 delete an active client) delete it: the card closes, the list comes back
without it, and on the server the client's row is gone while its sale stays."""

import clerk
import print_sale
import receipt
import sale
import server_partner_deletion as passive

SERVER = True

HEADING = "CLIENT DOI SRL - documente existente"


def documents(s):
    """The list of the client's documents and its rows' cells."""
    w = s.window(name="documente")
    if not w:
        return None
    rows = [r for c in w["widgets"] if c["name"] == "Grd1" for r in c.get("rows", [])]
    return w, rows


def open_card(p, name):
    with p.step(f"Enter on {name} opens its card"):
        _, row = p.wait(f"{name} in the list", lambda s: passive.list_row(s, name))
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        return p.wait_window(name="cartepart")


def list_shown(p):
    w, rows = p.wait("the list of the documents", lambda s: documents(s) and documents(s)[1]
                     and documents(s))
    s = p.screen()
    heading = s.widget(w, name="Tba")
    print("the list:", heading and heading["text"], [r["cells"] for r in rows])
    return w, rows


def run(p, tables):
    # the firm lets level 2 delete an active client
    passive.operation_level(p, "stergere_client_activ", 2)
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    print_sale.sale_in_grid(p)
    with p.step("Esc leaves the document window"):
        p.key("Escape")
        p.wait_gone("the document window", lambda s: s.window(name="form1"))
    clerk.menu(p, "TARVEL", "Nomenclatoare", "Carti clienti")
    open_card(p, "Client Doi SRL")

    with p.step("Documente lists the sale with its value"):
        clerk.press(p, "Documente")
        w, rows = list_shown(p)
        assert w["title"] == HEADING or any(
            c["text"] == HEADING for c in w["widgets"]), w
        assert len(rows) == 1, rows
        cells = rows[0]["cells"]
        assert "va" in cells and "FA" in cells and "36.26" in cells, cells
    p.shot("documente")
    with p.step("a right click on the row shows the sale's lines"):
        r = rows[0]["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2), button=3)

        def lines(s):
            for win in s.windows:
                if win["name"].startswith("shdoc"):
                    rows = [r["cells"] for c in win["widgets"] if c["name"] == "Grd1"
                            for r in c.get("rows", [])]
                    if rows:
                        return win, rows
            return None
        doc, shown = p.wait("the document's window", lines)
        s = p.screen()
        texts = [c["text"] for c in doc["widgets"] if c.get("text")]
        print("the document's window:", doc["name"], repr(doc["title"]), texts[:6], shown)
        # the sale's one line: article, quantity, management price, price, VAT rate
        assert shown == [["1", "3.000", "5.5000", "9.9900", "21"]], shown
        assert any("[FA" in t and "Client Doi SRL" in t for t in texts + [doc["title"]]), texts
        p.wait("the list keeps the focus", lambda s: s.active and s.active["name"] == "documente")
        assert s.window(name="cartepart"), "the card is shown again"
    p.shot("document")
    with p.step("Renunta closes the list, the document's window with it"):
        clerk.press(p, "Renunta")
        p.wait_gone("the list", lambda s: s.window(name="documente"))
        p.wait("the card active again", lambda s: s.active and s.active["name"] == "cartepart")

    with p.step("Stergere, Renunta on the list: nothing asked, nothing deleted"):
        clerk.press(p, "Stergere")
        list_shown(p)
        clerk.press(p, "Renunta")
        p.wait_gone("the list", lambda s: s.window(name="documente"))
        said = p.wait("the refusal", lambda s: next(
            (w for w in s.windows if passive.message(s, w["name"], "Operatia nu s-a efectuat")),
            None))
        assert not p.screen().window(name="nuda")
        p.key("Return")
        p.wait_gone("the refusal", lambda s: s.window(name=said["name"]))
        assert [int(r["codi"]) for r in tables.rows("cli", order="codi")] == [1, 2]

    with p.step("Stergere, Ok on the list, Da: the active client is deleted"):
        p.wait("the card active again", lambda s: s.active and s.active["name"] == "cartepart")
        clerk.press(p, "Stergere")
        list_shown(p)
        clerk.press(p, "Ok")
        q = p.wait("the question",
                   lambda s: passive.message(s, "nuda", "Stergeti clientul activ Client Doi SRL ?"))
        p.click(p.screen().widget(q, name="nuda_da"))
        p.wait_gone("the card", lambda s: s.window(name="cartepart"))
        p.wait("the list again", lambda s: passive.list_row(s, "Client Unu SRL"))
        names = passive.list_names(p.screen())
        print("the list shows:", names)
        assert names == ["Client Unu SRL"], names
    with p.step("Esc leaves the list"):
        p.key("Escape")
        p.wait_gone("the list", lambda s: s.window(name="cartipart"))

    with p.step("on the server: the client is gone, its sale stays"):
        clients = [int(r["codi"]) for r in tables.rows("cli", order="codi")]
        assert clients == [1], clients
        heads = [(h["fetr"], h["fldo"], int(h["nrdo"]), int(h["dest"]))
                 for h in tables.rows("fisdoc")]
        print("the headers:", heads)
        assert ("va", "FA", 1, 2) in heads, heads
