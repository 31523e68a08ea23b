#!/bin/sh
# Checks the Debian package in BUILD as a distribution would take it: lintian without an error or a
# warning, the software-centre entry valid, the service units as systemd reads them, and, unpacked
# into a scratch root, the carried data building an index set that answers a postal code.
set -eu
build="${1:-build}"
deb="$(ls -1 "$build"/pomaret_*.deb)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Only lintian's own errors and warnings count, not its remark that it runs as root.
tags="$(lintian "$deb" 2>&1 | grep -v 'root privileges' || true)"
if printf '%s\n' "$tags" | grep -q '^[EW]: '; then
  printf '%s\n' "$tags" >&2
  exit 1
fi

dpkg-deb -x "$deb" "$scratch/root"
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml
# The service units as systemd reads them, their programs taken from the package.
mkdir "$scratch/units"
for unit in "$scratch"/root/usr/lib/systemd/system/pomaret-serve*; do
  sed "s|/usr/bin/pomaret-cli|$scratch/root/usr/bin/pomaret-cli|g" "$unit" >"$scratch/units/${unit##*/}"
done
systemd-analyze verify --man=no "$scratch"/units/*
mkdir "$scratch/data"
"$scratch/root/usr/bin/pomaret-cli" build --dir "$scratch/data" 2>/dev/null
answer="$("$scratch/root/usr/bin/pomaret-cli" find --dir "$scratch/data" --code 1000005)"
case "$answer" in
  *丸の内*) echo "package: lintian clean, metainfo valid, service units verified, carried data answers 1000005" ;;
  *) echo "package: find --code 1000005 gave: $answer" >&2; exit 1 ;;
esac
