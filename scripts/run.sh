#!/usr/bin/env bash
# Installs what is missing (the "run" group of scripts/packages.txt), builds
# Formwick and formwick-cli (no tests, no benchmarks), and starts Formwick on
# the example application (examples/stock.json, with examples/Articles.txt
# on the RAM disk build/shell/RAM_DISK) when a display is available.
# Without a display it says so and runs the example in the headless
# simulator: examples/stock.keys plays it on a fresh temporary RAM disk
# holding examples/Articles.txt, printing its screens as text, saving them
# as pictures in build/example-screens, and checking its expectations (exit
# 1 when one fails).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
step() { echo "run.sh: $*"; }

step "checking the packages of the run group"
bash scripts/install-deps.sh run
[ -f build/build.ninja ] || step "configuring the build tree build/"
targets=(Formwick formwick-cli)
step "building ${#targets[@]} targets: ${targets[*]}"
log=build/run-build.log
mkdir -p build
if ! bash scripts/build.sh build -DFORMWICK_CORE_TESTS=OFF -DCMAKE_UNITY_BUILD=ON -- "${targets[@]}" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; the whole log is in $log" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/shell/Formwick ]; then
  mkdir -p build/shell/RAM_DISK
  [ -e build/shell/RAM_DISK/Articles.txt ] || cp examples/Articles.txt build/shell/RAM_DISK/
  step "starting Formwick examples/stock.json"
  exec build/shell/Formwick examples/stock.json
fi
step "no display (DISPLAY and WAYLAND_DISPLAY are unset): running the example in the headless simulator"
shots=build/example-screens
rm -rf "$shots" && mkdir -p "$shots"
args=(examples/stock.json --script examples/stock.keys --file examples/Articles.txt --png "$shots")
step "formwick-cli run ${args[*]}"
exec build/cli/formwick-cli run "${args[@]}"
