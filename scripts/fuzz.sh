#!/usr/bin/env bash
# Builds the bundle reader's fuzz target with clang and libFuzzer and runs it for a bounded time
# (LUMIDELL_FUZZ_SECONDS, 20 by default), starting from the bundles the packer made. A crash or
# a sanitizer report fails the script. LUMIDELL_FUZZ_BUILD names a Clang build tree configured
# with LUMIDELL_FUZZ=ON that already holds the target (the test command's `build/clang`).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${LUMIDELL_FUZZ_SECONDS:-20}"
build="${LUMIDELL_FUZZ_BUILD:-build/fuzz}"
if [ -z "${LUMIDELL_FUZZ_BUILD:-}" ]; then
  CXX="${LUMIDELL_FUZZ_CXX:-clang++-14}" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DLUMIDELL_SANITIZE=ON -DLUMIDELL_FUZZ=ON -DLUMIDELL_BUILD_TESTS=OFF -DLUMIDELL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target bundle_reader_fuzz -j "${LUMIDELL_FUZZ_JOBS:-$(nproc)}"

corpus="$build/corpus"
mkdir -p "$corpus"
# Small seeds: the little app bundles, and the first bytes of the large ones.
for f in resources/AndroidBundle/newbundle resources/AndroidBundle/roomavatar; do
  [ -f "$f" ] && head -c 65536 "$f" > "$corpus/$(basename "$f")"
done
"$build/tests/fuzz/bundle_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -print_final_stats=1 "$corpus"
