#!/usr/bin/env bash
# Installs what is missing, builds the game with its assets and runtime tree
# (no test program: scripts/test.sh builds those), and starts it.
# Usage: scripts/run.sh [width height fullscreen(0|1)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
MARROWGATE_BUILD_TARGETS=marrowgate "$root/scripts/build.sh"
cd "${MARROWGATE_BUILD_DIR:-$root/build}/runtime/bin"
# Mesa's shader cache stays on, as for an installed game: every start after
# the first finds its compiled shaders in ~/.cache/mesa_shader_cache.
if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec ./marrowgate "$@"
fi
echo "No display found: running the game on a virtual X server (Xvfb)."
echo "Nothing will appear on screen; press Ctrl+C to stop it."
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./marrowgate "$@"
