#!/usr/bin/env bash
# Every path of the repository that the README and the pages in docs/ name
# exists: a page that sends a newcomer to a file that has moved is worse than
# no page. A path is a `quoted` name that starts with one of the repository's
# own top-level folders or files, or the target of a [link](...).
# Usage: named_paths.sh <source root>
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

tops=" $(find . -mindepth 1 -maxdepth 1 ! -name '.*' ! -name build -printf '%f ') "
status=0

missing() {
  echo "$1: names $2, which does not exist"
  status=1
}

exists() {
  # A name with a wildcard stands for the files it matches.
  compgen -G "$1" >/dev/null || [[ -e $1 ]]
}

for page in README.md docs/*.md; do
  folder=$(dirname "$page")
  # Each word of a `quoted` text: a command line names its files among its words.
  while read -r name; do
    name=${name#(}
    name=${name%[:),;]}
    [[ $name == *'<'* || $name == *'$'* ]] && continue  # a pattern of names, not a name
    first=${name%%/*}
    [[ -n $first && $tops == *" $first "* ]] || continue
    exists "$name" || missing "$page" "$name"
  done < <(grep -o '`[^`]*`' "$page" | tr -d '`' | tr -s ' \t' '\n\n')
  while read -r target; do
    target=${target%%#*}
    [[ -z $target || $target == *://* || $target == mailto:* ]] && continue
    exists "$folder/$target" || missing "$page" "$target"
  done < <(grep -o '\](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
done
exit $status
