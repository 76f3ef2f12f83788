#!/usr/bin/env bash
# Configures and builds one build tree, or some of its targets.
# usage: build.sh DIR [cmake options...] [-- TARGET...]
# Compiles go through ccache when it is installed; its cache lives outside
# the clone and paths below the clone are hashed relative to it, so another
# clone (a CI run, a second work tree) reuses what this one compiled.
# ccache runs in depend mode: on a miss it takes the headers from the
# compiler's dependency file instead of running the preprocessor first,
# which saves about a tenth of each compile while the cache is cold.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
  options+=("$1"); shift
done
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The tree is configured once, and again only when it is asked for other
# options than it was configured with.
wanted="${options[*]}"
if [ ! -f "$top/$dir/build.ninja" ] || [ "$(cat "$top/$dir/.options" 2>/dev/null)" != "$wanted" ]; then
  mkdir -p "$top/$dir"
  cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >"$top/$dir/configure.log" 2>&1 ||
    { cat "$top/$dir/configure.log" >&2; exit 1; }
  echo "$wanted" >"$top/$dir/.options"
fi
cmake --build "$top/$dir" ${targets[@]+--target "${targets[@]}"}
