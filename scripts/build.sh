#!/usr/bin/env bash
# Configures and builds the game, its tests and the runtime tree in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${MARROWGATE_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
