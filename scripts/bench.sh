#!/usr/bin/env bash
# Builds the benchmark and runs it on a virtual X server: the real game in a
# visible 1024x768 window, flown through the whole course, then restarted.
# The figures go to standard output; the game's own lines to bench-game.log
# in the build folder.
# Usage: scripts/bench.sh [--restarts N] [--max-frames N] [--yardstick-frames N] [--quick]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${MARROWGATE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)" --target marrowgate_bench >/dev/null
export MESA_SHADER_CACHE_DISABLE=true
cd "$build/runtime/bin"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1280x1024x24" ./marrowgate_bench "$@" 2>"$build/bench-game.log"
