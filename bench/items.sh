#!/bin/bash
# The Items and Year tabs' first look at 0 and 50 years of weeks (vivelta_items_bench): instructions
# counted by callgrind in the first look alone, 0 and 50 years alternating, the ratio pair by pair;
# then wall times in the same way, with the longest the window was kept from input.
#   bench/items.sh BUILD_DIR [PAIRS]     (PAIRS of callgrind counts, default 3; ten times as many timed)
set -eu
build=$(cd "$1" && pwd) pairs=${2:-3}
bench="$build/bench/vivelta_items_bench"
export QT_HASH_SEED=0 QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

# count MODE YEARS: the instructions of one first look.
count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect="vivelta_${1}_first_look" "$bench" "$([ "$1" = items ] && echo once || echo year)" "$2" \
    >/dev/null 2>&1 || true
  awk '/^(summary|totals):/ {print $2; exit}' "$out"
  rm -f "$out"
}
millions() { awk "BEGIN {printf \"%.2f M\", $1 / 1e6}"; }

for tab in items year; do
  command -v valgrind >/dev/null || { echo "  instructions: valgrind is not installed"; break; }
  ratios="" none="" fifty=""
  for _ in $(seq "$pairs"); do
    a=$(count "$tab" 0); b=$(count "$tab" 50)
    none="$none $a" fifty="$fifty $b"
    ratios="$ratios $(awk "BEGIN {printf \"%.2f\", $b / $a}")"
  done
  med() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  spread() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s to %s", lo, hi}'; }
  echo "  $tab tab, first look, instructions (callgrind, $pairs pairs): 0 years $(millions "$(med $none)")," \
       "50 years $(millions "$(med $fifty)"); ratio $(med $ratios) ($(spread $ratios))"
done
# The toolkit's offscreen screen warns of every window it cannot size to its contents.
"$bench" time $((10 * pairs)) 2>/dev/null
