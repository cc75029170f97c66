"""The user scripts of the client card, from the menu row Administrare > Operatii > Retusuri
clienti that stands in for the card's button. The list RETUSURI shows the installation's scripts
in their order; moving in it shows each one's description; Start on a script whose program the system
does not have is refused with the message and the list stays open; a double click on the
configuration text opens the configuration table in its browse "aroanaf - config", where a
click ticks "toti" and the period's first day is typed into its cell; Ok stores both."""

import os

import clerk
from tables import Tables

MENU = ("TARVEL", "Administrare", "Operatii", "Retusuri clienti")
NAMES = ["Verificare TVA parteneri", "Coduri declaratia 394", "TVA la incasare din contabilitate"]


def the_list(s):
    w = s.window(name="retusuri")
    if not w:
        return None
    lst = s.widget(w, name="lst")
    return (w, lst) if lst and lst.get("rows") else None


def text_of(s, name):
    w = s.widget(s.window(name="retusuri"), name=name)
    return w["text"] if w else None


def click_row(p, caption):
    with p.step(f"click {caption} in the list"):
        _, lst = p.wait("the list", the_list)
        row = next(r for r in lst["rows"] if r["cells"][0] == caption)
        r = row["rect"]
        p.click(None, at=(r["x"] + 20, r["y"] + r["h"] // 2))
        p.wait(f"{caption} current",
               lambda s: the_list(s) and the_list(s)[1]["current_row"] == lst["rows"].index(row))


def run(p, tables):
    clerk.first_start(p)
    clerk.menu(p, *MENU)
    with p.step("the list RETUSURI shows the scripts in their order"):
        w, lst = p.wait("the list RETUSURI", the_list)
        assert w["title"] == "RETUSURI", w
        assert [r["cells"][0] for r in lst["rows"]] == NAMES, lst["rows"]
        p.wait("the first script's description",
               lambda s: "ANAF" in (text_of(s, "descr") or ""))
        log = p.screen().widget(p.screen().window(name="retusuri"), name="log")
        assert not log["enabled"], log

    click_row(p, "Coduri declaratia 394")
    with p.step("the description follows the row"):
        p.wait("the description of the codes", lambda s: "394" not in (text_of(s, "cfgtxt") or "x")
               and "tip partener" in (text_of(s, "descr") or ""))
    clerk.press(p, "Start")
    with p.step("a program the system does not have is refused"):
        box = p.wait("the refusal", lambda s: next(
            (w for w in s.windows if w["name"] == "warn4"
             and "Program necunoscut" in " ".join(c["text"] for c in w["widgets"])), None))
        p.shot("refused")
        p.key("Return")
        p.wait_gone("the refusal", lambda s: s.window(name=box["name"]))
        p.wait("the list still open", the_list)

    click_row(p, NAMES[0])
    with p.step("a double click on the configuration text opens the configuration"):
        cfg = p.wait("the configuration text",
                     lambda s: s.widget(s.window(name="retusuri"), name="cfgtxt"))
        p.click(cfg, double=True)
        browse = p.wait("the browse aroanaf - config",
                        lambda s: next((w for w in s.windows
                                        if w["title"] == "aroanaf - config"), None))
    with p.step("toti ticked with a click, the period's first day typed into its cell"):
        grid = next(c for c in browse["widgets"] if c.get("rows") and "headers" in c)
        headers = [h.lower() for h in grid["headers"]]
        assert "de_la" in headers, headers
        r = grid["rows"][0]["rect"]
        p.click(None, at=(r["x"] + 10, r["y"] + r["h"] // 2))
        for _ in range(headers.index("de_la")):
            p.key("Right")
        p.key("F2")
        p.key("ctrl+a")
        p.type("01.03.2026")
        p.key("Return")
        p.settle()
        p.shot("edited")
    clerk.press(p, "Ok")
    with p.step("the browse closes back to the list"):
        p.wait_gone("the browse", lambda s: any(w["title"] == "aroanaf - config"
                                                for w in s.windows))
        p.wait("the list", the_list)
        assert "toti" in (text_of(p.screen(), "cfgtxt") or ""), text_of(p.screen(), "cfgtxt")
    clerk.press(p, "Renunta")
    with p.step("Renunta closes the list"):
        p.wait_gone("the list", lambda s: s.window(name="retusuri"))
    clerk.main_window(p)

    root = Tables(os.path.dirname(os.path.dirname(os.path.dirname(tables.reader))), p.root)
    with p.step("the configuration row holds the day typed"):
        rows = root.rows("aroanaf")
        assert len(rows) == 1, rows
        assert rows[0]["de_la"] == "2026-03-01", rows
        assert rows[0]["toti"] is True, rows
    with p.step("the scripts themselves are as they were"):
        assert [r["name"] for r in root.rows("retusuri")] == NAMES
    clerk.leave(p)
    p.ended()
