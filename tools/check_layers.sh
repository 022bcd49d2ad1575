#!/usr/bin/env bash
# Checks that every folder under src/ includes only itself and folders below it. Test sources
# (*_test.cpp) may include anything. Prints each include that breaks the order and fails.
#
# The layers, bottom first; folders on one line share a level and may not include each other.
# util/ holds three such folders of its own (text and code pages, files, the calendar), each a
# layer on its own; util/ itself holds no source.
set -u
cd "$(dirname "$0")/../src" || exit 2

level_of() {
  case "$1" in
    util/text | util/files | util/calendar) echo 0 ;;
    platform) echo 1 ;;
    vocabulary) echo 2 ;;
    config | msgbase) echo 3 ;;
    calls) echo 4 ;;
    display | reports) echo 5 ;;
    run) echo 6 ;;
    *) echo "" ;;
  esac
}

# The folder a path is in, for the layers: its first part, and under util/ its first two.
folder_of() {
  sed -n 's|^\(util/[^/]*\)/.*|\1|p; t; s|^\([^/]*\)/.*|\1|p' <<<"$1"
}

status=0
while IFS=: read -r file _ include; do
  from=$(folder_of "$file")
  to=$(folder_of "$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$include")")
  [ -z "$to" ] || [ "$to" = "$from" ] && continue
  from_level=$(level_of "$from")
  to_level=$(level_of "$to")
  if [ -z "$from_level" ] || [ -z "$to_level" ] || [ "$to_level" -ge "$from_level" ]; then
    echo "src/$file: $include (a folder may include only folders below it)"
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.inc' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . |
         sed 's|^\./||' | grep -v '_test\.cpp:')
exit $status
