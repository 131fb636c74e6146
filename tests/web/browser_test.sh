#!/usr/bin/env bash
# The browser build played in headless Chromium (tests/web/browser_test.mjs), its frame checked
# like the windowed smoke test's. Exits 77 (reported by CTest as skipped), saying why, where
# emscripten, Chromium or node is missing, or where there is no browser build to test. `make test`
# builds it first; run by hand, the test brings it up to date only when it is already there or
# when MENAGERIE_WEB_TEST=1, since building it from nothing takes minutes.
set -euo pipefail
root=$1 checker=$2 work=$3
skip() { echo "web browser test SKIPPED: $*"; exit 77; }

cd "$root"
. tests/web/page_env.sh
web_build_up_to_date
page_driver
rm -rf "$work"
serve_page "$work"

size=$(cat build/web/index.html build/web/menagerie.js build/web/menagerie.wasm build/web/menagerie.data | gzip -9 | wc -c)
echo "download: $((size / 1024)) KiB compressed (budget 8192 KiB)"
[ "$size" -lt $((8 * 1024 * 1024)) ] || { echo "web browser test: the download is over 8 MB compressed" >&2; exit 1; }

node "$root/tests/web/browser_test.mjs" "$page_url" "$work/frame.png" "$driver" "$chromium"
"$checker" "$work/frame.png" 540 1170
