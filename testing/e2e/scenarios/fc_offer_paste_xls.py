"""A price pasted into the offer comparison and its grid exported. The scenario's own copy of
the firm has the user's PDF folder set to a temporary folder. An offer in currency (kind fc,
form OF) of Furnizor Unu SA is copied by "Duplicare" for Furnizor Doi SRL, and "Compara" opens
COMPARARE OFERTE. The clerk opens Unu's price cell of Piulita M6, selects it and copies it with
Ctrl+C; on Doi's price cell of Surub M6 a right click opens the paste chooser "[?] Umpleti
[FURN2_P] cu:", whose header double click takes the clipboard's own column instead of the one
divided by 1000; "Ok" pastes 0.2 there, through the cell check. "XLS" ticked, "Ok" saves: Doi's
offer holds 0.2 for Surub, the order follows, and the export cm1.xls ("CM" and the key offer's
number) is written into the PDF folder. Compara is pressed while "Documentul a fost creat." still
shows: the keys typed in the comparison are the comparison's."""

import os
import time
from decimal import Decimal

import clerk
import harness
from fc_offer_compare import (at_cell, cell, duplicate_for, grid, in_comparison, open_comparison,
                              type_offer)
from tables import num

SETTINGS = """<?xml version="1.0" encoding="utf-8"?>
<SettingsFile xmlns="urn:tarvel:settings" CurrentProfile="(Default)" GeneratedClassNamespace="" \
GeneratedClassName="Settings">
\t<Profiles />
\t<Settings>
\t\t<Setting Name="pdf_path" Type="System.String" Scope="User">
\t\t\t<Value Profile="(Default)">{}</Value>
\t\t</Setting>
\t</Settings>
</SettingsFile>"""


def chooser(s):
    """The paste chooser's grid, None while it is not shown."""
    w = s.window(name="fgw_clpbrd")
    return next((c for c in w["widgets"] if c.get("name") == "Grd1"), None) if w else None


def run(p, tables):
    folder = os.path.join(p.tmp, "export cm")
    os.makedirs(folder)

    def pdf_folder():
        # The user's PDF settings of this installation name the temporary folder.
        user = os.path.join(p.tmp, "demo", "." + clerk.ROOT_USER)
        os.makedirs(user, exist_ok=True)
        with open(os.path.join(user, "pdfsettings.xml"), "w", encoding="utf-8") as f:
            f.write(SETTINGS.format(folder + "/"))

    type_offer(p, installed=pdf_folder)
    duplicate_for(p, "Furnizor Doi SRL")
    open_comparison(p)
    g = p.wait("the rows", lambda s: grid(s) and len(grid(s)["rows"]) == 2 and grid(s))
    assert cell(p.screen(), 1, "furni_p") == "0.20000", grid(p.screen())["rows"]

    def click_cell(row, header):
        # A click that only brings the window forward is not taken by the cell.
        for _ in range(3):
            p.click(None, at=at_cell(g, row, header))
            try:
                p.wait("the comparison holding the focus", in_comparison, timeout=2)
                return
            except harness.StepFailed:
                continue

    with p.step("the clerk copies Unu's price of Piulita M6 with Ctrl+C"):
        click_cell(1, "furni_p")
        p.key("ctrl+c")
        time.sleep(0.3)
    with p.step("a right click on Doi's price of Surub M6 opens the paste chooser"):
        click_cell(0, "furn2_p")
        p.click(None, at=at_cell(g, 0, "furn2_p"), button=3)
        c = p.wait("the chooser", chooser)
        texts = [w.get("text") for w in p.screen().widgets()]
        assert "[?] Umpleti [FURN2_P] cu:" in texts, texts
        assert [r["cells"][0].strip() for r in c["rows"]] == ["0.20000"], c["rows"]
    with p.step("the clipboard's own column taken, Ok pastes it"):
        x, w = c["columns_x"][c["headers"].index("F1")]
        y = c["rows"][0]["rect"]["y"] - 6
        p.click(None, at=(x + min(w // 2, 20), y), double=True)
        time.sleep(0.5)
        clerk.press(p, "Ok")
        p.wait_gone("the chooser", chooser)
        p.wait("0.2 in Doi's price of Surub", lambda s: cell(s, 0, "furn2_p") == "0.20000")
    with p.step("the XLS box ticked"):
        box = next(w for w in p.screen().widgets(p.screen().window(name="br_fc_comp"))
                   if w["name"] == "chkxls")
        p.click(box)
        p.wait("ticked", lambda s: next(w for w in s.widgets(s.window(name="br_fc_comp"))
                                        if w["name"] == "chkxls").get("checked"))
    clerk.press(p, "Ok")
    with p.step("Ok closes the comparison"):
        p.wait_gone("the comparison", lambda s: s.window(name="br_fc_comp"))
    with p.step("the pasted price is stored in Doi's offer and its order"):
        def offers():
            return sorted((num(t["nrdo"]), num(t["artnr"]), num(t["pret"]))
                          for t in tables.rows("ftran") if t["fldo"] == "OF")
        p.wait("Doi's offer", lambda s: (Decimal(2), Decimal(1), Decimal("0.2")) in offers())
        assert offers() == [(Decimal(1), Decimal(1), Decimal("1.5")),
                            (Decimal(1), Decimal(2), Decimal("0.2")),
                            (Decimal(2), Decimal(1), Decimal("0.2")),
                            (Decimal(2), Decimal(2), Decimal("0.2"))], offers()

        def orders():
            return sorted((num(t["nrdo"]), num(t["artnr"]), num(t["cant"]), num(t["pret"]))
                          for t in tables.rows("ftran") if t["fldo"] == "CD")
        # No currency on the lines: both prices in lei are 0, and Doi's columns sort first.
        p.wait("Doi's order", lambda s: len(orders()) == 2)
        assert orders() == [(Decimal(1), Decimal(1), Decimal(10), Decimal("0.2")),
                            (Decimal(1), Decimal(2), Decimal(4), Decimal("0.2"))], orders()
    with p.step("CM1.xls is written into the PDF folder"):
        # The exporter names its files in lower case, as the system's files are.
        p.wait("the file", lambda s: os.listdir(folder))
        names = os.listdir(folder)
        assert names == ["cm1.xls"], names
        with open(os.path.join(folder, os.listdir(folder)[0]), "rb") as f:
            assert f.read(2) == b"PK", "a workbook"
