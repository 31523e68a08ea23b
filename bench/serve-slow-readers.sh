#!/bin/sh
# The memory of pomaret-cli serve under 1,000 slow readers of its largest answer, on the published
# data: the server's resident memory before, at the peak and after the readers have gone. Serve
# listens on 127.0.0.1 and stops at the end; the readers are bounded in count and time.
# Usage: bench/serve-slow-readers.sh [BUILD_DIR]   (READERS, SECONDS_HELD, SERVE_ARGS to vary)
set -eu
. "$(dirname "$0")/bench-setup.sh"
. "$HERE/published-set.sh"
READERS=${READERS:-1000}
SECONDS_HELD=${SECONDS_HELD:-8}
SERVE_PID=
cleanup() {
  [ -n "$SERVE_PID" ] && kill "$SERVE_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
# The readers' connections need descriptors on both sides.
ulimit -n "$(ulimit -Hn)"
# shellcheck disable=SC2086
"$BUILD/pomaret-cli" serve --dir "$WORK" --listen "127.0.0.1:$PORT" --max-connections 4096 \
  ${SERVE_ARGS:-} 2>"$WORK/serve.log" &
SERVE_PID=$!
for i in $(seq 50); do curl -sf "http://127.0.0.1:$PORT/healthz" >/dev/null && break; sleep 0.1; done
# The largest answer: a code's first digit lists up to the row limit with the longest rows.
TARGET=
SIZE=0
for digit in 0 1 2 3 4 5 6 7 8 9; do
  size=$(curl -s "http://127.0.0.1:$PORT/v1/code/$digit" | wc -c)
  if [ "$size" -gt "$SIZE" ]; then SIZE=$size; TARGET=/v1/code/$digit; fi
done
echo "largest answer: $TARGET, $SIZE bytes; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$HERE/serve_clients.py" slowread "$PORT" "$SERVE_PID" "$READERS" "$SECONDS_HELD" "$TARGET"
