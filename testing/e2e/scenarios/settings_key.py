"""The installation's key at start. An installation in use (its root user made) whose files an
older version left with passwords in the clear (the user's PDF settings, the firm's parked
connection string) has them sealed by the program. Its key file then goes missing (an
administrator copied the folder without it): the next start says so in Romanian, with what to
do, and asks before making a new key. "No" makes none and leaves every sealed value as it was;
the start after that, answered "Yes", makes a whole 32-byte key readable by its owner only. No
file of the installation holds a password in the clear."""

import os
import re
import stat

import dbf

import clerk

MAIL_PW = "Posta#22"
SERVER_PW = "Ascuns9"
PARKED = ("DRIVER={MariaDB ODBC 3.1 Driver};SERVER=127.0.0.1;PORT=3306;UID=tarvel;PWD="
          + SERVER_PW + ";DATABASE=demo")
ASKED = "Creati o cheie de criptare noua?"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def installation_files(p):
    for folder, _, names in os.walk(p.root):
        for n in names:
            yield os.path.join(folder, n)


def no_clear_password(p):
    """Every file of the installation: neither password, and each PWD= followed by a seal."""
    for path in installation_files(p):
        data = read(path)
        for secret in (MAIL_PW, SERVER_PW):
            assert secret.encode() not in data, f"{path} holds a password in the clear"
        for m in re.finditer(rb"PWD=", data, re.IGNORECASE):
            assert data[m.end():m.end() + 4] == b"sb1:", \
                f"{path}: PWD= followed by {data[m.end():m.end() + 12]!r}"


def mpath_of(vzini):
    t = dbf.Table(vzini, codepage="cp1250")
    with t.open(dbf.READ_ONLY):
        return t[0]["mpath"].rstrip()


def answer(p, key_file, caption):
    """The key question, answered by a click on its button."""
    box = p.wait("the key question", lambda s: s.window(title=re.compile(re.escape(ASKED))))
    with p.step("the question says the key is missing, where, and what to do"):
        text = " ".join(p.screen().texts())
        assert "Lipseste fisierul cheii de criptare" in text, text
        assert key_file in text, text
        assert "Copiati fisierul din folderul vechi al instalarii" in text, text
        assert "trebuie introduse din nou" in text, text
    with p.step(f"answer {caption}"):
        button = p.wait(f"the button {caption}",
                        lambda s: next((b for b in s.widgets(box, cls="QPushButton")
                                        if re.fullmatch(caption, b["text"].replace("&", ""))),
                                       None))
        p.click(button)
        p.wait_gone("the key question", lambda s: s.window(title=re.compile(re.escape(ASKED))))


def run(p, tables):
    key_file = os.path.join(p.root, "tarvel.key")
    pdfsettings = os.path.join(p.root, ".root", "pdfsettings.xml")
    vzini = os.path.join(p.root, "_demo", "vzini.dbf")

    clerk.first_start(p)
    with p.step("the first start makes the key unasked"):
        assert os.path.getsize(key_file) == 32
    clerk.open_documents(p)
    p.key("Escape")
    clerk.main_window(p)
    clerk.leave(p)
    p.ended()

    with p.step("an older version's files: the mail password and a parked string in the clear"):
        image = read(pdfsettings).decode()
        image, n = re.subn(r'(<Setting Name="mail_pw"[^>]*>\s*)<Value Profile="\(Default\)" />',
                           lambda m: m.group(1) + f'<Value Profile="(Default)">{MAIL_PW}</Value>',
                           image)
        assert n == 1, image
        with open(pdfsettings, "w", newline="") as f:
            f.write(image)
        t = dbf.Table(vzini, codepage="cp1250")
        t.open(dbf.READ_WRITE)
        t.add_fields("mpath C(254)")
        with t[0] as row:
            row["mpath"] = PARKED
        t.close()

    p.start()
    clerk.login(p)
    clerk.main_window(p)
    clerk.open_documents(p)
    p.key("Escape")
    clerk.main_window(p)
    clerk.leave(p)
    p.ended()
    with p.step("the clear passwords read once are kept sealed"):
        assert "sb1:" in read(pdfsettings).decode()
        parked = mpath_of(vzini)
        assert parked.startswith("DRIVER={MariaDB ODBC 3.1 Driver};SERVER=127.0.0.1;"), parked
        assert "PWD=sb1:" in parked, parked
        no_clear_password(p)
    sealed_pdf = read(pdfsettings)
    sealed_mpath = mpath_of(vzini)
    old_key = read(key_file)

    with p.step("the key file goes missing"):
        os.unlink(key_file)
    p.start()
    answer(p, key_file, "(No|Nu)")
    with p.step("No makes no key, and the program goes on to the login"):
        p.wait_window(name="u_log")
        assert not os.path.exists(key_file)
        assert not [n for n in os.listdir(p.root) if n.startswith("tarvel.key")]
    clerk.login(p)
    clerk.main_window(p)
    clerk.open_documents(p)
    p.key("Escape")
    clerk.main_window(p)
    clerk.leave(p)
    p.ended()
    with p.step("without the key every sealed value stays as it was"):
        assert not os.path.exists(key_file)
        assert read(pdfsettings) == sealed_pdf
        assert mpath_of(vzini) == sealed_mpath
        no_clear_password(p)

    p.start()
    answer(p, key_file, "(Yes|Da)")
    with p.step("Yes makes a whole new key, readable by its owner only"):
        p.wait_window(name="u_log")
        key = read(key_file)
        assert len(key) == 32, len(key)
        assert key != old_key
        mode = stat.S_IMODE(os.stat(key_file).st_mode)
        assert mode == 0o600, oct(mode)
        assert [n for n in os.listdir(p.root) if n.startswith("tarvel.key")] == ["tarvel.key"]
    clerk.login(p)
    clerk.main_window(p)
    clerk.toolbar(p, "Tranzactii")
    with p.step("the mail password sealed with the lost key is said, not shown"):
        told = p.wait_text("parola mail_pw nu se poate citi")
        assert "Introduceti-o din nou in CONFIGURARE PDF" in told, told
        assert MAIL_PW not in " ".join(p.screen().texts())
    clerk.press(p, "OK")
    with p.step("the document window opens on the kind box"):
        p.wait_focus("fetr")
    p.key("Escape")
    clerk.main_window(p)
    clerk.leave(p)
    p.ended()
    with p.step("the values sealed with the lost key are left as they were"):
        assert read(pdfsettings) == sealed_pdf
        assert mpath_of(vzini) == sealed_mpath
        no_clear_password(p)
