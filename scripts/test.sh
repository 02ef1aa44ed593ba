#!/usr/bin/env bash
# Installs what is missing, builds the debug build (gcc) and the ASan+UBSan build (clang, with the fuzz targets on
# libFuzzer) and runs every test in both (the fuzz targets on their kept cases and for a short while; scripts/fuzz.sh
# runs them long), then builds the browser build and runs its tests in headless Chromium.
# With CADENCE_NO_SKIPS=1 (as CI runs it) a check that cannot run fails instead of being left out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# A build folder made when the sanitized build still used gcc cannot switch compilers in place.
if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[^=]*=.*clang' build/asan/CMakeCache.txt; then
  rm -rf build/asan
fi
for preset in debug asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --no-tests=error
done
scripts/web.sh --build
(cd web && npm test)
