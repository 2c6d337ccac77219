#!/bin/sh
# Installs what Vivelta needs, builds it in Release and starts it in its own data folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --target vivelta -j"$(nproc)"
# The program keeps its eight data files in the folder it is started in.
data="${XDG_DATA_HOME:-$HOME/.local/share}/vivelta"
mkdir -p "$data"
cd "$data"
exec "$root/build/src/vivelta"
