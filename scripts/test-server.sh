# Sourced by scripts/test and scripts/bench-server: starts a private MariaDB server (its own
# data folder in a temporary directory, a unix socket and a free loopback port, a throwaway
# password) and exports its connection in TARVEL_TEST_* variables. The server is stopped and
# its folder removed when the sourcing script exits, on every path.
work=$(mktemp -d /tmp/tarvel-mariadb.XXXXXX)
server_pid=
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/data" "$work/files" "$work/tmp"
socket="$work/mysqld.sock"
user=$(id -un)
# Table names in lower case, as the servers on Windows keep them (lower_case_table_names=1),
# so that a name written in another case in a statement finds the same table.
if ! mariadb-install-db --no-defaults --datadir="$work/data" --user="$user" \
     --lower-case-table-names=1 --auth-root-authentication-method=socket --skip-test-db >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  exit 1
fi

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
# The server's work files go in its own folder: several test servers on one machine never
# share a temporary file name.
mariadbd --no-defaults --datadir="$work/data" --socket="$socket" --port="$port" \
  --bind-address=127.0.0.1 --skip-name-resolve --user="$user" --pid-file="$work/mysqld.pid" \
  --log-error="$work/error.log" --secure-file-priv="$work/files" --local-infile=1 \
  --character-set-server=utf8mb4 --collation-server=utf8mb4_bin --max-connections=500 \
  --innodb-buffer-pool-size=256M --skip-log-bin --lower-case-table-names=1 \
  --tmpdir="$work/tmp" &
server_pid=$!

for _ in $(seq 1 300); do
  if mariadb-admin --no-defaults --socket="$socket" -u"$user" ping >/dev/null 2>&1; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then cat "$work/error.log" >&2; exit 1; fi
  sleep 0.1
done

password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
mariadb --no-defaults --socket="$socket" -u"$user" <<SQL
CREATE USER 'tarvel'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER 'tarvel'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'tarvel'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'tarvel'@'localhost' WITH GRANT OPTION;
SQL

export TARVEL_TEST_SOCKET="$socket"
export TARVEL_TEST_PORT="$port"
export TARVEL_TEST_USER=tarvel
export TARVEL_TEST_PASSWORD="$password"
export TARVEL_TEST_FILES="$work/files"
export TARVEL_TEST_ODBC="DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=$port;UID=tarvel;PWD=$password;CHARSET=utf8mb4;"

