#!/bin/sh
# Installs what Vivelta needs, builds it with its tests and runs every test through CTest.
# Extra arguments go to CMake's configure step (for example -DVIVELTA_SANITIZE=ON).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VIVELTA_BUILD_DIR:-$root/build-tests}"
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
