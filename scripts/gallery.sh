#!/usr/bin/env bash
# Builds the assets and the gallery tool, then renders every model with its
# texture into one contact sheet: docs/gallery.png (or the path given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
output=$(realpath -m "${1:-$root/docs/gallery.png}")
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${MARROWGATE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)" --target gallery
mkdir -p "$(dirname "$output")"
export MESA_SHADER_CACHE_DISABLE=true
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/gallery/gallery" "$build/runtime" "$output"
