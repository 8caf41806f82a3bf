#!/usr/bin/env bash
# A planted file in a copy of the tree passes or fails the layer check exactly when its
# includes break the layering, and a failure names the file and the reason. Only the planted
# files are checked; the test command checks the whole tree before it builds.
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

for d in platform store core board decoration shell events app tools server bench; do
  cp -r "$root/$d" "$work/"
done
# A header of the events library, which has none of its own yet.
printf '#pragma once\n' >"$work/events/planted_event.h"

# expected | planted file | its text (\n between lines) | what a failure says
cases=(
  'fail|core/data/planted.cpp|#include "board/board_controller.h"|core may not include board'
  'fail|core/planted.cpp|#include "../board/board_controller.h"|core may not include board'
  'fail|core/planted.cpp|#include "core/../board/board_controller.h"|core may not include board'
  'fail|core/planted.cpp|#include "./board/board_controller.h"|core may not include board'
  'fail|core/planted.cpp|#define PLANTED "board/board_controller.h"\n#include PLANTED|core may not include board'
  'fail|core/planted.ipp|#include "board/board_controller.h"|core may not include board'
  'fail|shell/planted.h|#include "events/planted_event.h"|shell may not include events'
  'fail|decoration/planted.h|#include "app/app.h"|decoration may not include app'
  'fail|tools/content_check/planted.cpp|#include "app/app.h"|tools may not include app'
  'fail|platform/base/planted.cpp|#include "platform/engine/world.h"|platform/base may not include platform/engine'
  'fail|platform/render/planted.cpp|#include "platform/ui/canvas.h"|platform/render may not include platform/ui'
  'fail|platform/net/planted.cpp|#include "core/data/game_data.h"|platform/net may not include core'
  'fail|platform/ui/planted.cpp|#include "platform/render/sdl_renderer.h"|platform/ui may not include platform/render_sdl'
  'fail|core/app/planted.cpp|#include "platform/render/null_renderer.h"|core may not include platform/render_sdl'
  'fail|platform/newlib/planted.cpp|#include "platform/base/log.h"|platform/newlib is not in the layer table'
  'fail|platform/planted.h|#include <vector>|directly under platform/'
  'fail|shell/planted.cpp|#include <nlohmann/json.hpp>|JSON belongs in platform/json'
  'fail|core/planted.cpp|#include "platform/json/reader.h"\n#include <nlohmann/json.hpp>|JSON belongs in platform/json'
  'fail|store/planted.cpp|#define PLANTED <nlohmann/json.hpp>\n#include PLANTED|JSON belongs in platform/json'
  'fail|board/planted.cpp|#include <SDL2/SDL.h>|SDL belongs in'
  'fail|decoration/planted.cpp|  #  include <SDL.h>|SDL belongs in'
  'fail|bench/planted.cpp|#include <SDL2/SDL.h>|SDL belongs in'
  'fail|platform/render/planted.h|#include <SDL2/SDL_ttf.h>|SDL belongs in'
  'fail|platform/audio/planted.cpp|#include <SDL_mixer.h>|SDL belongs in'
  'fail|core/planted.cpp|#include <curl/curl.h>|curl belongs in platform/net'
  'fail|events/planted.cpp|#include "httplib.h"|HTTP belongs in server/'
  'fail|tools/planted.cpp|#include <httplib.h>|HTTP belongs in server/'
  'fail|core/planted.cpp|#include <sqlite3.h>|SQLite belongs in store/'
  'fail|server/planted.cpp|#include <openssl/evp.h>|OpenSSL belongs in store/'
  'pass|events/planted.cpp|#include "board/board_controller.h"|'
  'pass|core/planted.cpp|// #include "board/board_controller.h"|'
  'pass|core/planted.cpp|#include "platform/json/json_value.h"|'
  'pass|platform/json/planted.cpp|#include <nlohmann/json.hpp>|'
  'pass|app/planted.cpp|#include <SDL2/SDL.h>|'
  'pass|server/planted.cpp|#include <httplib.h>|'
  'pass|platform/net/planted.cpp|#include <curl/curl.h>|'
  'pass|store/planted.cpp|#include <sqlite3.h>\n#include <openssl/evp.h>|'
  'pass|platform/render/sdl_planted.cpp|#include <SDL2/SDL.h>|'
  'pass|platform/ui/planted.cpp|#include "platform/render/renderer.h"|'
  'pass|core/planted.cpp|#include "platform/ui/canvas.h"|'
  'pass|board/planted.cpp|#include <vector>|'
)

# Every case gets a file of its own (its index before the extension), and one run judges them all.
planted=()
for i in "${!cases[@]}"; do
  IFS='|' read -r expected file text reason <<<"${cases[$i]}"
  file="${file%.*}_$i.${file##*.}"
  planted+=("$file")
  mkdir -p "$work/$(dirname "$file")"
  printf '%b\n' "$text" >"$work/$file"
done
out="$(bash "$check" "$work" "${planted[@]}" 2>&1)"
status=$?
[ "$status" -ne 0 ] || problem "the check passed with planted faults:"$'\n'"$out"

for i in "${!cases[@]}"; do
  IFS='|' read -r expected file text reason <<<"${cases[$i]}"
  file="${planted[$i]}"
  said="$(grep -F "$file:" <<<"$out")"
  if [ "$expected" = fail ]; then
    if [ -z "$said" ]; then
      problem "$file: '$text' was let through"
    elif ! grep -qF "$reason" <<<"$said"; then
      problem "$file: '$text' failed without saying '$reason':"$'\n'"$said"
    fi
  elif [ -n "$said" ]; then
    problem "$file: '$text' was refused:"$'\n'"$said"
  fi
done

if [ "$problems" -gt 0 ]; then
  exit 1
fi
echo "${#cases[@]} planted files judged as expected"
