#!/usr/bin/env bash
# The play command: installs what is missing, builds the release game and starts it.
# Extra arguments go to the game (see README.md for the options).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

game=build/release/app/lumidell
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found. Run in a virtual display with:"
  echo "  xvfb-run -a -s '-screen 0 1080x1920x24' $game"
  echo "or without any window:"
  echo "  $game --headless --seconds 10"
  exit 1
fi
exec "$game" "$@"
