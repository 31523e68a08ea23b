#!/bin/sh
# The layer check on a small tree of its own: a clean tree passes; an include against the table,
# an include of a nested folder with a row of its own, and a folder without a row each fail with
# the file and line named; a nested folder without a row takes its parent's row.
# Usage: check_include_layers_test.sh CHECK_SCRIPT
set -u
check=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree() {
  rm -rf "$tmp/root"
  mkdir -p "$tmp/root/docs" "$tmp/root/src/base/qt" "$tmp/root/src/mid/inner" "$tmp/root/src/top"
  cat > "$tmp/root/docs/architecture.md" <<'TABLE'
| Folder | Target | Holds | May use |
|---|---|---|---|
| `src/base/` | `base` | the bottom | the standard library |
| `src/base/qt/` | `base_qt` | the bottom on Qt | `base`, Qt |
| `src/mid/` | `mid` | the middle | `base` |
| `src/top/` | `top` | the top | `mid`, `base`, `base/qt` |
TABLE
  printf '#pragma once\n#include <string>\n#include "gen.inc"\n' > "$tmp/root/src/base/a.h"
  printf '#include "base/a.h"\n' > "$tmp/root/src/base/qt/q.h"
  printf '#include "base/a.h"\n#include "mid/inner/n.h"\n' > "$tmp/root/src/mid/m.cpp"
  printf '#include "base/a.h"\n' > "$tmp/root/src/mid/inner/n.h"
  printf '#include "mid/m.h"\n#include "base/qt/q.h"\n' > "$tmp/root/src/top/t.cpp"
}

# expect EXIT_CODE TEXT: runs the check and looks for TEXT in what it printed.
expect() {
  out=$(sh "$check" "$tmp/root" 2>&1)
  code=$?
  [ "$code" -eq "$1" ] || fail "exit $code, expected $1: $out"
  case "$out" in *"$2"*) ;; *) fail "no \"$2\" in: $out" ;; esac
}

tree
expect 0 ""

tree
printf '#include <vector>\n  #include "top/t.h"\n' >> "$tmp/root/src/mid/inner/n.h"
expect 1 'src/mid/inner/n.h:3: includes "top/t.h", but src/mid/ may not use src/top/'

tree
printf '#include "base/qt/q.h"\n' >> "$tmp/root/src/mid/m.cpp"
expect 1 'src/mid/m.cpp:3: includes "base/qt/q.h", but src/mid/ may not use src/base/qt/'

tree
mkdir -p "$tmp/root/src/stray"
printf '#include "base/a.h"\n' > "$tmp/root/src/stray/s.h"
expect 1 'src/stray/s.h: folder src/stray/ has no row in the layer table'

[ "$failures" -eq 0 ] && echo "all cases pass"
exit "$failures"
