"""Bad input in the line boxes of the document window: letters in the quantity are refused with
a message and the focus stays in the box; a receipt's negative quantity (a return) is taken.
Leaving the window with a line typed and not added asks first: "Nu" keeps the window with the
typed line, "Da" closes it. Opening and closing the window leaves no header behind."""

import re

import clerk

QUESTION = "Linia tastata nu a fost adaugata"


def document_window(p):
    return p.wait_window(name="form1")


def start_receipt(p):
    clerk.toolbar(p, "Tranzactii")
    with p.step("the document window starts a receipt"):
        document_window(p)
        p.wait_focus("fetr")
        p.type("re")
        p.key("Tab")
        return p.wait("the line boxes of the receipt",
                      lambda s: s.widget(s.window(name="form1"), name="cant"))


def question(s):
    w = s.window(name="nuda")
    if not w:
        return None
    if not any(QUESTION in (c["text"] or "") for c in w["widgets"]):
        return None
    return w


def answer(p, button):
    b = p.wait("the question's button", lambda s: question(s) and s.widget(question(s),
                                                                         name=button))
    p.click(b)
    p.wait_gone("the question", question)


def run(p, tables):
    clerk.first_start(p)
    cant = start_receipt(p)

    with p.step("letters in the quantity are refused with a message, the focus staying"):
        p.click(cant)
        p.wait_focus("cant")
        p.type("abc")
        p.key("Tab")
        p.wait_text("Valoare numerica invalida")
        p.key("Return")  # answers the message
        p.wait_gone("the message", lambda s: any("Valoare numerica invalida" in t
                                                 for t in s.texts()))
        f = p.wait_focus("cant")
        assert f["text"] == "abc", f
    with p.step("a receipt's negative quantity is a return: taken, the focus moves on"):
        p.key("ctrl+a")
        p.type("-5")
        p.key("Tab")
        p.wait_focus(re.compile("^(?!cant$)"))
        s = p.screen()
        assert not any("invalid" in t for t in s.texts()), s.texts()
        box = s.widget(s.window(name="form1"), name="cant")
        assert box["text"].startswith("-5"), box

    with p.step("Esc with a line typed asks whether to drop it"):
        dema = p.screen().widget(name="txtDema91")
        p.click(dema)
        p.wait_focus("txtDema91")
        p.type("CUIE")
        p.key("Escape")
        p.wait("the question about the typed line", question)
    with p.step("Nu keeps the window with the typed line"):
        answer(p, "nuda_nu")
        f = p.wait_focus("txtDema91")
        assert f["text"] == "CUIE", f
        s = p.screen()
        assert s.window(name="form1"), "the document window closed"
        assert s.widget(s.window(name="form1"), name="cant")["text"].startswith("-5")
    with p.step("Esc again and Da closes the window"):
        p.key("Escape")
        p.wait("the question about the typed line", question)
        answer(p, "nuda_da")
        p.wait_gone("the document window", lambda s: s.window(name="form1"))

    for n in (1, 2):
        start_receipt(p)
        with p.step(f"opening {n}: Esc with nothing typed closes at once"):
            p.key("Escape")
            p.wait_gone("the document window", lambda s: s.window(name="form1"))
            assert not question(p.screen())
    with p.step("no header stays behind in fisdoc"):
        headers = tables.rows("fisdoc")
        assert headers == [], headers
        assert tables.rows("tran") == []
