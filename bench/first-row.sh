#!/bin/sh
# The share of whole addresses whose first row has the right code, on the published data: unzips
# it, builds the index set with pomaret-cli and runs pomaret-first-row over it.
# Usage: bench/first-row.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unzip -o -q "$DATA/ken_all.zip" -d "$WORK"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK"
"$BUILD/pomaret-cli" build --dir "$WORK" 2>/dev/null
"$BUILD/bench/pomaret-first-row" "$WORK"
