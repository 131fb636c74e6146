#!/usr/bin/env bash
# Runs each libFuzzer target of the fuzz build for a bounded time and prints its executions.
#   tools/fuzz.sh BUILD_DIR
# FUZZ_SECONDS  seconds per target (default 40: under four minutes for the five)
# FUZZ_FORKS    child processes per target in libFuzzer's fork mode (default 0: one process, no fork)
# FUZZ_TARGETS  the targets to run (default: all five)
# FUZZ_FLAGS    more libFuzzer flags, e.g. "-ignore_crashes=1" with FUZZ_FORKS to collect every crash
# New inputs go to BUILD_DIR/corpus/<target> (kept between runs), crashes to
# BUILD_DIR/artifacts/<target>/; the seeds under tests/fuzz/ and the game's own data are read only.
# Exits 1 when a target crashed, leaked, ran out of memory or hung on an input.
set -uo pipefail

build=${1:?usage: tools/fuzz.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-40}
forks=${FUZZ_FORKS:-0}
targets=${FUZZ_TARGETS:-"scene_loader scene_play catalogue publisher_config preference_store"}

# Seed folders of each target, and the longest input it is given (the game's largest scene whole).
declare -A seeds=(
  [scene_loader]="tests/fuzz/scene_loader Src/Scenes Src/Resources"
  [scene_play]="tests/fuzz/scene_play tests/fuzz/scene_loader Src/Scenes"
  [catalogue]="tests/fuzz/catalogue"
  [publisher_config]="tests/fuzz/publisher_config Src/Config"
  [preference_store]="tests/fuzz/preference_store tests/fixtures/prefs"
)
declare -A max_len=([scene_loader]=98304 [scene_play]=98304 [catalogue]=4096 [publisher_config]=4096 [preference_store]=8192)

failed=0
for target in $targets; do
  binary="$build/tests/fuzz/fuzz_$target"
  if [ ! -x "$binary" ] || [ -z "${seeds[$target]:-}" ]; then
    echo "fuzz: no target $target (expected one of: ${!seeds[*]})" >&2
    exit 2
  fi
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/fuzz-$target.log"
  mkdir -p "$corpus" "$artifacts"
  started="$build/.fuzz-$target.started"
  touch "$started"
  seed_dirs=()
  for dir in ${seeds[$target]}; do seed_dirs+=("$root/$dir"); done
  mode=()
  [ "$forks" -gt 0 ] && mode=(-fork="$forks")

  # shellcheck disable=SC2086 # FUZZ_FLAGS is a list of flags
  "$binary" "${mode[@]}" -max_total_time="$seconds" -max_len="${max_len[$target]}" -rss_limit_mb=1536 \
    -timeout=10 -print_funcs=0 -print_final_stats=1 -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} \
    "$corpus" "${seed_dirs[@]}" >"$log" 2>&1
  status=$?
  # One process prints its count as a final statistic, fork mode as its last status line.
  executions=$(grep -oP 'stat::number_of_executed_units: \K[0-9]+' "$log" | tail -1)
  [ -z "$executions" ] && executions=$(grep -oP '^#\K[0-9]+' "$log" | tail -1)
  crashes=$(find "$artifacts" -type f -newer "$started" | wc -l)
  printf 'fuzz: %-17s %10s executions in %ss, %s inputs in the corpus, %s new crash inputs\n' \
    "$target" "${executions:-0}" "$seconds" "$(find "$corpus" -type f | wc -l)" "$crashes"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $target stopped with status $status; see $log and $artifacts/" >&2
    grep -m1 -E 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error' "$log" >&2
  fi
done
exit "$failed"
