"""First start and login: the new installation asks for the root user and its password, the
main window follows with the firm and the user; the program ends by "Iesire" and the next
start asks for the login (its Windows password box disabled, as no Windows account and station
were given), which the right password passes."""

import re

import clerk


def run(p, tables):
    main = clerk.first_start(p)
    with p.step("the main window names the firm folder, the slot and the user"):
        title = main["title"]
        assert title.startswith("_demo 0 root 1"), title
    with p.step("the users table holds root with a hashed password"):
        users = [u for u in tables.ours_at(p.root, "users") if not u["_deleted"]]
        assert [u["name"] for u in users] == ["root"], users
        assert clerk.ROOT_PASSWORD not in str(users[0]), "the password is stored in the clear"
    clerk.leave(p)
    with p.step("Iesire ends the program"):
        assert p.ended() == 0
    p.start()
    with p.step("the login window names the workstation and its account"):
        w = p.wait_window(name="u_log")
        assert re.fullmatch(r"[^\\]+\\[^\\]+", w["title"]), w["title"]
    with p.step("without a Windows account and station the Windows password box is disabled"):
        check = p.screen().widget(w, name="chk_accountpass")
        assert check and check["text"] == "verificare parola windows", check
        assert not check["enabled"], check
    clerk.login(p)
    clerk.main_window(p)
