"""A passive client deleted on a firm on the server: Nomenclatoare > Carti clienti lists the
clients; the card of Client Unu SRL (no documents) says with Documente that it has none, and
Stergere asks the one question "Stergeti clientul pasiv Client Unu SRL ?" (no list, no password).
"Da" deletes it: the card closes, the list comes back without the client, and on the server the
client's row is gone with its contacts, visits and per-group discounts, while Client Doi SRL
keeps its own."""

import os

import dbf

import clerk

SERVER = True

SIDE_TABLES = ("pcontact", "vizite", "pred")


def operation_level(p, prog, level):
    """What the firm's administrator keeps in the program's table of operation levels, made
    before the program starts: operation `prog` for users of `level` and above."""
    t = dbf.Table(os.path.join(p.root, "policy.dbf"), "prog C(40); level N(1,0)",
                  codepage="cp1250")
    t.open(dbf.READ_WRITE)
    t.append((prog, level))
    t.close()


def blank_row(server, table, given):
    """A row of `table` with the columns given and every other mandatory column blank."""
    cols, vals = list(given), [str(v) for v in given.values()]
    out = server.client(
        "select lower(column_name), data_type from information_schema.columns where "
        f"table_schema = database() and table_name = '{table}' and is_nullable = 'NO' and "
        "column_default is null")
    for line in out.splitlines()[1:]:
        name, kind = line.split("\t")
        if name in given:
            continue
        cols.append(name)
        vals.append("'0000-00-00'" if kind == "date"
                    else "0" if kind in ("decimal", "int", "tinyint", "smallint") else "''")
    server.client(f"insert into {table} ({', '.join(cols)}) values ({', '.join(vals)})")


def list_row(s, text):
    """The row of the clients' list that shows `text`, with the list."""
    w = s.window(name="cartipart")
    if not w or w is not s.modal:
        return None
    for c in w["widgets"]:
        for r in (c.get("rows", []) if c["name"] == "Grd1" else []):
            if text in r["cells"] and "rect" in r:
                return w, r
    return None


def list_names(s):
    w = s.window(name="cartipart")
    return [n for c in (w["widgets"] if w else []) if c["name"] == "Grd1"
            for r in c.get("rows", []) for n in r["cells"] if n.startswith("Client ")]


def message(s, name, text):
    w = s.window(name=name)
    if not w:
        return None
    shown = " ".join(t for t in [w.get("text")] + [c["text"] for c in w["widgets"]] if t)
    # a question shows its text over several lines
    return w if " ".join(text.split()) in " ".join(shown.split()) else None


def run(p, tables):
    server = p.server
    clerk.first_start(p)
    with p.step("the clients' contacts, visits and per-group discounts on the server"):
        for t in SIDE_TABLES:
            for codi in (1, 2):
                blank_row(server, t, {"codi": codi})
    clerk.menu(p, "TARVEL", "Nomenclatoare", "Carti clienti")
    with p.step("the list of the clients"):
        p.wait("Client Unu SRL in the list", lambda s: list_row(s, "Client Unu SRL"))
        names = list_names(p.screen())
        print("the list shows:", names)
        assert names == ["Client Doi SRL", "Client Unu SRL"], names
    p.shot("clients")
    with p.step("Enter on Client Unu SRL opens its card"):
        _, row = list_row(p.screen(), "Client Unu SRL")
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        card = p.wait_window(name="cartepart")
        s = p.screen()
        shown = (s.widget(card, name="codi")["text"], s.widget(card, name="denu")["text"])
        print("the card:", card["title"], shown)
        assert card["title"] == "CLIENT" and shown == ("1", "Client Unu SRL"), (card, shown)

    with p.step("Documente: the client has no documents"):
        clerk.press(p, "Documente")
        w = p.wait("the message", lambda s: next(
            (w for w in s.windows if w is not card and w["name"] != "tarvelw"
             and message(s, w["name"], "Nu exista documente pt acest client.")), None))
        print("Documente said:", w["name"])
        p.key("Return")
        p.wait_gone("the message", lambda s: s.window(name=w["name"]))
        p.wait("the card active again", lambda s: s.active and s.active["name"] == "cartepart")

    with p.step("Stergere asks the one question of a passive client"):
        clerk.press(p, "Stergere")
        q = p.wait("the question",
                   lambda s: message(s, "nuda", "Stergeti clientul pasiv Client Unu SRL ?"))
        p.shot("question")
        p.click(p.screen().widget(q, name="nuda_da"))
        p.wait_gone("the question", lambda s: s.window(name="nuda"))
    with p.step("the card closes and the list comes back without the client"):
        p.wait_gone("the card", lambda s: s.window(name="cartepart"))
        p.wait("the list again", lambda s: list_row(s, "Client Doi SRL"))
        names = list_names(p.screen())
        print("the list shows:", names)
        assert names == ["Client Doi SRL"], names
        assert not any(w["name"] == "passw" for w in p.screen().windows)
    p.shot("after")
    with p.step("Esc leaves the list"):
        p.key("Escape")
        p.wait_gone("the list", lambda s: s.window(name="cartipart"))

    with p.step("on the server: the client's row and its side rows are gone"):
        clients = [(int(r["codi"]), r["denu"].strip()) for r in tables.rows("cli", order="codi")]
        print("the clients:", clients)
        assert clients == [(2, "Client Doi SRL")], clients
        for t in SIDE_TABLES:
            left = sorted(int(r["codi"]) for r in tables.rows(t, order="codi"))
            print(f"{t}:", left)
            assert left == [2], (t, left)
