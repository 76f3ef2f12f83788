#!/usr/bin/env bash
# Definitions in git, with git itself: a saved definition changes by one
# line when one prompt changes, a hand-written file changes once as it
# becomes canonical, and with the textconv of `formwick-cli export` both
# `git diff` and `git log -p` of two application files show the changed
# prompt by name.
# usage: definitions_in_git_test.sh FORMWICK-CLI EXAMPLE.json
set -euo pipefail
cli=$1 example=$2
command -v git >/dev/null || { echo "git is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
git init -q .
git config user.email test@example.invalid
git config user.name Test
git config diff.formwick.textconv "$cli export"
printf '*.HIX diff=formwick\n*.hix diff=formwick\n' >.gitattributes

# A hand-written file (the example, keys on other lines) becomes canonical
# on its first save, and stays byte for byte after that.
"$cli" export "$example" app.json
"$cli" export app.json again.json
cmp -s app.json again.json || fail "a second save changed the canonical text"
lines=$(wc -l <app.json)
full=$("$cli" export "$example" --full | wc -l)
[ "$lines" -lt $((full / 5)) ] || fail "the saved text has $lines lines, the full one $full"
"$cli" build app.json app.HIX
"$cli" build "$example" example.HIX
cmp -s app.HIX example.HIX || fail "the sparse text builds another application file"
git add .gitattributes app.json app.HIX
git commit -qm "first"

# One prompt changed, saved: one line of the JSON changes.
sed 's/"prompt": "Quantity:"/"prompt": "Qty:"/' app.json >edited.json
"$cli" export edited.json app.json
rm edited.json
"$cli" build app.json app.HIX
[ "$(git diff --numstat -- app.json)" = "$(printf '1\t1\tapp.json')" ] ||
  fail "one prompt changed $(git diff --numstat -- app.json) lines"
git diff -- app.HIX >hix.diff
grep -q '^-.*"prompt": "Quantity:"' hix.diff || fail "git diff of the application file: $(cat hix.diff)"
grep -q '^+.*"prompt": "Qty:"' hix.diff || fail "git diff of the application file: $(cat hix.diff)"
git commit -qam "shorter prompt"
git log -p -1 -- app.HIX >log.diff
grep -q '^+.*"prompt": "Qty:"' log.diff || fail "git log -p of the application file: $(cat log.diff)"
echo "ok"
