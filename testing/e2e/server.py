"""The MariaDB server a scenario's firm works on, and its stored rows read back.

A scenario that sets SERVER = True runs on a database of its own on the test MariaDB that
scripts/test starts (its connection in the TARVEL_TEST_* variables, as for every server test);
the program makes the demonstration firm there at its first start (--demo-server). A scenario
that must stop the server in the middle of its work starts a private one instead
(PrivateServer, made as scripts/test-server.sh makes the test server).

The rows are read twice, as tables.py reads the local tables: with the project's reader
(server_rows, over the program's own ODBC layer) and with the mariadb client, an outside
reader; both must give the same rows."""

import decimal
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import uuid

from tables import agreed

DRIVER = "MariaDB Unicode"


class Database:
    """One database on a server: its connection string and its rows."""

    def __init__(self, build_dir, port, user, password, name, socket_path=None):
        self.reader = os.path.join(build_dir, "testing", "e2e", "server_rows")
        self.port = port
        self.user = user
        self.password = password
        self.name = name
        self.socket_path = socket_path
        self._cnf = tempfile.NamedTemporaryFile("w", prefix="tarvel-e2e-", suffix=".cnf",
                                                delete=False)
        os.chmod(self._cnf.name, 0o600)
        self._cnf.write(f"[client]\nhost=127.0.0.1\nport={port}\nuser={user}\n"
                        f"password={password}\n")
        self._cnf.close()

    @property
    def cs(self):
        return (f"DRIVER={{{DRIVER}}};SERVER=127.0.0.1;PORT={self.port};UID={self.user};"
                f"PWD={self.password};DATABASE={self.name};CHARSET=utf8mb4;")

    def client(self, sql, database=True, check=True):
        """The mariadb client's answer to `sql`, tab-separated rows with a heading."""
        args = ["mariadb", f"--defaults-extra-file={self._cnf.name}", "--batch",
                "--connect-timeout=5"]
        if database:
            args.append(self.name)
        # Read as bytes: text mode would turn a carriage return inside a cell into a line end.
        r = subprocess.run(args + ["-e", sql], capture_output=True)
        if check and r.returncode != 0:
            raise AssertionError(f"mariadb: {r.stderr.decode('utf-8', 'replace').strip()}")
        return r.stdout.decode("utf-8")

    def drop(self):
        self.client(f"drop database if exists `{self.name}`", database=False, check=False)
        os.unlink(self._cnf.name)

    # -- rows --------------------------------------------------------------------------------

    def ours(self, name, order):
        env = dict(os.environ, TARVEL_E2E_SERVER=self.cs)
        out = subprocess.run([self.reader, name, order], check=True, capture_output=True,
                             text=True, env=env).stdout
        return [json.loads(line) for line in out.splitlines() if line]

    def outside(self, name, order):
        out = self.client(f"select * from `{name}` order by {order}")
        # The client escapes a line feed inside a cell but not a carriage return: the rows are
        # split at line feeds only.
        lines = out.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if not lines:
            return []
        heads = [h.lower() for h in lines[0].split("\t")]
        rows = []
        for line in lines[1:]:
            cells = [None if c == "NULL" else unescape(c) for c in line.split("\t")]
            rows.append(dict(zip(heads, cells)))
        return rows

    def rows(self, name, deleted=False, order=None):
        """Every row of a table in the order of its line number or key, checked against the
        mariadb client. `deleted` is for the local tables' interface: the server keeps none."""
        del deleted
        order = order or ORDERS.get(name, "1")
        ours = agreed(lambda: self.ours(name, order), lambda: self.outside(name, order),
                      lambda a, b: differ(name, a, b))
        # The logical fields are one-digit flags on the server: read as the program reads them.
        flags = self.flags(name)
        for row in ours:
            for k in flags:
                if k in row and row[k] is not None:
                    row[k] = decimal.Decimal(str(row[k])) != 0
        return ours

    def flags(self, name):
        out = self.client("select lower(column_name) from information_schema.columns where "
                          f"table_schema = database() and table_name = '{name}' and "
                          "column_type = 'tinyint(1)'")
        return set(out.splitlines()[1:])


def differ(name, ours, theirs):
    """How the rows of the project's reader and of the mariadb client differ, or None."""
    if len(ours) != len(theirs):
        return f"{name}: {len(ours)} rows by server_rows, {len(theirs)} by the mariadb client"
    for a, b in zip(ours, theirs):
        for k, v in b.items():
            if k not in a:
                return f"{name}: column {k} missing from server_rows"
            if not same(a[k], v):
                return f"{name} field {k}: {a[k]!r} by server_rows, {v!r} by the mariadb client"
    return None


# The order the rows are read in: the order they were written.
ORDERS = {"tran": "no", "fisdoc": "fetr, fldo, nrdo", "stoc": "artnr, lp", "fismat": "artnr"}


def unescape(cell):
    return cell.replace("\\t", "\t").replace("\\n", "\n").replace("\\\\", "\\")


def same(ours, theirs):
    if ours is None or theirs is None:
        return ours in (None, "", False) and theirs in (None, "", "0")
    if isinstance(ours, bool):
        return str(int(ours)) == theirs
    try:
        return decimal.Decimal(str(ours)) == decimal.Decimal(theirs)
    except decimal.InvalidOperation:
        pass
    if theirs == "0000-00-00":
        return ours == ""
    return str(ours).rstrip() == theirs.rstrip()


def test_server_database(build_dir, scenario):
    """A new database for the scenario on the test MariaDB of scripts/test."""
    need = ("TARVEL_TEST_PORT", "TARVEL_TEST_USER", "TARVEL_TEST_PASSWORD")
    missing = [n for n in need if not os.environ.get(n)]
    if missing:
        raise AssertionError(f"{', '.join(missing)} not set: run the server scenarios through "
                             "scripts/test, which starts the test MariaDB")
    name = f"e2e_{scenario}_{uuid.uuid4().hex[:8]}"
    return Database(build_dir, os.environ["TARVEL_TEST_PORT"], os.environ["TARVEL_TEST_USER"],
                    os.environ["TARVEL_TEST_PASSWORD"], name)


class PrivateServer:
    """A MariaDB server of the scenario's own, which it may stop and start again: its data
    folder in a temporary folder, a free loopback port, a throwaway password."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="tarvel-e2e-mariadb-")
        self.data = os.path.join(self.work, "data")
        self.sock = os.path.join(self.work, "mysqld.sock")
        self.proc = None
        self.port = free_port()
        self.password = uuid.uuid4().hex
        os.makedirs(os.path.join(self.work, "tmp"))
        user = os.environ.get("USER") or subprocess.run(["id", "-un"], capture_output=True,
                                                         text=True).stdout.strip()
        self.os_user = user
        r = subprocess.run(["mariadb-install-db", "--no-defaults", f"--datadir={self.data}",
                            f"--user={user}", "--lower-case-table-names=1",
                            "--auth-root-authentication-method=socket", "--skip-test-db"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise AssertionError("mariadb-install-db: " + r.stdout + r.stderr)
        self.start()
        sql = (f"CREATE USER 'tarvel'@'127.0.0.1' IDENTIFIED BY '{self.password}'; "
               "GRANT ALL PRIVILEGES ON *.* TO 'tarvel'@'127.0.0.1';")
        subprocess.run(["mariadb", "--no-defaults", f"--socket={self.sock}", "-u", user, "-e",
                        sql], check=True)

    def start(self):
        self.proc = subprocess.Popen(
            ["mariadbd", "--no-defaults", f"--datadir={self.data}", f"--socket={self.sock}",
             f"--port={self.port}", "--bind-address=127.0.0.1", "--skip-name-resolve",
             f"--user={self.os_user}", f"--pid-file={self.work}/mysqld.pid",
             f"--log-error={self.work}/error.log", "--character-set-server=utf8mb4",
             "--collation-server=utf8mb4_bin", "--skip-log-bin", "--lower-case-table-names=1",
             "--innodb-buffer-pool-size=64M", f"--tmpdir={self.work}/tmp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("mariadbd ended: " + open(f"{self.work}/error.log").read())
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            time.sleep(0.1)
        raise AssertionError("mariadbd did not answer within 30 s")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def database(self, build_dir, name):
        return Database(build_dir, self.port, "tarvel", self.password, name)

    def close(self):
        self.stop()
        shutil.rmtree(self.work, ignore_errors=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
