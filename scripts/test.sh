#!/bin/sh
# Installs what Vivelta needs (only what is missing), builds it with its tests and runs every test
# through CTest. Extra arguments go to CMake's configure step (for example -DVIVELTA_SANITIZE=ON).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VIVELTA_BUILD_DIR:-$root/build-tests}"
sh "$root/scripts/install-deps.sh"
# A configured build tree reconfigures itself when a CMake file changes; configure again only
# when it is new or when settings are given.
if [ ! -f "$build/CMakeCache.txt" ] || [ "$#" -gt 0 ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
