#!/usr/bin/env bash
# The test command: installs what is missing, checks the include layering and the formatting,
# and then, warnings as errors everywhere:
#   - an optimised (release) build runs the end-to-end runs, the long ones (ctest label `long`)
#     among them, so the game is checked as it ships;
#   - the AddressSanitizer and UndefinedBehaviorSanitizer build runs every other test;
#   - a Clang build builds the fuzz target, which fuzzes the bundle reader for a bounded time
#     (LUMIDELL_FUZZ_SECONDS, 20 by default; 0 skips it);
#   - a ThreadSanitizer build runs the store, server and account tests (labels store, server,
#     account);
#   - clang-tidy runs the checks of .clang-tidy on every source file of the Clang build's compile
#     commands (scripts/tidy.sh); they include Clang's own warnings, so this is also the check
#     that every file compiles cleanly with Clang.
# The sanitizer builds and this optimised one are unity builds (eight files to a unit): about a third
# less compiling. The Clang tree compiles every file on its own, so clang-tidy still finds a file
# that misses an include.
# The builds take turns on every core while the tests of the one before run beside them, and
# clang-tidy runs from the start at the lowest priority on whatever cores they leave. At the end it
# prints how long each step took and how many tests ran.
# Extra arguments go to the sanitizer build's ctest (for example: -L unit, -R Json); then only
# that build is made and runs tests, with clang-tidy beside it.
# LUMIDELL_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${LUMIDELL_JOBS:-$(nproc)}"
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS

# cpu_seconds FILE: the children's user + system seconds from the output of `times`.
cpu_seconds() {
  sed -n 2p "$1" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t }'
}

# step NAME COMMAND...: runs the command with its output in "$logs/NAME.log" and its time kept;
# on failure the end of the log is shown.
step() {
  local name="$1" begin=$SECONDS status=0
  shift
  echo "-- $name: started"
  # The subshell's `times` gives the CPU time (user + system) of everything the step waited for.
  ( s=0; "$@" >"$logs/$name.log" 2>&1 || s=$?; times >"$logs/$name.times"; exit "$s" ) || status=$?
  echo "$name $begin $SECONDS $status $(cpu_seconds "$logs/$name.times")" >>"$logs/steps"
  if [ "$status" -ne 0 ]; then
    echo "-- $name: FAILED (exit $status); the end of $logs/$name.log:"
    tail -n 80 "$logs/$name.log"
  else
    echo "-- $name: done in $((SECONDS - begin)) s"
  fi
  return "$status"
}

# Steps running beside the next build; `finish` waits for them all.
background=()
beside() {
  step "$@" &
  background+=($!)
}
failed=0
finish() {
  local pid
  for pid in "${background[@]}"; do wait "$pid" || failed=1; done
  background=()
}

step "install packages" bash scripts/install-deps.sh || exit 1
# The layer and format checks run beside the configuring and the first build; a failure fails the
# run at the end.
step "layer check" bash scripts/check-layers.sh &
layers=$!
step "format check" bash scripts/format.sh --check &
formatted=$!

# The Clang tree builds only the fuzz target; clang-tidy reads its compile commands, so it has no
# precompiled headers to wait for.
configure() {
  local pids=() status=0 pid
  # The sanitizer trees keep line tables only (-g1): their reports name every function and line,
  # and they compile faster than with full debug information.
  cmake --preset asan -DLUMIDELL_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 &
  pids+=($!)
  cmake --preset clang -DLUMIDELL_WERROR=ON -DLUMIDELL_FUZZ=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON &
  pids+=($!)
  if [ "$#" -eq 0 ]; then
    cmake --preset release -DLUMIDELL_WERROR=ON -DCMAKE_UNITY_BUILD=ON &
    pids+=($!)
    cmake --preset tsan -DLUMIDELL_WERROR=ON -DLUMIDELL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 &
    pids+=($!)
  fi
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return "$status"
}
configured=0
step configure configure "$@" || configured=1
background+=("$layers" "$formatted")
[ "$configured" -eq 0 ] || { finish; exit 1; }

# clang-tidy needs only the Clang tree's compile commands: it starts now, at the lowest priority,
# and takes the cores the builds leave idle (while they link, or wait on their slowest file).
beside clang-tidy nice -n 19 bash scripts/tidy.sh build/clang

tsan_targets=(store_tests server_tests server_e2e_tests account_tests)
fuzz() { LUMIDELL_FUZZ_BUILD=build/clang bash scripts/fuzz.sh; }

if [ "$#" -eq 0 ]; then
  # Only what the end-to-end runs need: the game, the server and their test programs.
  step "release build" cmake --build --preset release -j "$jobs" --target e2e_tests e2e_long_tests server_e2e_tests || { finish; exit 1; }
  beside "release tests" ctest --preset release -j "$jobs" -L e2e
fi
step "sanitizer build" cmake --build --preset asan -j "$jobs" || { finish; exit 1; }
if [ "$#" -eq 0 ]; then
  beside "sanitizer tests" ctest --preset asan -j "$jobs" -LE long
else
  beside "sanitizer tests" ctest --preset asan -j "$jobs" "$@"
fi
if [ "$#" -eq 0 ]; then
  # The fuzz target (a few files) and its bounded run, beside the thread sanitizer's build.
  clang_lane() {
    step "clang build" cmake --build --preset clang -j "$jobs" --target bundle_reader_fuzz || return 1
    if [ "${LUMIDELL_FUZZ_SECONDS:-20}" != "0" ]; then
      step fuzz fuzz
    fi
  }
  clang_lane &
  background+=($!)
fi
if [ "$#" -eq 0 ]; then
  if step "thread sanitizer build" cmake --build --preset tsan -j "$jobs" --target "${tsan_targets[@]}"; then
    step "thread sanitizer tests" ctest --preset tsan -j "$jobs" || failed=1
  else
    failed=1
  fi
fi
finish

echo
echo "Steps (start and end in seconds from the start, wall time and CPU time (user + system); the"
echo "tests and the fuzzing ran beside the build that followed them):"
cpu_total=0
while read -r line; do
  name="${line% * * * *}"
  read -r begin end status cpu <<<"${line##"$name" }"
  cpu_total=$((cpu_total + cpu))
  printf '  %-24s %4d .. %4d  %4d s  cpu %5d s%s\n' "$name" $((begin - started)) $((end - started)) $((end - begin)) \
    "$cpu" "$([ "$status" -ne 0 ] && echo "  FAILED")"
done <"$logs/steps"
printf '  %-24s %17d s  cpu %5d s\n' total $((SECONDS - started)) "$cpu_total"

total=0
bad=0
for lane in "release tests" "sanitizer tests" "thread sanitizer tests"; do
  [ -f "$logs/$lane.log" ] || continue
  ran="$(sed -nE 's/.* tests? failed out of ([0-9]+).*/\1/p' "$logs/$lane.log" | tail -1)"
  lost="$(sed -nE 's/.*, ([0-9]+) tests? failed out of.*/\1/p' "$logs/$lane.log" | tail -1)"
  echo "  $lane: ${ran:-0} tests, ${lost:-0} failed"
  total=$((total + ${ran:-0}))
  bad=$((bad + ${lost:-0}))
done
echo "Tests run: $total"
echo "$((total - bad)) passed, $bad failed"
exit "$failed"
