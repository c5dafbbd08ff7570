#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Only what is missing is installed, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libglfw3-dev libglew-dev libglm-dev libassimp-dev libfreeimage-dev libfreetype-dev libbullet-dev
  libopenal-dev libsndfile1-dev
  libgl1-mesa-dri
  libgtest-dev
  xvfb xauth xdotool x11-utils imagemagick tesseract-ocr tesseract-ocr-eng
  fonts-liberation
  # the Debian package: cpack finds the programs among the files with file(1)
  # and their libraries' packages with dpkg-shlibdeps; the tests check it
  dpkg-dev file desktop-file-utils lintian
  # the software centres' metadata in the package is checked with appstreamcli
  appstream
  # the score table on a file system without hard links: exFAT through FUSE
  exfatprogs exfat-fuse
  # the fuzz targets: clang with libFuzzer and the sanitizers' runtimes
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if (( ${#missing[@]} == 0 )); then
  exit 0
fi

sudo=()
if (( EUID != 0 )); then
  sudo=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
