#!/bin/sh
# Holds the code to the layer table of docs/architecture.md: every quoted #include under src/ must
# name a header of its own folder or of a folder that the table lets its folder use. A folder
# without a row of its own belongs to the nearest folder above it that has one.
# Usage: check-include-layers.sh [SOURCE_ROOT]
set -eu
root=${1:-.}
table="$root/docs/architecture.md"
[ -f "$table" ] || { echo "check-include-layers: no $table" >&2; exit 1; }

find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort |
awk -v table="$table" -v src="$root/src/" '
# A table row: | `src/FOLDER/` | target | holds | may use |, where the last cell names the folders
# in backticks (other words there, such as Qt, are for the reader).
function load(   line, cells, n, folder, uses, m, i, tok) {
  while ((getline line < table) > 0) {
    if (line !~ /^\| *`src\//) continue
    n = split(line, cells, "|")
    folder = cells[2]
    gsub(/[ `]/, "", folder); sub(/^src\//, "", folder); sub(/\/$/, "", folder)
    rows[folder] = 1
    uses = cells[n - 1]
    m = 0
    while (match(uses, /`[^`]+`/)) {
      tok = substr(uses, RSTART + 1, RLENGTH - 2)
      sub(/^src\//, "", tok); sub(/\/$/, "", tok)
      allowed[folder, tok] = 1
      uses = substr(uses, RSTART + RLENGTH)
    }
  }
  close(table)
}
# The table folder that holds `dir`: itself or the nearest one above it; "" when none.
function owner(dir) {
  while (dir != "") {
    if (dir in rows) return dir
    if (dir !~ /\//) return ""
    sub(/\/[^\/]*$/, "", dir)
  }
  return ""
}
BEGIN { load(); nrows = 0; for (r in rows) nrows++; if (nrows == 0) { print "check-include-layers: no layer table in " table > "/dev/stderr"; exit 2 } }
{
  file = $0
  rel = substr(file, length(src) + 1)
  dir = rel; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
  from = owner(dir)
  if (from == "") { printf "src/%s: folder src/%s/ has no row in the layer table\n", rel, dir; bad++; next }
  lineno = 0
  while ((getline line < file) > 0) {
    lineno++
    if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
    inc = line; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
    if (inc !~ /\//) continue  # beside the file itself
    incdir = inc; sub(/\/[^\/]*$/, "", incdir)
    to = owner(incdir)
    if (to == from || (from, to) in allowed) continue
    printf "src/%s:%d: includes \"%s\", but src/%s/ may not use src/%s/\n", rel, lineno, inc, from, (to == "" ? incdir : to)
    bad++
  }
  close(file)
}
END { if (bad) { printf "%d problem(s) with the layer table in %s\n", bad, table; exit 1 } }
'
