#!/usr/bin/env bash
# Configures and builds in build/: everything (the game, its tests, the
# benchmark and the runtime tree), or only the targets MARROWGATE_BUILD_TARGETS
# names (space-separated) with what they need.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
targets=()
for target in ${MARROWGATE_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${MARROWGATE_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
