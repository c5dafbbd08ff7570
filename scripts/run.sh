#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from its runtime tree.
# Usage: scripts/run.sh [width height fullscreen(0|1)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build/runtime/bin"
export MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec ./marrowgate "$@"
fi
echo "No display found: running the game on a virtual X server (Xvfb)."
echo "Nothing will appear on screen; press Ctrl+C to stop it."
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./marrowgate "$@"
