#!/usr/bin/env bash
# Opens the game in a window, or plays the headless autoplay where there is no display.
set -euo pipefail
bin=$1
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "play: no display found; running the headless autoplay instead"
exec "$bin" --headless --autoplay --seconds 600 --speed 20 --progress
