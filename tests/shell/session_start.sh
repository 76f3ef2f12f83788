# Sourced by the sessions that run inside the virtual X server: a private
# folder ($work), the program's process ($pid, ended on exit), fail, a
# display that takes clients, find_window PATTERN (sets $wid to the first
# visible window whose title matches), wait_title PATTERN WHAT (until the
# title of $wid matches), and grab FILE (the window $wid as a
# picture; a window just mapped may not be ready for a grab yet: tried a few
# times).
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

unset QT_QPA_PLATFORM
xdotool getmouselocation >/dev/null 2>&1 || fail "the virtual display $DISPLAY takes no clients"

# Waits up to 10 s for the window, failing early if $pid ends first.
find_window() {
  wid=
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "Formwick ended before its window appeared"
    sleep 0.05
  done
  fail "no window titled $1 within 10 s"
}

# Waits up to 10 s until the title of window $wid matches the pattern
# (grep -E): a window found by an earlier title may reach this one later.
wait_title() {
  local title=
  for _ in $(seq 200); do
    title=$(xdotool getwindowname "$wid" 2>/dev/null || true)
    printf '%s\n' "$title" | grep -qE -- "$1" && return 0
    kill -0 "$pid" 2>/dev/null || fail "Formwick ended while its title was '$title'"
    sleep 0.05
  done
  fail "the title still says '$title' after 10 s, not $2"
}

grab() {
  for _ in $(seq 20); do
    xwd -id "$wid" -silent > "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "cannot grab window $wid"
}
