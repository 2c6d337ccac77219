#!/bin/bash
# The Week window as a screen reader finds it on the accessibility bus: run under with-atspi.sh.
#   atspi-names.sh PROGRAM FIRST-START-FOLDER
set -u
program=$(readlink -f "$1") seeds=$(readlink -f "$2")
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
data=$(mktemp -d "${TMPDIR:-/tmp}/vivelta-names.XXXXXX")
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$data"' EXIT
cp "$seeds"/* "$data"
(cd "$data" && exec "$program" --week) >"$data/.stdout" 2>&1 &
pid=$!
/usr/bin/python3 "$(dirname "$0")/atspi-names.py" "$pid"
