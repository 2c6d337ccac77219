#!/bin/bash
# The Progress tab's chart per frame, with 50 years of weeks (2,608) against a user of two months
# (8 weeks), pair by pair: the instructions callgrind counts inside the steps (a Left key on the
# chart, a Left key that scrolls it, a resize step of the window, each with the frame it brings),
# then wall times.
#   bench/chart.sh BUILD_DIR [PAIRS [STEPS]]   (3 pairs of 40 steps by default; BENCH_CHART_STEPS
#                                              chooses among "left edge resize")
set -eu
build=$(cd "$1" && pwd) pairs=${2:-3} steps=${3:-40}
bench="$build/bench/vivelta_chart_bench"
export QT_HASH_SEED=0 LC_ALL=C.UTF-8

# count WEEKS left|edge|resize: instructions per chart frame.
count() {
  local out frames
  out=$(mktemp)
  frames=$(valgrind --tool=callgrind --collect-atstart=no --toggle-collect=vivelta_chart_steps \
    --callgrind-out-file="$out" "$bench" count "$1" "$2" "$steps" 2>/dev/null | awk '{print $3}')
  # Nothing when the step was not possible (a chart that never scrolls).
  [ "$frames" -gt 0 ] 2>/dev/null && awk -v f="$frames" '/^(summary|totals):/ {printf "%.0f\n", $2 / f; exit}' "$out"
  rm -f "$out"
}
millions() { awk "BEGIN {printf \"%.2f M\", $1 / 1e6}"; }

if command -v valgrind >/dev/null; then
  echo "== instructions per frame (callgrind), $pairs pairs of $steps steps: 8 weeks, then 2,608 weeks"
  for kind in ${BENCH_CHART_STEPS:-left edge resize}; do
    ratios="" fews="" manys=""
    for _ in $(seq "$pairs"); do
      # Eight weeks fit in the view: their Left key is the yardstick of one that scrolls too.
      few=$(count 8 "${kind/edge/left}"); many=$(count 2608 "$kind")
      [ -n "$few" ] && [ -n "$many" ] || continue
      ratios="$ratios $(awk "BEGIN {printf \"%.3f\", $many / $few}")"
      fews="$fews $few" manys="$manys $many"
    done
    med() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
    lo() { tr ' ' '\n' | grep . | sort -g | head -1; }
    hi() { tr ' ' '\n' | grep . | sort -g | tail -1; }
    [ -n "$ratios" ] || { echo "  $kind: not possible (the chart never scrolls)"; continue; }
    printf '  %-12s 8 weeks %s   2,608 weeks %s   ratio %s (%s to %s)\n' "$kind" \
      "$(millions "$(echo "$fews" | med)")" "$(millions "$(echo "$manys" | med)")" \
      "$(echo "$ratios" | med)" "$(echo "$ratios" | lo)" "$(echo "$ratios" | hi)"
  done
else
  echo "== instructions: valgrind is not installed"
fi
echo "== wall time per frame, $pairs pairs of $steps steps, the two windows side by side"
"$bench" time "$pairs" "$steps"
