#!/bin/sh
# The share of messy whole addresses (gone municipalities, variant characters, ヶ and ケ, offices
# named beside their addresses) whose first row has the right code, and of wrong first rows that
# look sure, on the published data:
# unzips the data, builds the index set with pomaret-cli and runs pomaret-messy-addresses over it.
# Usage: bench/messy-addresses.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/bench-setup.sh"
. "$HERE/published-set.sh"
"$BUILD/bench/pomaret-messy-addresses" "$WORK"
