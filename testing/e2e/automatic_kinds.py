"""The firm's set-up the scenarios of kinds with an automatic form share: the kind row naming
the form's program, the installation's catalogue of the programs' queries, a cell typed in the
program's list, and a firm on the server set up while the program is closed."""

import os

import dbf

import clerk


def catalogue(p, program, query_set):
    """The installation's catalogue of the automatic kinds' queries: `program`'s query, whose
    set the companion program answers."""
    queries = os.path.join(p.root, "querys", "traut")
    os.makedirs(queries, exist_ok=True)
    t = dbf.Table(os.path.join(queries, "qrys.dbf"),
                  "name C(10); cod N(5,0); queryset C(20); into C(8)", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    t.append((program.upper(), 12, query_set, query_set))
    t.close()


def edit_kinds(p, change):
    """`change(table)` on the kind rows of the firm's own copy."""
    k = dbf.Table(f"{p.root}/_demo/date/fetr_.dbf", codepage="cp1250")
    k.open(dbf.READ_WRITE)
    change(k)
    k.close()


def add_kind(p, detr, cdetr, dotr, cdotr, program):
    """A kind row of the firm's own copy: an automatic form whose row names its program."""
    row = {"detr": detr, "cdetr": cdetr, "dotr": dotr, "cdotr": cdotr, "nr1": 1, "nr2": 999999,
           "aut": True, "qry": program}
    edit_kinds(p, lambda k: k.append(row))


def query_rows_shown(p):
    """Waits for the kind's query to fill the automatic lines page (its rows name the nut)."""
    with p.step("the kind's query fills the automatic lines page"):
        p.wait("the rows", lambda s: any(
            "Piulita M6" in r["cells"] for w in s.widgets(name="Grd1") for r in w.get("rows", [])))


def column(g, caption):
    return [h.lower() for h in g["headers"]].index(caption.lower())


def type_in_cell(p, list_grid, row, caption, text):
    """A click on the cell of row `row` under `caption` in the grid list_grid(screen) finds,
    `text` typed over it and Enter."""
    g = p.wait("the list", list_grid)
    r = g["rows"][row]["rect"]
    x, w = g["columns_x"][column(g, caption)]
    p.click(None, at=(x + min(w // 2, 20), r["y"] + r["h"] // 2))
    p.key("ctrl+a")
    p.type(text)
    p.key("Return")


def set_up_while_closed(p, what, prepare):
    """On a firm on the server: the first start made, the program left while prepare(p) sets
    the firm up (the step `what`), then started again up to its main window. Gives what
    prepare gave."""
    clerk.first_start(p)
    clerk.leave(p)
    p.ended()
    with p.step(what):
        made = prepare(p)
    p.start()
    clerk.login(p)
    clerk.main_window(p)
    return made
