#!/usr/bin/env bash
# formwick-cli translations against GNU gettext's own tools: an exported
# file passes `msgfmt --check`; a file that msgen, msgfilter, msgmerge and
# msgcat went through (wrapped strings, comments, an obsolete entry, a
# header of their own) imports; fuzzy entries are skipped, unknown ones
# listed, a damaged file names its line and leaves the definition alone.
# usage: translations_gettext_test.sh FORMWICK-CLI EXAMPLE.json
# Exit 77 (skipped) when gettext is not installed.
set -euo pipefail
cli=$(realpath "$1") example=$(realpath "$2")
for tool in msgfmt msgcat msgmerge msgen msgfilter msgattrib; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT; [ -n "${KEEP:-}" ] && trap - EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$example" app.json
"$cli" translations export app.json exported.po
msgfmt --check -o /dev/null exported.po || fail "msgfmt --check refuses the exported file"

# Translations as a translator's tools make them: every text translated,
# one entry no longer known (it becomes obsolete in the merge), a comment.
msgen exported.po -o en.po
msgfilter --keep-header -i en.po -o de.po sed -e 's/^/Übersetzt: /'
{ cat de.po; printf '\n# translator: no longer used\nmsgctxt "menu"\nmsgid "Gone"\nmsgstr "Weg"\n'; } > old.po
msgmerge --quiet --no-fuzzy-matching old.po exported.po -o merged.po
msgcat -w 30 merged.po -o wrapped.po
grep -q '^#~ msgid "Gone"' wrapped.po || fail "msgmerge made no obsolete entry"
grep -q '^"Übersetzt: ' wrapped.po || fail "msgcat wrapped no string"
msgfmt --check -o /dev/null wrapped.po || fail "msgfmt --check refuses the tools' file"

"$cli" translations import app.json wrapped.po >out.txt 2>err.txt || fail "import refused: $(cat err.txt)"
grep -q '^52 translations imported, 0 fuzzy entries skipped, 0 entries left out$' out.txt || fail "import said: $(cat out.txt)"
# What comes back out is what went in (headers, comments and obsolete
# entries aside, and apart from the wrapping).
strip() { msgattrib --no-obsolete --no-wrap "$1" | sed '1,/^$/d' | grep -v '^#'; }
"$cli" translations export app.json again.po
diff <(strip wrapped.po) <(strip again.po) || fail "the imported translations differ"

# An application file is rewritten in place, in its own format.
"$cli" build "$example" app.HIX
"$cli" translations import app.HIX wrapped.po >/dev/null
head -c 1 app.HIX | grep -q ':' || fail "the application file is no longer one"
"$cli" translations export app.HIX hix.po
diff <(strip wrapped.po) <(strip hix.po) || fail "the application file lost translations"

# Fuzzy entries are skipped; an entry of no terminal text is listed.
cp "$example" fuzzy.json
msgattrib --set-fuzzy wrapped.po -o fuzzy.po
"$cli" translations import fuzzy.json fuzzy.po -o fuzzy-out.json >out.txt
grep -q '^0 translations imported, 52 fuzzy entries skipped' out.txt || fail "fuzzy import said: $(cat out.txt)"
cmp -s fuzzy.json "$example" || fail "-o changed the input"
printf 'msgctxt "menu"\nmsgid "Gone"\nmsgstr "Weg"\n' > unknown.po
"$cli" translations import fuzzy.json unknown.po 2>err.txt >/dev/null
grep -q 'not a text of the terminal, left out: menu: Gone' err.txt || fail "unknown entry not listed: $(cat err.txt)"

# A damaged file names its line and changes nothing.
cp app.json before.json
sed '/^msgid "Browse"$/{n;s/"$//}' wrapped.po > damaged.po
line=$(( $(grep -n '^msgid "Browse"$' damaged.po | cut -d: -f1) + 1 ))
if "$cli" translations import app.json damaged.po 2>err.txt; then fail "a damaged file was imported"; fi
grep -q "damaged.po: line $line: the quoted text does not end" err.txt || fail "the damage names no line $line: $(cat err.txt)"
cmp -s app.json before.json || fail "a damaged file changed the definition"
echo "PASS"
