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
