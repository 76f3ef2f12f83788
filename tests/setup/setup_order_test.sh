#!/usr/bin/env bash
# usage: setup_order_test.sh SOURCE_DIR
# A newcomer runs scripts/run.sh (which configures build/ with the run group
# installed), then scripts/test.sh (which installs the test and package
# groups and builds the same tree with the same options). A tool installed
# in between must be found. Here help2man, which the package's manual pages
# need, is hidden from the PATH for the first configure and put on it
# before the second build, in a clean copy of the committed files.
set -euo pipefail
src=$1
fail() { echo "FAILED: $*"; exit 1; }
real=$(command -v help2man || true)
[ -n "$real" ] || { echo "SKIPPED: help2man is not installed (scripts/install-deps.sh package installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean tree: the files git knows, as they are now, without build trees.
mkdir "$work/clone"
git -C "$src" ls-files -z | tar -C "$src" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$work/clone" -xf -

# A PATH of one folder that holds every program of the real PATH but help2man.
mkdir "$work/bin"
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  for program in "$folder"/*; do
    name=${program##*/}
    [ "$name" = help2man ] || [ -e "$work/bin/$name" ] || ln -s "$program" "$work/bin/$name"
  done
done
export PATH=$work/bin

cd "$work/clone"
# As run.sh configures build/ (its targets are not needed to see the lookup).
bash scripts/build.sh build -DFORMWICK_CORE_TESTS=OFF -- build.ninja >"$work/first.log" 2>&1 ||
  { cat "$work/first.log"; fail "the first configure failed"; }
grep -q '^FORMWICK_HELP2MAN:FILEPATH=FORMWICK_HELP2MAN-NOTFOUND$' build/CMakeCache.txt ||
  fail "help2man was found although it was hidden: $(grep '^FORMWICK_HELP2MAN' build/CMakeCache.txt)"
echo "configured as run.sh does, without help2man"

# The package group installed: help2man appears on the PATH.
ln -s "$real" "$work/bin/help2man"
# As test.sh builds the same tree with the same options.
bash scripts/build.sh build -DFORMWICK_CORE_TESTS=OFF -- build.ninja >"$work/second.log" 2>&1 ||
  { cat "$work/second.log"; fail "the second build failed"; }
grep -q "^FORMWICK_HELP2MAN:FILEPATH=$work/bin/help2man\$" build/CMakeCache.txt ||
  fail "the second build did not find help2man: $(grep '^FORMWICK_HELP2MAN' build/CMakeCache.txt)"
grep -q 'help2man' build/build.ninja || fail "help2man was found but the manual pages are not built"
echo "PASSED: the build after the install found help2man and builds the manual pages"
