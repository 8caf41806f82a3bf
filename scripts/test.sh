#!/usr/bin/env bash
# The test command: installs what is missing, builds with the sanitizers on, and runs every test.
# Extra arguments go to ctest (for example: -L unit, -R Json).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset="${LUMIDELL_TEST_PRESET:-asan}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"

# The full run (no ctest arguments) also fuzzes the bundle reader for a bounded time;
# LUMIDELL_FUZZ_SECONDS=0 skips it.
if [ "$#" -eq 0 ] && [ "${LUMIDELL_FUZZ_SECONDS:-20}" != "0" ]; then
  bash scripts/fuzz.sh
fi
