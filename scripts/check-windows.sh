#!/usr/bin/env bash
# Compiles the Windows-only sources (every file under a "win32" folder) with the
# mingw-w64 cross compiler, so that code this host cannot run still builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cxx=x86_64-w64-mingw32-g++-posix

mapfile -t sources < <(cd "$root" && find libquillon Kindrel src standins -path '*/win32/*' -name '*.cpp' 2>/dev/null | sort)
[ ${#sources[@]} -eq 0 ] && { echo "check-windows: no Windows-only sources"; exit 0; }

includes=(-I"$root/libquillon/include" -I"$root/libquillon/src" -I"$root/src" -I"$root/src/port" -I"$root/Kindrel/src")
for s in "${sources[@]}"; do
  "$cxx" -std=c++20 -fsyntax-only -Wall -DSPDLOG_ACTIVE_LEVEL=0 "${includes[@]}" "$root/$s"
done
echo "check-windows: ${#sources[@]} Windows-only sources compile"
