#!/usr/bin/env bash
# Installs what is missing, builds the debug and the ASan+UBSan builds and runs every test in both, builds the fuzz
# targets with libFuzzer and runs each on its kept cases and for a short while (scripts/fuzz.sh runs them long),
# then builds the browser build and runs its tests in headless Chromium.
# With CADENCE_NO_SKIPS=1 (as CI runs it) a check that cannot run fails instead of being left out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
for preset in debug asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --no-tests=error
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_scene fuzz_settings fuzz_script fuzz_store
ctest --preset fuzz -j "$jobs" --no-tests=error
scripts/web.sh --build
(cd web && npm test)
