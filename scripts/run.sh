#!/usr/bin/env bash
# Builds the game, writes the demo game folder and starts the game in it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_TESTS=OFF >/dev/null
cmake --build "$top/build" --target korvan datakit
# Always the demo folder: datakit must never write over a real game folder.
game="$top/demo"
"$top/build/datakit" "$game"
cd "$game"
export KORVAN_HOME="$game"
exec "$top/build/korvan" "$@"
