#!/usr/bin/env bash
# Builds the Debian package from a finished build into a folder of its own, as
# `cpack -G DEB` does for a player, for the checks that read it.
# Usage: build_package.sh <buildDir> <outputDir>
set -euo pipefail
build=$(cd "$1" && pwd)
output=$2
rm -rf "$output"
cpack -G DEB -B "$output" --config "$build/CPackConfig.cmake"
packages=("$output"/marrowgate_*.deb)
[[ -f ${packages[0]} && ${#packages[@]} == 1 ]] || { echo "FAIL: no single package in $output" >&2; exit 1; }
