"""A wrong password is refused clearly: the login window stays with the focus on the password
box, and the right one then passes."""

import clerk


def run(p, tables):
    clerk.first_start(p)
    clerk.leave(p)
    p.ended()
    p.start()
    clerk.login(p, password="gresita")
    with p.step("the refusal says the password is wrong"):
        p.wait_text("Parola incorecta")
    with p.step("the login window stays, on the password box"):
        p.key("Return")
        p.wait_focus("pw", window=None)
        w = p.screen().window(name="u_log")
        assert w is not None
    with p.step("the right password passes"):
        p.key("ctrl+a")
        p.type(clerk.ROOT_PASSWORD)
        p.key("Return")
    main = clerk.main_window(p)
    assert "root" in main["title"]
