#!/bin/sh
# pomaret-cli batch against one `find` process per address, on addresses generated from the
# published data (towns with block numbers, 丁目 and buildings, a fifth without the prefecture);
# the batch's peak memory on 1,000,000 lines; find --json against find.
# Usage: bench/batch-throughput.sh [BUILD_DIR] (ADDRESSES, default 100000; SAMPLE, default 300)
set -eu
. "$(dirname "$0")/bench-setup.sh"
for tool in hyperfine iconv python3; do
  command -v $tool >/dev/null || { echo "$tool is needed"; exit 1; }
done
ADDRESSES=${ADDRESSES:-100000}
SAMPLE=${SAMPLE:-300}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "work folder: $WORK"
unzip -o -q "$DATA/ken_all.zip" -d "$WORK"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK"
"$BUILD/pomaret-cli" build --dir "$WORK" 2>/dev/null
CLI="$BUILD/pomaret-cli"

iconv -f CP932 -t UTF-8 "$WORK"/[Kk][Ee][Nn]_[Aa][Ll][Ll].[Cc][Ss][Vv] | python3 -c '
import csv, random, re, sys
random.seed(23)
rows = [r for r in csv.reader(sys.stdin) if "以下に掲載がない場合" not in r[8]]
n = int(sys.argv[1])
kanji = "一二三四五六七八九"
out = open(sys.argv[2], "w")
for i in range(n):
    r = random.choice(rows)
    town = re.sub(r"（.*", "", r[8])
    kind = i % 4
    if kind == 0:
        rest = "%d-%d-%d" % (random.randint(1, 9), random.randint(1, 30), random.randint(1, 20))
    elif kind == 1:
        rest = "%s丁目%d番%d号" % (random.choice(kanji), random.randint(1, 30), random.randint(1, 20))
    elif kind == 2:
        rest = "%d-%d ポマレビル%dF" % (random.randint(1, 9), random.randint(1, 30), random.randint(1, 9))
    else:
        rest = ""
    pref = "" if i % 5 == 0 else r[6]
    out.write(pref + r[7] + town + rest + "\n")
' "$ADDRESSES" "$WORK/addresses.txt"
head -n "$SAMPLE" "$WORK/addresses.txt" > "$WORK/sample.txt"

echo "== batch: $ADDRESSES addresses, one process"
/usr/bin/time -f "%e s elapsed, %M KB peak" "$CLI" batch --dir "$WORK" "$WORK/addresses.txt" \
  > "$WORK/out.csv" 2> "$WORK/time.txt"
tail -n 1 "$WORK/time.txt"
BATCH_S=$(tail -n 1 "$WORK/time.txt" | cut -d' ' -f1)
cut -d, -f7 "$WORK/out.csv" | sort | uniq -c | sort -rn | sed 's/^/   /'

echo "== find: one process per address, $SAMPLE addresses"
START=$(date +%s.%N)
while IFS= read -r address; do
  "$CLI" find --dir "$WORK" --data "$address" > /dev/null 2>&1
done < "$WORK/sample.txt"
END=$(date +%s.%N)
python3 -c '
import sys
batch, n, start, end, sample = map(float, sys.argv[1:])
per_batch = batch / n * 1e6
per_find = (end - start) / sample * 1e6
print("batch %.1f us/address, find process %.0f us/address, ratio 1/%.0f" %
      (per_batch, per_find, per_find / per_batch))
' "$BATCH_S" "$ADDRESSES" "$START" "$END" "$SAMPLE"

echo "== batch: peak memory on 1,000,000 lines"
python3 -c '
import sys
lines = open(sys.argv[1]).read().splitlines()
with open(sys.argv[2], "w") as out:
    for i in range(1000000):
        out.write(lines[i % len(lines)] + "\n")
' "$WORK/addresses.txt" "$WORK/million.txt"
/usr/bin/time -f "%e s elapsed, %M KB peak" "$CLI" batch --dir "$WORK" --format ndjson \
  "$WORK/million.txt" > /dev/null 2> "$WORK/time.txt"
tail -n 1 "$WORK/time.txt"

echo "== find --json against find"
hyperfine -N -w 20 -r 200 \
  "$CLI find --dir $WORK --data 東京都千代田区丸の内1-1-1" \
  "$CLI find --dir $WORK --json --data 東京都千代田区丸の内1-1-1" \
  "$CLI find --dir $WORK --code 100" \
  "$CLI find --dir $WORK --json --code 100" 2>&1 | grep -E "Benchmark|Time \(mean"
