#!/usr/bin/env bash
# usage: smoke_test.sh SESSION.sh ARGUMENTS...
# Runs a session script of this folder on an X server of its own, or skips
# (status 77) where the X tools are missing. smoke_session.sh PATH/TO/Formwick
# starts Formwick on a fresh definition and a temporary RAM disk, finds its
# window by its title, clicks the DOWN key of the KTM3300 face and checks
# that the window's picture changes; files_session.sh follows the current
# file.
set -euo pipefail
session=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done
# The session runs on an X server of its own (xvfb_session.sh), so smoke
# tests and window tests running at the same time never share a display.
exec bash "$here/../support/xvfb_session.sh" -s "-screen 0 640x800x24" bash "$here/$session" "$@"
