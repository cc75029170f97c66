#!/usr/bin/env bash
# scripts/run --server --exit-at-login, as a user starts the demonstration on its own server:
# the first start makes the server's data folder under the demonstration folder, the firm's
# database with the structure catalogue's tables and the demonstration rows, and shows the first
# start's login window; the server is stopped when the program ends; the firm's settings keep
# the connection with its password sealed; a second start finds the same server and firm.
# Usage: run_server.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$1" && pwd)
tmp=$(mktemp -d /tmp/tarvel-run-server.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

start() {
  TARVEL_RUN_NO_BUILD=1 TARVEL_BUILD_DIR="$build" TARVEL_DEMO_DIR="$tmp/demo" \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp" HOME="$tmp" \
    timeout 240 "$root/scripts/run" --server --exit-at-login >"$tmp/out.txt" 2>&1 || {
      cat "$tmp/out.txt" >&2; fail "scripts/run --server --exit-at-login ended with $?"; }
  cat "$tmp/out.txt"
}

start
grep -q "login window shown: u_new" "$tmp/out.txt" || fail "no first-start login window"
db=$tmp/demo/mariadb
[ -d "$db/data/mysql" ] || fail "no server data folder under the demonstration folder"
for t in fismat fisdoc tran stoc cli fur; do
  ls "$db/data/tarvel_demo/$t".* >/dev/null 2>&1 || fail "the table $t is not on the server"
done
pid=$(cat "$db/mysqld.pid" 2>/dev/null || true)
if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then fail "the server still runs after the program"; fi
password=$(cat "$db/password")
[ "$(stat -c %a "$db/password")" = 600 ] || fail "the server's password file is readable by others"
grep -q "DATABASE=tarvel_demo" "$tmp/demo/_demo/vzini.dbf" || fail "the firm's settings hold no connection"
if grep -q -- "$password" "$tmp/demo/_demo/vzini.dbf"; then fail "the password is in the clear"; fi

# the second start: the same server and firm, no new installation
start
grep -q "login window shown: u_new" "$tmp/out.txt" || fail "no login window at the second start"
pid=$(cat "$db/mysqld.pid" 2>/dev/null || true)
if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then fail "the server still runs after the second start"; fi
echo "1 passed, 0 failed"
