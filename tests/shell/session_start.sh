# Sourced by the sessions that run inside the virtual X server: a private
# folder ($work), the program's process ($pid, ended on exit), fail, a
# display that takes clients, and grab FILE (the window $wid as a picture;
# a window just mapped may not be ready for a grab yet: tried a few times).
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

grab() {
  for _ in $(seq 20); do
    xwd -id "$wid" -silent > "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "cannot grab window $wid"
}
