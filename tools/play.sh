#!/usr/bin/env bash
# Opens the game in a window. Where there is no display, the scripted player plays the game
# headless for ten game minutes instead, with a progress bar on stderr and a summary of the run
# at the end. Extra arguments go to the game.
#   PLAY_SECONDS  game seconds of the headless run (default 600)
#   PLAY_SPEED    game seconds per real second of the headless run (default 30)
set -euo pipefail
bin=$1
shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi

seconds=${PLAY_SECONDS:-600}
speed=${PLAY_SPEED:-30}
echo "play: no display found (\$DISPLAY and \$WAYLAND_DISPLAY are empty);" \
  "the scripted player plays headless for $seconds game seconds at ${speed}x instead" >&2

log=$(mktemp "${TMPDIR:-/tmp}/menagerie-play.XXXXXX")
report=$(mktemp "${TMPDIR:-/tmp}/menagerie-report.XXXXXX")
"$bin" --headless --autoplay --seconds "$seconds" --speed "$speed" --report "$report" "$@" 2>"$log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log" "$report"' EXIT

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

# The summary, read from the run's report (one field a line, the scenes' list over several).
field() { sed -n "s/^  \"$1\": \(.*\),\{0,1\}$/\1/p" "$report" | sed 's/,$//'; }
scenes=$(tr -d '\n ' <"$report" | sed -n 's/.*"scenesVisited":\[\([^]]*\)\].*/\1/p' | tr -d '"' | sed 's/,/ -> /g')
echo "play: keeper level $(field keeperLevel), cash $(field cash), $(field pensBought) pens and" \
  "$(field zonesBought) zones bought, $(field upgradesBought) upgrades" >&2
echo "play: $(field animalsCaught) animals caught, $(field animalsSold) sold, $(field collectionAnimals)" \
  "for the collection, $(field jeepRides) jeep rides, tutorial $(field tutorialSteps)/6" >&2
echo "play: scenes $scenes" >&2
