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
# gets SKIP_UNITY_BUILD_INCLUSION in its folder's CMakeLists.txt). In the
# sanitizer trees a target's sources all go in one unity file: a third
# less processor time than eight to a file, and those trees have test
# programs enough to keep every processor busy. The tests' own code
# compiles at -Og with line tables (tests/CMakeLists.txt).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
started=$SECONDS
step() { echo "test.sh: [$((SECONDS - started)) s] $*"; }
jobs=$(nproc)
# Most tests spend their time waiting (on windows, timers, serial peers,
# servers, the browser): two per processor finish the runs in about half
# the time, while each test's time limits are meant for a loaded machine.
test_jobs=$((2 * jobs))
sanitizer_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_UNITY_BUILD=ON
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=0)

step "checking the packages of the run, test, package and web groups"
bash scripts/install-deps.sh run test package web

step "building build/ (programs, benchmarks, window and package tests)"
bash scripts/build.sh build -DFORMWICK_CORE_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
step "running the tests of build/"
ctest --test-dir build --output-on-failure -j"$test_jobs"

step "building build-asan/ (the core and its tests under ASan and UBSan)"
bash scripts/build.sh build-asan -DFORMWICK_CORE_ONLY=ON -DFORMWICK_SANITIZE=address,undefined -DFORMWICK_BENCH=OFF \
  "${sanitizer_flags[@]}"
step "running the tests of build-asan/"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$test_jobs"

# Only the host, runner and session tests (every suite there is named
# Host... or Session...); their threads keep the processors busy, so they
# run one per processor.
step "building build-tsan/ (the host, runner and session tests under TSan)"
bash scripts/build.sh build-tsan -DFORMWICK_CORE_ONLY=ON -DFORMWICK_SANITIZE=thread -DFORMWICK_BENCH=OFF \
  "${sanitizer_flags[@]}" -- host_tests runner_tests session_tests
step "running the thread tests of build-tsan/"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -R '^(Host|Session)' -j"$jobs"
step "every test passed"
