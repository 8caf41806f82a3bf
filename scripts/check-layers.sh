#!/usr/bin/env bash
# Fails when an include breaks the layering: a library including one above it (or one it does not
# build on), or an outside library (SDL, curl, the HTTP library, JSON, SQLite, OpenSSL, XML,
# WebP)
# reached from outside the libraries that own it.
#
# It judges what the compiler opens, not how an include is spelled: every file is run through the
# preprocessor (`-H`), so "core/../board/x.h", "./board/x.h" from core/, an include through a
# macro and included .ipp or .inl files count for what they resolve to. No build is needed.
#
# Usage: scripts/check-layers.sh [SOURCE_ROOT [FILE...]]
#   SOURCE_ROOT  the tree to check (default: the repository this script is in)
#   FILE...      check only these files (paths from SOURCE_ROOT); default: every source file
# CXX picks the preprocessor (default c++).
set -euo pipefail

root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
[ "$#" -gt 0 ] && shift
cd "$root"

# What each library may include besides itself. The platform libraries follow their link order;
# render_sdl and audio_sdl are the SDL halves of platform/render and platform/audio (see
# module_of), which only the app, the tools and the tests may reach.
platform_game="platform/base platform/json platform/engine platform/tween platform/anim platform/audio
               platform/render platform/ui platform/net platform/bundle platform/video"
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
  [platform/video]="platform/base platform/render"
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

# The outside libraries and the libraries that own them; everyone else goes through those.
# platform/base reads and writes the preferences file with the JSON library itself, since it sits
# below platform/json. The tests (not checked here) may include any of them.
declare -A owners=(
  [JSON]="platform/json platform/base"
  [SDL]="platform/render_sdl platform/audio_sdl app tools"
  [curl]="platform/net"
  [HTTP]="server bench"
  [SQLite]="store"
  [OpenSSL]="store platform/bundle"
  [XML]="core tools"
  [WebP]="platform/video tools"
)
declare -A owner_names=(
  [JSON]="platform/json (include platform/json/json_value.h)"
  [SDL]="the SDL halves of platform/render and platform/audio, app/ and tools/"
  [curl]="platform/net"
  [HTTP]="server/ (and bench/)"
  [SQLite]="store/"
  [OpenSSL]="store/ and platform/bundle (its checksums)"
  [XML]="core/ and tools/"
  [WebP]="platform/video (the campaign videos) and tools/"
)

# Sets `library` to the outside library an absolute header path belongs to, or to nothing.
library_of() {
  case "$1" in
    */nlohmann/*) library=JSON ;;
    */SDL2/*) library=SDL ;;
    */curl/*) library=curl ;;
    */httplib.h) library=HTTP ;;
    */sqlite3.h | */sqlite3ext.h) library=SQLite ;;
    */openssl/*) library=OpenSSL ;;
    */pugixml.hpp | */pugiconfig.hpp) library=XML ;;
    */webp/*) library=WebP ;;
    *) library="" ;;
  esac
}

# Sets `module` to the library a path from the root belongs to: nothing for a path outside the
# project, "platform" for a file directly under platform/.
module_of() {
  local path="$1" rest
  case "$path" in
    platform/render/sdl_* | platform/render/png.* | platform/render/null_renderer.*) module=platform/render_sdl ;;
    platform/audio/sdl_*) module=platform/audio_sdl ;;
    platform/*/*) rest="${path#platform/}"; module="platform/${rest%%/*}" ;;
    platform/*) module=platform ;;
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

dirs=()
for d in platform store core board decoration shell events app tools server bench; do
  [ -d "$d" ] && dirs+=("$d")
done
files=("$@")
if [ "${#files[@]}" -eq 0 ]; then
  mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \
                         -o -name '*.inl' -o -name '*.ipp' -o -name '*.tpp' \) | sort)
fi

# Include paths: the root (every include is written from there) and the outside libraries' own.
cxx="${CXX:-c++}"
outside_flags="$(pkg-config --cflags-only-I sdl2 SDL2_ttf SDL2_image SDL2_mixer libcurl 2>/dev/null || echo -I/usr/include/SDL2)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One preprocessor run per file, in parallel; `-H` names every header opened, one dot per level.
# A file's own includes are the first level. Each run leaves "<n>.deps" (the resolved headers) or
# "<n>.error".
export cxx outside_flags root work
jobs="$(nproc)"
batch=$(( ${#files[@]} / (jobs * 4) ))
[ "$batch" -ge 1 ] || batch=1
for i in "${!files[@]}"; do
  printf '%s\t%s\0' "$i" "${files[$i]}"
done | xargs -0 -P "$jobs" -n "$batch" bash -c '
  for entry; do
    n="${entry%%$'"'"'\t'"'"'*}"; file="${entry#*$'"'"'\t'"'"'}"
    # shellcheck disable=SC2086
    if out="$("$cxx" -std=c++20 -x c++ -w -E -H -o /dev/null -I"$root" $outside_flags "$file" 2>&1)"; then
      {
        grep "^\. " <<<"$out" | cut -c3- | xargs -r realpath -m -s
        # The includes as spelled, for the outside libraries: a header already opened through an
        # allowed one is not opened again, so the preprocessor alone would miss a direct include.
        sed -nE "s|^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^>\"]+)[>\"].*|/usr/include/\1|p" "$file"
      } | sort -u >"$work/$n.deps"
    else
      grep -m1 "error" <<<"$out" >"$work/$n.error" || echo "$out" | head -1 >"$work/$n.error"
    fi
  done' _

for i in "${!files[@]}"; do
  file="${files[$i]}"
  module_of "$file"
  from="$module"
  if [ "$from" = platform ]; then
    fail "$file: a file directly under platform/ belongs in one of its libraries (platform/base, platform/engine, ...)"
    continue
  fi
  if [ -z "$from" ]; then
    fail "$file: not in a library of the layer table of scripts/check-layers.sh"
    continue
  fi
  if [ -z "${may_include[$from]+set}" ]; then
    fail "$file: $from is not in the layer table of scripts/check-layers.sh"
    continue
  fi
  if [ -f "$work/$i.error" ]; then
    fail "$file: the preprocessor cannot read it: $(cat "$work/$i.error")"
    continue
  fi

  targets=()
  [ -s "$work/$i.deps" ] && mapfile -t targets <"$work/$i.deps"
  for target in "${targets[@]}"; do
    library_of "$target"
    if [ -n "$library" ]; then
      contains "${owners[$library]}" "$from" ||
        fail "$file: includes $target: $library belongs in ${owner_names[$library]}"
      continue
    fi
    case "$target" in
      "$root"/*) ;;
      *) continue ;;  # a system header
    esac
    module_of "${target#"$root"/}"
    to="$module"
    [ -z "$to" ] || [ "$to" = "$from" ] && continue
    contains "${may_include[$from]}" "$to" || fail "$file: includes ${target#"$root"/}: $from may not include $to"
  done
done

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layering" >&2
  exit 1
fi
echo "check-layers: ok (${#files[@]} files)"
