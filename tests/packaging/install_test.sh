#!/usr/bin/env bash
# `make install` into a staging directory: every file in its place, the installed program runs,
# man renders the installed page, and systemd accepts the example units as a sysop installs them.
set -euo pipefail
source "$(dirname "$0")/common.sh"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

"${MAKE:-make}" -C "$root" --no-print-directory install DESTDIR="$staging" PREFIX=/usr >/dev/null
doc=$staging/usr/share/doc/zalvaris
[ -x "$staging/usr/bin/zalvaris" ] || fail "no program in usr/bin"
[ -f "$staging/usr/share/man/man1/zalvaris.1.gz" ] || fail "no manual page in usr/share/man/man1"
cmp "$root/README.md" "$doc/README.md" || fail "README.md not installed as it is"
diff -r --exclude=.gitkeep "$root/examples" "$doc/examples" || fail "examples/ not installed as they are"
check_info_runs "$staging"

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$staging/usr/share/man/man1/zalvaris.1.gz" \
  >"$staging/page.txt" 2>"$staging/man.err" || fail "man -l failed: $(cat "$staging/man.err")"
[ ! -s "$staging/man.err" ] || fail "man -l warns: $(cat "$staging/man.err")"
grep -q '^EXIT STATUS' "$staging/page.txt" || fail "man -l rendered no EXIT STATUS section"

# The units go where a sysop copies them. systemd-analyze checks inside the staging root that
# ExecStart names an executable and Documentation= a manual page, and needs systemd's own units
# there to resolve the dependencies every unit has.
units=$staging/etc/systemd/system
mkdir -p "$units" "$staging/usr/lib/systemd"
cp "$doc/examples/systemd/zalvaris.service" "$doc/examples/systemd/zalvaris.timer" "$units"
cp -r /usr/lib/systemd/system "$staging/usr/lib/systemd/"
verdict=$(MANPATH=$staging/usr/share/man systemd-analyze verify --root="$staging" \
  /etc/systemd/system/zalvaris.service /etc/systemd/system/zalvaris.timer 2>&1) ||
  fail "systemd-analyze verify refuses the units:"$'\n'"$verdict"
[ -z "$verdict" ] || fail "systemd-analyze verify warns about the units:"$'\n'"$verdict"
echo "install: files in place, INFO runs, man renders the page, systemd accepts the units"
