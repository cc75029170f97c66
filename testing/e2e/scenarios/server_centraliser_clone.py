"""The movement centraliser of a large firm on the server. With more than 100000 lines on the
server and the clone mode "csv" of the structure settings, Rapoarte > Centralizator copies the
tables it reads from the server and works on the copies: "Inchide" and "Deschide" are off, the
figures of the copies are those of the server, Ctrl+O opens the log of the copies' time, and the
server's headers and closed date stay as they were."""

import os

import clerk
import period_close
import server_period_close

SERVER = True

SETTINGS = """<?xml version="1.0" encoding="utf-8"?>
<SettingsFile xmlns="http://schemas.microsoft.com/VisualStudio/2004/01/settings" CurrentProfile="(Default)" GeneratedClassNamespace="" GeneratedClassName="Settings">
\t<Profiles />
\t<Settings>
\t\t<Setting Name="dclone" Type="System.String" Scope="User">
\t\t\t<Value Profile="(Default)">csv</Value>
\t\t</Setting>
\t\t<Setting Name="sopth" Type="System.String" Scope="User">
\t\t\t<Value Profile="(Default)">{folder}</Value>
\t\t</Setting>
\t\t<Setting Name="sopth1" Type="System.String" Scope="User">
\t\t\t<Value Profile="(Default)">{folder}</Value>
\t\t</Setting>
\t</Settings>
</SettingsFile>
"""


def run(p, tables):
    server_period_close.firm_with_receipt(p)
    with p.step("the firm's history: 100000 lines more on the server, of no value"):
        p.server.client(
            "set session sql_mode = ''; insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, "
            "prun, prva, sold, tva, lot, cant) select 're', 'NI', 1, seq + 1000, 1, '', 1, 0, 0, "
            "0, 21, '', 0 from seq_1_to_100000")
    with p.step("the structure settings clone through the server's export folder"):
        files = os.environ["TARVEL_TEST_FILES"]
        folder = os.path.join(files, f"centraliser-{os.getpid()}") + "/"
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(p.root, "_demo", "actstru.xml"), "w", encoding="utf-8") as f:
            f.write(SETTINGS.format(folder=folder))
    before = period_close.stored(tables)
    clerk.menu(p, *period_close.MENU)
    with p.step("the window works on the copies: the period close and open are off"):
        p.wait_window(name=period_close.WIN, timeout=60)
        s = p.screen()
        assert period_close.title(s) == "CENTRALIZATOR (rulaj necalculat)", period_close.title(s)
        for name in ("inchide", "deschide"):
            b = s.widget(s.window(name=period_close.WIN), name=name)
            assert b and not b["enabled"], (name, b)
    period_close.click(p, "recalc", period_close.WIN)
    with p.step("the copies' figures are the server's"):
        p.wait("the coherent title",
               lambda s: period_close.title(s) == "CENTRALIZATOR (date coerente)")
        s = p.screen()
        got = {n: period_close.box(s, n) for n in ("st", "re", "in", "ru", "ist")}
        assert got == {"st": "60.00", "re": "60.00", "in": "60.00", "ru": "60.00",
                       "ist": "0.00"}, got
    with p.step("Ctrl+O opens the log of the copies"):
        p.key("ctrl+o")
        p.wait_window(name="modify_file")
        text = p.wait("the log's text", lambda s: (s.widget(s.window(name="modify_file"),
                                                             name="edit") or {}).get("text"))
        assert " -> " in text and "tt=" in text and "-<" in text, text
        p.key("alt+F4")
        p.wait_gone("the log", lambda s: s.window(name="modify_file"))
    period_close.click(p, "renunta", period_close.WIN)
    with p.step("nothing was written on the server"):
        p.wait_gone("the window", lambda s: s.window(name=period_close.WIN))
        assert period_close.stored(tables) == before, period_close.stored(tables)
