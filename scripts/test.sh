#!/usr/bin/env bash
# Installs what is missing, builds the debug and the ASan+UBSan builds and runs every test in both, then builds
# the browser build and runs its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
for preset in debug asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
scripts/web.sh --build
(cd web && npm test)
