#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, and ends
# that server afterwards. Xvfb chooses a free display number itself and
# reports it once it accepts clients (-displayfd), so tests running at the
# same time never reach for the same number, and no probe server is started
# and thrown away first. Exits 77 (a skip for ctest) when Xvfb cannot start;
# otherwise with the command's status.
# usage: xvfb_session.sh [-s "SERVER OPTIONS"] COMMAND [ARG...]
set -euo pipefail
options="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then options=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: xvfb_session.sh [-s \"SERVER OPTIONS\"] COMMAND [ARG...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (scripts/install-deps.sh test installs it)"; exit 77; }

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# -noreset: the server does not start over each time its last client leaves;
# a client connecting during such a reset (a program started just as an
# xdotool call ended) would be refused.
# shellcheck disable=SC2086 # the options are words for the server
Xvfb -displayfd 3 -nolisten tcp -noreset $options 3>"$work/display" 2>"$work/log" &
server=$!
number=
# A loaded machine may take a while to start the server; it is waited for
# as long as it runs (at most 60 s), never given up on early.
for _ in $(seq 600); do
  number=$(grep -x '[0-9][0-9]*' "$work/display" 2>/dev/null || true)
  [ -n "$number" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "SKIPPED: Xvfb cannot start here: $(tail -n 3 "$work/log")"
    exit 77
  fi
  sleep 0.1
done
[ -n "$number" ] || { echo "Xvfb reported no display within 60 s: $(tail -n 3 "$work/log")" >&2; exit 1; }
status=0
env -u XAUTHORITY DISPLAY=":$number" "$@" || status=$?
exit "$status"
