#!/bin/sh
# The share of whole addresses whose first row has the right code, on the published data, and the
# published notes counted by the form they read as: unzips the data, builds the index set with
# pomaret-cli and runs pomaret-first-row and pomaret-note-forms over it.
# Usage: bench/first-row.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
. "$HERE/published-set.sh"
"$BUILD/bench/pomaret-first-row" "$WORK"
echo
"$BUILD/bench/pomaret-note-forms" "$WORK/KEN_ALL.CSV"
