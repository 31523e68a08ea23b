#!/bin/sh
# Recall of the address search on the published data: unzips it, builds the index set with
# pomaret-cli and runs pomaret-recall over it. Usage: bench/address-recall.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unzip -o -q "$DATA/ken_all.zip" -d "$WORK"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK"
"$BUILD/pomaret-cli" build --dir "$WORK" 2>/dev/null
"$BUILD/bench/pomaret-recall" "$WORK"
