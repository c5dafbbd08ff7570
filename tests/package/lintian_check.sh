#!/usr/bin/env bash
# Debian's own package checker on the built package: no error and no warning,
# except the one warning the package accepts. The font link is absolute, not
# relative as Debian prefers for a link inside /usr, because an unpacked
# package and a prefix install must still find Debian's font through it.
# Usage: lintian_check.sh <packageFolder>
set -euo pipefail
packages=("$1"/marrowgate_*.deb)
lintian --fail-on error,warning --suppress-tags absolute-symlink-in-top-level-folder "${packages[@]}"
echo "lintian: no errors or warnings"
