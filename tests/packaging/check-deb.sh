#!/bin/sh
# Builds the Debian package of a built tree into a folder of its own, then checks it as a
# distribution would: lintian must report no error and no warning, the build tree must hold the
# command and its program where the package installs them, the installed tree's AppStream data
# must agree with its desktop entry, and systemd must accept the reminder's user units.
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

# The reminder's units, as the user's manager loads them. Their command is found on systemd's
# search path once installed: here it is the package's own. The check needs no running systemd,
# only a runtime folder of the user's.
units="$out/root/usr/lib/systemd/user"
for unit in vivelta-reminder.service vivelta-reminder.timer; do
  [ -f "$units/$unit" ] || { echo "FAIL: the package holds no /usr/lib/systemd/user/$unit"; exit 1; }
done
grep -qx 'ExecStart=vivelta --remind' "$units/vivelta-reminder.service" ||
  { echo "FAIL: vivelta-reminder.service does not run vivelta --remind"; exit 1; }
mkdir -m 700 "$out/verify" "$out/runtime"
sed "s|^ExecStart=vivelta |ExecStart=$out/root/usr/bin/vivelta |" "$units/vivelta-reminder.service" \
  >"$out/verify/vivelta-reminder.service"
cp "$units/vivelta-reminder.timer" "$out/verify/"
if ! XDG_RUNTIME_DIR="$out/runtime" systemd-analyze verify --user --man=no \
     "$out/verify/vivelta-reminder.service" "$out/verify/vivelta-reminder.timer" >"$out/verify.log" 2>&1 ||
   [ -s "$out/verify.log" ]; then
  cat "$out/verify.log"
  echo "FAIL: systemd-analyze verify"
  exit 1
fi
# The notification names the icon and the menu entry as the package installs them.
[ -f "$out/root/usr/share/icons/hicolor/48x48/apps/vivelta.png" ] || { echo "FAIL: no icon named vivelta"; exit 1; }
[ -f "$out/root/usr/share/applications/org.example.vivelta.desktop" ] ||
  { echo "FAIL: no menu entry org.example.vivelta"; exit 1; }
echo "PASS: $(basename "$deb")"
