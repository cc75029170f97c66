"""What every scenario does as a clerk: the first start that makes the root user, the login,
the main window's commands. Keys and clicks only."""

import re

ROOT_USER = "root"
ROOT_PASSWORD = "Parola1"


def first_start(p):
    """Starts the program on its new installation and makes the root user: the window asks for
    the name and the password twice; the main window follows."""
    p.start()
    with p.step("the first start asks for the root user"):
        p.wait_window(name="u_new")
        p.wait_focus("new_name")
        p.type(ROOT_USER)
        p.key("Tab")
        p.type(ROOT_PASSWORD)
        p.key("Tab")
        p.type(ROOT_PASSWORD)
        p.key("Return")
    return main_window(p)


def login(p, user=ROOT_USER, password=ROOT_PASSWORD):
    """Types the user and the password into the login window and presses Enter."""
    with p.step(f"login as {user}"):
        p.wait_window(name="u_log")
        p.wait_focus(re.compile("^(name|pw)$"))
        if p.screen().focus["name"] == "name":
            p.key("ctrl+a")
            p.type(user)
            p.key("Tab")
        p.wait_focus("pw")
        p.type(password)
        p.key("Return")


def main_window(p):
    with p.step("the main window shows its toolbar"):
        return p.wait("the main window's toolbar",
                      lambda s: s.widget(s.window(name="tarvelw"), text="Tranzactii")
                      and not s.modal and s.window(name="tarvelw"))


def toolbar(p, text):
    """Clicks the toolbar button with this caption."""
    with p.step(f"click {text} on the toolbar"):
        b = p.wait(f"the toolbar button {text}",
                   lambda s: s.widget(s.window(name="tarvelw"), cls="QToolButton", text=text))
        p.click(b)


def menu(p, *path):
    """Opens the main window's menu and clicks through the path of captions."""
    with p.step("menu " + " > ".join(path)):
        bar = p.wait("the menu bar", lambda s: s.widget(s.window(name="tarvelw"), cls="QMenuBar"))
        first = next(a for a in bar["actions"] if a["text"].replace("&", "") == path[0])
        p.click(None, at=(first["rect"]["x"] + 5, first["rect"]["y"] + 5))
        for caption in path[1:]:
            def item(s, caption=caption):
                for w in s.windows:
                    for a in w.get("actions", []):
                        if a["text"].replace("&", "").strip() == caption:
                            return a
                return None
            a = p.wait(f"the menu item {caption}", item)
            p.click(None, at=(a["rect"]["x"] + 10, a["rect"]["y"] + a["rect"]["h"] // 2))


def leave(p):
    """Iesire from the main window's menu."""
    menu(p, "TARVEL", "Iesire")


def open_documents(p):
    """Tranzactii on the toolbar: the document window, on its kind box."""
    toolbar(p, "Tranzactii")
    with p.step("the document window opens on the kind box"):
        return p.wait_focus("fetr")


def start_document(p, kind, form=None, number=None):
    """Types the kind and takes the proposed form (or types `form`) and number (or types
    `number`): the focus reaches the date."""
    with p.step(f"a new document of kind {kind}" + (f", form {form}" if form else "")):
        if p.screen().focus["name"] != "fetr":
            p.click(p.screen().widget(name="fetr"))
        p.wait_focus("fetr")
        p.key("ctrl+a")
        p.type(kind)
        p.key("Tab")
        p.wait_focus("fldo")
        if form:
            p.key("ctrl+a")
            p.type(form)
        p.key("Tab")
        p.wait_focus("nrdo")
        if number:
            p.key("ctrl+a")
            p.type(number)
        p.key("Tab")
        p.wait_focus("data")
        return p.screen()


def pick_from_list(p, box_name, typed, row_text, box_index=0):
    """Types part of a name into a lookup box and Tab: the list opens on the rows; the row with
    `row_text` is taken by a click on it and Enter. Gives the list window as it showed."""
    with p.step(f"{typed!r} in {box_name} opens its list"):
        box = p.wait(f"the box {box_name}",
                     lambda s: (s.widgets(name=box_name) or [None])[box_index])
        p.click(box)
        p.wait_focus(box_name)
        p.key("ctrl+a")
        p.type(typed)
        p.key("Tab")

        def shown_row(s):
            for w in s.windows:
                if w is s.modal and w["name"].lower().startswith("frmgk"):
                    for c in w["widgets"]:
                        for r in c.get("rows", []):
                            if row_text in r["cells"] and "rect" in r:
                                return w, r
            return None
        win, row = p.wait(f"the list with {row_text}", shown_row)
    with p.step(f"{row_text} taken from the list"):
        r = row["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 60), r["y"] + r["h"] // 2))
        p.key("Return")
        p.wait_gone("the list", lambda s: s.window(name=win["name"]))
    return win


def type_into(p, box_name, text):
    """Types into the box that has the focus, which must be `box_name`, then Tab."""
    with p.step(f"{text!r} into {box_name}"):
        try:
            p.wait_focus(box_name, timeout=4)
        except AssertionError:
            # Under a heavy load the cursor can land a box further after a list closes; a
            # clerk clicks the box then.
            print(f"the focus was not on {box_name}: clicked it")
            p.click(p.screen().widget(name=box_name))
            p.wait_focus(box_name)
        p.key("ctrl+a")
        p.type(text)
        p.key("Tab")


def press(p, caption):
    """Clicks the button with this caption in the active window."""
    with p.step(f"press {caption}"):
        b = p.wait(f"the button {caption}",
                   lambda s: next((w for w in s.widgets(s.active, cls="QPushButton")
                                   if w["text"].replace("&", "") == caption and w["enabled"]),
                                  None))
        p.click(b)


def choose_in_combo(p, box_name, row_text):
    """Clicks the drop-down list `box_name` and, in the list it opens, the row that begins with
    `row_text`; the list closes and the box shows the row."""
    with p.step(f"{row_text} chosen in {box_name}"):
        p.click(p.wait(f"the list {box_name}", lambda s: s.widget(name=box_name)))

        def shown_row(s):
            for w in s.widgets(cls="QComboBoxListView"):
                for r in w.get("rows", []):
                    if r["cells"] and r["cells"][0].startswith(row_text) and "rect" in r:
                        return r
            return None
        r = p.wait(f"the row {row_text}", shown_row)["rect"]
        p.click(None, at=(r["x"] + min(r["w"] // 2, 40), r["y"] + r["h"] // 2))
        p.wait(f"{box_name} shows {row_text}",
               lambda s: (s.widget(name=box_name) or {}).get("text", "").startswith(row_text)
               and not s.widgets(cls="QComboBoxListView"))


def currency_line(p, name, typed, qty, price, lei=None):
    """A line of the currency lines page (kind fc): the article picked by part of its name, its
    price in currency and quantity typed, "Adauga"; it shows in the lines grid. With `lei`, the
    page's price in lei must show that figure once the price in currency is typed."""
    pick_from_list(p, "txtDema91", typed, name)
    type_into(p, "tran.pret", price)
    if lei is not None:
        with p.step(f"the price in lei {lei}"):
            p.wait(f"the price in lei {lei}",
                   lambda s: any(w["text"].strip() == lei for w in s.widgets(cls="QLineEdit")))
    p.click(p.screen().widget(name="cant"))
    type_into(p, "cant", qty)
    press(p, "Adauga")
    with p.step(f"the line of {name} in the lines grid"):
        p.wait(f"the line of {name}",
               lambda s: any(name in r["cells"] for w in s.widgets(name="Grd1")
                             for r in w.get("rows", [])))
