#!/usr/bin/env bash
# Opens the game in a window. Where there is no display, runs the game headless for a while
# instead, with a progress bar on stderr. Extra arguments go to the game.
#   PLAY_SECONDS  game seconds of the headless run (default 300)
#   PLAY_SPEED    game seconds per real second of the headless run (default 30)
set -euo pipefail
bin=$1
shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi

seconds=${PLAY_SECONDS:-300}
speed=${PLAY_SPEED:-30}
echo "play: no display found (\$DISPLAY and \$WAYLAND_DISPLAY are empty);" \
  "running the game headless for $seconds game seconds at ${speed}x instead" >&2

log=$(mktemp "${TMPDIR:-/tmp}/menagerie-play.XXXXXX")
"$bin" --headless --seconds "$seconds" --speed "$speed" "$@" 2>"$log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT

# The run is paced, so real time tells how far it has come; the bar waits at 99% for the end.
total_ms=$(awk -v s="$seconds" -v x="$speed" 'BEGIN { printf "%d", s * 1000 / x }')
[ "$total_ms" -gt 0 ] || total_ms=1
width=40
bar() {
  local percent=$1 filled=$(( $1 * width / 100 ))
  printf '\rplay: [%s%s] %3d%%' "$(printf '%*s' "$filled" '' | tr ' ' '#')" \
    "$(printf '%*s' $(( width - filled )) '' | tr ' ' '.')" "$percent" >&2
}
start_ms=$(( $(date +%s%N) / 1000000 ))
while kill -0 "$pid" 2>/dev/null; do
  elapsed=$(( $(date +%s%N) / 1000000 - start_ms ))
  percent=$(( elapsed * 100 / total_ms ))
  [ "$percent" -le 99 ] || percent=99
  bar "$percent"
  sleep 0.2
done

status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo >&2
  cat "$log" >&2
  echo "play: the game stopped with exit code $status" >&2
  exit "$status"
fi
bar 100
echo >&2
errors=$(grep -c '^error:' "$log" || true)
if [ "$errors" -gt 0 ]; then
  grep '^error:' "$log" >&2
  echo "play: the run logged $errors error lines" >&2
else
  echo "play: $seconds game seconds played headless, no errors" >&2
fi
