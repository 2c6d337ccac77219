#!/bin/sh
# Builds the Debian package of a built tree into a folder of its own, then checks it as a
# distribution would: lintian must report no error and no warning, and the installed tree's
# AppStream data must agree with its desktop entry.
#   check-deb.sh CPACK BUILD_DIR
set -eu
cpack=$1
build=$2

out=$(mktemp -d "${TMPDIR:-/tmp}/vivelta-deb.XXXXXX")
trap 'rm -rf "$out"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
set -- "$out"/vivelta_*.deb
[ -f "$1" ] || { echo "FAIL: cpack made no vivelta_*.deb"; exit 1; }
deb=$1

lintian --fail-on error,warning --display-info "$deb" || { echo "FAIL: lintian"; exit 1; }

dpkg-deb -x "$deb" "$out/root"
appstreamcli validate-tree --no-net "$out/root" || { echo "FAIL: appstreamcli validate-tree"; exit 1; }
echo "PASS: $(basename "$deb")"
