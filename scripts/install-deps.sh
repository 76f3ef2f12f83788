#!/usr/bin/env bash
# Installs the missing Debian packages of the groups of scripts/packages.txt
# that are named (run, test, package, fuzz; "run" when none is named).
# Runs apt-get update at most once, and not at all when nothing is missing.
# usage: install-deps.sh [GROUP...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(run)

wanted=()
group=""
while read -r line; do
  line=${line%%#*}
  line=$(echo "$line" | tr -d '[:space:]')
  [ -n "$line" ] || continue
  if [[ $line =~ ^\[(.+)\]$ ]]; then group=${BASH_REMATCH[1]}; continue; fi
  for g in "${groups[@]}"; do
    [ "$g" = "$group" ] && wanted+=("$line")
  done
done < "$here/packages.txt"
[ ${#wanted[@]} -gt 0 ] || { echo "install-deps.sh: no packages in the groups: ${groups[*]}" >&2; exit 2; }

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing ${#missing[@]} packages (${groups[*]}): ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
