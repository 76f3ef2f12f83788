#!/usr/bin/env bash
# usage: smoke_test.sh PATH/TO/Formwick
# Starts Formwick under Xvfb on a fresh definition and a temporary RAM disk,
# finds its window by the title "Formwick", clicks the DOWN key of the
# KTM3300 face and checks that the window's picture changes.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done
# The session runs on an X server of its own (xvfb_session.sh), so smoke
# tests and window tests running at the same time never share a display.
exec bash "$here/../support/xvfb_session.sh" -s "-screen 0 640x800x24" bash "$here/smoke_session.sh" "$program"
