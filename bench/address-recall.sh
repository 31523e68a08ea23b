#!/bin/sh
# Recall of the address search on the published data: unzips it, builds the index set with
# pomaret-cli and runs pomaret-recall over it. Usage: bench/address-recall.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
. "$HERE/published-set.sh"
"$BUILD/bench/pomaret-recall" "$WORK"
