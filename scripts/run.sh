#!/usr/bin/env bash
# Builds Quorvane (optimised) and runs it from run/, the working directory that
# holds its configuration, archives, saves and logs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_BUILD_TESTS=OFF
cmake --build "$build" --target quorvane

mkdir -p "$root/run"
cd "$root/run"
exec "$build/src/quorvane" "$@"
