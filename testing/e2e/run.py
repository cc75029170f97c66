#!/usr/bin/env python3
"""Runs one end-to-end scenario: python3 testing/e2e/run.py <scenario> --build <build dir>.

A scenario is testing/e2e/scenarios/<name>.py with a run(program, tables) function; the
program is started on a fresh demonstration installation under its own Xvfb. Pictures of
failing steps (and those a scenario keeps) go to <build>/e2e-screenshots/<name>/, with the
program's output in program.log there. --keep leaves the temporary installation in place.

A scenario that sets SERVER = True runs on a firm on the test MariaDB (server.py): its rows are
read back from there, and its database is dropped afterwards (kept with --keep). SERVER =
"private" gives it a server of its own instead (program.private_server), which it may stop."""

import argparse
import importlib.util
import os
import sys
import traceback

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

sys.path.insert(0, os.path.join(here, "scenarios"))
from harness import Program  # noqa: E402
from tables import Tables  # noqa: E402
import server  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scenario")
    ap.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    ap.add_argument("--keep", action="store_true")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    spec = importlib.util.spec_from_file_location(
        a.scenario, os.path.join(here, "scenarios", a.scenario + ".py"))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    program = Program(build, os.path.join(build, "e2e-screenshots"), a.scenario, keep=a.keep)
    tables = Tables(build, os.path.join(program.root, "_demo", "date"))
    database = None
    private = None
    try:
        if getattr(mod, "SERVER", False) == "private":
            # a server of the scenario's own, which it may stop and start again
            private = server.PrivateServer()
            program.private_server = private
            database = private.database(build, "tarvel_demo")
            program.server = database
            tables = database
        elif getattr(mod, "SERVER", False):
            database = server.test_server_database(build, a.scenario)
            program.server = database
            tables = database
        mod.run(program, tables)
    except Exception:
        traceback.print_exc()
        print(f"screenshots and program.log: {program.shots_dir}")
        if a.keep:
            print(f"installation kept in {program.root}")
        print("0 passed, 1 failed")
        return 1
    finally:
        program.close()
        if database and not a.keep and not private:
            database.drop()
        if private:
            private.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
