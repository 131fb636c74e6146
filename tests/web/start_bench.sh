#!/usr/bin/env bash
# `make bench`'s page-start figures: the browser build's time to the home screen in headless
# Chromium (tests/web/start_bench.mjs), over START_VISITS first visits (default 5). Says why and
# does nothing where the tools or a browser build are missing.
set -euo pipefail
skip() { echo "== web page start: skipped: $*"; exit 0; }
. tests/web/page_env.sh
web_build_up_to_date
page_driver
work=$(mktemp -d)
serve_page "$work"
trap 'kill $page_server 2>/dev/null || true; rm -rf "$work"' EXIT
echo "== web page start"
node tests/web/start_bench.mjs "$page_url" "$driver" "$chromium" "${START_VISITS:-5}"
