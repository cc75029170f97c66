"""The server stopped in the middle of a save and started again. On a firm on a server of its
own, the clerk types a receipt's line and presses Adauga while the server is frozen; the server
is killed while the save waits on it (its transaction half done) and started again. The program
says in Romanian that the server did not answer and keeps the typed line; the server holds no
header, line or stock of the lost save. Once the server is back, Adauga again saves the line,
numbered 1, with its stock, and a second line follows."""

import os
import re
import signal
import time
from decimal import Decimal

import clerk
from tables import num

SERVER = "private"


def lines(tables):
    return [(num(t["artnr"]), num(t["cant"])) for t in tables.rows("tran")]


def run(p, tables):
    server = p.private_server
    clerk.first_start(p)
    clerk.open_documents(p)
    clerk.start_document(p, "re")
    clerk.pick_from_list(p, "Tb1", "doi", "Furnizor Doi SRL")
    clerk.pick_from_list(p, "txtDema91", "sur", "Surub M6")
    clerk.type_into(p, "cant", "10")
    clerk.type_into(p, "prun", "5.5")

    with p.step("Adauga while the server is frozen, then the server killed"):
        os.kill(server.proc.pid, signal.SIGSTOP)
        adauga = p.wait("the button Adauga", lambda s: next(
            (w for w in s.widgets(s.active, cls="QPushButton")
             if w["text"].replace("&", "") == "Adauga" and w["enabled"]), None))
        p.click(adauga)
        time.sleep(1.5)  # the save is waiting on the server
        os.kill(server.proc.pid, signal.SIGKILL)
        server.proc.wait()
        server.proc = None
    with p.step("the program says the server did not answer"):
        text = p.wait_text(r"(?i)server", timeout=60)
        print("the program said:", text)
        p.shot("connection-lost")
        assert re.search(r"(?i)(nu raspunde|legatura|conexiun)", " ".join(p.screen().texts())), \
            p.screen().texts()
    with p.step("the message closed, the line is still typed"):
        closed = False
        for _ in range(5):
            s = p.screen()
            boxes = [w for w in s.windows if w["name"] in ("msgbox", "warn4", "gwarn", "ww")
                     and any(re.search(r"(?i)server", t or "") for t in
                             [w.get("text")] + [c["text"] for c in w["widgets"]])]
            if not boxes:
                closed = True
                break
            ok = next((c for c in s.widgets(window=boxes[0], cls="QPushButton")), None)
            if ok:
                p.click(ok)
            else:
                p.key("Return")
            p.settle(0.5)
        assert closed, p.screen().texts()
        p.wait("the article still in the line",
               lambda s: s.widget(name="txtDema91", text="Surub M6"))

    server.start()
    with p.step("the server holds nothing of the lost save"):
        assert tables.rows("fisdoc") == [], tables.rows("fisdoc")
        assert lines(tables) == [], lines(tables)
        assert [s for s in tables.rows("stoc") if num(s["stoc"]) != 0] == []

    clerk.press(p, "Adauga")
    with p.step("after the server is back Adauga saves the line"):
        p.wait("Surub M6 among the lines",
               lambda s: any("Surub M6" in r["cells"] for w in s.widgets(name="Grd1")
                             for r in w.get("rows", [])), timeout=30)
    clerk.pick_from_list(p, "txtDema91", "piu", "Piulita M6")
    clerk.type_into(p, "cant", "4")
    clerk.type_into(p, "prun", "1.25")
    clerk.press(p, "Adauga")
    with p.step("a second line follows"):
        p.wait("Piulita M6 among the lines",
               lambda s: any("Piulita M6" in r["cells"] for w in s.widgets(name="Grd1")
                             for r in w.get("rows", [])))
    p.shot("after-the-server-is-back")
    with p.step("one header numbered 1, the two lines and their stock"):
        heads = tables.rows("fisdoc")
        assert [(h["fetr"], h["fldo"], num(h["nrdo"])) for h in heads] == [("re", "NI", 1)], heads
        assert lines(tables) == [(1, 10), (2, 4)], lines(tables)
        stock = {num(s["artnr"]): num(s["stoc"]) for s in tables.rows("stoc")}
        assert stock == {Decimal(1): Decimal(10), Decimal(2): Decimal(4)}, stock
