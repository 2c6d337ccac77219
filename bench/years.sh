#!/bin/bash
# What a week costs with 50 years of weeks behind it against none (vivelta_years_bench): each step
# of the program's own session and windows counted by callgrind between its toggles, 0 and 50 years
# in turn, the ratio pair by pair; the extreme of 5,009 weeks of 100 items once; the peak memory of
# a Calculate and close; the export against a plain C++ loop (instructions) and Python's csv module
# (wall time); the start-up to the first frame (needs DISPLAY, or starts an Xvfb); and the history's
# size after 50 years of weekly sessions on a clock moving a week at a time.
#   bench/years.sh BUILD_DIR [PAIRS]     (3 pairs by default; BENCH_YEARS_HISTORY=0 leaves out the
#                                        simulated 50 years, which take a few minutes)
set -eu
build=$(cd "$1" && pwd) pairs=${2:-3}
bench="$build/bench/vivelta_years_bench"
exe="$build/libexec/vivelta/vivelta"
floor="$build/bench/vivelta_export_floor"
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_HASH_SEED=0 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/vivelta-years.XXXXXX")
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The folders: none (one week, the first), 50 years of 30 items, 5,009 weeks of 100 items.
for made in "0 0 30" "1 1 30" "50 50 30" "extreme 96 100"; do
  set -- $made
  mkdir "$work/$1"
  "$bench" prepare "$work/$1" "$2" "$3" 2>/dev/null
done
years_of() { case $1 in 0) echo 0 ;; 1) echo 1 ;; 50) echo 50 ;; extreme) echo 96 ;; esac; }
size_of() { find "$work/$1/weeks" "$work/$1/weeks.csv" -type f -printf '%s\n' 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
echo "folders: none ($(size_of 0) bytes of archive), 50 years ($(size_of 50) bytes), 5,009 weeks of 100 items ($(size_of extreme) bytes)"

# count STEP FOLDER: the instructions of the step, on a copy of the folder.
count() {
  local out
  out=$(mktemp)
  rm -rf "$work/run"; cp -a "$work/$2" "$work/run"
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect="vivelta_years_$1" "$bench" "$1" "$work/run" "$(years_of "$2")" >/dev/null 2>&1 || true
  awk '/^(summary|totals):/ {print $2; exit}' "$out"
  rm -f "$out"
}
# count_process FOLDER COMMAND...: the instructions of a whole process run in a copy of the folder.
count_process() {
  local out folder=$1
  shift
  out=$(mktemp)
  rm -rf "$work/run"; cp -a "$work/$folder" "$work/run"
  (cd "$work/run" && valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1) || true
  awk '/^(summary|totals):/ {print $2; exit}' "$out"
  rm -f "$out"
}
millions() { awk "BEGIN {printf \"%.2f M\", $1 / 1e6}"; }
med() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
spread() { tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s to %s", lo, hi}'; }
# pairs LABEL COUNT_FUNCTION ARGS: the count at 0 and at 50 years in turn, then the extreme once.
pairs() {
  local label=$1 a b ratios="" none="" fifty="" x
  shift
  for _ in $(seq "$pairs"); do
    a=$("$@" 0); b=$("$@" 50)
    none="$none $a" fifty="$fifty $b"
    ratios="$ratios $(awk "BEGIN {printf \"%.3f\", $b / $a}")"
  done
  x=$("$@" extreme)
  printf '  %-28s 0 years %10s   50 years %10s   ratio %s (%s)   5,009 x 100 %10s\n' "$label" \
    "$(millions "$(echo "$none" | med)")" "$(millions "$(echo "$fifty" | med)")" "$(echo "$ratios" | med)" \
    "$(echo "$ratios" | spread)" "$(millions "$x")"
}
step() { count "$1" "$2"; }

if command -v valgrind >/dev/null; then
  echo "== instructions (callgrind) of each step, $pairs pairs: median, the ratio pair by pair (lowest to highest)"
  pairs "Calculate, without a window" step week
  pairs "Calculate, and its frame" step calculate
  pairs "the close after it" step close
  pairs "a removed total (first need)" step remove
  pairs "undo of the Calculate" step undo
  pairs "Progress, first look" step progress
  export_count() { count_process "$1" "$exe" --export -; }
  floor_count() { count_process "$1" "$floor" .; }
  # The Calculate after one year reads a whole year before it, as the one after fifty does.
  for s in week close; do
    echo "  $s after 1 year: $(millions "$(step "$s" 1)")"
  done
  pairs "--export -" export_count
  pairs "the export's yardstick" floor_count
  ratios=""
  for _ in $(seq "$pairs"); do
    ratios="$ratios $(awk "BEGIN {printf \"%.3f\", $(export_count 50) / $(floor_count 50)}")"
  done
  echo "  --export - at 50 years over its yardstick, pair by pair: $(echo "$ratios" | med) ($(echo "$ratios" | spread))"
else
  echo "== instructions: valgrind is not installed"
fi

echo "== peak memory (VmHWM) of a start, a Calculate and the close, $pairs pairs"
ratios="" none="" fifty=""
for _ in $(seq "$pairs"); do
  rm -rf "$work/run"; cp -a "$work/0" "$work/run"; a=$("$bench" memory "$work/run" 0 2>/dev/null)
  rm -rf "$work/run"; cp -a "$work/50" "$work/run"; b=$("$bench" memory "$work/run" 50 2>/dev/null)
  none="$none $a" fifty="$fifty $b" ratios="$ratios $(awk "BEGIN {printf \"%.3f\", $b / $a}")"
done
rm -rf "$work/run"; cp -a "$work/extreme" "$work/run"; x=$("$bench" memory "$work/run" 96 2>/dev/null)
echo "  0 years $(echo "$none" | med) KiB   50 years $(echo "$fifty" | med) KiB   ratio $(echo "$ratios" | med) ($(echo "$ratios" | spread))   5,009 x 100 $x KiB"

echo "== the Items tab's first look from the files: the longest turn of the event loop, ms, 3 looks each"
for folder in 0 50 extreme; do
  turns=""
  for _ in 1 2 3; do
    rm -rf "$work/run"; cp -a "$work/$folder" "$work/run"
    turns="$turns $("$bench" items "$work/run" "$(years_of "$folder")" 2>/dev/null)"
  done
  echo "  $folder: $(echo "$turns" | med) (worst $(echo "$turns" | tr ' ' '\n' | grep . | sort -g | tail -1))"
done

echo "== --export - in wall time against Python's csv module on the same files, 5 pairs at 50 years"
wall() { local t0 t1; t0=$(date +%s%N); (cd "$work/50" && "$@" >/dev/null 2>&1) || true; t1=$(date +%s%N); echo $(((t1 - t0) / 1000)); }
ours="" python="" ratios=""
for _ in 1 2 3 4 5; do
  a=$(wall "$exe" --export -); b=$(wall python3 "$root/bench/export_floor.py" .)
  ours="$ours $a" python="$python $b" ratios="$ratios $(awk "BEGIN {printf \"%.3f\", $a / $b}")"
done
echo "  vivelta $(echo "$ours" | med) us   python $(echo "$python" | med) us   ratio $(echo "$ratios" | med) ($(echo "$ratios" | spread))"

if command -v valgrind >/dev/null && [ -e "$build/bench/libvivelta_first_frame.so" ] && command -v Xvfb >/dev/null; then
  if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/displayfd")"
  fi
  echo "== start-up to the first full frame (callgrind, the real program), $pairs pairs"
  start_count() { QT_QPA_PLATFORM=xcb LD_PRELOAD="$build/bench/libvivelta_first_frame.so" count_process "$1" "$exe"; }
  start_count 0 >/dev/null # the font configuration's caches warmed, as for any later start
  pairs "start to the first frame" start_count
fi

if [ "${BENCH_YEARS_HISTORY:-1}" != 0 ]; then
  echo "== 50 years of weekly sessions, each a Calculate, the clock a week on each time (on $(df -T "$work" | awk 'NR==2 {print $2}'))"
  mkdir "$work/history"
  "$bench" history "$work/history" 50 2>/dev/null | sed 's/^/  /'
fi
