#!/bin/sh
# Builds the Debian package of a built tree into a folder of its own, then checks it as a
# distribution would: lintian must report no error and no warning, the build tree must hold the
# command and its program where the package installs them, and the installed tree's AppStream data
# must agree with its desktop entry.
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
# The build tree holds the command, the program and the first-start files where the package puts
# them under /usr, so a source build's bin/vivelta finds what the installed command finds.
for path in bin/vivelta libexec/vivelta/vivelta $(cd "$out/root/usr" && find share/vivelta -type f | sort); do
  [ -f "$out/root/usr/$path" ] || { echo "FAIL: the package holds no /usr/$path"; exit 1; }
  [ -f "$build/$path" ] || { echo "FAIL: the build tree holds no $path, which the package installs"; exit 1; }
done
appstreamcli validate-tree --no-net "$out/root" || { echo "FAIL: appstreamcli validate-tree"; exit 1; }
echo "PASS: $(basename "$deb")"
