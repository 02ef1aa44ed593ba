#!/usr/bin/env bash
# Fuzzes the inputs the game takes from outside: scripts/fuzz.sh [RUNS] [TARGET...]
# Builds the "fuzz" preset (Debian's clang with libFuzzer, AddressSanitizer and UBSan) and runs each target
# (scene, settings, script, store; all by default) for RUNS inputs (default 1,000,000) on its seed corpus in
# tests/fuzz/corpus plus the cases in tests/fuzz/crashes. New interesting inputs go to build/fuzz/found/TARGET;
# an input that crashes is written to build/fuzz/artifacts: copy it into tests/fuzz/crashes/TARGET, so that it
# stays a regression case, and fix what it found.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
runs=${1:-1000000}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene settings script store)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/fuzz/artifacts
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/found/$t"
  echo "== fuzz_$t: $runs inputs"
  build/fuzz/tests/fuzz/"fuzz_$t" -runs="$runs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/found/$t" "tests/fuzz/corpus/$t" "tests/fuzz/crashes/$t"
done
