#!/bin/sh
# Runs the whole test suite several times in a row, each test in parallel as CI runs them, while
# stress-ng keeps every core busy: a test that holds only on an idle machine fails here.
#   load-check.sh [RUNS [CTEST-ARGUMENTS...]]
# RUNS is 3 by default; for example `load-check.sh 1 -L e2e --repeat until-fail:3`. It tests the
# build in build-tests (VIVELTA_BUILD_DIR picks another), made first by scripts/test.sh, and keeps
# each run's output in load-check-N.log there. It ends with 1 when any run failed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VIVELTA_BUILD_DIR:-$root/build-tests}"
runs=${1:-3}
[ "$#" -gt 0 ] && shift
command -v stress-ng >/dev/null || { echo "load-check: stress-ng is not installed (apt-get install stress-ng)"; exit 1; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "load-check: no build in $build; run scripts/test.sh first"; exit 1; }
cores=$(nproc)
stress-ng --cpu "$cores" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null' EXIT
trap 'exit 130' INT TERM
failed=0
for run in $(seq "$runs"); do
  log="$build/load-check-$run.log"
  start=$(date +%s)
  if (cd "$build" && ctest -j"$cores" --output-on-failure "$@") >"$log" 2>&1; then result=passed; else result=FAILED; failed=1; fi
  echo "run $run of $runs: $result in $(($(date +%s) - start)) s, $(grep -E 'tests passed' "$log" || echo 'no summary'); $log"
  grep -E '^FAIL \(|\*\*\*(Failed|Timeout)' "$log" || true
done
exit "$failed"
