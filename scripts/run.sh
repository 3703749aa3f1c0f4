#!/usr/bin/env bash
# Builds Quorvane (optimised) and runs it with its home in run/ (or in the folder
# QZ_RUN_DIR names): the configuration, logs, mods and saves live there, outside the
# build tree, so a new build never touches them. The program finds its own archives
# ("quorvane.v2k", "y3d.v2k") beside its executable when the home holds none.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_BUILD_TESTS=OFF
cmake --build "$build" --target quorvane

home="${QZ_RUN_DIR:-$root/run}"
mkdir -p "$home"
export CORRAN_HOME="$home"
exec "$build/src/quorvane" "$@"
