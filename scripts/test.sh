#!/usr/bin/env bash
# Installs what is missing (the run, test, package and web groups of
# scripts/packages.txt), builds, and runs every test:
#   1. the normal build tree build/: the programs, the web terminal module,
#      the benchmarks, and the window, shell, package and web tests (window
#      tests offscreen, the smoke test of Formwick on a virtual X server,
#      the web terminal under node and its page in headless Chromium);
#   2. the headless core and its tests, with the replays of the fuzz inputs,
#      under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/):
#      the core tests run once, here, where they catch the most;
#   3. the terminal host's threads under ThreadSanitizer (build-tsan/).
#
# To stay quick on a small machine: compiles go through ccache (its cache
# lives outside the clone, so a fresh clone reuses it), and the sanitizer
# trees compile at -O1 with line tables only (-g1), which roughly halves
# their compile time and keeps file and line in every report. Every tree
# is a unity build (CMake puts up to 8 sources of a target in one file;
# build/ is configured alike by run.sh, so the two share it),
# which takes less than half the processor time again: two sources of one
# target that each define the same name in an anonymous namespace or as
# static collide there, and one of the two names is renamed (or the file
# gets SKIP_UNITY_BUILD_INCLUSION in its folder's CMakeLists.txt). The
# tests' own code compiles at -Og with line tables (tests/CMakeLists.txt),
# and each sanitizer tree builds while the tests of the tree before it run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
started=$SECONDS
step() { echo "test.sh: [$((SECONDS - started)) s] $*"; }
jobs=$(nproc)
sanitizer_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_UNITY_BUILD=ON)

step "checking the packages of the run, test, package and web groups"
bash scripts/install-deps.sh run test package web

step "building build/ (programs, benchmarks, window and package tests)"
bash scripts/build.sh build -DFORMWICK_CORE_TESTS=OFF -DCMAKE_UNITY_BUILD=ON

# A test run leaves much of the processor idle (windows, timers, serial
# peers and servers wait more than they compute), so the next tree builds
# beside it, at a lower priority so that the tests keep their pace. Its
# output goes to DIR/build.log and is shown when it has finished.
background=""
trap '[ -z "$background" ] || kill -- "-$background" 2>/dev/null || true' EXIT
build_beside() { # DIR OPTIONS... [-- TARGETS...]
  mkdir -p "$1"
  # A session of its own, so that a failing test run stops the whole build.
  setsid nice -n 10 bash scripts/build.sh "$@" >"$1/build.log" 2>&1 &
  background=$!
}
finish_beside() { # DIR
  local status=0
  wait "$background" || status=$?
  background=""
  cat "$1/build.log"
  [ "$status" -eq 0 ] || { echo "test.sh: building $1 failed" >&2; exit "$status"; }
}

step "running the tests of build/, building build-asan/ (the core and its tests under ASan and UBSan) beside them"
build_beside build-asan -DFORMWICK_CORE_ONLY=ON -DFORMWICK_SANITIZE=address,undefined -DFORMWICK_BENCH=OFF \
  "${sanitizer_flags[@]}"
ctest --test-dir build --output-on-failure -j"$jobs"
step "finishing build-asan/"
finish_beside build-asan

# The thread tree holds only the host, runner and session tests (every
# suite there is named Host... or Session...).
step "running the tests of build-asan/, building build-tsan/ (the host, runner and session tests under TSan) beside them"
build_beside build-tsan -DFORMWICK_CORE_ONLY=ON -DFORMWICK_SANITIZE=thread -DFORMWICK_BENCH=OFF \
  "${sanitizer_flags[@]}" -- host_tests runner_tests session_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
step "finishing build-tsan/"
finish_beside build-tsan
step "running the thread tests of build-tsan/"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -R '^(Host|Session)' -j"$jobs"
step "every test passed"
