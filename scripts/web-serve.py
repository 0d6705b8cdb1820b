#!/usr/bin/env python3
"""Serves the web build's site folder on the loopback with the headers the game needs.

Cross-origin isolation (COOP same-origin, COEP require-corp) lets the page share memory with the
workers that run the engine's threads; .wasm goes out as application/wasm so the browser compiles
it while it arrives. Every file is checked again on each visit (no-cache, answered 304 when it
has not changed since), so a new build is never hidden behind an old copy; the service worker
keeps them all for offline play. --no-isolation leaves the two isolation headers out (the page must
then say it cannot run).
"""
import argparse
import functools
import http.server
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".html": "text/html; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    isolation = True
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("folder")
    p.add_argument("--port", type=int, default=8080, help="0: any free port, printed on the first line")
    p.add_argument("--no-isolation", action="store_true")
    p.add_argument("--quiet", action="store_true")
    a = p.parse_args()
    handler = functools.partial(Handler, directory=a.folder)
    Handler.isolation = not a.no_isolation
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    server.quiet = a.quiet
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
