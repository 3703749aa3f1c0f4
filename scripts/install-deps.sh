#!/usr/bin/env bash
# Installs the Debian packages that Quorvane builds, runs and tests with; only the
# missing ones are fetched.
set -euo pipefail

usage="Usage: scripts/install-deps.sh
Installs the Debian packages that Quorvane builds, runs and tests with (through
apt-get, with sudo when not root); packages already installed are left alone."
case "${1-}" in
  "") ;;
  -h|--help) echo "$usage"; exit 0 ;;
  *) echo "install-deps.sh: unknown argument '$1'" >&2; echo "$usage" >&2; exit 2 ;;
esac

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache git unzip
  # libraries
  libsdl2-dev libsdl2-net-dev libimgui-dev libglew-dev libgl-dev libstb-dev
  libzip-dev zlib1g-dev libbz2-dev libtinyxml2-dev libspdlog-dev libfmt-dev
  nlohmann-json3-dev libyaml-cpp-dev libsndfile1-dev libssl-dev
  # the fonts packed into the port archive, and the icon font built into the program
  fonts-inconsolata fonts-open-sans fonts-font-awesome
  # tests and benchmarks (python3 writes the fuzz seeds the test build replays)
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libx11-dev python3
  # the bitmap fonts that SDL's message box draws its text with on X (the crash box cases)
  xfonts-base
  # the reference compiler that checks the generated shaders
  glslang-tools
  # the Windows cross-compile check
  g++-mingw-w64-x86-64-posix
)
# Not installed: zenity or kdialog, which only give the menus' file choices the
# desktop's own dialog in place of the program's file browser.

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
