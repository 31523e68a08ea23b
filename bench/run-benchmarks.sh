#!/bin/sh
# Times whole runs on the published data: the index build against SQLite importing and indexing
# the same two files, the build's peak memory and the command line's start-up; then the Google
# Benchmark cases, whole-process queries against sqlite3 and the window's start. Usage: bench/run-benchmarks.sh [BUILD_DIR]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
DATA=${POMARET_DATA:-$HERE/../../shared/data}
if [ ! -f "$DATA/ken_all.zip" ]; then
  echo "skipped: real postal data not found ($DATA or \$POMARET_DATA)"
  exit 0
fi
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/in"
unzip -o -q "$DATA/ken_all.zip" -d "$WORK/in"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK/in"

# SQLite's equivalent: both files imported, then indexed on the four keys the lookup searches by.
cat > "$WORK/import.sql" <<SQL
CREATE TABLE ken_all(code, old, zip, pref_kana, city_kana, kana, pref, city, name,
                     f10, f11, f12, f13, f14, f15);
CREATE TABLE jigyosyo(code, kana, name, pref, city, town, block, zip, old, office, f11, f12, f13);
.mode csv
.import $WORK/in/KEN_ALL.CSV ken_all
.import $WORK/in/JIGYOSYO.CSV jigyosyo
CREATE INDEX ken_zip ON ken_all(zip, code);
CREATE INDEX ken_code ON ken_all(code, zip);
CREATE INDEX ken_kana ON ken_all(kana);
CREATE INDEX ken_name ON ken_all(name);
CREATE INDEX jig_zip ON jigyosyo(zip, code);
CREATE INDEX jig_code ON jigyosyo(code, zip);
CREATE INDEX jig_kana ON jigyosyo(kana);
CREATE INDEX jig_name ON jigyosyo(name);
SQL

echo "== whole build vs SQLite import and index (same run)"
hyperfine --warmup 1 --runs 10 -N \
  -n pomaret-cli "$BUILD/pomaret-cli build --dir $WORK/in" \
  -n sqlite3 --prepare "rm -f $WORK/db.sqlite" "sh -c 'sqlite3 $WORK/db.sqlite < $WORK/import.sql'"

echo "== peak memory of pomaret-cli build (KiB)"
/usr/bin/time -f '%M' "$BUILD/pomaret-cli" build --dir "$WORK/in" 2>&1 >/dev/null | tail -1

echo "== start-up: no Qt linked; --version against a static hello world (same run)"
if ldd "$BUILD/pomaret-cli" 2>/dev/null | grep -qi qt; then echo "pomaret-cli links Qt"; else echo "pomaret-cli links no Qt"; fi
printf '#include <cstdio>\nint main() { std::puts("hello world"); }\n' > "$WORK/hello.cpp"
c++ -O2 -static -o "$WORK/hello" "$WORK/hello.cpp"
hyperfine --warmup 3 --runs 50 -N --style basic -n "pomaret-cli --version" "$BUILD/pomaret-cli --version" \
  -n "static hello world" "$WORK/hello" 2>&1 | grep -E 'Time|faster' || true

if [ -x "$BUILD/bench/pomaret-bench" ]; then
  echo "== Google Benchmark"
  POMARET_DATA=$DATA "$BUILD/bench/pomaret-bench"
fi

echo "== whole-process find against sqlite3, query by query"
sh "$HERE/lookup-vs-sqlite.sh" "$BUILD"

echo "== window: exec to the first listing painted (Xvfb)"
sh "$HERE/window-startup.sh" "$BUILD"
