#!/usr/bin/env bash
# The current file under a real X server (run by smoke_test.sh on
# an X server of its own): a second start with a file hands it to the running copy
# and ends with status 0; the JSON file written on disk restarts the run on
# it; Ctrl+S writes the file.
set -euo pipefail
program=$1 cli=$2 example=$3
. "$(dirname "$0")/session_start.sh"
title='Formwick for R58 and KTM3300$'
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
"$cli" new "$work/first.HIX"
"$cli" export "$work/first.HIX" "$work/first.json"
cp "$work/first.json" "$work/second.json"
"$program" "$work/first.json" --ramdisk "$work/RAM_DISK" &
pid=$!

# The window whose title starts with NAME; waits up to 10 s.
window_named() {
  local wid=
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name "^$1 .* $title" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || fail "Formwick ended"
    sleep 0.05
  done
  return 1
}
wid=$(window_named 'first\.json') || fail "no window titled first.json - $title"

# Waits until the picture holds still for a second (or 30 s pass).
settle() {
  grab "$work/a.xwd"
  local still=0
  for _ in $(seq 150); do
    sleep 0.2
    grab "$work/b.xwd"
    if cmp -s "$work/a.xwd" "$work/b.xwd"; then
      still=$((still + 1))
      [ "$still" -ge 5 ] && return 0
    else
      still=0
      mv "$work/b.xwd" "$work/a.xwd"
    fi
  done
}

# A second start with another file: handed over, status 0, no second window.
status=0
timeout 20 "$program" "$work/second.json" --ramdisk "$work/RAM_DISK" || status=$?
[ "$status" -eq 0 ] || fail "a second start with a file ended with status $status"
window_named 'second\.json' >/dev/null || fail "the running copy did not open second.json"
[ "$(xdotool search --onlyvisible --name "$title" | wc -l)" -eq 1 ] || fail "more than one main window"
echo "a second start handed second.json to the running copy"

# The file written on disk as an editor does (a new file renamed over it):
# the run restarts on the example, whose start-up screen differs.
settle
cp "$work/a.xwd" "$work/before.xwd"
"$cli" export "$example" "$work/.second.json.new"
mv "$work/.second.json.new" "$work/second.json"
changed=
for _ in $(seq 400); do
  sleep 0.05
  grab "$work/c.xwd"
  if ! cmp -s "$work/before.xwd" "$work/c.xwd"; then changed=1; break; fi
done
[ -n "$changed" ] || fail "the terminal did not restart within 20 s of the file's change"
echo "the run restarted on the changed file"

# Ctrl+S writes the current file in its canonical form.
"$cli" export "$work/second.json" "$work/canonical.json"
printf '\n\n' >> "$work/second.json"   # still the same definition, other text
sleep 1
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+s
saved=
for _ in $(seq 400); do
  sleep 0.05
  if cmp -s "$work/second.json" "$work/canonical.json"; then saved=1; break; fi
done
[ -n "$saved" ] || fail "Ctrl+S did not write second.json within 20 s"
echo "PASSED: Ctrl+S wrote the file"
