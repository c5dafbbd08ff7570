#!/usr/bin/env bash
# The package's AppStream metadata, as a software centre reads it from the
# installed tree: the metainfo file where it belongs, naming the menu entry
# that the package installs, and no error from Debian's validator. Warnings
# and infos are printed for the record. --no-net: the screenshots' addresses
# are checked for their form, not fetched.
# Usage: appstream_check.sh <packageFolder>
set -euo pipefail
packages=("$1"/marrowgate_*.deb)
tree=$(mktemp -d /tmp/marrowgate-appstream.XXXXXX)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "${packages[0]}" "$tree"

metainfo=$tree/usr/share/metainfo/org.example.marrowgate.metainfo.xml
[[ -f "$metainfo" ]] || { echo "FAIL: the package has no usr/share/metainfo/org.example.marrowgate.metainfo.xml" >&2; exit 1; }
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -f "$tree/usr/share/applications/$launchable" ]] || { echo "FAIL: the launchable '$launchable' is not in the package" >&2; exit 1; }
for tag in summary description screenshots content_rating; do
    grep -q "<$tag" "$metainfo" || { echo "FAIL: the metainfo has no <$tag>" >&2; exit 1; }
done

appstreamcli validate --no-net --pedantic --explain "$metainfo"
# The whole tree as software centres see it: the metainfo with its menu entry and icon.
appstreamcli validate-tree --no-net --pedantic "$tree"
echo "appstream: metainfo valid, its launchable installed"
