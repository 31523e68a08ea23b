#!/bin/sh
# Installs the Debian packages that building, testing and benchmarking need,
# only when something is missing, so repeated runs cost nothing.
set -eu
PKGS="build-essential cmake ninja-build pkg-config ccache libgtest-dev libgmock-dev \
libbenchmark-dev unzip sqlite3 time hyperfine libarchive-dev libcurl4-openssl-dev lintian appstream \
nlohmann-json3-dev libcsv-dev libboost-dev libicu-dev systemd python3 kanjidic-xml unicode-data \
clang libclang-rt-14-dev"
if [ "${POMARET_BUILD_GUI:-ON}" = "ON" ]; then
  PKGS="$PKGS $(cat "$(dirname "$0")/gui-packages.txt" 2>/dev/null || true)"
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing Debian packages:$missing (run as root or install them)" >&2
  exit 1
fi
echo "installing:$missing" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
