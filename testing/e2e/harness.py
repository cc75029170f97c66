"""Drives the real tarvelw as a clerk does: keys and clicks through the window system, and
waits for a window, a box or a text to appear.

The program runs on the X11 platform under its own Xvfb; keys and clicks go in with xdotool,
so Qt's modal checks and focus handling see them as they see a user's. What is on screen is
read through the program's read-only widget probe (TARVEL_WIDGET_PROBE): titles, box texts,
the focused box, the rows a list shows. Nothing here calls into a window or the engine.

A step that fails leaves a picture of the screen in the scenario's folder of screenshots.
"""

import contextlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time


class StepFailed(AssertionError):
    pass


def _matches(value, want):
    if want is None:
        return True
    if isinstance(want, re.Pattern):
        return bool(want.search(value or ""))
    return value == want


class Widget(dict):
    """One widget as the probe shows it (a dict with its fields), with the window it is in."""

    @property
    def center(self):
        r = self["rect"]
        return r["x"] + r["w"] // 2, r["y"] + r["h"] // 2


class Screen:
    """One answer of the probe: the shown windows and where the focus is."""

    def __init__(self, tree):
        self.tree = tree
        self.windows = [Widget(w) for w in tree["windows"]]
        self.by_id = {}
        for w in self.windows:
            self.by_id[w["id"]] = w
            for c in w["widgets"]:
                self.by_id[c["id"]] = Widget(c, window=w["id"])

    def window(self, title=None, name=None):
        for w in self.windows:
            if _matches(w.get("title"), title) and _matches(w.get("name"), name):
                return w
        return None

    def widgets(self, window=None, name=None, cls=None, text=None):
        wins = [window] if window else self.windows
        out = []
        for w in wins:
            for c in w["widgets"]:
                if (_matches(c["name"], name) and _matches(c["class"], cls)
                        and _matches(c["text"], text)):
                    out.append(Widget(c, window=w["id"]))
        return out

    def widget(self, window=None, name=None, cls=None, text=None):
        found = self.widgets(window, name, cls, text)
        return found[0] if found else None

    @property
    def focus(self):
        return self.by_id.get(self.tree["focus"])

    @property
    def active(self):
        return self.by_id.get(self.tree["active"])

    @property
    def modal(self):
        return self.by_id.get(self.tree["modal"])

    def texts(self):
        """Every text on screen, for messages whose box has no name."""
        out = []
        for w in self.windows:
            out.append(w.get("title") or "")
            out.append(w.get("text") or "")
            out.extend(c["text"] for c in w["widgets"] if c["text"])
        return out


class Program:
    """The program under test on a fresh demonstration installation."""

    def __init__(self, build_dir, shots_dir, scenario, keep=False):
        self.build_dir = build_dir
        self.scenario = scenario
        self.shots_dir = os.path.join(shots_dir, scenario)
        shutil.rmtree(self.shots_dir, ignore_errors=True)
        os.makedirs(self.shots_dir, exist_ok=True)
        self.tmp = tempfile.mkdtemp(prefix="tarvel-e2e-")
        self.keep = keep
        self.root = os.path.join(self.tmp, "demo")
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(self.root)
        os.makedirs(self.home)
        self.xvfb = None
        self.wm = None
        self.proc = None
        self.display = None
        self.step_name = "start"
        self.step_no = 0
        # The database the firm works on (server.Database); none: the local tables.
        self.server = None

    # -- starting and stopping -------------------------------------------------------------

    def start_display(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()
        # A window manager, as on a clerk's desktop: it activates a window when it is shown and
        # gives the activation back to the parent when a dialog closes.
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            got = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                 env={"DISPLAY": self.display, "PATH": os.environ["PATH"]},
                                 capture_output=True, text=True).stdout
            if "window id" in got:
                break
            time.sleep(0.05)

    def env(self):
        env = dict(os.environ)
        for k in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
            env.pop(k, None)
        env.update({"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb", "HOME": self.home,
                    "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
                    "XDG_RUNTIME_DIR": self.tmp, "TARVEL_WIDGET_PROBE": self.socket_path,
                    "LANG": "C.UTF-8"})
        return env

    @property
    def socket_path(self):
        return os.path.join(self.tmp, "probe.sock")

    def start(self, args=()):
        """Starts tarvelw as scripts/run does: the native library beside the installation,
        then the program on it with --demo (and --demo-server on a server's database, whose
        connection string goes in the environment, as scripts/run --server gives it)."""
        if not self.display:
            self.start_display()
        shutil.copy2(os.path.join(self.build_dir, "native", "libkorvanet.so"), self.root)
        with contextlib.suppress(FileNotFoundError):
            os.unlink(self.socket_path)
        self.log = open(os.path.join(self.shots_dir, "program.log"), "ab")
        env = self.env()
        server_args = []
        if self.server:
            env["TARVEL_DEMO_SERVER"] = self.server.cs
            server_args = ["--demo-server"]
        self.proc = subprocess.Popen(
            [os.path.join(self.build_dir, "app", "tarvelw", "tarvelw"), "--root", self.root,
             "--demo", *server_args, *args], cwd=self.tmp, env=env, stdout=self.log,
            stderr=subprocess.STDOUT)
        # the firm is made on the server at the first start
        deadline = time.time() + (90 if self.server else 30)
        while True:
            if self.proc.poll() is not None:
                raise StepFailed(f"tarvelw ended at start with {self.proc.returncode}")
            try:
                self._ask("tree")
                break
            except OSError:
                if time.time() > deadline:
                    raise StepFailed("tarvelw offered no probe in time") from None
                time.sleep(0.05)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def close(self):
        self.stop()
        if self.wm:
            self.wm.terminate()
            self.wm.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if not self.keep:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def ended(self, timeout=10):
        """Waits for the program to end by itself; its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"{self.step_name}: the program did not end") from None

    # -- reading the screen ----------------------------------------------------------------

    def _ask(self, request):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(20)
            s.connect(self.socket_path)
            s.sendall(request.encode() + b"\n")
            data = b""
            while not data.endswith(b"\n"):
                chunk = s.recv(1 << 20)
                if not chunk:
                    break
                data += chunk
        return json.loads(data)

    def screen(self):
        if self.proc.poll() is not None:
            raise StepFailed(f"{self.step_name}: the program ended ({self.proc.returncode})")
        return Screen(self._ask("tree"))

    def shot(self, name):
        path = os.path.join(self.shots_dir, f"{name}.png")
        try:
            if self.proc and self.proc.poll() is None:
                self._ask("shot " + path)
        except OSError:
            pass
        return path

    def wait(self, what, pred, timeout=15):
        """Polls the screen until pred(screen) gives something true; returns it."""
        deadline = time.time() + timeout
        last = None
        while True:
            scr = self.screen()
            got = pred(scr)
            if got:
                return got
            last = scr
            if time.time() > deadline:
                raise StepFailed(f"{self.step_name}: waited {timeout} s for {what}; on screen: "
                                 + describe(last))
            time.sleep(0.1)

    def wait_window(self, title=None, name=None, timeout=15):
        return self.wait(f"the window {title or name}",
                         lambda s: s.window(title, name), timeout)

    def wait_focus(self, name=None, window=None, timeout=10):
        def focused(s):
            f = s.focus
            if not f:
                return None
            if name is not None and not _matches(f["name"], name):
                return None
            if window is not None and not _matches(s.by_id[f["window"]].get("title"), window):
                return None
            return f
        return self.wait(f"the focus on {name}", focused, timeout)

    def wait_text(self, pattern, timeout=10):
        rx = re.compile(pattern)
        return self.wait(f"a text matching {pattern!r}",
                         lambda s: next((t for t in s.texts() if rx.search(t)), None), timeout)

    def wait_gone(self, what, pred, timeout=10):
        return self.wait(f"{what} to go", lambda s: not pred(s), timeout)

    def settle(self, seconds=0.3):
        time.sleep(seconds)

    # -- input -----------------------------------------------------------------------------

    def _xdo(self, *args):
        subprocess.run(["xdotool", *args], env={"DISPLAY": self.display,
                                                 "PATH": os.environ["PATH"]}, check=True)

    def key(self, *keys):
        """Key presses by X key names: "Tab", "Return", "Escape", "ctrl+Return"."""
        for k in keys:
            self._xdo("key", "--clearmodifiers", k)
            time.sleep(0.08)

    def type(self, text):
        # "--": a text such as "-5" is typed, not taken for an option
        self._xdo("type", "--delay", "25", "--", text)
        time.sleep(0.1)

    def click(self, widget, button=1, double=False, at=None):
        if widget is not None and widget.get("window"):
            self._active_before_click(widget["window"])
        x, y = at if at else widget.center
        self._xdo("mousemove", "--sync", str(x), str(y))
        self._xdo("click", *(["--repeat", "2", "--delay", "80"] if double else []), str(button))
        time.sleep(0.15)

    def _active_before_click(self, window, timeout=3):
        """Waits a little for the window a click is meant for to be the active one (or the open
        popup): a click that reaches a window the window manager has not yet activated after a
        dialog or a list closed can be taken for the activation alone and lost. A click meant
        for another window than the active one still goes, once the time is up."""
        deadline = time.time() + timeout
        while True:
            tree = self.screen().tree
            if window in (tree.get("active"), tree.get("popup")):
                return
            if time.time() > deadline:
                print(f"[harness] {self.step_name}: clicked in a window that is not active",
                      file=sys.stderr)
                return
            time.sleep(0.05)

    def drag(self, start, end, steps=10):
        """The left button pressed at `start`, moved to `end` in steps and let go there."""
        self._xdo("mousemove", "--sync", str(start[0]), str(start[1]))
        self._xdo("mousedown", "1")
        time.sleep(0.15)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self._xdo("mousemove", "--sync", str(x), str(y))
            time.sleep(0.05)
        time.sleep(0.2)
        self._xdo("mouseup", "1")
        time.sleep(0.3)

    # -- steps -----------------------------------------------------------------------------

    @contextlib.contextmanager
    def step(self, name):
        """A named step: a failure inside it leaves a picture of the screen."""
        self.step_no += 1
        self.step_name = name
        try:
            yield
        except Exception:
            self.shot(f"{self.step_no:02d}-failed-{slug(name)}")
            raise


def slug(text):
    return re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")[:60]


def describe(scr):
    parts = []
    for w in scr.windows:
        texts = [t for t in [w["text"]] + [c["text"] for c in w["widgets"]] if t][:25]
        parts.append(f"[{w.get('title')!r} {w['name']!r} {texts}]")
    f = scr.focus
    parts.append(f"focus={f['name'] if f else None}")
    return " ".join(parts)
