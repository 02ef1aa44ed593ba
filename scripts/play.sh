#!/usr/bin/env bash
# Installs what is missing, builds the game (release build, the game only) and runs it with this script's
# arguments: `scripts/play.sh` plays in a window, `scripts/play.sh sim --script FILE` headless from a script,
# `scripts/play.sh balance` prints the race-balance table. Paths in the arguments are taken from where it is run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" >&2
# The build talks on standard error: standard output is the game's (the simulator's answers, the balance table).
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target cadence -j "$(nproc)") >&2
exec "$root/build/release/apps/cadence" "$@"
