#!/usr/bin/env bash
# The browser build played in headless Chromium (tests/web/browser_test.mjs), its frame checked
# like the windowed smoke test's. Exits 77 (reported by CTest as skipped), saying why, where
# emscripten, Chromium or node is missing, or where there is no browser build to test: building
# it takes minutes, so the test builds it only when it is already there (it is brought up to
# date) or when MENAGERIE_WEB_TEST=1.
set -euo pipefail
root=$1 checker=$2 work=$3
skip() { echo "web browser test SKIPPED: $*"; exit 77; }

command -v emcc >/dev/null 2>&1 || skip "emscripten is not installed (tools/setup.sh web)"
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || skip "chromium is not installed (tools/setup.sh web)"
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || skip "node and npm are not installed"

cd "$root"
export NODE_PATH=/usr/share/nodejs
if [ -f build/web-cmake/build.ninja ] || [ "${MENAGERIE_WEB_TEST:-}" = 1 ]; then
  ./tools/web-deps.sh build/web-deps
  cmake --preset web >/dev/null
  cmake --build --preset web -j "${JOBS:-2}" >/dev/null
else
  skip "no browser build to test: run make web first, or set MENAGERIE_WEB_TEST=1"
fi

# The driver, from npm; it drives Debian's Chromium and downloads no browser of its own.
driver=$root/build/web-test
if [ ! -f "$driver/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$driver"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$driver" --no-audit --no-fund --silent puppeteer-core@24.9.0 >/dev/null 2>&1 ||
    skip "npm could not install puppeteer-core"
fi

rm -rf "$work" && mkdir -p "$work"
port_file=$work/port
python3 - "$root/build/web" "$port_file" <<'PY' &
import functools, http.server, sys
sys.path.insert(0, "web")
from serve import Handler
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
open(sys.argv[2], "w").write(str(server.server_port))
server.serve_forever()
PY
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
[ -s "$port_file" ] || { echo "web browser test: the page server did not start" >&2; exit 1; }

size=$(cat build/web/index.html build/web/menagerie.js build/web/menagerie.wasm build/web/menagerie.data | gzip -9 | wc -c)
echo "download: $((size / 1024)) KiB compressed (budget 8192 KiB)"
[ "$size" -lt $((8 * 1024 * 1024)) ] || { echo "web browser test: the download is over 8 MB compressed" >&2; exit 1; }

node "$root/tests/web/browser_test.mjs" "http://127.0.0.1:$(cat "$port_file")/" "$work/frame.png" "$driver" "$chromium"
"$checker" "$work/frame.png" 540 1170
