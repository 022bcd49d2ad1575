#!/bin/sh
# Runs fuzz targets of build-fuzz, two at a time: first over their kept regression inputs, then
# for the given number of seconds each from their seed corpus. New inputs, logs and anything
# found stay under build-fuzz. Usage: run_fuzz.sh SECONDS TARGET...
set -u
seconds=$1; shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
mkdir -p "$build/logs"

run_one() {
  target=$1
  binary=$build/fuzz_$target
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target/
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$artifacts"
  regressions=$root/tests/fuzz/regressions/$target
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$binary" "$regressions"/* >"$log.regressions" 2>&1; then
      echo "fuzz_$target: a regression input fails again, see $log.regressions"
      return 1
    fi
  fi
  "$binary" "$corpus" "$root/tests/fuzz/corpus/$target" -max_total_time="$seconds" \
    -max_len=4096 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" >"$log" 2>&1
  status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$target: ${executions:-?} executions (limit ${seconds} s), exit $status"
  [ "$status" -eq 0 ] || { echo "fuzz_$target found a fault: see $log and $artifacts"; return 1; }
}

failed=0
# Two at a time: the machine's cores are shared.
while [ $# -gt 0 ]; do
  run_one "$1" & first=$!
  second=
  if [ $# -gt 1 ]; then run_one "$2" & second=$!; fi
  wait "$first" || failed=1
  if [ -n "$second" ]; then wait "$second" || failed=1; shift; fi
  shift
done
exit $failed
