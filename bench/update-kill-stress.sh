#!/bin/bash
# Kills pomaret-cli update at random moments and looks at the folder as the next program sees it.
# A loopback HTTP server serves the published archives; the folder starts with an older version of
# both files (a few lines of each left out) and its set. Each round copies that folder, starts the
# update, SIGKILLs it after a random delay (every other round within one and a tenth of an
# update's length, the others within 15 ms after its commit journal shows, while it renames), and then, before any other run, runs `find` as the first reader. After it the
# folder must hold no temporary, and its set, its date and both CSV files must all be those of
# one version. A second part sends SIGTERM instead: the update must end with exit 1 (or 0 when
# its commit had begun) and the folder must be one version.
# Usage: bench/update-kill-stress.sh [BUILD_DIR] [ROUNDS] [TERM_ROUNDS]   (100 and 20 by default)
set -eu
. "$(dirname "$0")/bench-setup.sh"
ROUNDS=${2:-100}
TERM_ROUNDS=${3:-20}
CLI="$BUILD/pomaret-cli"
WORK=$(mktemp -d)
SERVER_PID=
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The set's files, with its companion of whole texts where the build makes one.
SET="todofuk.uda sithyoso.uda kobetu.uda jyusyo.uda jyu_sak.uda yomi_sak.uda kobe_sak.uda ban_sak.uda zenbun.uda"
sum_of() { (cd "$1" && shift && cat "$@" 2>/dev/null | md5sum | cut -d' ' -f1); }
# One word for the version a folder holds: its set and date, each CSV file.
version_of() {
  echo "$(sum_of "$1" $SET postal-date.txt) $(sum_of "$1" ken_all.csv) $(sum_of "$1" jigyosyo.csv)"
}
lower_names() { for f in "$1"/*.CSV; do mv "$f" "$1/$(basename "$f" | tr 'A-Z' 'a-z')"; done; }

# The new version as the update makes it (the served archives, built), and the old one: the same
# files without a few lines of each, dated as the originals.
mkdir -p "$WORK/served" "$WORK/new" "$WORK/old"
cp "$DATA/ken_all.zip" "$DATA/jigyosyo.zip" "$WORK/served/"
for v in new old; do
  unzip -o -q "$DATA/ken_all.zip" -d "$WORK/$v"
  unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK/$v"
  lower_names "$WORK/$v"
done
for f in ken_all.csv jigyosyo.csv; do
  touch -r "$WORK/old/$f" "$WORK/$f.date"
  sed -i '200,204d' "$WORK/old/$f"
  touch -r "$WORK/$f.date" "$WORK/old/$f"
done
"$CLI" build --dir "$WORK/new" 2>/dev/null
"$CLI" build --dir "$WORK/old" 2>/dev/null
rm -f "$WORK/new/index-set."* "$WORK/old/index-set."*
NEW=$(version_of "$WORK/new")
OLD=$(version_of "$WORK/old")
[ "$NEW" != "$OLD" ] || { echo "the two versions do not differ"; exit 1; }

PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$WORK/served" >/dev/null 2>&1 &
SERVER_PID=$!
for _ in $(seq 50); do
  curl -s -o /dev/null "http://127.0.0.1:$PORT/" && break
  sleep 0.1
done
URLS=(--ken-all-url "http://127.0.0.1:$PORT/ken_all.zip"
      --jigyosyo-url "http://127.0.0.1:$PORT/jigyosyo.zip")

D="$WORK/folder"
fresh_folder() { rm -rf "$D"; cp -a "$WORK/old" "$D"; }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
# The temporaries a run writes: hidden downloads and unpacked files, files under their temporary
# names, the journal and its draft, the work file.
leftovers() {
  ls -A "$1" | grep -E '^\.|\.new$|^index-set\.commit$|^work\.uda$' || true
}
# Sorts the folder into one of the counters below, after its first reader.
check_folder() {
  local v; v=$(version_of "$D")
  if [ -n "$(leftovers "$D")" ]; then LEFTOVER=$((LEFTOVER + 1)); fi
  if [ "$v" = "$NEW" ]; then NEWER=$((NEWER + 1))
  elif [ "$v" = "$OLD" ]; then OLDER=$((OLDER + 1))
  else DISAGREE=$((DISAGREE + 1)); echo "  disagreeing folder after a delay of $DELAY_MS ms: $v" >&2
  fi
}

fresh_folder
T0=$(date +%s%N)
"$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>&1
LENGTH_MS=$(( ($(date +%s%N) - T0) / 1000000 ))
[ "$(version_of "$D")" = "$NEW" ] || { echo "an update left no new version"; exit 1; }
SPAN_MS=$((LENGTH_MS * 11 / 10))
# Starts an update and kills it a random moment of up to MAX_US microseconds after its commit
# journal shows: the renames take some milliseconds from there.
kill_near_commit() {
  python3 - "$1" "$CLI" "$D" "${URLS[@]}" <<'PY'
import os, random, signal, subprocess, sys, time
marker = os.path.join(sys.argv[3], "index-set.commit")
p = subprocess.Popen([sys.argv[2], "update", "--dir"] + sys.argv[3:],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.monotonic() + 120
while p.poll() is None and not os.path.exists(marker) and time.monotonic() < deadline:
    pass
time.sleep(random.uniform(0, int(sys.argv[1]) / 1e6))
p.send_signal(signal.SIGKILL)
sys.exit(137 if p.wait() == -signal.SIGKILL else 0)
PY
}

DISAGREE=0 LEFTOVER=0 NEWER=0 OLDER=0 KILLED=0 FIND_FAILED=0 IN_COMMIT=0
START=$(date +%s)
NEAR_COMMIT=0
for round in $(seq "$ROUNDS"); do
  fresh_folder
  STATUS=0
  if [ $((round % 2)) = 0 ]; then
    NEAR_COMMIT=$((NEAR_COMMIT + 1))
    DELAY_MS="near the commit"
    kill_near_commit 15000 || STATUS=$?
  else
    "$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>&1 & P=$!
    DELAY_MS=$(( (RANDOM * 32768 + RANDOM) % (SPAN_MS + 1) ))
    sleep_ms "$DELAY_MS"
    kill -KILL $P 2>/dev/null || true
    wait $P 2>/dev/null || STATUS=$?
  fi
  [ "$STATUS" = 137 ] && KILLED=$((KILLED + 1))
  [ -e "$D/index-set.commit" ] && IN_COMMIT=$((IN_COMMIT + 1))
  # The first reader: it finishes or clears what the killed update left.
  "$CLI" find --dir "$D" --code 1000005 >/dev/null 2>&1 || FIND_FAILED=$((FIND_FAILED + 1))
  check_folder
done
echo "kills: $ROUNDS rounds in $(( $(date +%s) - START )) s, delays up to $SPAN_MS ms of an update of $LENGTH_MS ms ($NEAR_COMMIT of them within 15 ms after the commit journal showed); killed before the end $KILLED, with the journal on disk $IN_COMMIT"
echo "kills: folders whose set and CSV files disagree: $DISAGREE; with temporaries after the first reader: $LEFTOVER; old version $OLDER, new version $NEWER; find failed $FIND_FAILED"

DISAGREE=0 LEFTOVER=0 NEWER=0 OLDER=0 TERM_EXIT_1=0 TERM_OTHER=0 ONE_MESSAGE=0
for _ in $(seq "$TERM_ROUNDS"); do
  fresh_folder
  "$CLI" update --dir "$D" "${URLS[@]}" >/dev/null 2>"$WORK/stderr" & P=$!
  DELAY_MS=$(( (RANDOM * 32768 + RANDOM) % (LENGTH_MS * 9 / 10 + 1) ))
  sleep_ms "$DELAY_MS"
  kill -TERM $P 2>/dev/null || true
  STATUS=0
  wait $P 2>/dev/null || STATUS=$?
  case $STATUS in 1) TERM_EXIT_1=$((TERM_EXIT_1 + 1)) ;; 0) ;; *) TERM_OTHER=$((TERM_OTHER + 1)) ;; esac
  grep -Eq '中止しました' "$WORK/stderr" && ONE_MESSAGE=$((ONE_MESSAGE + 1))
  # Read as it was left, with no reader before.
  check_folder
done
echo "terms: $TERM_ROUNDS rounds; exit 1 $TERM_EXIT_1, killed by the signal or another status $TERM_OTHER, told as stopped $ONE_MESSAGE"
echo "terms: folders whose set and CSV files disagree: $DISAGREE; with temporaries: $LEFTOVER; old version $OLDER, new version $NEWER"
