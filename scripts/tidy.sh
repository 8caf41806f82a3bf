#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on every source file of a configured build's
# compile commands (default build/clang), in parallel; a warning fails it.
# Usage: scripts/tidy.sh [BUILD_DIR]   LUMIDELL_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/clang}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json; configure that build first" >&2; exit 1; }
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
# Only the project's own files, each once: clang-tidy checks a file once for every compile command
# that names it, and the fuzz target and some tests compile a few of the game's files again. A
# compile database of the first command of each file (CMake writes one entry per block of lines
# from "{" to "}") is what it reads.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
awk '
  /^\{/ { entry = ""; file = "" }
  { entry = entry $0 "\n" }
  /^ *"file": / { file = $0; sub(/^ *"file": "/, "", file); sub(/".*/, "", file) }
  /^\},?$/ {
    if (file != "" && file !~ /\/build\// && !(file in seen)) {
      seen[file] = 1
      sub(/\},?\n$/, "}", entry)
      printf "%s%s", (count++ ? ",\n" : "[\n"), entry
    }
  }
  END { print (count ? "\n]" : "[]") }
' "$build/compile_commands.json" >"$work/compile_commands.json"
# The largest files first, one per run, so no core waits at the end behind a long batch.
mapfile -t files < <(sed -nE 's/^ *"file": "([^"]+)".*/\1/p' "$work/compile_commands.json" | xargs -d '\n' stat -c '%s %n' | sort -rn | cut -d' ' -f2-)
out="$work/out"
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "${LUMIDELL_JOBS:-$(nproc)}" -n 1 "$tidy" -p "$work" --quiet >"$out" 2>&1 || status=$?
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed |^Use -header-filter' "$out" || true
if [ "$status" -ne 0 ]; then
  echo "tidy: warnings (as errors) above" >&2
  exit 1
fi
echo "tidy: ok (${#files[@]} files)"
