#!/bin/bash
# Races and kills against pomaret-cli update, served the published archives from a loopback HTTP
# server: ROUNDS rounds of two concurrent updates of one folder, and ROUNDS updates killed (SIGKILL)
# at a random moment, each followed by the next run (an update whose download fails, which only
# finishes or clears what the killed one left). After each round the folder's index set must be the
# one its CSV files build; the script counts the folders where it is not.
# Usage: bench/update-stress.sh [BUILD_DIR] [ROUNDS]   (ROUNDS defaults to 40)
set -eu
. "$(dirname "$0")/bench-setup.sh"
ROUNDS=${2:-40}
CLI="$BUILD/pomaret-cli"
WORK=$(mktemp -d)
SERVER_PID=
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The served data, and an older folder: the same files less a thousand lines of town areas.
mkdir -p "$WORK/served" "$WORK/old" "$WORK/ref"
cp "$DATA/ken_all.zip" "$DATA/jigyosyo.zip" "$WORK/served/"
unzip -o -q "$DATA/ken_all.zip" -d "$WORK/old"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK/old"
for f in "$WORK/old"/*.CSV; do mv "$f" "$(dirname "$f")/$(basename "$f" | tr 'A-Z' 'a-z')"; done
sed -i '100,1099d' "$WORK/old/ken_all.csv"
"$CLI" build --dir "$WORK/old" 2>/dev/null

PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$WORK/served" >/dev/null 2>&1 &
SERVER_PID=$!
for _ in $(seq 50); do
  curl -s -o /dev/null "http://127.0.0.1:$PORT/" && break
  sleep 0.1
done
URLS=(--ken-all-url "http://127.0.0.1:$PORT/ken_all.zip"
      --jigyosyo-url "http://127.0.0.1:$PORT/jigyosyo.zip")
BROKEN=(--ken-all-url "http://127.0.0.1:$PORT/none.zip"
        --jigyosyo-url "http://127.0.0.1:$PORT/none.zip")
SET="todofuk.uda sithyoso.uda kobetu.uda jyusyo.uda jyu_sak.uda yomi_sak.uda kobe_sak.uda ban_sak.uda"

set_sum() { (cd "$1" && cat $SET 2>/dev/null | md5sum | cut -d' ' -f1); }
csv_sum() { (cd "$1" && cat ken_all.csv jigyosyo.csv 2>/dev/null | md5sum | cut -d' ' -f1); }
# The set that the folder's CSV files build, built once per distinct pair of CSV files.
reference_sum() {
  local key; key=$(csv_sum "$1")
  if [ ! -f "$WORK/ref/$key" ]; then
    local d="$WORK/ref/build-$key"
    mkdir -p "$d"
    cp "$1/ken_all.csv" "$1/jigyosyo.csv" "$d/"
    "$CLI" build --dir "$d" 2>/dev/null
    set_sum "$d" > "$WORK/ref/$key"
    rm -rf "$d"
  fi
  cat "$WORK/ref/$key"
}
fresh_folder() { rm -rf "$1"; cp -r "$WORK/old" "$1"; }
# Counts the folder as disagreeing when its set is not the one its CSV files build, or when
# a killed run left anything behind.
DISAGREE=0 LEFTOVER=0 NEWDATA=0
check_folder() {
  if [ "$(set_sum "$1")" != "$(reference_sum "$1")" ]; then DISAGREE=$((DISAGREE + 1)); fi
  if ls -A "$1" | grep -Eq '^\.|\.new$|\.commit$|^work\.uda$'; then LEFTOVER=$((LEFTOVER + 1)); fi
  if [ "$(csv_sum "$1")" != "$(csv_sum "$WORK/old")" ]; then NEWDATA=$((NEWDATA + 1)); fi
}

# Two updates at once.
START=$(date +%s.%N)
BOTH_OK=0 ONE_OK=0 NONE_OK=0
for _ in $(seq "$ROUNDS"); do
  D="$WORK/race"
  fresh_folder "$D"
  "$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>&1 & A=$!
  "$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>&1 & B=$!
  ok=0
  wait $A && ok=$((ok + 1)) || true
  wait $B && ok=$((ok + 1)) || true
  case $ok in 2) BOTH_OK=$((BOTH_OK + 1)) ;; 1) ONE_OK=$((ONE_OK + 1)) ;; *) NONE_OK=$((NONE_OK + 1)) ;; esac
  check_folder "$D"
done
RACE_SECONDS=$(echo "$(date +%s.%N) - $START" | bc)
echo "races: $ROUNDS rounds in ${RACE_SECONDS%.*} s; both updates succeeded $BOTH_OK, one $ONE_OK, none $NONE_OK"
echo "races: folders whose set and CSV files disagree: $DISAGREE; with leftovers: $LEFTOVER; with the new data: $NEWDATA"

# One update's length, then kills at random moments within it.
D="$WORK/kill"
fresh_folder "$D"
T0=$(date +%s%N)
"$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>&1
LENGTH_MS=$(( ($(date +%s%N) - T0) / 1000000 ))
DISAGREE=0 LEFTOVER=0 NEWDATA=0 KILLED=0
for _ in $(seq "$ROUNDS"); do
  fresh_folder "$D"
  "$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>&1 & P=$!
  # Over one and a half lengths, so that some updates end before their kill.
  DELAY_MS=$((RANDOM % (LENGTH_MS * 3 / 2 + 1)))
  sleep "$(printf '%d.%03d' $((DELAY_MS / 1000)) $((DELAY_MS % 1000)))"
  kill -9 $P 2>/dev/null || true
  STATUS=0
  wait $P 2>/dev/null || STATUS=$?
  [ "$STATUS" = 137 ] && KILLED=$((KILLED + 1))
  # The next run: it finishes or clears what the killed one left, then fails its download.
  "$CLI" update --dir "$D" "${BROKEN[@]}" >/dev/null 2>&1 || true
  check_folder "$D"
done
echo "kills: $ROUNDS rounds, kills within $((LENGTH_MS * 3 / 2)) ms of an update of $LENGTH_MS ms; killed before the end $KILLED"
echo "kills: folders whose set and CSV files disagree: $DISAGREE; with leftovers: $LEFTOVER; with the new data: $NEWDATA"
