#!/bin/sh
# Installs what Vivelta needs (only what is missing), builds it in Release and starts it through
# its launcher, in the user's data folder. Arguments go to the program (for example --version).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
sh "$root/scripts/install-deps.sh" build
# A configured build tree reconfigures itself when a CMake file changes, so configure only once.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target vivelta -j"$(nproc)"
exec "$build/bin/vivelta" "$@"
