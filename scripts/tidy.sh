#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on every source file of a configured build's
# compile commands (default build/clang), in parallel; a warning fails it.
# Usage: scripts/tidy.sh [BUILD_DIR]   LUMIDELL_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/clang}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json; configure that build first" >&2; exit 1; }
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
# Only the project's own files (not the sources the fuzz target or a test borrows twice).
mapfile -t files < <(sed -nE 's/^ *"file": "([^"]+)".*/\1/p' "$build/compile_commands.json" | grep -v '/build/' | sort -u)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "${LUMIDELL_JOBS:-$(nproc)}" -n 8 "$tidy" -p "$build" --quiet >"$out" 2>&1 || status=$?
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed |^Use -header-filter' "$out" || true
if [ "$status" -ne 0 ]; then
  echo "tidy: warnings (as errors) above" >&2
  exit 1
fi
echo "tidy: ok (${#files[@]} files)"
