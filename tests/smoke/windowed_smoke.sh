#!/usr/bin/env bash
# Opens the gallery scene in a window under Xvfb for two seconds and checks the last frame's screenshot.
# Exits 77 (reported by CTest as skipped) only when xvfb-run is not installed.
set -euo pipefail
# The default window is 540 x 1170 window pixels, the same in framebuffer pixels on Xvfb.
menagerie=$1 checker=$2 work=$3 width=540 height=1170
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "windowed smoke test skipped: xvfb-run is not installed (apt-get install xvfb xauth)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"

# Under AddressSanitizer, Mesa unloads its software driver when the window closes, and the driver's
# own start-up allocations then show as leaks from an unknown module. Keeping the driver loaded
# leaves them reachable, while leaks of the game's own code are still reported.
preload=()
asan=$(ldd "$menagerie" | awk '/libasan/ { print $3 }')
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$asan" ] && [ -n "$driver" ]; then
  preload=(env LD_PRELOAD="$asan $driver")
fi

# The first start builds the glyph and icon atlases into a cache folder of the test's own; the
# second must draw from the very files the first stored, without writing them again.
atlases="$work/cache/menagerie/atlases"
run() {
  XDG_CACHE_HOME="$work/cache" xvfb-run -a -s "-screen 0 1280x1400x24" "${preload[@]}" "$menagerie" --scene Gallery \
    --seconds "$1" --screenshot "$2" --data-dir "$work/data"
}
run 2 "$work/frame.png"
"$checker" "$work/frame.png" "$width" "$height"
stored=$(stat -c '%n %i %Y' "$atlases"/*.atlas)
if [ "$(echo "$stored" | wc -l)" -ne 3 ]; then
  echo "windowed smoke test: expected the two fonts' and the icons' atlases in $atlases, found: $stored" >&2
  exit 1
fi
run 0.5 "$work/warm.png"
"$checker" "$work/warm.png" "$width" "$height"
if [ "$(stat -c '%n %i %Y' "$atlases"/*.atlas)" != "$stored" ]; then
  echo "windowed smoke test: the second start wrote its atlases again instead of reading them" >&2
  exit 1
fi
