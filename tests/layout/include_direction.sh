#!/usr/bin/env bash
# Every dependency runs one way: the core (the game as specified) includes
# nothing of the additions, and each addition includes only the core, the
# folders listed for it and its own. The libraries enforce the same for calls
# (a wrong-way call fails to link); this catches what a header alone brings in.
# Usage: include_direction.sh <source root>
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
core="app render scene level"

# folder -> the project folders its files may include
declare -A allowed=(
  [app]="$core" [render]="$core" [scene]="$core" [level]="$core"
  [storage]="storage"
  [sound]="$core sound"
  [scores]="$core storage scores"
  [desktop]="$core storage desktop"
  [pad]="$core pad"
  [render_scale]="$core render_scale"
  [settings]="$core storage render_scale settings"
  [replays]="$core storage scores replays"
  [options]="$core settings desktop render_scale options"
  [game]="$core storage sound scores desktop pad render_scale settings replays options game"
)

status=0
for folder in "${!allowed[@]}"; do
  [[ -d $root/$folder ]] || continue
  while IFS=: read -r file line included; do
    target=${included%%/*}
    [[ -d $root/$target ]] || continue  # a system or library header
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder/ may not include $included"
      status=1
    fi
  done < <(cd "$root" && grep -n -o '^#include "[^"]*"' -r "$folder" --include='*.h' --include='*.cpp' |
             sed 's/#include "\(.*\)"/\1/')
done
# A folder of code that the table does not know has not chosen its direction yet.
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${allowed[$folder]+set} ]] && compgen -G "$dir*.cpp" >/dev/null && [[ $folder != tests && $folder != bench && $folder != tools ]]; then
    echo "$folder/: a folder of code without a place in the dependency table"
    status=1
  fi
done
exit $status
