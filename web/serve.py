#!/usr/bin/env python3
"""Serves the browser build on this machine's port (8080 unless given), for a phone on the same network."""
import functools
import http.server
import socket
import sys
from pathlib import Path

MIME_TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
              ".html": "text/html; charset=utf-8", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES}

    def end_headers(self):
        # A reload after `make web` gets the new build, never a stale half of the old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def local_addresses():
    try:
        infos = socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET)
    except OSError:
        return []
    return sorted({info[4][0] for info in infos if not info[4][0].startswith("127.")})


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/web")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    host = sys.argv[3] if len(sys.argv) > 3 else "0.0.0.0"
    if not (folder / "index.html").is_file():
        sys.exit(f"serve: {folder} holds no index.html: run `make web` first")
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=str(folder)))
    print(f"serve: {folder} at http://localhost:{server.server_port}/", flush=True)
    if host == "0.0.0.0":
        for address in local_addresses():
            print(f"serve: from a phone on the same network: http://{address}:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
