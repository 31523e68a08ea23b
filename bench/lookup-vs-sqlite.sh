#!/bin/sh
# Times whole-process `pomaret-cli find` against the sqlite3 program answering the same question
# from an indexed database of the same two files, and against a "hello world" linked statically
# as pomaret-cli is (the floor of any process), one query at a time, all in the same run; then
# prints the medians as a table
# (and appends its rows to the file POMARET_BENCH_TABLE names, when set).
# Usage: bench/lookup-vs-sqlite.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
for tool in hyperfine sqlite3 iconv python3 c++; do
  command -v $tool >/dev/null || { echo "$tool is needed"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unzip -o -q "$DATA/ken_all.zip" -d "$WORK"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK"
"$BUILD/pomaret-cli" build --dir "$WORK" 2>/dev/null
printf '#include <cstdio>\nint main() { std::puts("hello world"); }\n' > "$WORK/hello.cpp"
c++ -O2 -static -o "$WORK/hello" "$WORK/hello.cpp"
# The database keeps the published code page, as the index set does; queries are converted to it.
cat > "$WORK/import.sql" <<SQL
CREATE TABLE ken_all(code, old, zip, pref_kana, city_kana, kana, pref, city, name,
                     f10, f11, f12, f13, f14, f15);
CREATE TABLE jigyosyo(code, kana, name, pref, city, town, block, zip, old, office, f11, f12, f13);
.mode csv
.import $WORK/KEN_ALL.CSV ken_all
.import $WORK/JIGYOSYO.CSV jigyosyo
CREATE INDEX ken_zip ON ken_all(zip);
CREATE INDEX ken_kana ON ken_all(kana);
CREATE INDEX ken_name ON ken_all(name);
CREATE INDEX jig_zip ON jigyosyo(zip);
CREATE INDEX jig_kana ON jigyosyo(kana);
CREATE INDEX jig_name ON jigyosyo(name);
SQL
sqlite3 "$WORK/db.sqlite" < "$WORK/import.sql"

ENTRIES="SELECT zip, pref, pref_kana, city, city_kana, name, kana FROM ken_all UNION ALL SELECT zip, pref, '', city, '', name, kana FROM jigyosyo"
# name|pomaret-cli arguments|SQL
QUERIES="full code|--code 1000005|SELECT * FROM ($ENTRIES) WHERE zip = '1000005' ORDER BY zip;
code prefix|--code 100|SELECT * FROM ($ENTRIES) WHERE zip >= '100' AND zip < '101' ORDER BY zip LIMIT 1000;
whole address|--data 東京都千代田区千代田1-1|SELECT * FROM ($ENTRIES) WHERE pref = '東京都' AND city = '千代田区' AND name LIKE '%千代田%' LIMIT 1500;
中央区 everywhere|--city 中央区|SELECT * FROM ($ENTRIES) WHERE city LIKE '%中央区%' LIMIT 1500;
北 places|--place 北|SELECT * FROM ($ENTRIES) WHERE name >= '北' AND name < '北ﾟ' LIMIT 1500;
kana reading|--place ﾏﾙﾉｳﾁ|SELECT * FROM ($ENTRIES) WHERE kana >= 'ﾏﾙﾉｳﾁ' AND kana < 'ﾏﾙﾉｳﾁﾟ' LIMIT 1500;
one-kanji place|--place 芝|SELECT * FROM ($ENTRIES) WHERE name >= '芝' AND name < '芝ﾟ' LIMIT 1500;
office name|--place トヨタ自動車|SELECT * FROM jigyosyo WHERE name >= 'トヨタ自動車' AND name < 'トヨタ自動車ﾟ' LIMIT 1500;"

i=0
echo "$QUERIES" | while IFS='|' read -r name args sql; do
  i=$((i + 1))
  printf '%s\n' "$sql" | iconv -f UTF-8 -t CP932 > "$WORK/q$i.sql"
  echo "== $name"
  hyperfine --warmup 3 --runs 30 -N --style basic --export-json "$WORK/r$i.json" \
    -n pomaret-cli "$BUILD/pomaret-cli find --dir $WORK $args" \
    -n sqlite3 "sqlite3 $WORK/db.sqlite '.read $WORK/q$i.sql'" \
    -n "static hello world" "$WORK/hello" 2>&1 |
    grep -E 'Time|faster' || true
  printf '%s\n' "$name|find $args" > "$WORK/n$i.txt"
done

echo "== medians, whole process (ms); ratio = pomaret-cli / sqlite3, target <= 0.5"
python3 - "$WORK" "${POMARET_BENCH_TABLE:-}" <<'PY'
import glob, json, os, sys
work, table = sys.argv[1], sys.argv[2]
rows = []
print("%-20s %-34s %9s %9s %7s %9s %7s" % ("query", "pomaret-cli", "pomaret", "sqlite3", "ratio",
                                         "hello", "floor"))
for f in sorted(glob.glob(os.path.join(work, "r*.json")), key=lambda p: int(p[len(work) + 2:-5])):
    i = f[len(work) + 2:-5]
    name, args = open(os.path.join(work, "n%s.txt" % i)).read().strip().split("|", 1)
    med = {r["command"]: r["median"] * 1000 for r in json.load(open(f))["results"]}
    p, s, h = med["pomaret-cli"], med["sqlite3"], med["static hello world"]
    # floor = what the static hello world alone takes of sqlite3's time.
    print("%-20s %-34s %9.2f %9.2f %7.2f %9.2f %7.2f" % (name, args, p, s, p / s, h, h / s))
    rows.append("`%s`\t%.2f ms\t`sqlite3`: %.2f ms (static hello world %.2f ms: %.2f of sqlite3)"
                "\t%.2f\t<= 0.5\n" % (args, p, s, h, h / s, p / s))
if table:  # rows for the summary of run-benchmarks.sh
    with open(table, "a") as out:
        out.writelines(rows)
PY
