#!/usr/bin/env bash
# Compiles the Windows-only sources (every file under a "win32" folder) and the
# sources written against the Windows platform interfaces (the DXGI and Direct3D 11
# back-ends and the WASAPI audio player, which build elsewhere on a stand-in of those
# interfaces) with the
# mingw-w64 cross compiler, so that code this host cannot run still builds against
# the real system headers. It runs as the CTest test windows_sources_compile. Each
# source goes through the whole front end (every declaration, overload and template
# instantiation checked against those headers) but no object is written: nothing links
# them, and code generation took about a third of the check's time. The compiler cache
# keeps each source's outcome.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cxx=x86_64-w64-mingw32-g++-posix

mapfile -t sources < <(cd "$root" && {
  find bytestream libquillon Kindrel src -path '*/win32/*' -name '*.cpp' 2>/dev/null
  grep -rl --include='*.cpp' -e 'yarro/backends/d3d11_host/platform.h' -e 'yarro/backends/gfx_dxgi' \
    -e 'yarro/backends/gfx_direct3d11' -e 'corran/audio/WasapiAudioPlayer.h' libquillon/src 2>/dev/null | grep -v -e '/win32/' -e '/d3d11_host/'
} | sort -u)
[ ${#sources[@]} -eq 0 ] && { echo "check-windows: no Windows-only sources"; exit 0; }

includes=(-I"$root/bytestream/include" -I"$root/libquillon/include" -I"$root/libquillon/src" -I"$root/src" -I"$root/src/port" -I"$root/Kindrel/src")
launcher=()
command -v ccache > /dev/null && launcher=(ccache)
# Header-only libraries (spdlog, fmt) and the GUI library's headers come from the host, after the cross
# compiler's own headers.
for i in "${!sources[@]}"; do
  "${launcher[@]}" "$cxx" -std=c++20 -fsyntax-only -Wall -DSPDLOG_ACTIVE_LEVEL=0 "${includes[@]}" \
    -idirafter /usr/include -idirafter /usr/include/imgui "$root/${sources[$i]}"
done
echo "check-windows: ${#sources[@]} Windows sources compile"
