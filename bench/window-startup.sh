#!/bin/sh
# Times the window's start on the published data under Xvfb: from the exec of `pomaret` until its
# first listing (the prefectures) has been painted, as the program itself reports it when
# POMARET_REPORT_FIRST_PAINT is set; beside it, in the same run, a bare Qt table of the same size
# and font (bench/window_floor.cpp), the floor that Qt, fontconfig and the display set. Medians;
# a row for the summary goes to the file POMARET_BENCH_TABLE names, when set.
# Usage: bench/window-startup.sh [BUILD_DIR] [RUNS]   (display: POMARET_BENCH_DISPLAY, default :16)
set -eu
. "$(dirname "$0")/bench-setup.sh"
RUNS=${2:-9}
DISPLAY_NAME=${POMARET_BENCH_DISPLAY:-:16}
if [ ! -x "$BUILD/pomaret" ]; then
  echo "skipped: $BUILD/pomaret not built (POMARET_BUILD_GUI=OFF?)"
  exit 0
fi
for tool in Xvfb python3; do
  command -v $tool >/dev/null || { echo "$tool is needed"; exit 1; }
done
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/data" "$WORK/home" "$WORK/config/Orvelle"
unzip -o -q "$DATA/ken_all.zip" -d "$WORK/data"
unzip -o -q "$DATA/jigyosyo.zip" -d "$WORK/data"
"$BUILD/pomaret-cli" build --dir "$WORK/data" 2>/dev/null
# A settings file as a second start finds it, so that no first-start dialog stands in the way.
cat > "$WORK/config/Orvelle/Tolvane.ini" <<INI
[General]
CurrentDir=$WORK/data
Saisyoka=0
Todoufuken=
Sichoson=
INI

if [ ! -S "/tmp/.X11-unix/X${DISPLAY_NAME#:}" ]; then
  Xvfb "$DISPLAY_NAME" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  sleep 1
fi

FLOOR=$BUILD/bench/pomaret-window-floor
[ -x "$FLOOR" ] || FLOOR=
DISPLAY=$DISPLAY_NAME HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config \
  python3 - "$WORK/data" "$RUNS" "${POMARET_BENCH_TABLE:-}" "$BUILD/pomaret" $FLOOR <<'PY'
import os, statistics, subprocess, sys, time
data, runs, table, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
env = dict(os.environ, POMARET_REPORT_FIRST_PAINT="1")

def once(program):
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    p = subprocess.Popen([program], cwd=data, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    painted = None
    for line in p.stderr:
        if line.startswith("first listing painted "):
            painted = int(line.split()[-1])
    p.wait(timeout=60)
    if painted is None:
        sys.exit("%s reported no first paint (exit status %d)" % (program, p.returncode))
    return (painted - start) / 1e6

for program in programs:
    once(program)  # warm-up: files and fonts into the page cache
times = {program: [] for program in programs}
for _ in range(runs):  # interleaved, so that both meet the same load
    for program in programs:
        times[program].append(once(program))
for program in programs:
    t = times[program]
    print("%-22s exec to first listing painted: median %6.1f ms (min %.1f, %d runs)"
          % (os.path.basename(program), statistics.median(t), min(t), runs))
if len(programs) == 2:
    own = statistics.median(times[programs[0]]) - statistics.median(times[programs[1]])
    print("pomaret's own share above the bare Qt table: %.1f ms" % own)
if table:  # a row for the summary of run-benchmarks.sh
    med = [statistics.median(times[p]) for p in programs]
    floor = "bare Qt table: %.0f ms" % med[1] if len(med) == 2 else "-"
    ratio = "%.2f" % (med[0] / med[1]) if len(med) == 2 else "-"
    with open(table, "a") as out:
        out.write("window: exec to first listing painted (Xvfb, median of %d)\t%.0f ms\t%s\t%s\t< 150 ms\n"
                  % (runs, med[0], floor, ratio))
PY
