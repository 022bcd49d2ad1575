#!/usr/bin/env bash
# The manual page: groff has nothing to warn about, and it describes every keyword, switch and
# configuration key that the program matches on, so that page and program cannot drift apart.
set -euo pipefail
source "$(dirname "$0")/common.sh"
page=$root/doc/zalvaris.1

# Read as it is, and through the table preprocessor as man reads it.
warnings=$({ groff -man -ww -z "$page"; groff -t -man -ww -z "$page"; } 2>&1)
[ -z "$warnings" ] || fail "groff warns about doc/zalvaris.1:"$'\n'"$warnings"

# The words the program knows are the string literals that its command-line scan and its
# configuration reader compare with. Their files are found by a word each of them must hold,
# wherever they move under src/.
sources_holding() {
  grep -rlE --include='*.cpp' --exclude='*_test.cpp' "$1" "$root/src" || fail "no source under src/ holds $1"
}
literals() { grep -ohE "\"($1)\"" $2 | tr -d '"'; }
command_line=$(sources_holding '"(/MAIL|INFO)"')
configuration=$(sources_holding '"(XENIATIMEFILE|VORWAHL_TB_)"')
known=$({
  literals '/[A-Z]+=?|[A-Z]{2,}|--[a-z][a-z-]*' "$command_line"
  literals '[A-Z][A-Z0-9_]+' "$configuration"
} | sort -u)
# Described before the code has them: the keys and switches being added beside this page.
ahead="REPORTZEICHENSATZ CSVEXPORT GRAFIK --help --version"
[ "$(wc -l <<<"$known")" -ge 40 ] || fail "only these words found in the sources: $known"

# The page's words, with its font changes and escaped hyphens taken out: TB_\fIn\fP_NAME reads
# TB_n_NAME, \-\-help reads --help.
words=$(sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\&//g' "$page" | grep -oE '[A-Za-z0-9_/=-]+' | sort -u)

# A switch that takes a value and a key prefix stand at the start of a word (/DATUM=dd.mm.yy,
# VORWAHL_TB_n); the name of a zone key stands in the zone key (TB_n_NAME, TB_n_TARIFDAUER_k).
described() {
  case $1 in
    *= | *_) grep -q -- "^$1" <<<"$words" ;;
    *) grep -qxE -- "$1|TB_n_$1(_k)?" <<<"$words" ;;
  esac
}
missing=()
for word in $known $ahead; do
  described "$word" || missing+=("$word")
done
[ ${#missing[@]} -eq 0 ] || fail "doc/zalvaris.1 does not describe: ${missing[*]}"
echo "manual page: groff quiet, $(wc -w <<<"$known $ahead") keywords, switches and keys described"
