"""The bar code of new articles with the firm's extra bar codes on (the firm's flags turn
`codbarsdb` on). In a sale, Ins on the line's article name opens the quick article form; a first
article is saved with the code 5940000000017. The next article of the same opening gets that
code typed into "CodBar:": it is refused ("Codul exista in nomenclator la articolul [5]"
locally, "Codul deja exista la articolul 5" on the server), the box is empty again and keeps
the focus; a free code is taken and saved with the article as its main code. On the server the
form's first opening also creates the three bar-code triggers, the insert trigger files each
new article's code in `codbars`, and a right click on the label "CodBar:" compacts the table
after "Da" (on local tables it asks nothing)."""

import os
import re

import clerk
import quick_article
from tables import num

TAKEN = "5940000000017"
FREE = "5940000000099"
NAME = "Diblu 8"
NAME2 = "Diblu mare"


FLAG = ('\t\t<Setting Name="codbarsdb" Type="System.Boolean" Scope="User">\r\n'
        '\t\t\t<Value Profile="(Default)">True</Value>\r\n\t\t</Setting>')


def switch_on(p, tables):
    """What the settings window would store: codbarsdb on in the firm's flags (vzpeci.xml of
    the firm folder)."""
    firm = f"{p.root}/_demo"
    path = f"{firm}/vzpeci.xml"
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            xml = f.read()
        xml = re.sub(r'\t\t<Setting Name="codbarsdb".*?</Setting>\r?\n?', "", xml, flags=re.S)
    else:
        xml = ('<?xml version="1.0" encoding="utf-8"?>\r\n<SettingsFile '
               'xmlns="urn:tarvel:settings" CurrentProfile="(Default)" '
               'GeneratedClassNamespace="" GeneratedClassName="Settings">\r\n\t<Profiles />'
               '\r\n\t<Settings>\r\n\t</Settings>\r\n</SettingsFile>')
    xml = xml.replace("\t<Settings>", "\t<Settings>\r\n" + FLAG, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(xml)
    if getattr(p, "server", None) is not None:
        # The firm's bar-code table as the structure update makes it with the switch on.
        tables.client("create table if not exists codbars (artnr decimal(8,0) not null, "
                      "codbar char(17) not null, primary key (artnr, codbar), key (codbar))")


def article_form(s):
    return next((w for w in s.windows if w["name"] == "qmatfm1"), None)


def into_form(p, box, text):
    """Types into a box of the article form, its text replaced, then Tab."""
    p.click(p.wait(f"the box {box}", lambda s: s.widget(article_form(s), name=box)))
    p.wait_focus(box)
    p.key("ctrl+a")
    p.type(text)
    p.key("Tab")


def compaction(p, tables, on_server):
    """A right click on the label "CodBar:": root is asked on the server and the codes of an
    article that is no more go; on local tables nothing is asked."""
    with p.step("a right click on CodBar: offers the compaction"):
        if on_server:
            tables.client("insert into codbars values (99, '111'), (99, '222')")
        p.click(p.wait("the label", lambda s: s.widget(article_form(s), name="lblCodbar")),
                button=3)
        if not on_server:
            p.settle(1)
            assert p.screen().window(name="nuda") is None, "asked on local tables"
            return
        q = p.wait_window(name="nuda")
        texts = " ".join(c["text"] for c in q["widgets"] if c["text"])
        assert "Compactati tabela [codbars]?" in texts, texts
        s = p.screen()
        p.click(next(c for c in s.widgets(window=s.window(name="nuda"), cls="QPushButton")
                     if c["text"].replace("&", "") == "Da"))
        p.wait_text(r"2 pozitii sterse din \[codbars\]")
        p.key("Return")
        left = tables.client("select count(*) from codbars where artnr = 99").split()[1:]
        assert left == ["0"], left


def sale_with_bar_codes(p, tables, before_start=None):
    """The first start left, the extra bar codes turned on, the program started again and a
    sale begun for Client Doi SRL; `before_start` runs while the program is down."""
    clerk.first_start(p)
    clerk.leave(p)
    p.ended()
    with p.step("the firm's settings turn the extra bar codes on"):
        switch_on(p, tables)
    if before_start:
        before_start()
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.open_documents(p)
    clerk.start_document(p, "va")
    clerk.pick_from_list(p, "Tb1", "cli", "Client Doi SRL")


def run(p, tables):
    on_server = getattr(p, "server", None) is not None
    sale_with_bar_codes(p, tables)
    quick_article.open_form(p)
    p.wait("the article form in new mode",
           lambda s: (article_form(s) or {}).get("title") == "DEFINIRE ARTICOL - ADAUGARE")
    with p.step("a first article saved with its code"):
        into_form(p, "txtDema22", NAME)
        into_form(p, "ctbkCodbar", TAKEN)
        clerk.press(p, "Inregistr")
        p.wait_text("Articolul s-a inregistrat cu codul 5")
        p.key("Return")
    with p.step("the second article's name typed"):
        into_form(p, "txtDema22", NAME2)
    with p.step("the code of article 5 is refused and the box is empty again"):
        into_form(p, "ctbkCodbar", TAKEN)
        if on_server:
            p.wait_text("Codul deja exista la articolul 5")
        else:
            p.wait_text(r"Codul exista in nomenclator la articolul \[5\]")
        p.shot("bar-code-refused")
        p.key("Return")
        p.wait_focus("ctbkCodbar")
        p.wait("the box empty again",
               lambda s: s.widget(article_form(s), name="ctbkCodbar", text=""))
    compaction(p, tables, on_server)
    with p.step("a free code is taken and the article saved"):
        into_form(p, "ctbkCodbar", FREE)
        clerk.press(p, "Inregistr")
        p.wait_text("Articolul s-a inregistrat cu codul 6")
        p.key("Return")
        clerk.press(p, "Renunta")
        p.wait_gone("the article form", article_form)
    with p.step("the stored articles and codes"):
        arts = {int(num(a["artnr"])): (a["dema"].strip(), (a["codbar"] or "").strip())
                for a in tables.rows("fismat")}
        assert arts[5] == (NAME, TAKEN), arts
        assert arts[6] == (NAME2, FREE), arts
        holders = [n for n, (_, code) in arts.items() if code == TAKEN]
        assert holders == [5], holders
        if on_server:
            triggers = tables.client("select lower(trigger_name) from information_schema.triggers "
                                     "where trigger_schema = database() and trigger_name like "
                                     "'nm%' order by 1").split()[1:]
            assert triggers == ["nmdel", "nmins", "nmupd"], triggers
            codes = tables.client("select artnr, codbar from codbars where artnr >= 5 "
                                  "order by artnr").split()[2:]
            assert codes == ["5", TAKEN, "6", FREE], codes
