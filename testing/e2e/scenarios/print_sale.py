"""A recorded sale printed: after the receipt and the sale of 3 "Surub M6" at 9.99 to Client
Doi SRL, "Listare" opens the invoice print dialog "LISTARE FACTURA" on the sale. "pe ecran"
and its Listare open the preview of the invoice; closing it comes back to the dialog, and the
preview marks nothing. A right click on "PDF" opens the PDF settings, where the clerk names a
folder for the PDF files; with "PDF" ticked, Listare writes the invoice there: the file holds the
document's number, the client's name, the line's article, quantity, price and values. The
header is marked printed (a PDF counts as printed) with its print-time fields; the lines and
the stock are what the sale left."""

import os
import re
import subprocess
from decimal import Decimal

import clerk
import receipt
import sale
from tables import num

DIALOG = "lisfv"
PREVIEW = "report_preview"


def sale_header(tables):
    heads = [h for h in tables.rows("fisdoc") if h["fetr"] == "va"]
    assert len(heads) == 1, heads
    return heads[0]


def stored(tables):
    """The lines and the stock, which printing must leave as they are."""
    def rows(name):
        return [{k: v for k, v in r.items() if not k.startswith("_nullflags")}
                for r in tables.rows(name, deleted=True)]
    return {name: rows(name) for name in ("tran", "stoc")}


def in_dialog(p, name):
    """The dialog's widget of this name."""
    return p.wait(f"{name} in the dialog",
                  lambda s: s.widget(s.window(name=DIALOG), name=name))


def tick(p, box):
    """A click on the mark of a check box or an option button (the left end of its box: its
    box may reach past its caption, where a click does nothing)."""
    r = box["rect"]
    p.click(None, at=(r["x"] + 8, r["y"] + r["h"] // 2))


def ok_message(p, pattern):
    """A message box whose text matches `pattern`, closed with its Ok; gives its text."""
    rx = re.compile(pattern)

    def box(s):
        for w in s.windows:
            if w["name"] in ("msgbox", "warn4", "gwarn") and any(
                    rx.search(t or "") for t in [w.get("text")] + [c["text"] for c in w["widgets"]]):
                return w
        return None
    w = p.wait(f"the message {pattern!r}", box)
    text = " ".join(t for t in [w.get("text")] + [c["text"] for c in w["widgets"]] if t)
    ok = next(c for c in p.screen().widgets(window=w, cls="QPushButton")
              if c["text"].replace("&", "") in ("Ok", "OK"))
    p.click(ok)
    p.wait_gone("the message", lambda s: s.window(name=w["name"]))
    return text


def pdf_folder(p, folder):
    """A right click on PDF of the dialog opens the PDF settings, where the clerk names the
    folder of the PDF files and saves."""
    with p.step("a right click on PDF opens the PDF settings"):
        p.click(in_dialog(p, "ChkPdf"), button=3)
        cfg = p.wait_window(name="pdf_cfg")
        print("the PDF settings:", repr(cfg["title"]),
              repr(p.screen().widget(cfg, name="pdf_path")["text"]))
    with p.step("the clerk names the PDF folder and saves"):
        box = p.screen().widget(cfg, name="pdf_path")
        p.click(box)
        p.wait_focus("pdf_path")
        p.key("ctrl+a")
        p.type(folder + "/")
        p.click(p.screen().widget(cfg, name="salvare"))
        said = ok_message(p, "Configurarile s-au salvat")
        print("saving said:", said)
        p.wait_gone("the PDF settings", lambda s: s.window(name="pdf_cfg"))


def sale_in_grid(p):
    with p.step("the sale in the lines grid"):
        p.wait("the sale's line", lambda s: any(
            "va" in r["cells"] and "Surub M6" in r["cells"]
            for w in s.widgets(name="Grd1") for r in w.get("rows", [])))


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout


def run(p, tables):
    clerk.first_start(p)
    receipt.receipt(p)
    sale.sale(p)
    sale_in_grid(p)
    with p.step("the stored sale before printing"):
        h = sale_header(tables)
        assert h["fldo"] == "FA" and num(h["nrdo"]) == 1 and num(h["dest"]) == 2, h
        assert not h["listat"], h
        before = stored(tables)
        stock = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(7), Decimal(2): Decimal(4)}, stock

    clerk.press(p, "Listare")
    with p.step("Listare opens LISTARE FACTURA on the sale"):
        d = p.wait_window(name=DIALOG)
        assert d["title"] == "LISTARE FACTURA", d["title"]
        s = p.screen()
        shown = {n: s.widget(d, name=n)["text"].strip()
                 for n in ("txtM_fldo25", "txtM_nrdo26", "TxtDest", "txtM_vtftva28",
                           "txtM_vttva29", "txtM_vtftva30")}
        print("the dialog shows:", shown)
        assert shown == {"txtM_fldo25": "FA", "txtM_nrdo26": "1", "TxtDest": "Client Doi SRL",
                         "txtM_vtftva28": "29.97", "txtM_vttva29": "6.29",
                         "txtM_vtftva30": "36.26"}, shown
    p.shot("lisfv")

    with p.step("pe ecran and Listare open the preview"):
        tick(p, in_dialog(p, "lla1"))
        p.wait("pe ecran chosen",
               lambda s: s.widget(s.window(name=DIALOG), name="lla1")["checked"])
        clerk.press(p, "Listare")
        preview = p.wait_window(name=PREVIEW, timeout=20)
        print("the preview:", preview["name"], repr(preview["title"]))
        p.settle(0.5)
    p.shot("preview")
    with p.step("closing the preview comes back to the dialog"):
        p.key("Escape")
        p.wait_gone("the preview", lambda s: s.window(name=PREVIEW))
        p.wait("the dialog active again",
               lambda s: s.active and s.active["name"] == DIALOG)
    with p.step("the preview marks nothing"):
        assert not sale_header(tables)["listat"]

    folder = os.path.join(p.tmp, "facturi pdf")
    os.makedirs(folder)
    pdf_folder(p, folder)

    pdf = os.path.join(folder, "lisfv.pdf")
    with p.step("PDF ticked, Listare writes the invoice's PDF"):
        tick(p, in_dialog(p, "ChkPdf"))
        p.wait("PDF ticked",
               lambda s: s.widget(s.window(name=DIALOG), name="ChkPdf")["checked"])
        clerk.press(p, "Listare")
        said = ok_message(p, "S-a creat fisierul PDF")
        print("printing said:", said)
        assert os.path.exists(pdf), os.listdir(folder)
        assert os.listdir(folder) == ["lisfv.pdf"], os.listdir(folder)
    with p.step("the PDF holds the invoice"):
        text = pdf_text(pdf)
        print("pdftotext:\n" + text)
        assert "FACTURA" in text, text
        assert re.search(r"Seria/Nr\.: FA 1\b", text), text
        assert "Client Doi SRL" in text, text
        line = next((ln for ln in text.splitlines() if "Surub M6" in ln), None)
        assert line, text
        # the line: quantity, price without VAT, value, VAT
        assert re.search(r"\b3\.000\b", line) and "9.99" in line and "29.97" in line \
            and "6.29" in line, line
        assert re.search(r"Total de plata\s+36\.26", text), text

    with p.step("Continua closes the dialog"):
        clerk.press(p, "Continua")
        p.wait_gone("the dialog", lambda s: s.window(name=DIALOG))
        p.wait("the document window active",
               lambda s: s.active and s.active["name"] == "form1")
    p.shot("after-print")

    with p.step("the stored rows after printing"):
        h = sale_header(tables)
        print("the header:", {k: v for k, v in h.items()
                              if not k.startswith("_nullflags") and v not in ("", None)})
        assert h["listat"], h
        assert h["flpl"] == "NA" and num(h["nrpl"]) == 0 and num(h["supl"]) == 0, h
        after = stored(tables)
        assert after == before, (before, after)
        for t in tables.rows("tran"):
            print("a line:", {k: v for k, v in t.items()
                              if not k.startswith("_nullflags") and v not in ("", None)})
        lines = [(num(t["artnr"]), num(t["cant"]), num(t["prva"]))
                 for t in tables.rows("tran") if t["fetr"] == "va"]
        assert lines == [(1, 3, Decimal("9.99"))], lines
        for r in tables.rows("stoc"):
            print("a stock row:", {k: v for k, v in r.items()
                                   if not k.startswith("_nullflags") and v not in ("", None)})
        stock = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(7), Decimal(2): Decimal(4)}, stock
