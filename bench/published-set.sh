# Sourced by the scripts that search the published data, after bench-setup.sh: WORK, a scratch
# folder removed on exit, holding KEN_ALL.CSV, JIGYOSYO.CSV and the index set built from them.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unzip -o -q "$DATA/ken_all.zip" -d "$WORK"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK"
"$BUILD/pomaret-cli" build --dir "$WORK" 2>/dev/null
