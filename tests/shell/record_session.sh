#!/usr/bin/env bash
# The recording test inside the virtual X server (see smoke_test.sh).
set -euo pipefail
program=$1
cli=$2
examples=$3
. "$(dirname "$0")/session_start.sh"
cp "$examples/stock.json" "$work/stock.json"
mkdir "$work/RAM_DISK"
cp "$examples/Articles.txt" "$work/RAM_DISK/"
HOME=$work XDG_CONFIG_HOME=$work/config "$program" "$work/stock.json" --model KTM3300 \
  --ramdisk "$work/RAM_DISK" --record "$work/stock-test1.keys" &
pid=$!

find_window 'Formwick for R58 and KTM3300'
wait_title '^stock\.json\*? \(recording\) .* Formwick for R58 and KTM3300$' "that it records stock.json"

# Until the picture differs from $work/still.xwd (at most 20 s: a loaded machine).
wait_changed() {
  for _ in $(seq 400); do
    grab "$work/now.xwd"
    cmp -s "$work/still.xwd" "$work/now.xwd" || return 0
    sleep 0.05
  done
  fail "the window did not change after $1"
}
# Until the picture holds still for a moment; it becomes $work/still.xwd.
wait_still() {
  grab "$work/still.xwd"
  for _ in $(seq 100); do
    sleep 0.2
    grab "$work/now.xwd"
    cmp -s "$work/still.xwd" "$work/now.xwd" && return 0
    mv "$work/now.xwd" "$work/still.xwd"
  done
}
# One key of the PC keyboard, then the terminal's answer on the screen.
press() {
  xdotool key --clearmodifiers "$1"
  wait_changed "$1"
  wait_still
}

xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
wait_still                 # the start-up screen
press Return               # on to the terminal's main menu
press Return               # Input: the application's menu
press Return               # Count stock: "Article:"
for digit in 8 7 1 2 3 4 5 6 7 8 9 1 3; do press "$digit"; done
press Return               # the article is looked up: "Quantity:"
xdotool key --clearmodifiers ctrl+k   # Check Screen
press 1
press 2
press Return               # the record is stored, the form starts again

# Exit from the context menu ends the program, which saves the test.
before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
xdotool mousemove --window "$wid" 115 200 click 3
for _ in $(seq 200); do
  [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$before" ] && break
  sleep 0.05
done
xdotool key Up Return
for _ in $(seq 400); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "Formwick did not end after Exit"
wait "$pid" || fail "Formwick ended with status $?"
pid=
[ -f "$work/stock-test1.keys" ] || fail "no test was saved"
cat "$work/stock-test1.keys"
grep -qx '8712345678913' "$work/stock-test1.keys" || fail "the digits are not one line"
grep -qx 'EXPECT SCREEN "Quantity:"' "$work/stock-test1.keys" || fail "Check Screen added no check of Quantity:"
[ -f "$work/stock-test1-files/Articles.txt" ] || fail "Articles.txt was not saved beside the test"

# Played back on a fresh RAM disk: it passes.
"$cli" run "$work/stock.json" --script "$work/stock-test1.keys" >"$work/out" 2>"$work/err" ||
  fail "the recorded test does not pass: $(cat "$work/err")"
echo "PASSED: the recorded test replays"

# Against a changed prompt it fails at the check of that prompt.
sed 's/"Quantity:"/"Amount:"/' "$work/stock.json" >"$work/changed.json"
line=$(grep -n '^EXPECT SCREEN "Quantity:"$' "$work/stock-test1.keys" | head -1 | cut -d: -f1)
status=0
"$cli" run "$work/changed.json" --script "$work/stock-test1.keys" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "the changed prompt ended the run with $status, not 1"
grep -q "^line $line: expected the screen to show \"Quantity:\"" "$work/err" ||
  fail "the failure does not name line $line: $(cat "$work/err")"
echo "PASSED: a changed prompt fails at line $line"
