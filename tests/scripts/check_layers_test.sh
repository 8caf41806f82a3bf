#!/usr/bin/env bash
# The layer check passes on the tree, and one planted include in a copy of it flips the answer
# exactly when that include breaks the layering.
# Usage: check_layers_test.sh SOURCE_ROOT
set -uo pipefail

root="$(cd "${1:?source root}" && pwd)"
check="$root/scripts/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

problems=0
problem() {
  echo "FAIL: $1" >&2
  problems=$((problems + 1))
}

if ! out="$(bash "$check" "$root" 2>&1)"; then
  problem "the tree itself does not pass:"$'\n'"$out"
fi

for d in platform core board decoration shell events app tools bench; do
  cp -r "$root/$d" "$work/"
done

# expected | planted file | planted line
cases=(
  'fail|core/data/planted.cpp|#include "board/board.h"'
  'fail|core/planted.cpp|#include "../board/board.h"'
  'fail|shell/planted.h|#include "events/event.h"'
  'fail|decoration/planted.h|#include "app/app.h"'
  'fail|tools/content_check/planted.cpp|#include "app/app.h"'
  'fail|board/planted.cpp|#include <SDL2/SDL.h>'
  'fail|decoration/planted.cpp|  #  include <SDL.h>'
  'fail|core/planted.cpp|#include <curl/curl.h>'
  'fail|events/planted.cpp|#include "httplib.h"'
  'fail|bench/planted.cpp|#include <SDL2/SDL.h>'
  'fail|platform/render/planted.h|#include <SDL2/SDL_ttf.h>'
  'fail|platform/audio/planted.cpp|#include <SDL_mixer.h>'
  'fail|platform/ui/planted.cpp|#include "platform/render/sdl_renderer.h"'
  'fail|core/app/planted.cpp|#include "platform/render/null_renderer.h"'
  'fail|platform/base/planted.cpp|#include "platform/engine/world.h"'
  'fail|platform/render/planted.cpp|#include "platform/ui/canvas.h"'
  'fail|platform/net/planted.cpp|#include "core/data/game_data.h"'
  'fail|platform/newlib/planted.cpp|#include "platform/base/log.h"'
  'pass|events/planted.cpp|#include "board/board.h"'
  'pass|core/planted.cpp|// #include "board/board.h"'
  'pass|app/planted.cpp|#include <SDL2/SDL.h>'
  'pass|tools/planted.cpp|#include <httplib.h>'
  'pass|platform/net/planted.cpp|#include <curl/curl.h>'
  'pass|platform/render/sdl_planted.cpp|#include <SDL2/SDL.h>'
  'pass|platform/ui/planted.cpp|#include "platform/render/renderer.h"'
  'pass|core/planted.cpp|#include "platform/ui/canvas.h"'
  'pass|board/planted.cpp|#include <vector>'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r expected file line <<<"$entry"
  mkdir -p "$work/$(dirname "$file")"
  printf '%s\n' "$line" >"$work/$file"
  out="$(bash "$check" "$work" 2>&1)"
  status=$?
  rm -f "$work/$file"
  if [ "$expected" = fail ]; then
    if [ "$status" -eq 0 ]; then
      problem "$file: '$line' was let through"
    elif ! grep -qF "$file:1:" <<<"$out"; then
      problem "$file: '$line' failed without naming the file:"$'\n'"$out"
    fi
  elif [ "$status" -ne 0 ]; then
    problem "$file: '$line' was refused:"$'\n'"$out"
  fi
done

if [ "$problems" -gt 0 ]; then
  exit 1
fi
echo "${#cases[@]} planted includes judged as expected"
