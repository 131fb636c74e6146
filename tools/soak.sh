#!/usr/bin/env bash
# A long headless run of the game twice: under the sanitizer build, with its resident memory
# sampled while it plays, and in the release build for its peak memory. Prints the figures and
# exits 1 when a run failed, the sanitizers reported anything or memory kept growing.
#   tools/soak.sh ASAN_BINARY RELEASE_BINARY
# SOAK_SECONDS  game seconds of each run (default 3600)
# SOAK_SAMPLE   real seconds between memory samples of the sanitizer run (default 2)
# SOAK_GROWTH   memory growth allowed from the first quarter of the run to the last, in percent
#               (default 5); the sanitizer build's own caches settle within the first quarter
# Each run plays on a save of its own in a temporary folder, so no real save is touched.
set -uo pipefail

asan=${1:?usage: tools/soak.sh ASAN_BINARY RELEASE_BINARY}
release=${2:?usage: tools/soak.sh ASAN_BINARY RELEASE_BINARY}
seconds=${SOAK_SECONDS:-3600}
sample=${SOAK_SAMPLE:-2}
growth=${SOAK_GROWTH:-5}
seed=20261224

work=$(mktemp -d "${TMPDIR:-/tmp}/menagerie-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# The "errors" figure of a run report.
report_errors() { grep -oP '"errors":\s*\K[0-9]+' "$1" 2>/dev/null || echo "no report"; }

# --- sanitizer build: memory sampled over the run --------------------------------------------
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$asan" --headless --autoplay --seconds "$seconds" --seed "$seed" --data-dir "$work/asan-data" \
  --report "$work/asan-report.json" >"$work/asan.log" 2>&1 &
pid=$!
started=$SECONDS
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$rss" ] && samples+=("$rss")
  sleep "$sample"
done
wait "$pid"
status=$?
elapsed=$((SECONDS - started))
sanitizer=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/asan.log")

count=${#samples[@]}
if [ "$count" -lt 8 ]; then
  echo "soak: only $count memory samples in ${elapsed}s; lower SOAK_SAMPLE or raise SOAK_SECONDS" >&2
  failed=1
else
  quarter=$((count / 4))
  first_max=$(printf '%s\n' "${samples[@]:0:quarter}" | sort -n | tail -1)
  last_max=$(printf '%s\n' "${samples[@]:count-quarter}" | sort -n | tail -1)
  peak=$(printf '%s\n' "${samples[@]}" | sort -n | tail -1)
  printf 'soak: asan    %s game s in %ss real, exit %s, %s sanitizer reports, report errors: %s\n' \
    "$seconds" "$elapsed" "$status" "$sanitizer" "$(report_errors "$work/asan-report.json")"
  printf 'soak: asan    RSS over %s samples: first %s MB, first quarter max %s MB, last quarter max %s MB, peak %s MB\n' \
    "$count" "$((samples[0] / 1024))" "$((first_max / 1024))" "$((last_max / 1024))" "$((peak / 1024))"
  if [ "$last_max" -gt $((first_max + first_max * growth / 100)) ]; then
    echo "soak: memory grew by more than ${growth}% from the first quarter of the run to the last" >&2
    failed=1
  fi
fi
if [ "$status" -ne 0 ] || [ "$sanitizer" -ne 0 ]; then
  echo "soak: the sanitizer run failed; its log:" >&2
  grep -m5 -E 'ERROR|runtime error|error:' "$work/asan.log" >&2
  failed=1
fi

# --- release build: peak memory --------------------------------------------------------------
if [ ! -x /usr/bin/time ]; then
  echo "soak: /usr/bin/time is missing (Debian package 'time'); run tools/setup.sh soak" >&2
  exit 1
fi
started=$SECONDS
/usr/bin/time -v -o "$work/release.time" "$release" --headless --autoplay --seconds "$seconds" --seed "$seed" \
  --data-dir "$work/release-data" --report "$work/release-report.json" >"$work/release.log" 2>&1
status=$?
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/release.time")
printf 'soak: release %s game s in %ss real, exit %s, peak RSS %s MB, report errors: %s\n' \
  "$seconds" "$((SECONDS - started))" "$status" "$((${peak:-0} / 1024))" \
  "$(report_errors "$work/release-report.json")"
[ "$status" -ne 0 ] && failed=1
exit "$failed"
