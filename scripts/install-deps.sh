#!/bin/sh
# Installs everything Vivelta needs to build, run and test on Debian 12.
# Safe to run again: apt-get skips what is already installed.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES="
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
  xvfb
  openbox
  xdotool
  x11-utils
  imagemagick
  desktop-file-utils
  dpkg-dev
  file
  clang-14
  libxcb-damage0-dev
  dbus
"

$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $PACKAGES
