#!/bin/bash
# Builds the benchmarks and the program, then prints each measurement beside its yardstick,
# measured in the same run. Needs Xvfb and xdotool for the window measurements.
#   sh bench/run.sh            (or: bash bench/run.sh; VIVELTA_BUILD_DIR picks the build folder)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VIVELTA_BUILD_DIR:-$root/build-bench}"
rounds=${BENCH_ROUNDS:-5}
seconds=${BENCH_SECONDS:-5}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vivelta vivelta_bench vivelta_bare_window vivelta_frame_probe -j"$(nproc)" >/dev/null
exe="$build/src/vivelta"
bench="$build/bench/vivelta_bench"
bare="$build/bench/vivelta_bare_window"
probe="$build/bench/vivelta_frame_probe"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -m | awk '/^Mem:/ {print $2}') MiB"
echo
echo "== data files, on disk ($(df -T "${TMPDIR:-/tmp}" | awk 'NR==2 {print $2}'))"
"$bench" storage 50
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  echo "== data files, in memory (tmpfs)"
  TMPDIR=/dev/shm "$bench" storage 50
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# No window manager: the probe then sees the program's own window mapped on the root window.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/displayfd")"
export DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY SESSION_MANAGER
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"

"$bench" prepare "$work/full"

# Nanoseconds on a CPU, summed over the process's threads (Qt reads X events in a thread of its own).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# CPU milliseconds per second of a process over the measuring time.
cpu_per_second() {
  local before after
  before=$(cpu_ns "$1"); sleep "$seconds"; after=$(cpu_ns "$1")
  awk "BEGIN {printf \"%.1f\", ($after - $before) / 1e6 / $seconds}"
}
stop() { kill -TERM "$1"; for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; kill -KILL "$1"; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# start PROGRAM FOLDER: prints "<pid> <ms to the first mapped window>"
start() { "$probe" "$2" "$1"; }

: >"$work/bare_ms"; : >"$work/viv_ms"; : >"$work/bare_kib"; : >"$work/viv_kib"
bare_idle="" viv_idle="" viv_help=""
for round in $(seq "$rounds"); do
  read -r pid ms < <(start "$bare" "$work")
  echo "$ms" >>"$work/bare_ms"
  sleep 1
  peak_kib "$pid" >>"$work/bare_kib"
  [ "$round" -eq 1 ] && bare_idle=$(cpu_per_second "$pid")
  stop "$pid"

  rm -rf "$work/run"; cp -r "$work/full" "$work/run"
  read -r pid ms < <(start "$exe" "$work/run")
  echo "$ms" >>"$work/viv_ms"
  sleep 1
  peak_kib "$pid" >>"$work/viv_kib"
  if [ "$round" -eq 1 ]; then
    viv_idle=$(cpu_per_second "$pid")
    win=$(xdotool search --all --onlyvisible --pid "$pid" | head -1)
    xdotool windowfocus --sync "$win"
    for _ in 1 2 3 4 5 6; do
      [ "$(xdotool getwindowname "$win")" = "Vivelta <Help>" ] && break
      xdotool key --clearmodifiers ctrl+Tab; sleep 0.3
    done
    if [ "$(xdotool getwindowname "$win")" = "Vivelta <Help>" ]; then
      # The text enters from below the panel at 100 pixels a second; measure once it fills it.
      sleep 7; viv_help=$(cpu_per_second "$pid")
    else
      viv_help="n/a (Help page not reached: \"$(xdotool getwindowname "$win")\")"
    fi
  fi
  stop "$pid"
done

bare_ms=$(median <"$work/bare_ms"); viv_ms=$(median <"$work/viv_ms")
bare_kib=$(median <"$work/bare_kib"); viv_kib=$(median <"$work/viv_kib")
echo
echo "== start-up to the first mapped window, full data folder, median of $rounds"
echo "  vivelta $viv_ms ms   bare 6-tab window $bare_ms ms   ratio $(awk "BEGIN {printf \"%.2f\", $viv_ms / $bare_ms}")"
echo "== peak memory (VmHWM) 1 s after the window shows, median of $rounds"
echo "  vivelta $viv_kib KiB   bare window $bare_kib KiB   ratio $(awk "BEGIN {printf \"%.2f\", $viv_kib / $bare_kib}")"
echo "== CPU per second over $seconds s"
echo "  bare window idle: $bare_idle ms/s   vivelta on Main (clock ticking): $viv_idle ms/s   vivelta Help scrolling at Interval 10: $viv_help ms/s"
case "$viv_help" in
  n/a*) ;;
  *) echo "  Help scrolling / vivelta on Main: $(awk "BEGIN {printf \"%.0f\", $viv_help / ($viv_idle > 0.1 ? $viv_idle : 0.1)}")   Help scrolling / bare idle: $(awk "BEGIN {printf \"%.0f\", $viv_help / ($bare_idle > 0.1 ? $bare_idle : 0.1)}") (idle figures below 0.1 ms/s count as 0.1)" ;;
esac
echo "== steps per second"
"$bench" scroll "$seconds"
