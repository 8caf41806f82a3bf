#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, and the 3D picture set the
# bundle packer draws the items and furniture from. Only what is missing is installed, so running
# it again is cheap.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libwebp-dev
  fonts-noto-color-emoji fonts-inter fonts-noto-core fonts-noto-cjk
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libpugixml-dev
  libsqlite3-dev libssl-dev libicu-dev
  clang-14 libclang-rt-14-dev clang-tidy clang-format lld
  xvfb xauth xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm comes with some builds of nodejs; Debian's own packages only where there is none.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The picture set, one pinned version from the npm registry, kept outside the build tree (the
# bundle packer looks for it in the same place; LUMIDELL_PICTURE_SET_DIR moves it). Nothing of
# the package is run.
picture_set="@lobehub/fluent-emoji-3d"
picture_set_version="1.1.0"
picture_dir="${LUMIDELL_PICTURE_SET_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/lumidell/fluent-emoji-3d}"
installed="$picture_dir/node_modules/$picture_set/package.json"
if ! grep -q "\"version\": \"$picture_set_version\"" "$installed" 2>/dev/null; then
  echo "Installing the picture set $picture_set@$picture_set_version into $picture_dir"
  mkdir -p "$picture_dir"
  npm install --prefix "$picture_dir" --no-save --no-audit --no-fund --ignore-scripts --loglevel=error \
    "$picture_set@$picture_set_version"
fi
