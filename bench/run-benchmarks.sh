#!/bin/sh
# Times whole runs on the published data: the index build against SQLite importing and indexing
# the same two files, the build's peak memory and the command line's start-up; then the Google
# Benchmark cases, whole-process queries against sqlite3 and the window's start; last, one table of
# every figure against its reference and target. Usage: bench/run-benchmarks.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/in"
# The summary's rows, tab-separated: what, Pomaret, reference, ratio, target.
TABLE=$WORK/table.tsv
: > "$TABLE"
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
hyperfine --warmup 1 --runs 10 -N --export-json "$WORK/build.json" \
  -n pomaret-cli "$BUILD/pomaret-cli build --dir $WORK/in" \
  -n sqlite3 --prepare "rm -f $WORK/db.sqlite" "sh -c 'sqlite3 $WORK/db.sqlite < $WORK/import.sql'"

python3 - "$WORK/build.json" >> "$TABLE" <<'PY'
import json, sys
med = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
p, s = med["pomaret-cli"], med["sqlite3"]
print("`build`\t%.2f s\tSQLite import + indexes: %.2f s\t%.2f\t<= 0.2 (aim 0.1)" % (p, s, p / s))
PY

echo "== peak memory of pomaret-cli build (KiB)"
PEAK=$(/usr/bin/time -f '%M' "$BUILD/pomaret-cli" build --dir "$WORK/in" 2>&1 >/dev/null | tail -1)
echo "$PEAK"
printf '`build` peak memory\t%s MB\t-\t-\t< 32 MB\n' "$((PEAK / 1024))" >> "$TABLE"

echo "== start-up: no Qt linked; --version against a static hello world (same run)"
if ldd "$BUILD/pomaret-cli" 2>/dev/null | grep -qi qt; then echo "pomaret-cli links Qt"; else echo "pomaret-cli links no Qt"; fi
printf '#include <cstdio>\nint main() { std::puts("hello world"); }\n' > "$WORK/hello.cpp"
c++ -O2 -static -o "$WORK/hello" "$WORK/hello.cpp"
hyperfine --warmup 3 --runs 50 -N --style basic --export-json "$WORK/version.json" \
  -n "pomaret-cli --version" "$BUILD/pomaret-cli --version" \
  -n "static hello world" "$WORK/hello" 2>&1 | grep -E 'Time|faster' || true
python3 - "$WORK/version.json" >> "$TABLE" <<'PY'
import json, sys
med = [r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]]
print("`pomaret-cli --version`\t%.2f ms\tstatic hello world: %.2f ms\t%.2f\t-" % (med[0], med[1], med[0] / med[1]))
PY

if [ -x "$BUILD/bench/pomaret-bench" ]; then
  echo "== Google Benchmark"
  POMARET_DATA=$DATA "$BUILD/bench/pomaret-bench" --benchmark_out="$WORK/engine.json" \
    --benchmark_out_format=json
  # The engine part of a query: the slowest refresh of the grid, and the two 1,500-row listings.
  python3 - "$WORK/engine.json" >> "$TABLE" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"].startswith("RunQuery/")]
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
def row(what, b):
    ms = b["cpu_time"] * to_ms[b["time_unit"]]
    print("engine: %s (%s)\t%.3f ms CPU\t-\t-\t< 1 ms" % (what, b["name"].split("/", 1)[1], ms))
slowest = max(runs, key=lambda b: b["cpu_time"] * to_ms[b["time_unit"]])
row("slowest query", slowest)
for b in runs:
    if b["name"] in ("RunQuery/kita_places", "RunQuery/chuoku_everywhere") and b is not slowest:
        row("1,500-row listing", b)
# The first whole address a process searches also builds the name table, which the cases above
# keep from one iteration to the next.
every = {b["name"]: b["cpu_time"] * to_ms[b["time_unit"]] for b in json.load(open(sys.argv[1]))["benchmarks"]}
if "BuildNameTable" in every and "RunQuery/whole_address" in every:
    print("engine: first whole address of a process (name table %.3f ms + query)\t%.3f ms CPU\t-\t-\t< 1 ms"
          % (every["BuildNameTable"], every["BuildNameTable"] + every["RunQuery/whole_address"]))
PY
fi

echo "== whole-process find against sqlite3, query by query"
POMARET_BENCH_TABLE=$TABLE sh "$HERE/lookup-vs-sqlite.sh" "$BUILD"

echo "== window: exec to the first listing painted (Xvfb)"
POMARET_BENCH_TABLE=$TABLE sh "$HERE/window-startup.sh" "$BUILD"

echo
echo "== summary: medians of this run; ratio = Pomaret / reference"
python3 - "$TABLE" <<'PY'
import sys
print("| What | Pomaret | Reference | Ratio | Target |")
print("|---|---|---|---|---|")
for line in open(sys.argv[1]):
    print("| " + " | ".join(line.rstrip("\n").split("\t")) + " |")
PY
