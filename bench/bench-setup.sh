# Sourced by the benchmark scripts: BUILD (the build directory, first argument, default build),
# HERE (this folder) and DATA (the published archives: $POMARET_DATA, else ../shared/data); a run
# without the data says so and ends there, successfully.
BUILD=$(cd "${1:-build}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
DATA=${POMARET_DATA:-$HERE/../../shared/data}
if [ ! -f "$DATA/ken_all.zip" ]; then
  echo "skipped: real postal data not found ($DATA or \$POMARET_DATA)"
  exit 0
fi
