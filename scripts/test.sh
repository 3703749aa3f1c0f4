#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the whole test suite; tests that need a display run on a virtual X server with
# Mesa's software OpenGL. Extra arguments go to ctest (for example -R Config). CTest
# runs each test suite as one entry; arguments that pick tests by name (-R, -E) make
# each test case an entry of its own, named <area>.<Suite>.<Case>, so that single
# cases can be picked. Each phase's time goes to build/test/phase-times.txt and each
# entry's to build/test/ctest-results.xml (scripts/ci-times.sh prints them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"
times="$build/phase-times.txt"
mkdir -p "$build"
: > "$times"

# Runs a phase and notes its time in seconds, failed or not.
phase() {
  local name="$1" start="$SECONDS" status=0
  shift
  "$@" || status=$?
  echo "$name $((SECONDS - start))" >> "$times"
  return "$status"
}

phase dependencies "$root/scripts/install-deps.sh"

# The compiler cache keys on paths below the checkout as relative ones, so a fresh
# clone anywhere finds what another checkout built.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
jobs="$(nproc)"
# The benchmarks are built too (not run), so that they keep building as the code moves.
phase configure cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=ON \
  -DQZ_BUILD_BENCHMARKS=ON
phase build cmake --build "$build" -j "$jobs"

for argument in "$@"; do
  case "$argument" in
    -R*|-E*|--tests-regex*|--exclude-regex*) export QZ_TEST_CASES=1 ;;
  esac
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LIBGL_ALWAYS_SOFTWARE=1
# The software driver rasterizes on the drawing thread instead of threads of its own:
# the suites run side by side on every core, and its threads' hand-overs cost the
# program suites 6% of their time on two cores.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
cd "$build"
# The program suites, each on an X server of its own, run a few at a time: each runs
# the program, its X server and the software OpenGL driver beside the case.
program_displays=$(( jobs / 4 > 2 ? jobs / 4 : 2 ))
resources="$build/test-resources.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"program_displays": [{"id": "0", "slots": %d}]}]}\n' \
  "$program_displays" > "$resources"
# Suites open and close windows one after another in one process: the virtual X
# server accepts more clients than its default. It never resets either: a reset
# after the last client leaves refuses the next one that connects meanwhile.
phase tests xvfb-run -a -s "-screen 0 1280x1024x24 -maxclients 2048 -noreset" \
  ctest --output-on-failure --output-junit "$build/ctest-results.xml" --resource-spec-file "$resources" \
  -j "$jobs" "$@"
