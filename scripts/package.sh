#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package in build/:
# marrowgate_<version>_<architecture>.deb, for `apt-get install ./<file>`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
cpack -G DEB
