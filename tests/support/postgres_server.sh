#!/usr/bin/env bash
# A private PostgreSQL server for the tests and benchmarks, never the
# system's own cluster: a fresh cluster in DIR (a folder under /tmp), run by
# an unprivileged user (the package's "postgres" user when we are root, for
# the server refuses to run as root; the caller otherwise), listening on a
# socket in DIR and on a free loopback port.
#
# usage: postgres_server.sh setup DIR     stops a server an earlier run left
#                                          in DIR, makes a new cluster, starts it
#        postgres_server.sh cleanup DIR   stops it and removes DIR
#        postgres_server.sh stop-now DIR  stops it as a crash would (immediate)
#        postgres_server.sh start DIR     starts it again after stop-now
#
# After setup DIR holds: port (the TCP port), password (the superuser's),
# user (the superuser's name) and server.log; the socket is DIR/.s.PGSQL.PORT.
# Without the server programs (package postgresql-15) setup says so and exits
# with 77, which the tests take as "skipped".
# Nothing runs from the caller's folder: a clone the postgres user cannot
# enter (CI as root) does not matter.
set -euo pipefail
action=${1:-}
dir=${2:-}
case $action in setup | cleanup | stop-now | start) ;; *)
  echo "usage: postgres_server.sh setup|cleanup|stop-now|start DIR" >&2
  exit 2
  ;;
esac
case $dir in /tmp/?*) ;; *)
  echo "postgres_server.sh: DIR must be a folder under /tmp, not '$dir'" >&2
  exit 2
  ;;
esac
data=$dir/data
superuser=formwick_admin
say() { echo "postgres_server.sh: $*" >&2; }

# initdb and pg_ctl: where pg_config says, else the newest server Debian
# installed (pg_config of libpq-dev may name a folder without them).
bindir=""
for candidate in "$(pg_config --bindir 2>/dev/null || true)" $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -n "$candidate" ] && [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
    bindir=$candidate
    break
  fi
done

# The server's own programs run as the unprivileged user, from DIR.
owner=""
if [ "$(id -u)" -eq 0 ]; then owner=postgres; fi
as_owner() {
  if [ -n "$owner" ]; then
    (cd / && runuser -u "$owner" -- "$@")
  else
    (cd / && "$@")
  fi
}

running() { [ -f "$data/postmaster.pid" ]; }

stop_server() { # MODE
  running || return 0
  [ -n "$bindir" ] && as_owner "$bindir/pg_ctl" -D "$data" stop -m "$1" -w -t 60 >/dev/null 2>&1 && return 0
  # pg_ctl could not stop it (a half-written pid file, programs removed):
  # end the postmaster named in the pid file, if it still runs.
  local pid
  pid=$(head -n 1 "$data/postmaster.pid" 2>/dev/null || true)
  if [[ $pid =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null || true)" = postgres ]; then
    kill -QUIT "$pid" 2>/dev/null || true
    for _ in $(seq 50); do [ -d "/proc/$pid" ] || break; sleep 0.1; done
  fi
  rm -f "$data/postmaster.pid"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_server() {
  as_owner "$bindir/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 120 start >/dev/null
}

case $action in
cleanup)
  [ -d "$dir" ] || exit 0
  stop_server fast
  rm -rf "$dir"
  exit 0
  ;;
stop-now)
  stop_server immediate
  exit 0
  ;;
start)
  start_server || { say "the server in $dir did not start:"; tail -n 20 "$dir/server.log" >&2; exit 1; }
  exit 0
  ;;
esac

# setup: first whatever an earlier, killed run left behind.
if [ -d "$dir" ]; then
  stop_server immediate
  rm -rf "$dir"
fi
if [ -z "$bindir" ]; then
  say "no PostgreSQL server programs (initdb, pg_ctl) are installed; the PostgreSQL tests are skipped." \
    "Install the package postgresql-15 (bash scripts/install-deps.sh test, or scripts/test.sh) to run them."
  exit 77
fi
if [ -n "$owner" ] && ! id "$owner" >/dev/null 2>&1; then
  say "running as root needs the user '$owner' (the package postgresql-15 makes it) to run the server"
  exit 1
fi
socket="$dir/.s.PGSQL.65535"
if [ ${#socket} -ge 107 ]; then
  say "the socket path $socket is too long for a Unix socket (107 bytes at most); choose a shorter DIR"
  exit 1
fi

mkdir -p "$dir"
chmod 755 "$dir"
[ -z "$owner" ] || chown "$owner" "$dir"
password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
umask 077
echo "$password" >"$dir/password"
echo "$superuser" >"$dir/user"
[ -z "$owner" ] || chown "$owner" "$dir/password"
# Local socket connections are trusted (the folder is the caller's); TCP
# connections need the password, so the tests can also try a wrong one.
as_owner "$bindir/initdb" -D "$data" -U "$superuser" --pwfile="$dir/password" -E UTF8 --locale=C.UTF-8 \
  --auth-local=trust --auth-host=scram-sha-256 --no-sync >"$dir/initdb.log" 2>&1 ||
  { say "initdb failed:"; cat "$dir/initdb.log" >&2; exit 1; }

# A free port can be taken by another program between the look and the
# start: try a few.
for attempt in 1 2 3 4 5; do
  port=$(free_port)
  cat >"$data/postgresql.auto.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
# A test server: its data is thrown away, so it needs no flush to disk.
fsync = off
full_page_writes = off
shared_buffers = 32MB
max_connections = 60
EOF
  [ -z "$owner" ] || chown "$owner" "$data/postgresql.auto.conf"
  if start_server; then
    echo "$port" >"$dir/port"
    chmod 644 "$dir/port" "$dir/user"
    exit 0
  fi
  stop_server immediate
  grep -q "could not bind\|could not create listen socket" "$dir/server.log" 2>/dev/null ||
    { say "the server did not start:"; tail -n 20 "$dir/server.log" >&2; exit 1; }
  say "port $port was taken (attempt $attempt), trying another"
done
say "no free port was found for the server"
exit 1
