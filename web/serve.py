#!/usr/bin/env python3
"""Serves the browser build on this machine's port (8080 unless given), for a phone on the same network."""
import functools
import gzip
import http.server
import io
import os
import socket
import sys
from pathlib import Path

MIME_TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
              ".html": "text/html; charset=utf-8", ".png": "image/png"}
# Sent gzipped to a browser that takes it, as any web host would: the data package's atlases and
# the module shrink to a third.
PACKED_TYPES = {".wasm", ".js", ".data", ".html"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES}
    # The gzipped files of the folder, packed once at start: file path -> (modification time, bytes).
    packed = {}

    @classmethod
    def pack(cls, folder):
        for file in sorted(Path(folder).iterdir()):
            if file.suffix in PACKED_TYPES and file.is_file():
                cls.packed[str(file.resolve())] = (file.stat().st_mtime_ns, gzip.compress(file.read_bytes(), 9))

    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir() and self.path.split("?")[0].endswith("/"):
            path = path / "index.html"
        entry = self.packed.get(str(path.resolve())) if path.is_file() else None
        if not entry or "gzip" not in self.headers.get("Accept-Encoding", "") or entry[0] != path.stat().st_mtime_ns:
            return super().send_head()
        body = entry[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        # A reload after `make web` gets the new build, never a stale half of the old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def page_server(folder, host, port):
    """A server of `folder`, its files packed, on `host` and `port` (0: any free port)."""
    Handler.pack(folder)
    return http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=str(folder)))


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
    server = page_server(folder, host, port)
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
