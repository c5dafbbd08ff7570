#!/usr/bin/env bash
# Builds the benchmark and runs it on a virtual X server: the real game in a
# visible 1024x768 window, flown through the whole course, then restarted.
# The figures go to standard output; the game's own lines to bench-game.log
# in the build folder.
# Usage: scripts/bench.sh [--restarts N] [--max-frames N] [--yardstick-frames N] [--quick] [--sound-frames N]
#                         [--overdraw-frames N] [--scale-frames N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${MARROWGATE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)" --target marrowgate_bench >/dev/null
cd "$build/runtime/bin"
# With --sound-frames the game's mix is recorded into a file (OpenAL Soft's
# "wave" backend), as a sound card would take it; otherwise no device opens.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/bench-mix.wav" >"$work/alsoft.conf"
export ALSOFT_CONF=$work/alsoft.conf
# The screen holds a 1920x1080 window, which the render scale runs resize to.
run() { xvfb-run -a -s "-screen 0 1920x1200x24" ./marrowgate_bench "$@" 2>>"$build/bench-game.log"; }
: >"$build/bench-game.log"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The main run compiles every shader afresh, as on a game's very first start.
MESA_SHADER_CACHE_DISABLE=true run "$@"

# Later starts find the driver's compiled shaders in its cache: one start
# fills a private cache, the next one reads it.
cache=$work/shader-cache
mkdir -p "$cache"
MESA_SHADER_CACHE_DIR=$cache run --first-frame-only >/dev/null
echo -n "with the driver's shader cache filled by an earlier start: "
MESA_SHADER_CACHE_DIR=$cache run --first-frame-only
