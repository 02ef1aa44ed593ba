#!/usr/bin/env bash
# The browser build: installs what is missing (Debian's emscripten, Chromium and font tools; the browser tests'
# npm packages), builds into build/web/ and serves it. `--build` only builds.
#   scripts/web.sh [--build] [--address ADDR] [--port PORT]
# Another address (for instance 0.0.0.0) lets a phone on the same network open the page; browsers allow tilt
# and the offline copy only on https or on 127.0.0.1, so over a plain network address those two stay off.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
address=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --address) address="$2"; shift ;;
    --port) port="$2"; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PKGS=(emscripten chromium python3-fonttools libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core)
# A machine whose Node comes from elsewhere keeps it; otherwise Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then PKGS+=(nodejs npm); fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi
if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

# emscripten's optimising linker runs tools that look for Debian's Node modules.
export NODE_PATH=/usr/share/nodejs
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
if [ ! -f build/wasm/build.ninja ]; then
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/wasm -j "$jobs"
python3 web/make_page.py --build build/wasm/apps/web --out build/web --sizes build/web-sizes.json

if [ "$build_only" -eq 1 ]; then exit 0; fi
echo "Cadence is served on http://$address:$port/ (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind "$address" --directory build/web
