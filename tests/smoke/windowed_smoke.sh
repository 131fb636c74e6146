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

XDG_CACHE_HOME="$work/cache" xvfb-run -a -s "-screen 0 1280x1400x24" "${preload[@]}" "$menagerie" --scene Gallery --seconds 2 \
  --screenshot "$work/frame.png" --data-dir "$work/data"
"$checker" "$work/frame.png" "$width" "$height"
