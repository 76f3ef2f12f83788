#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, and ends
# that server afterwards. Exits 77 (a skip for ctest) when Xvfb cannot start;
# otherwise with the command's status.
#
# Display numbers: a session takes a number only while it holds the lock file
# /tmp/.formwick-xvfb-N.lock, and keeps the lock until its server has fully
# ended. A server that is going away removes its socket after it gives up its
# own lock file, so without this a new server on the same number could lose
# its socket to the old one. A number some other X server already uses makes
# Xvfb end at once, and the next number is tried. Xvfb reports the number
# once it takes clients (-displayfd), so no probe server is ever needed.
# usage: xvfb_session.sh [-s "SERVER OPTIONS"] COMMAND [ARG...]
set -euo pipefail
options="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then options=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: xvfb_session.sh [-s \"SERVER OPTIONS\"] COMMAND [ARG...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (scripts/install-deps.sh test installs it)"; exit 77; }
command -v flock >/dev/null || { echo "SKIPPED: flock is not installed"; exit 77; }

work=$(mktemp -d)
server=
stop_server() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  server=
}
trap 'stop_server; rm -rf "$work"' EXIT

# Starts Xvfb on display $1 (its lock already held); true once it takes
# clients, false when it ended (the number is taken) or never got ready.
start_server() {
  : >"$work/display"
  # -noreset: the server does not start over each time its last client
  # leaves; a client connecting during such a reset (a program started just
  # as an xdotool call ended) would be refused.
  # shellcheck disable=SC2086 # the options are words for the server
  Xvfb ":$1" -displayfd 3 -nolisten tcp -noreset $options 3>"$work/display" 2>"$work/log" &
  server=$!
  # A loaded machine may take a while to start the server: it is waited for
  # as long as it runs, up to 60 s.
  for _ in $(seq 600); do
    grep -qx '[0-9][0-9]*' "$work/display" 2>/dev/null && return 0
    kill -0 "$server" 2>/dev/null || { wait "$server" 2>/dev/null || true; server=; return 1; }
    sleep 0.1
  done
  stop_server
  return 1
}

number=
first=$((10 + RANDOM % 400))
for offset in $(seq 0 99); do
  n=$((first + offset))
  exec 9>"/tmp/.formwick-xvfb-$n.lock"
  if flock -n 9 && start_server "$n"; then number=$n; break; fi
  exec 9>&-
done
[ -n "$number" ] || { echo "SKIPPED: Xvfb cannot start here: $(tail -n 3 "$work/log")"; exit 77; }
status=0
env -u XAUTHORITY DISPLAY=":$number" "$@" 9>&- || status=$?
exit "$status"
