#!/usr/bin/env bash
# Builds the test executables whose code runs on several threads (the framework
# context, console variables, resources and their loading pool, events, the
# controller deck and its control schemes, the audio players and service, the
# console OS services, frame interpolation, the game's core threads, the init
# registry, the game-loop harness, the game's audio, music and sound effects, and the
# co-op client with its receive thread) with ThreadSanitizer in build/tsan, and runs
# them; any reported race fails the run. Extra arguments go to every test
# executable (for example --gtest_filter='*Concurrent*').
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/tsan"
targets=(
  test_corran_context
  test_corran_config
  test_corran_thread_pool
  test_corran_resource_manager
  test_corran_events
  test_corran_controller
  test_corran_audio
  test_port_controls
  test_port_os
  test_port_interpolation
  test_port_engine
  test_game_core
  test_game_loop
  test_game_audio
  test_game_music
  test_game_sounds
  test_port_network
)

flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$build" -j "${QZ_JOBS:-3}" --target "${targets[@]}"

export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/support/tsan.supp}"
export LIBGL_ALWAYS_SOFTWARE=1
# The tests find their data relative to the directory ctest runs them in.
cd "$build/tests"
# This one counts the process's threads before and after a run, and the sanitizer
# starts a thread of its own in between.
declare -A skip=([test_port_engine]="-ProcessMainTest.QuitEndsBothLoopsAndTheProgramInOrder")
failed=()
run() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$@" --gtest_brief=1 < /dev/null || failed+=("$*")
}
for target in "${targets[@]}"; do
  echo "== $target"
  if [ -n "${skip[$target]:-}" ]; then
    run "./$target" --gtest_filter="${skip[$target]}" "$@"
  else
    run "./$target" "$@"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  printf 'test-tsan: failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "test-tsan: ${#targets[@]} test executables clean"
