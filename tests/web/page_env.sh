# Sourced by the browser test and the page-start benchmark, from the source tree's root, after
# each has defined skip() (what to do, and say, where something is missing). Brings the browser
# build up to date, installs the page driver, and serves build/web on a loopback port.

# Emscripten, Chromium and node, and a browser build to bring up to date: building one from
# nothing takes minutes, so it is built only where it is already there or MENAGERIE_WEB_TEST=1.
web_build_up_to_date() {
  command -v emcc >/dev/null 2>&1 || skip "emscripten is not installed (tools/setup.sh web)"
  chromium=$(command -v chromium || true)
  [ -n "$chromium" ] || skip "chromium is not installed (tools/setup.sh web)"
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || skip "node and npm are not installed"
  export NODE_PATH=/usr/share/nodejs
  if [ -f build/web-cmake/build.ninja ] || [ "${MENAGERIE_WEB_TEST:-}" = 1 ]; then
    ./tools/web-deps.sh build/web-deps
    cmake --preset web >/dev/null
    cmake --build --preset web -j "${JOBS:-2}" >/dev/null
  else
    skip "no browser build: run make web first, or set MENAGERIE_WEB_TEST=1"
  fi
}

# The driver, from npm, into build/web-test; it drives Debian's Chromium and downloads no browser.
page_driver() {
  driver=$PWD/build/web-test
  if [ ! -f "$driver/node_modules/puppeteer-core/package.json" ]; then
    mkdir -p "$driver"
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$driver" --no-audit --no-fund --silent puppeteer-core@24.9.0 >/dev/null 2>&1 ||
      skip "npm could not install puppeteer-core"
  fi
}

# Serves build/web on a free loopback port until the calling script exits; sets page_url.
serve_page() {
  local work=$1
  mkdir -p "$work"
  local port_file=$work/port
  rm -f "$port_file"
  python3 - "$PWD/build/web" "$port_file" <<'PY' &
import sys
sys.path.insert(0, "web")
from serve import page_server
server = page_server(sys.argv[1], "127.0.0.1", 0)
open(sys.argv[2], "w").write(str(server.server_port))
server.serve_forever()
PY
  page_server=$!
  trap 'kill $page_server 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
  [ -s "$port_file" ] || { echo "the page server did not start" >&2; exit 1; }
  page_url="http://127.0.0.1:$(cat "$port_file")/"
}
