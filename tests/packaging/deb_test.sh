#!/usr/bin/env bash
# `make deb`: the package holds the program and its manual page, depends on what the program
# links, runs INFO when unpacked, and lintian finds no error in it (its warnings are shown).
set -euo pipefail
source "$(dirname "$0")/common.sh"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

"${MAKE:-make}" -C "$root" --no-print-directory deb >/dev/null
deb=$(ls -t "$root"/build/zalvaris_*.deb | head -n 1)

contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/zalvaris ./usr/share/man/man1/zalvaris.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "$deb does not hold $file"
done
depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libc6' <<<"$depends" || fail "no dependencies computed from the program: '$depends'"
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "$deb names no maintainer"

dpkg -x "$deb" "$unpacked"
check_info_runs "$unpacked"

status=0
tags=$(lintian --fail-on error "$deb" 2>&1) || status=$?
# As root (CI) lintian first says that it would rather not be.
tags=$(grep -v 'running with root privileges' <<<"$tags" || true)
[ -z "$tags" ] || echo "lintian on $(basename "$deb"):"$'\n'"$tags"
[ "$status" -eq 0 ] || fail "lintian finds errors in $deb"
echo "deb: $(basename "$deb") holds the program and its page, runs INFO, passes lintian"
