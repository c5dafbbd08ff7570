#!/usr/bin/env bash
# Makes the picture test's references (tests/pictures/) anew from the current
# build, then runs the whole picture test against them, so that the new
# references still show the shadow and the lamp light that the test spoils.
# Use it only for a change that is meant to change what the player sees, and
# look at every new picture before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
export MESA_SHADER_CACHE_DISABLE=true
cd "$build"
MARROWGATE_REMAKE_PICTURES=1 xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -R '^Pictures\.'
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -R 'Pictures\.'
git -C "$root" status --short tests/pictures
