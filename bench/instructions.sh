#!/bin/bash
# Instructions counted by callgrind, the start-up and close figures that do not move with the load
# of the machine: from a program's start to its first full frame, and from a close request made
# right after that frame to the process's end. A preloaded library (vivelta_first_frame) stops each
# program at the same point, right after its first window has been painted whole and handed to the
# X server.
#   bench/instructions.sh BUILD_DIR WORK_DIR [RUNS]
# BUILD_DIR holds the built program, the bare window and the preload; WORK_DIR a full data folder
# in WORK_DIR/full (made by `vivelta_bench prepare`) and, if present, one with short item lists in
# WORK_DIR/small. Needs DISPLAY (run.sh starts an Xvfb, without a window manager). Each figure is
# the median of RUNS starts (default 3). With BENCH_CALLGRIND_KEEP=FOLDER the callgrind files are
# kept there, for callgrind_annotate; BENCH_START_ONLY=1 leaves out the close.
set -eu
build=$(cd "$1" && pwd) work=$(cd "$2" && pwd) runs=${3:-3}
exe="$build/libexec/vivelta/vivelta"
bare="$build/bench/vivelta_bare_window"
preload="$build/bench/libvivelta_first_frame.so"
# The toolkit seeds its hashes at random in each process, which moves the count a little.
export QT_HASH_SEED=0

# count PROGRAM FOLDER [close]: the instructions of one start, or of one close.
count() {
  local out
  out=$(mktemp)
  rm -rf "$work/icount"; cp -r "$2" "$work/icount"
  (cd "$work/icount" && VIVELTA_AT_FIRST_FRAME="${3:-}" LD_PRELOAD="$preload" \
     valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >/dev/null 2>&1) || true
  awk '/^(summary|totals):/ {print $2; exit}' "$out"
  if [ -n "${BENCH_CALLGRIND_KEEP:-}" ]; then
    mkdir -p "$BENCH_CALLGRIND_KEEP"
    mv "$out" "$BENCH_CALLGRIND_KEEP/$(basename "$1")-$(basename "$2")${3:+-$3}.$(date +%s%N)"
  else
    rm -f "$out"
  fi
}
median_of() { for _ in $(seq "$runs"); do count "$@"; done | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
millions() { awk "BEGIN {printf \"%.1f M\", $1 / 1e6}"; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }

mkdir -p "$work/empty"
count "$bare" "$work/empty" >/dev/null # caches of the font configuration warmed, as for any later start
b=$(median_of "$bare" "$work/empty")
echo "  start to first full frame, bare six-tab window: $(millions "$b")"
for folder in full small; do
  [ -d "$work/$folder" ] || continue
  v=$(median_of "$exe" "$work/$folder")
  label="full data folder (1000-line lists)"; [ "$folder" = small ] && label="item lists of 12 lines"
  printf '  start to first full frame, vivelta, %-35s %s   ratio %s\n' "$label:" "$(millions "$v")" "$(ratio "$v" "$b")"
done
[ -n "${BENCH_START_ONLY:-}" ] && exit 0
bc=$(median_of "$bare" "$work/empty" close)
vc=$(median_of "$exe" "$work/full" close)
echo "  close request to exit, right after the first frame: bare $(millions "$bc"), vivelta in the full folder" \
     "(its shutdown save included) $(millions "$vc")   ratio $(ratio "$vc" "$bc")"
