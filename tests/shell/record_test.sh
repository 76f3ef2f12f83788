#!/usr/bin/env bash
# usage: record_test.sh PATH/TO/Formwick PATH/TO/formwick-cli EXAMPLES_DIR
# Records a test with `Formwick --record` under Xvfb, driven from the PC
# keyboard, replays it with formwick-cli run (it passes), then against the
# example with a changed prompt (it fails at the check of that prompt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done
exec bash "$here/../support/xvfb_session.sh" -s "-screen 0 640x800x24" bash "$here/record_session.sh" "$@"
