"""The clients' list from the menu Rapoarte > Liste > Lista beneficiari: the form shows
"beneficiari" with "ecran" first; "grupat pe judete" and Start build the county index in the
session folder and show the list on the screen, the form staying open; Start again with the
box cleared shows it by name; with the box ticked again "Renunta" closes the form and the
county index goes with it. Listing stores nothing."""

import os

import clerk
from stock_balance_report import tick

MENU = ("TARVEL", "Rapoarte", "Liste", "Lista beneficiari")
PREVIEW = "report_preview"


def county_index(p):
    return [os.path.join(d, f) for d, _, files in os.walk(p.tmp) for f in files
            if f.lower() == "jud.idx"]


def in_form(p, name):
    return p.wait(name, lambda s: s.widget(s.window(name="lisbefu"), name=name))


def start_and_preview(p, what):
    with p.step(f"Start shows the list on the screen ({what})"):
        clerk.press(p, "Start")
        preview = p.wait_window(name=PREVIEW, timeout=20)
        print("the preview:", repr(preview["title"]))
        p.settle(0.5)
    p.shot(f"partner_list_{what}")
    with p.step("closing the preview comes back to the form"):
        p.key("Escape")
        p.wait_gone("the preview", lambda s: s.window(name=PREVIEW))
        p.wait("the form active again", lambda s: s.active and s.active["name"] == "lisbefu")


def set_grouped(p, on):
    with p.step(f"grupat pe judete {'ticked' if on else 'cleared'}"):
        tick(p, in_form(p, "grj"))
        p.wait("the box", lambda s: s.widget(s.window(name="lisbefu"), name="grj")["checked"] == on)


def run(p, tables):
    clerk.first_start(p)
    before = {t: tables.rows(t) for t in ("cli", "fur")}
    clerk.menu(p, *MENU)
    with p.step("the form of the clients' list"):
        p.wait_window(name="lisbefu")
        assert in_form(p, "Text1")["text"] == "beneficiari ", in_form(p, "Text1")
        assert in_form(p, "lla")["text"] == "ecran", in_form(p, "lla")
        assert not in_form(p, "grj")["checked"]
    p.shot("lisbefu")

    set_grouped(p, True)
    start_and_preview(p, "grouped")
    with p.step("the county index stands in the session folder"):
        assert len(county_index(p)) == 1, county_index(p)

    set_grouped(p, False)
    start_and_preview(p, "by name")
    with p.step("the county index is still there"):
        assert len(county_index(p)) == 1, county_index(p)

    set_grouped(p, True)
    with p.step("Renunta closes the form and the county index goes"):
        clerk.press(p, "Renunta")
        p.wait_gone("the form", lambda s: s.window(name="lisbefu"))
        assert county_index(p) == [], county_index(p)
    clerk.main_window(p)
    with p.step("listing stored nothing"):
        assert {t: tables.rows(t) for t in ("cli", "fur")} == before
