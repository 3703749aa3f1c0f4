#!/usr/bin/env bash
# Runs the CI (.ci/run) and prints what each of its phases cost: installing the
# dependencies, configuring, building, the whole test run, and each test executable
# (the CPU-bound sum of its entries' times, ctest running them side by side). With
# --last it prints the figures of the last run of scripts/test.sh instead.
# Under `taskset -c 0,1` it shows the cost on a two-core CI machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"

case "${1:-}" in
  "" | --last) ;;
  --help | -h)
    echo "usage: scripts/ci-times.sh [--last]"
    exit 0
    ;;
  *)
    echo "ci-times: unknown argument $1" >&2
    echo "usage: scripts/ci-times.sh [--last]" >&2
    exit 2
    ;;
esac

status=0
if [ "${1:-}" != "--last" ]; then
  start="$SECONDS"
  bash "$root/.ci/run" || status=$?
  total=$((SECONDS - start))
fi

for figures in "$build/phase-times.txt" "$build/ctest-results.xml"; do
  if [ ! -f "$figures" ]; then
    echo "ci-times: no figures in $figures; run scripts/test.sh or the CI first" >&2
    exit 1
  fi
done

echo
echo "phase                            seconds"
awk '{ printf "%-32s %7d\n", $1, $2 }' "$build/phase-times.txt"
[ -n "${total:-}" ] && printf "%-32s %7d\n" "whole run" "$total"

# Entries are named <area>.<Suite>[.<Case>]; the others stand alone.
echo
echo "test executable                  seconds  entries"
grep -o '<testcase [^>]*' "$build/ctest-results.xml" |
  sed -E 's/.* name="([^"]*)".* time="([^"]*)".*/\1 \2/' |
  awk '{ area = $1; sub(/\..*/, "", area); seconds[area] += $2; entries[area]++ }
       END { for (a in seconds) printf "%-32s %7.1f  %7d\n", a, seconds[a], entries[a] }' |
  sort -k2 -rn
exit "$status"
