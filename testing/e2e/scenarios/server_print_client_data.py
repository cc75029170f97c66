"""A sale printed to a client without its fiscal code, on a firm on the server: after the receipt
and the sale to Client Doi SRL (whose fiscal code another station then clears on the server), "Config" of the
invoice print dialog opens the invoice print configuration, where ticking "informatii client"
opens "Informatii obligatorii" (the default options: Denumire and Cod fiscal on, "numai
avertizare" on, the contract condition "cli.massm<8"); its Ok switches the check on. Listare to
the printer, with PDF ticked, asks in "CLIENT DOI SRL (informatii lipsa)" only "Cod fiscal:";
the clerk types it and the invoice prints with it: the server's row of the client holds the fiscal code
typed, "wicl.mem" holds the options, and the PDF shows the invoice."""

import os
import re

import clerk
import print_sale
import receipt
import sale
import server_partner_deletion

SERVER = True

FISCAL_CODE = "RO33445566"


def in_window(p, window, name):
    return p.wait(f"{name} in {window}",
                  lambda s: s.window(name=window) and s.widget(s.window(name=window), name=name))


def run(p, tables):
    server = p.server
    # the switch "informatii client" for users of level 2 and above
    server_partner_deletion.operation_level(p, "lfv_icliv", 2)
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    with p.step("the server's row of Client Doi SRL lacks its fiscal code"):
        server.client("update cli set codf = '' where codi = 2")
    print_sale.sale_in_grid(p)

    clerk.press(p, "Listare")
    p.wait_window(name=print_sale.DIALOG)
    with p.step("Config opens the invoice print configuration"):
        p.click(print_sale.in_dialog(p, "cmgLfvcfg56"))
        cfg = p.wait_window(name="lfvcfg_scx")
        icli = p.screen().widget(cfg, name="lfv_icli")
        print("informatii client:", icli["checked"])
        assert not icli["checked"], icli
    with p.step("informatii client opens Informatii obligatorii"):
        print_sale.tick(p, icli)

        info = p.wait_window(name="infocli")
        s = p.screen()
        on = sorted(c["name"] for c in s.widgets(info, cls="QCheckBox") if c["checked"])
        ctr = s.widget(info, name="icl_ctr")["text"]
        print("Informatii obligatorii:", info["title"], on, repr(ctr))
        assert info["title"] == "Informatii obligatorii", info["title"]
        assert on == ["icl_codf", "icl_denu", "icl_wo"], on
        assert ctr.strip() == "cli.massm<8", ctr
    p.shot("infocli")
    with p.step("Ok switches the check on and closes"):
        p.click(p.screen().widget(info, name="ok"))
        p.wait_gone("Informatii obligatorii", lambda s: s.window(name="infocli"))
        p.wait("informatii client ticked",
               lambda s: s.widget(s.window(name="lfvcfg_scx"), name="lfv_icli")["checked"])
        p.click(p.screen().widget(p.screen().window(name="lfvcfg_scx"), name="ok"))
        p.wait_gone("the configuration", lambda s: s.window(name="lfvcfg_scx"))
        p.wait("the dialog active again",
               lambda s: s.active and s.active["name"] == print_sale.DIALOG)

    folder = os.path.join(p.tmp, "facturi pdf")
    os.makedirs(folder)
    print_sale.pdf_folder(p, folder)
    with p.step("la imprimanta with PDF ticked, Listare asks for the fiscal code only"):
        dialog = p.screen().window(name=print_sale.DIALOG)
        lla2 = p.screen().widget(dialog, name="lla2")
        if not lla2["checked"]:
            print_sale.tick(p, lla2)
        print_sale.tick(p, print_sale.in_dialog(p, "ChkPdf"))
        p.wait("PDF ticked", lambda s: s.widget(s.window(name=print_sale.DIALOG),
                                                 name="ChkPdf")["checked"])
        clerk.press(p, "Listare")
        ask = p.wait_window(name="fchicli")
        s = p.screen()
        labels = [c["text"] for c in s.widgets(ask, cls="QLabel")]
        print("the asking window:", repr(ask["title"]), labels)
        assert ask["title"] == "CLIENT DOI SRL (informatii lipsa)", ask["title"]
        assert labels == ["Cod fiscal:"], labels
    p.shot("fchicli")
    with p.step("the fiscal code typed, OK"):
        box = p.screen().widget(ask, name="txt_codf")
        p.click(box)
        p.wait_focus("txt_codf")
        p.type(FISCAL_CODE)
        p.click(p.screen().widget(ask, name="ok"))
        p.wait_gone("the asking window", lambda s: s.window(name="fchicli"))
    with p.step("the final number confirmed, the invoice's PDF written"):
        fin = p.wait_window(name="final_number", timeout=20)
        p.click(p.screen().widget(fin, name="ok"))
        said = print_sale.ok_message(p, "S-a creat fisierul PDF")
        print("printing said:", said)
    pdf = os.path.join(folder, "lisfv.pdf")
    with p.step("the PDF holds the invoice"):
        assert os.path.exists(pdf), os.listdir(folder)
        text = print_sale.pdf_text(pdf)
        print("pdftotext:\n" + text)
        assert re.search(r"Seria/Nr\.: FA 1\b", text), text
        assert "Client Doi SRL" in text, text
        assert f"CIF: {FISCAL_CODE}" in text, text
    with p.step("Continua closes the dialog"):
        clerk.press(p, "Continua")
        p.wait_gone("the dialog", lambda s: s.window(name=print_sale.DIALOG))

    with p.step("stored: the client's fiscal code on the server, the options, the header"):
        clients = {int(r["codi"]): r["codf"].strip() for r in tables.rows("cli", order="codi")}
        print("the clients' fiscal codes:", clients)
        assert clients == {1: "RO18547290", 2: FISCAL_CODE}, clients
        wicl = os.path.join(p.root, "_demo", "date", "wicl.mem")
        assert os.path.exists(wicl), os.listdir(os.path.dirname(wicl))
        h = print_sale.sale_header(tables)
        assert h["listat"], h
