#!/usr/bin/env bash
# The test command: installs what is missing, checks the include layering, builds with the
# sanitizers on and again with Clang (warnings are errors in both), and runs every test in the
# sanitizer build. Extra arguments go to ctest (for example: -L unit, -R Json).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-layers.sh
preset="${LUMIDELL_TEST_PRESET:-asan}"
cmake --preset "$preset" -DLUMIDELL_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# The second compiler only has to build everything, tests included; the suite runs once.
cmake --preset clang -DLUMIDELL_WERROR=ON >/dev/null
cmake --build --preset clang -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"

# The full run (no ctest arguments) also fuzzes the bundle reader for a bounded time;
# LUMIDELL_FUZZ_SECONDS=0 skips it.
if [ "$#" -eq 0 ] && [ "${LUMIDELL_FUZZ_SECONDS:-20}" != "0" ]; then
  bash scripts/fuzz.sh
fi
