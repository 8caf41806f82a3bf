#!/usr/bin/env bash
# Fails when an include breaks the layering: a library including one above it (or one it does not
# build on), or SDL, curl or the HTTP library reached from outside the few places allowed to.
# Usage: scripts/check-layers.sh [SOURCE_ROOT]   (default: the repository this script is in)
set -euo pipefail

root="${1:-$(dirname "$0")/..}"
cd "$root"

# What each library may include besides itself. The platform libraries follow their link order;
# render_sdl and audio_sdl are the SDL halves of platform/render and platform/audio (see
# module_of), which only the app, the tools and the tests may reach.
platform_game="platform/base platform/json platform/engine platform/tween platform/anim platform/audio
               platform/render platform/ui platform/net platform/bundle"
declare -A may_include=(
  [platform/base]=""
  [platform/json]="platform/base"
  [platform/engine]="platform/base"
  [platform/tween]="platform/base platform/engine"
  [platform/anim]="platform/base platform/engine"
  [platform/audio]="platform/base platform/engine"
  [platform/audio_sdl]="platform/base platform/engine platform/audio"
  [platform/render]="platform/base platform/engine"
  [platform/render_sdl]="platform/base platform/engine platform/render"
  [platform/ui]="platform/base platform/engine platform/render"
  [platform/net]="platform/base platform/json platform/engine"
  [platform/bundle]="platform/base"
  [store]="platform/base platform/json"
  [core]="$platform_game store"
  [board]="$platform_game store core"
  [decoration]="$platform_game store core board"
  [shell]="$platform_game store core board decoration"
  [events]="$platform_game store core board decoration shell"
  [tools]="$platform_game platform/render_sdl platform/audio_sdl store core"
  [server]="platform/base platform/json store"
  [app]="$platform_game platform/render_sdl platform/audio_sdl store core board decoration shell events tools"
  [bench]="$platform_game platform/render_sdl platform/audio_sdl store core board decoration shell events tools app server"
)

# Where the outside libraries may be included.
sdl_allowed="platform/render_sdl platform/audio_sdl app tools"
net_allowed="platform/net app tools server bench"

# Sets `module` to the library a path (a source file or an include target, from the root) belongs
# to, or to nothing for a path outside the project.
module_of() {
  local path="$1" rest
  case "$path" in
    platform/render/sdl_* | platform/render/png.* | platform/render/null_renderer.*) module=platform/render_sdl ;;
    platform/audio/sdl_*) module=platform/audio_sdl ;;
    platform/*/*) rest="${path#platform/}"; module="platform/${rest%%/*}" ;;
    store/* | core/* | board/* | decoration/* | shell/* | events/* | app/* | tools/* | server/* | bench/* | tests/*) module="${path%%/*}" ;;
    *) module="" ;;
  esac
}

contains() {
  local word
  for word in $1; do
    [ "$word" = "$2" ] && return 0
  done
  return 1
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)([>"])'
dirs=()
for d in platform store core board decoration shell events app tools server bench; do
  [ -d "$d" ] && dirs+=("$d")
done

while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  [[ "$text" =~ $include_re ]] || continue
  target="${BASH_REMATCH[2]}"
  module_of "$file"
  from="$module"
  where="$file:$line: #include ${BASH_REMATCH[1]}$target${BASH_REMATCH[3]}"

  case "$target" in
    SDL*/* | SDL*.h)
      contains "$sdl_allowed" "$from" || fail "$where: SDL belongs in the SDL parts of platform/render and platform/audio, app/ and tools/"
      continue ;;
    curl/* | httplib.h)
      contains "$net_allowed" "$from" || fail "$where: curl and the HTTP library belong in platform/net, app/, tools/, server/ and bench/"
      continue ;;
  esac

  quote="${BASH_REMATCH[1]}"
  module_of "$target"
  if [ -z "$module" ] && [ "$quote" = '"' ]; then
    # A path relative to the including file.
    module_of "$(realpath -m --relative-to=. "$(dirname "$file")/$target")"
  fi
  to="$module"
  [ -z "$to" ] && continue  # a system or third-party header
  [ "$to" = "$from" ] && continue
  if [ -z "${may_include[$from]+set}" ]; then
    fail "$where: $from is not in the layer table of scripts/check-layers.sh"
  elif ! contains "${may_include[$from]}" "$to"; then
    fail "$where: $from may not include $to"
  fi
done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.hpp' --include='*.cpp' \
           --include='*.cc' --include='*.inl' "${dirs[@]}" || true)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layering" >&2
  exit 1
fi
echo "check-layers: ok"
