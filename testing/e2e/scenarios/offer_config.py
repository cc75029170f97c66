"""The price offer's configuration from the menu Rapoarte, "Configurare oferta pret". On a new
firm the dialog "Configurare oferta de pret" opens on the defaults: NMNCL with pretV on (and not
to be changed), the markup boxes disabled. The clerk chooses STOC and pretG, a markup of 15 % at
a step of 0.5, the average price, ticks "text" and types the offer text, types the number
format 9,999.99 and confirms: wofp.mem stands in the firm folder with the options, the firm
header holds the text and the layout ofp shows the format on both price fields. Opened again the
dialog shows the choices; "Renunta" after editing the text keeps the stored one."""

import os

import clerk
from stock_list import click_in, tick

MENU = ("TARVEL", "Rapoarte", "Configurare oferta pret")
TEXT = "Preturi valabile 30 de zile"


def widget(s, name):
    return s.widget(s.window(name="ofpcfg"), name=name)


def typed_into(p, name, text):
    with p.step(f"{text!r} into {name}"):
        box = p.wait(name, lambda s: (w := widget(s, name)) and w["enabled"] and w)
        p.click(box)
        p.wait_focus(name)
        p.key("ctrl+a")
        p.type(text)
        p.wait(f"{name} holds {text!r}", lambda s: widget(s, name)["text"] == text)


def found(root, name):
    return [os.path.join(d, f) for d, _, files in os.walk(root) for f in files
            if f.lower() == name]


def opened(p):
    clerk.menu(p, *MENU)
    with p.step("the dialog Configurare oferta de pret"):
        d = p.wait_window(name="ofpcfg")
        assert d["title"] == "Configurare oferta de pret", d["title"]


def run(p, tables, firm_header=None):
    clerk.first_start(p)
    if firm_header:
        firm_header(p)
    opened(p)
    with p.step("NMNCL with pretV on; pretG and the markup disabled"):
        s = p.screen()
        assert widget(s, "optNmncl")["checked"], widget(s, "optNmncl")
        assert widget(s, "chkPretV")["checked"] and not widget(s, "chkPretV")["enabled"]
        assert not widget(s, "chkPretG")["checked"] and not widget(s, "chkPretG")["enabled"]
        assert not widget(s, "txtProc")["enabled"] and not widget(s, "txtSroun")["enabled"]
    p.shot("ofpcfg defaults")
    with p.step("STOC enables pretG; pretG enables the markup and turns pretV off"):
        tick(p, "ofpcfg", "optStoc")
        p.wait("pretG enabled", lambda s: widget(s, "chkPretG")["enabled"])
        tick(p, "ofpcfg", "chkPretG")
        p.wait("pretG on, pretV off", lambda s: widget(s, "chkPretG")["checked"]
               and not widget(s, "chkPretV")["checked"] and widget(s, "txtProc")["enabled"]
               and not widget(s, "optLei")["enabled"])
    typed_into(p, "txtProc", "15")
    typed_into(p, "txtSroun", "0.5")
    tick(p, "ofpcfg", "optMed")
    with p.step("text ticked enables the offer text"):
        tick(p, "ofpcfg", "chkText")
        p.wait("the text box enabled", lambda s: widget(s, "txtOfptxt")["enabled"])
    typed_into(p, "txtOfptxt", TEXT)
    typed_into(p, "txtFmat", "9,999.99")
    p.shot("ofpcfg filled")
    click_in(p, "ofpcfg", "Confirm")
    p.wait_gone("the dialog", lambda s: s.window(name="ofpcfg"))

    with p.step("wofp.mem in the firm folder with the options"):
        mems = found(p.root, "wofp.mem")
        print("wofp.mem:", mems)
        assert len(mems) == 1, mems
        data = open(mems[0], "rb").read()
        for name in (b"OP_TIP", b"OP_PG", b"OP_PROC", b"OP_SROUN", b"OP_FMAT"):
            assert name in data, name
        assert b"9,999.99\x00" in data, data
    with p.step("the firm header holds the offer text"):
        rows = tables.rows("intrfac")
        assert rows and rows[0]["ofptxt"].strip() == TEXT, rows
    with p.step("the layout ofp shows the format on both price fields"):
        layouts = found(p.root, "ofp.rlx")
        print("ofp.rlx:", layouts)
        assert len(layouts) == 1, layouts
        text = open(layouts[0], encoding="utf-8").read()
        for expr in ("oppft()", "oppct()"):
            line = next(ln for ln in text.splitlines() if f'expr="{expr}"' in ln)
            assert 'picture="9,999.99"' in line, line

    opened(p)
    with p.step("opened again: the stored choices and text"):
        s = p.screen()
        assert widget(s, "optStoc")["checked"] and widget(s, "chkPretG")["checked"]
        assert widget(s, "txtProc")["text"] == "15", widget(s, "txtProc")
        assert widget(s, "optMed")["checked"]
        assert widget(s, "txtOfptxt")["text"] == TEXT, widget(s, "txtOfptxt")
    typed_into(p, "txtOfptxt", "Alt text")
    click_in(p, "ofpcfg", "Renunta")
    p.wait_gone("the dialog", lambda s: s.window(name="ofpcfg"))
    with p.step("Renunta kept the stored text"):
        rows = tables.rows("intrfac")
        assert rows[0]["ofptxt"].strip() == TEXT, rows
    clerk.main_window(p)
