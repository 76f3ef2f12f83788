#!/usr/bin/env bash
# The smoke test inside the virtual X server (see smoke_test.sh).
set -euo pipefail
program=$1
. "$(dirname "$0")/session_start.sh"
HOME=$work XDG_CONFIG_HOME=$work/config "$program" --ramdisk "$work/RAM_DISK" &
pid=$!

find_window '^Formwick for R58 and KTM3300$'


# Wait until the picture holds still (the application sits in its menu).
grab "$work/a.xwd"
for _ in $(seq 100); do
  sleep 0.2
  grab "$work/b.xwd"
  cmp -s "$work/a.xwd" "$work/b.xwd" && break
  mv "$work/b.xwd" "$work/a.xwd"
done

# The window is shaped like the face: over a magenta corner of the skin the
# pointer is over whatever lies below, over the face it is over the window.
under() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.05
  eval "$(xdotool getmouselocation --shell)"
  echo "$WINDOW"
}
# The caption above the face (it names the file) takes the window's top; the
# KTM3300 face is 566 pixels high below it.
eval "$(xdotool getwindowgeometry --shell "$wid")"
top=$((HEIGHT - 566))
[ "$top" -gt 0 ] || fail "no caption above the face"
[ "$(under 115 $((top / 2)))" = "$wid" ] || fail "the caption does not catch the pointer"
[ "$(under 2 $((top + 2)))" != "$wid" ] || fail "the see-through corner of the face catches the pointer"
[ "$(under 115 $((top + 210)))" = "$wid" ] || fail "the face does not catch the pointer"

# The DOWN key of the KTM3300 face sits at 159..211 x 252..286 of the face.
xdotool mousemove --window "$wid" 185 $((top + 269)) click 1
changed=
for _ in $(seq 400); do
  sleep 0.05
  grab "$work/c.xwd"
  if ! cmp -s "$work/a.xwd" "$work/c.xwd"; then
    changed=1
    break
  fi
done
[ -n "$changed" ] || fail "the window did not change within 20 s of the click"
echo "window $wid changed after a click on the DOWN key"

# A second start on the same display asks the first copy to come to the
# front and ends at once, without a window of its own.
status=0
HOME=$work XDG_CONFIG_HOME=$work/config timeout 20 "$program" --ramdisk "$work/RAM_DISK" || status=$?
[ "$status" -eq 0 ] || fail "a second start ended with status $status"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended when the second started"
count=$(xdotool search --onlyvisible --name '^Formwick for R58 and KTM3300$' 2>/dev/null | wc -l)
[ "$count" -eq 1 ] || fail "$count main windows after a second start"
echo "PASSED: a second start left the first copy alone on the display"
