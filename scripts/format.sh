#!/usr/bin/env bash
# Formats every C++ file the repository tracks with .clang-format (clang-format 14).
# Usage: scripts/format.sh          rewrites the files in place
#        scripts/format.sh --check  changes nothing; lists the files that differ and fails if any do
set -euo pipefail
cd "$(dirname "$0")/.."

format="$(command -v clang-format-14 || command -v clang-format)" || { echo "format: no clang-format" >&2; exit 1; }
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.ipp')
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "${LUMIDELL_JOBS:-$(nproc)}" -n 32 "$format" -i --style=file
  echo "format: ${#files[@]} files formatted"
  exit 0
fi
# Each file that differs gets "FILE:LINE:COL: error: code should be clang-formatted" lines.
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "${LUMIDELL_JOBS:-$(nproc)}" -n 32 "$format" --style=file --dry-run -Werror 2>&1 |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "${#differ[@]}" -gt 0 ]; then
  printf '%s\n' "${differ[@]}"
  echo "format: ${#differ[@]} of ${#files[@]} files are not formatted (scripts/format.sh fixes them)" >&2
  exit 1
fi
echo "format: ok (${#files[@]} files)"
