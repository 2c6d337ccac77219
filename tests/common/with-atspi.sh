#!/bin/bash
# Runs a test program where Qt's accessibility bridge is active, as when a screen reader runs: on a
# private Xvfb screen, in a D-Bus session of its own with the accessibility bus started.
#   with-atspi.sh TEST-PROGRAM [ARGUMENTS...]
# Exits 77 (skipped) when Xvfb, dbus-run-session or the accessibility bus launcher is missing.
set -u
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
[ -n "$launcher" ] || { echo "SKIP: at-spi-bus-launcher is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vivelta-atspi.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display number, so parallel tests never collide.
# -noreset: by default the server resets when its last client leaves, and while it does it refuses
# the next one; the accessibility bus launcher may leave just as the test comes.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
[ -s "$work/displayfd" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/displayfd")"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export HOME="$work" XDG_RUNTIME_DIR="$work"
dbus-run-session -- bash -c '"$0" --launch-immediately >/dev/null 2>&1 & bus=$!; "$@"; rc=$?; kill $bus 2>/dev/null; exit $rc' \
  "$launcher" "$@"
