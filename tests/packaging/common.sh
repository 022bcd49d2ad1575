# Shared by the packaging checks: the repository's top, how a check fails, and the INFO run of an
# installed tree.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs INFO with the program of an installed tree in a scratch copy of the tree's own example
# system: every run reads Zalvaris.cfg first, INFO too, so this also proves the installed example
# configuration is accepted.
check_info_runs() {
  local tree=$1 scratch status=0
  scratch=$(mktemp -d)
  cp -r "$tree/usr/share/doc/zalvaris/examples/." "$scratch"
  (cd "$scratch" && LC_ALL=C "$tree/usr/bin/zalvaris" INFO </dev/null >info.out) || status=$?
  [ "$status" -eq 0 ] || fail "$tree/usr/bin/zalvaris INFO ended with exit code $status"
  grep -q 'Zalvaris Version ' "$scratch/info.out" || fail "INFO of $tree did not show the version"
  rm -rf "$scratch"
}
