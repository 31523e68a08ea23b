#!/bin/sh
# Short Enter taps at a first start, as keyboard macros and automation type them: a 12 ms press
# and release on the launcher dialog, one on the build question (作成), and one on the grid after
# Tab, each of which must count once. Runs the window on a virtual display of its own with a
# window manager; exits 1 when a tap was lost.
# Usage: scripts/check-enter-taps.sh [BUILD_DIR] [RUNS]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-3}
for tool in Xvfb openbox xdotool import; do
  command -v $tool >/dev/null || { echo "skipped: $tool is needed"; exit 0; }
done
WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
cleanup() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# A display number nobody uses, told by the server itself.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$WORK/display")
export DISPLAY
openbox >/dev/null 2>&1 &
WM_PID=$!
sleep 1

tap() { xdotool keydown Return; sleep 0.012; xdotool keyup Return; }
# Waits up to `2` seconds for a shown window whose name matches `1` and whose size matches `3`.
wait_for() {
  for _ in $(seq $(( $2 * 10 ))); do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      xdotool getwindowgeometry "$w" | grep -Eq "Geometry: $3\$" && return 0
    done
    sleep 0.1
  done
  return 1
}
lost=0
for run in $(seq "$RUNS"); do
  R="$WORK/run$run"
  mkdir -p "$R/home" "$R/config" "$R/data"
  (cd "$R/data" && HOME="$R/home" XDG_CONFIG_HOME="$R/config" exec "$BUILD/pomaret") \
    >"$R/log" 2>&1 &
  P=$!
  step=launchers
  if wait_for 'ショートカットの作成' 20 '[0-9]+x[0-9]+'; then
    sleep 0.5; tap
    step=question
    if wait_for '^Pomaret$' 10 '[0-9]+x1?[0-9]{2}'; then
      sleep 0.5; tap
      step=window
      if wait_for '^Pomaret$' 120 '7[0-9]{2}x[0-9]{3}' &&
          ! wait_for '^Pomaret$' 1 '[0-9]+x1?[0-9]{2}'; then
        sleep 1
        for _ in 1 2 3 4 5; do xdotool key Tab; sleep 0.1; done
        step=grid
        W=$(xdotool search --onlyvisible --name '^Pomaret$' | head -1)
        before=$(import -window "$W" png:- | md5sum)
        tap; sleep 1
        # A choice on the grid drills into 北海道: the window looks different.
        [ "$(import -window "$W" png:- | md5sum)" != "$before" ] && step=done
      fi
    fi
  fi
  kill "$P" 2>/dev/null || true
  wait "$P" 2>/dev/null || true
  echo "run $run: $step"
  [ "$step" = done ] || lost=$((lost + 1))
done
[ "$lost" -eq 0 ] || { echo "$lost of $RUNS runs lost a tap"; exit 1; }
echo "every tap counted in $RUNS runs"
