#!/bin/bash
# Builds the benchmarks and the program, then prints each measurement beside its yardstick,
# measured in the same run. Needs Xvfb, xdotool and dbus-daemon for the window measurements, and
# valgrind for the instruction counts.
#   bash bench/run.sh          (VIVELTA_BUILD_DIR picks the build folder; BENCH_ROUNDS, BENCH_SECONDS,
#                               BENCH_STARTUP_PAIRS)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VIVELTA_BUILD_DIR:-$root/build-bench}"
rounds=${BENCH_ROUNDS:-5}
seconds=${BENCH_SECONDS:-5}
jobs=$(nproc); [ "$jobs" -gt 2 ] && jobs=2

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vivelta vivelta_bench vivelta_bare_window vivelta_frame_probe \
  vivelta_first_frame vivelta_items_bench vivelta_chart_bench vivelta_years_bench vivelta_export_floor \
  -j"$jobs" >/dev/null
exe="$build/libexec/vivelta/vivelta"
bench="$build/bench/vivelta_bench"
bare="$build/bench/vivelta_bare_window"
probe="$build/bench/vivelta_frame_probe"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -m | awk '/^Mem:/ {print $2}') MiB; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
echo "== data files, on disk ($(df -T "${TMPDIR:-/tmp}" | awk 'NR==2 {print $2}'))"
"$bench" storage 50
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  echo "== data files, in memory (tmpfs)"
  TMPDIR=/dev/shm "$bench" storage 50
fi
echo "== the week archive: 50 years of weeks against none"
"$bench" archive 10
echo "== the Items and Year tabs' first look: 50 years of weeks against none, held in memory"
bash "$root/bench/items.sh" "$build" 3
echo "== the Progress chart per frame: 50 years of weeks against two months"
bash "$root/bench/chart.sh" "$build" 3 20
echo "== a week's cost with 50 years behind it against none, step by step"
bash "$root/bench/years.sh" "$build" 3

work=$(mktemp -d)
xvfb_pid="" dbus_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# No window manager: the probe then sees the program's own window mapped on the root window.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/displayfd")"
export DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY SESSION_MANAGER
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
# One session bus for both programs, as a desktop has: without it each start would try to launch one.
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r dbus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS

"$bench" prepare "$work/full"
# The same folder with short item lists, as most users have (twelve items each).
mkdir "$work/small"; cp "$work/full"/* "$work/small/"
for f in mem1.txt mem2.txt mem3.txt; do head -n 12 "$work/full/$f" >"$work/small/$f"; done

# Instructions do not move with the load of the machine, where every time below does.
if command -v valgrind >/dev/null; then
  echo "== instructions (callgrind), median of 3 starts each"
  bash "$root/bench/instructions.sh" "$build" "$work" 3
else
  echo "== instructions: valgrind is not installed"
fi

# Nanoseconds on a CPU, summed over the process's threads (Qt reads X events in a thread of its own).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# CPU milliseconds per second of wall time of two processes over the same measuring time: "A B".
cpu_per_second() {
  local a0 b0 a1 b1 t0 t1
  t0=$(date +%s%N); a0=$(cpu_ns "$1"); b0=$(cpu_ns "$2")
  sleep "$seconds"
  a1=$(cpu_ns "$1"); b1=$(cpu_ns "$2"); t1=$(date +%s%N)
  awk "BEGIN {s = ($t1 - $t0) / 1e9; printf \"%.1f %.1f\\n\", ($a1 - $a0) / 1e6 / s, ($b1 - $b0) / 1e6 / s}"
}
stop() { kill -TERM "$1"; for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; kill -KILL "$1"; }
# "median (low to high)" of the numbers on standard input.
summary() {
  sort -g | awk -v f="${1:-%.2f}" '{v[NR] = $1} END {if (NR == 0) {print "n/a"; exit} printf f " (" f " to " f ")", v[int((NR + 1) / 2)], v[1], v[NR]}'
}
ratio() { awk "BEGIN {printf \"%.4f\", $1 / $2}"; }
# start PROGRAM FOLDER: prints "<pid> <ms to the map> <ms to the first full frame>"
start() { "$probe" "$2" "$1"; }

# Brings the Help page to the front with Ctrl+Tab, as the user does; false when it did not come.
to_help_page() {
  local win
  win=$(xdotool search --all --onlyvisible --pid "$1" | head -1)
  xdotool windowfocus --sync "$win"
  for _ in 1 2 3 4 5 6; do
    [ "$(xdotool getwindowname "$win")" = "Vivelta <Help>" ] && return 0
    xdotool key --clearmodifiers ctrl+Tab; sleep 0.3
  done
  [ "$(xdotool getwindowname "$win")" = "Vivelta <Help>" ]
}

for f in map frame kib idle help close; do : >"$work/$f"; done
bare_idle="" viv_idle=""
for round in $(seq "$rounds"); do
  read -r bpid bmap bframe < <(start "$bare" "$work")
  sleep 1
  bkib=$(peak_kib "$bpid")
  [ "$round" -eq 1 ] && read -r bare_idle _ < <(cpu_per_second "$bpid" "$xvfb_pid")
  # Closed as a window manager closes it; the time runs until the process has ended.
  bclose=$("$probe" close "$bpid") || { bclose=""; stop "$bpid"; }

  rm -rf "$work/run"; cp -r "$work/full" "$work/run"
  read -r pid map frame < <(start "$exe" "$work/run")
  sleep 1
  kib=$(peak_kib "$pid")
  echo "$(ratio "$map" "$bmap") $map $bmap" >>"$work/map"
  echo "$(ratio "$frame" "$bframe") $frame $bframe" >>"$work/frame"
  echo "$(ratio "$kib" "$bkib") $kib $bkib" >>"$work/kib"
  [ "$round" -eq 1 ] && read -r viv_idle _ < <(cpu_per_second "$pid" "$xvfb_pid")
  if to_help_page "$pid"; then
    # The text enters from below the panel at 100 pixels a second; measure once it fills it.
    sleep 7
    read -r cpu xcpu < <(cpu_per_second "$pid" "$xvfb_pid")
    # A rectangle well inside the help panel, in window coordinates.
    read -r fps pps < <("$probe" scroll "$pid" "$seconds" 100 100 600 400)
    echo "$cpu $xcpu $fps $pps" >>"$work/help"
  else
    echo "round $round: the Help page was not reached" >&2
  fi
  # The program's shutdown writes the files a session changed (here all of them: the lists come
  # back sorted), each synced, on the disk of the work folder.
  vclose=$("$probe" close "$pid") || { vclose=""; stop "$pid"; }
  [ -n "$bclose" ] && [ -n "$vclose" ] && echo "$(ratio "$vclose" "$bclose") $vclose $bclose" >>"$work/close"
done

# Start-up alone, in more pairs than the rounds above: a pair takes a second or two, and a start
# moves by a tenth or more from one to the next on a shared machine. Each bare start is followed by
# the program in the full folder and in the folder with short item lists, the two in turn first.
startup_pairs=${BENCH_STARTUP_PAIRS:-$((3 * rounds))}
: >"$work/frame_small"; : >"$work/frame_full"
start_in() { # FOLDER OUTFILE BARE_FRAME: the program's first full frame against the bare one
  rm -rf "$work/run"; cp -r "$1" "$work/run"
  read -r pid map frame < <(start "$exe" "$work/run")
  stop "$pid"
  echo "$(ratio "$frame" "$3") $frame $3" >>"$2"
}
for pair in $(seq "$startup_pairs"); do
  read -r bpid bmap bframe < <(start "$bare" "$work")
  stop "$bpid"
  if [ $((pair % 2)) -eq 1 ]; then
    start_in "$work/small" "$work/frame_small" "$bframe"; start_in "$work/full" "$work/frame_full" "$bframe"
  else
    start_in "$work/full" "$work/frame_full" "$bframe"; start_in "$work/small" "$work/frame_small" "$bframe"
  fi
done

# The close of a session that changed nothing: the full folder as a close before left it (lists
# sorted, sheets written), so the shutdown has nothing to write; the same pairs as above.
rm -rf "$work/run"; cp -r "$work/full" "$work/run"
read -r pid _ < <(start "$exe" "$work/run")
"$probe" close "$pid" >/dev/null || stop "$pid"
rm -rf "$work/saved"; mv "$work/run" "$work/saved"
: >"$work/close_unchanged"
for pair in $(seq "$startup_pairs"); do
  read -r bpid _ < <(start "$bare" "$work")
  sleep 1
  bclose=$("$probe" close "$bpid") || { bclose=""; stop "$bpid"; }
  rm -rf "$work/run"; cp -r "$work/saved" "$work/run"
  read -r pid _ < <(start "$exe" "$work/run")
  sleep 1
  vclose=$("$probe" close "$pid") || { vclose=""; stop "$pid"; }
  [ -n "$bclose" ] && [ -n "$vclose" ] && echo "$(ratio "$vclose" "$bclose") $vclose $bclose" >>"$work/close_unchanged"
done

# Files of about a megabyte each, far beyond real use but within the program's 4 MiB bound: a
# totals file of 131,072 weeks and item lists of 30,000 lines.
mkdir "$work/large"; cp "$work/full"/* "$work/large/"
awk 'BEGIN { for (i = 0; i < 131072; i++) printf "000150\r\n" }' >"$work/large/cfig.vtz"
for f in mem1.txt mem2.txt mem3.txt; do
  awk 'BEGIN { srand(1); for (i = 0; i < 30000; i++) printf "Item %d of a long list of things\r\n", int(rand() * 1e6) }' >"$work/large/$f"
done
: >"$work/large_frame"
for round in 1 2 3; do
  rm -rf "$work/run"; cp -r "$work/large" "$work/run"
  read -r pid map frame < <(start "$exe" "$work/run")
  echo "$frame" >>"$work/large_frame"
  stop "$pid"
done

col() { awk "{print \$$1}" "$2" | summary "${3:-%.2f}"; }
echo
echo "== start-up and memory, $rounds alternating pairs (bare six-tab window, then vivelta in a full data folder);"
echo "   per-pair ratio vivelta / bare: median (lowest to highest), then each program's median"
echo "  first mapped window:            ratio $(col 1 "$work/map")   vivelta $(col 2 "$work/map" %.1f) ms   bare $(col 3 "$work/map" %.1f) ms"
echo "  first full frame (X DAMAGE):    ratio $(col 1 "$work/frame")   vivelta $(col 2 "$work/frame" %.1f) ms   bare $(col 3 "$work/frame" %.1f) ms"
echo "  peak memory (VmHWM) after 1 s:  ratio $(col 1 "$work/kib")   vivelta $(col 2 "$work/kib" %.0f) KiB   bare $(col 3 "$work/kib" %.0f) KiB"
echo "  close request to exit ($(df -T "$work" | awk 'NR==2 {print $2}')): ratio $(col 1 "$work/close")   vivelta $(col 2 "$work/close" %.1f) ms   bare $(col 3 "$work/close" %.1f) ms"
echo "  same, nothing to write, $startup_pairs pairs: ratio $(col 1 "$work/close_unchanged")   vivelta $(col 2 "$work/close_unchanged" %.1f) ms   bare $(col 3 "$work/close_unchanged" %.1f) ms"
echo "  start-up alone, $startup_pairs more bare starts, each followed by the program in both folders:"
echo "  first full frame, full folder:  ratio $(col 1 "$work/frame_full")   vivelta $(col 2 "$work/frame_full" %.1f) ms   bare $(col 3 "$work/frame_full" %.1f) ms"
echo "  same, item lists of 12 lines:   ratio $(col 1 "$work/frame_small")   vivelta $(col 2 "$work/frame_small" %.1f) ms   bare $(col 3 "$work/frame_small" %.1f) ms"
echo "  first full frame with 1 MB files (totals and the three item lists), 3 starts: $(summary %.1f <"$work/large_frame") ms"
echo "== CPU per second over $seconds s, all threads"
echo "  idle, first round: bare window $bare_idle ms/s   vivelta on Main (clock ticking) $viv_idle ms/s"
if [ -s "$work/help" ]; then
  n=$(wc -l <"$work/help")
  echo "== Help page scrolling at Interval 10 in the real program, text filling the panel; median (lowest to highest) of $n rounds"
  echo "  vivelta CPU:            $(col 1 "$work/help" %.1f) ms/s"
  echo "  X server CPU meanwhile: $(col 2 "$work/help" %.1f) ms/s"
  echo "  frames on screen:       $(col 3 "$work/help" %.1f) /s   (X DAMAGE in the panel)"
  echo "  steps on screen:        $(col 4 "$work/help" %.1f) pixels/s   (the panel's picture matched half a second apart; 100 asked)"
fi
echo "== the help panel alone, in the benchmark's own process"
"$bench" scroll "$seconds"
echo "== full-window repaints of the main window after start-up"
rm -rf "$work/run"; cp -r "$work/full" "$work/run"
"$bench" repaint "$work/run" 200
