#!/usr/bin/env python3
"""A loopback server that answers every address the game asks for, each in its own unhelpful way.

The soak (scripts/soak.py) points the headless game at it; the browser tests (tests/web) run it on
its own, with the CORS headers a page needs to read an answer from another origin (--cors), and
print its address on the first line. A first path segment picks how it misbehaves, the rest being
the game's own path:

  (none)     a house-ads list whose pictures never decode, an ad response that is no ad, a
             location that drips, web pages nested far too deep
  /huge/     4 MiB for every answer, past each of the game's limits
  /never/    reads the request, then stays silent
  /drop/     announces a body, sends half of it, closes
  /inward/   redirects to this machine's other port (the redirect guard must refuse it)
  /nocors/   the plain answers without CORS headers, whatever --cors says

  python3 scripts/bad_server.py --cors [--port N]
"""
import argparse
import http.server
import json
import socketserver
import sys
import threading
import time

# The settings keys of every server the game talks to.
SERVER_KEYS = ["cross_promo_base", "native_ad_base", "geolocation_base", "apps_site_base", "store_site_base",
               "shop_redirect_base"]
VARIANTS = ("huge", "never", "drop", "inward", "nocors")
HUGE = 4 * 1024 * 1024


class BadServer(http.server.BaseHTTPRequestHandler):
    """Answers every path the game asks for, each in its own unhelpful way."""
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def cors(self):
        if self.server.cors and self.variant != "nocors":
            self.send_header("Access-Control-Allow-Origin", "*")
            self.send_header("Cross-Origin-Resource-Policy", "cross-origin")

    def send(self, body: bytes, kind="application/json", status=200):
        if self.variant == "huge":
            body = b" " * HUGE
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.cors()
        self.end_headers()
        if self.variant == "drop":
            body = body[: len(body) // 2]
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        self.server.record(self)
        base = self.server.base
        p = self.path
        self.variant = ""
        first = p.split("/")[1] if p.count("/") > 1 else ""
        if first in VARIANTS:
            self.variant = first
            p = p[len(first) + 1:]
            base += "/" + first
        if self.variant == "never":
            self.server.stopped.wait()
            return
        if self.variant == "inward":
            self.send_response(302)
            self.send_header("Location", f"http://127.0.0.1:{self.server.other_port}{p}")
            self.send_header("Content-Length", "0")
            self.cors()
            self.end_headers()
            return
        if p.startswith("/cross/v1/ads_request/"):
            ads = [{"id_unit": i, "name_unit": "icon_%d" % i, "url_image": f"{base}/p/{i}.png"} for i in range(1, 4)]
            ads.append({"id_unit": 5, "name_unit": "exit_id", "url_image": f"{base}/p/bomb.png"})
            self.send(json.dumps({"title_id": "T" * 5000, "ads": ads}).encode())
        elif p.startswith("/p/bomb.png"):
            # A header that claims 20000 x 20000 pixels.
            self.send(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00N \x00\x00N \x08\x06\x00\x00\x00" + b"\0" * 64,
                      "image/png")
        elif p.startswith("/p/"):
            self.send(b"<html>not a picture</html>", "image/png")
        elif p.startswith("/ad"):
            self.send(json.dumps({"items": [{"title": "x" * 30000}]}).encode())
        elif p.startswith("/json/") and self.variant == "":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.cors()
            self.end_headers()
            try:
                for _ in range(3):  # drips, then gives up
                    self.wfile.write(b"{")
                    self.wfile.flush()
                    if self.server.stopped.wait(1):
                        break
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif p.startswith("/json/"):
            self.send(b'{"country": "ID"}')
        elif p.startswith("/brand/") or p.endswith("/android"):
            self.send(("<div>" * 30000 + "deep").encode(), "text/html")
        else:
            self.send(b"", status=404)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, cors=False, companion=True):
        super().__init__(address, handler)
        self.cors = cors
        self.base = f"http://127.0.0.1:{self.server_address[1]}"
        self.stopped = threading.Event()
        self.lock = threading.Lock()
        self.seen = []
        # Where an inward redirect points: this machine, another port, answering the same way.
        self.other = Server(("127.0.0.1", 0), handler, cors, companion=False) if companion else None
        self.other_port = self.other.server_address[1] if self.other else 0

    def record(self, handler):
        with self.lock:
            self.seen.append({"port": self.server_address[1], "path": handler.path,
                              "origin": handler.headers.get("Origin", "")})

    def start(self):
        threading.Thread(target=self.serve_forever, daemon=True).start()
        if self.other:
            self.other.seen = self.seen
            self.other.lock = self.lock
            self.other.start()

    def shutdown(self):
        self.stopped.set()
        super().shutdown()
        if self.other:
            self.other.shutdown()


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--cors", action="store_true", help="send the headers a page on another origin needs")
    args = ap.parse_args()
    server = Server(("127.0.0.1", args.port), BadServer, cors=args.cors)
    server.start()
    print(server.base, flush=True)
    # Each line read on standard input is answered with the requests seen so far, as JSON; the end
    # of the input ends the server.
    for _ in sys.stdin:
        with server.lock:
            print(json.dumps(server.seen), flush=True)
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
