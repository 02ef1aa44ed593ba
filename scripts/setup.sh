#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests use (fresh Debian 12).
set -euo pipefail
PKGS=(
  g++ cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev libcli11-dev
  libglfw3-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri mesa-utils
  libopenal-dev libstb-dev fonts-dejavu-core
  xvfb xauth xdotool imagemagick
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "scripts/setup.sh: installing packages needs root: run it as root or with sudo, or install them by hand: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${missing[@]}"
