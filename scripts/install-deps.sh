#!/bin/sh
# Installs the Debian 12 packages Vivelta needs that are not installed yet.
#   install-deps.sh        everything: building, running, the tests and the package checks
#   install-deps.sh build  only what building and running the program need
# When everything is installed it does nothing: no sudo, no apt-get, so a user without root
# rights can still build and start the program.
set -eu

BUILD_PACKAGES="
  build-essential
  cmake
  pkg-config
  qt6-base-dev
  qt6-base-dev-tools
  qt6-qpa-plugins
  libgl-dev
  libjpeg-dev
  fonts-liberation
  fonts-wine
  fonts-lato
  fonts-dejavu-core
"

TEST_PACKAGES="
  xvfb
  openbox
  xdotool
  x11-utils
  imagemagick
  desktop-file-utils
  dpkg-dev
  file
  lintian
  appstream
  clang-14
  libxcb-damage0-dev
  dbus
  systemd
  at-spi2-core
  python3-pyatspi
  valgrind
"

case "${1:-all}" in
  build) wanted=$BUILD_PACKAGES ;;
  all) wanted="$BUILD_PACKAGES $TEST_PACKAGES" ;;
  *) echo "usage: $0 [build]" >&2; exit 2 ;;
esac

# One query for all; a package dpkg has never heard of is not listed at all, hence the comparison.
# shellcheck disable=SC2086
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' $wanted 2>/dev/null |
            awk '$2 == "installed" { print $1 }') || true
missing=""
for package in $wanted; do
  echo "$installed" | grep -qx "$package" || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

echo "Installing the missing packages:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Not root and no sudo: ask an administrator to run: apt-get install$missing" >&2
    exit 1
  fi
  SUDO="sudo"
fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
