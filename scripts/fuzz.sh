#!/usr/bin/env bash
# Builds the libFuzzer drivers of fuzz/ with clang in build/fuzz and runs each one for
# a bounded time, keeping its corpus in build/fuzz/corpus/<driver>.
#   scripts/fuzz.sh [seconds-per-driver] [name-filter]
# The filter is an extended regular expression matched against the driver's name
# (for example "archive|manifest"); only the drivers it matches are built. Text seeds
# in fuzz/seeds/<driver>/, where present, start the corpus, with the seeds a script
# fuzz/seeds/<driver>.py writes (those too large or not text to keep in the tree) into
# build/fuzz/seeds/<driver>/. Extra libFuzzer flags come
# from FUZZ_FLAGS. Crash inputs go to build/fuzz/crashes/, each run's output to
# build/fuzz/logs/<driver>.log. The exit status is 1 when any driver crashed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
filter="${2:-}"
build="$root/build/fuzz"
jobs="${FUZZ_BUILD_JOBS:-4}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQZ_BUILD_FUZZERS=ON -DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCHMARKS=OFF >/dev/null || exit 2
# With a filter, only the drivers it picks are built.
targets=(fuzzers)
if [ -n "$filter" ]; then
  targets=()
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    [[ "$name" =~ $filter ]] && targets+=("$name")
  done
  [ ${#targets[@]} -gt 0 ] || { echo "no fuzz driver matches '${filter}'"; exit 2; }
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}" || exit 2

mkdir -p "$build/corpus" "$build/crashes" "$build/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
found=0
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name="$(basename "$exe")"
  if [ -n "$filter" ] && ! [[ "$name" =~ $filter ]]; then
    continue
  fi
  found=1
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")
  if [ -f "$root/fuzz/seeds/$name.py" ]; then
    python3 "$root/fuzz/seeds/$name.py" "$build/seeds/$name" || exit 2
    seeds+=("$build/seeds/$name")
  fi
  log="$build/logs/$name.log"
  start="$(date +%s)"
  # shellcheck disable=SC2086
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" ${FUZZ_FLAGS:-} "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  ran=$(( $(date +%s) - start ))
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
  units="$(find "$corpus" -type f | wc -l)"
  if [ "$rc" -eq 0 ]; then
    echo "$name: ran ${ran}s, ${runs:-?} inputs, corpus ${units}, no crash"
  else
    artifact="$(grep -o "Test unit written to [^ ]*" "$log" | tail -1 | sed 's/Test unit written to //')"
    echo "$name: ran ${ran}s, ${runs:-?} inputs, CRASHED (exit $rc) ${artifact:-} — see $log"
    status=1
  fi
done
[ "$found" -eq 1 ] || { echo "no fuzz driver matches '${filter}'"; exit 2; }
exit "$status"
