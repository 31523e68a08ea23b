#!/bin/sh
# Fuzzes each target for a while, one after the other, and prints how many inputs each ran.
# New inputs go to BUILD/fuzz/found/<target>; a finding stops with its artifact in
# BUILD/fuzz/artifacts.
set -eu
BUILD=${1:-build-asan}
SECONDS_EACH=${2:-180}
SRC=$(dirname "$0")
status=0
for exe in "$BUILD"/fuzz/*_fuzz; do
  name=$(basename "$exe")
  mkdir -p "$BUILD/fuzz/found/$name" "$BUILD/fuzz/artifacts"
  log="$BUILD/fuzz/$name.log"
  if "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$BUILD/fuzz/artifacts/$name-" \
      "$BUILD/fuzz/found/$name" "$SRC/corpus/$name" >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-22s %12s executions  %s\n' "$name" "${runs:-?}" "$result"
done
exit $status
