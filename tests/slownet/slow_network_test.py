#!/usr/bin/env python3
"""A slow network never holds the start: every server of the settings (ads, promotions, location,
the host's own fetch) is a loopback server that takes each request and never answers while the
game runs. The game, headless and online, must still
draw its first frame and go on to its menu, and end when its script says, although no answer
ever came. Were any start-up request waited for, the first frame would wait for the fetch's
timeout (set to a minute here), far past the run's bound.

Usage: slow_network_test.py PROGRAM ASSETS
"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from soak import servers_at  # noqa: E402

RUN_SECONDS = 8  # of the script's simulated time
BOUND = 45       # wall seconds for the whole run: the fetch's timeout is 60


class HoldingServer:
    """Accepts every connection, reads the request, never answers (until closed)."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(64)
        self.sock.settimeout(0.2)
        self.port = self.sock.getsockname()[1]
        self.held = []
        self.stopping = False
        self.thread = threading.Thread(target=self.serve)
        self.thread.start()

    def serve(self):
        deadline = time.monotonic() + BOUND + 15  # bounded, whatever happens
        while not self.stopping and time.monotonic() < deadline:
            try:
                conn, _ = self.sock.accept()
            except socket.timeout:
                continue
            conn.settimeout(1)
            try:
                conn.recv(4096)
            except OSError:
                pass
            self.held.append(conn)

    def close(self):
        self.stopping = True
        self.thread.join()
        for c in self.held:
            c.close()
        self.sock.close()


def main():
    program, assets = sys.argv[1], sys.argv[2]
    server = HoldingServer()
    base = f"http://127.0.0.1:{server.port}"
    try:
        with tempfile.TemporaryDirectory(prefix="slownet-") as tmp:
            tmp = Path(tmp)
            (tmp / "settings.json").write_text(json.dumps(servers_at(base, fetch_timeout_s=60)))
            (tmp / "script.txt").write_text(f"wait {RUN_SECONDS}\nquit\n")
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=str(tmp))
            cmd = [program, "--headless", "--assets", assets, "--data-dir", str(tmp / "data"), "--settings",
                   str(tmp / "settings.json"), "--script", str(tmp / "script.txt"), "--trace", str(tmp / "trace.jsonl")]
            start = time.monotonic()
            try:
                code = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      timeout=BOUND).returncode
            except subprocess.TimeoutExpired:
                print(f"FAILED: the run did not end within {BOUND} s: a start-up request was waited for")
                return 1
            wall = time.monotonic() - start
            events = [json.loads(line) for line in (tmp / "trace.jsonl").read_text().splitlines()]
    finally:
        held = len(server.held)
        server.close()
    names = [e.get("name") for e in events if e.get("ev") == "scene"]
    first = [e for e in events if e.get("ev") == "first_frame"]
    frames = sum(e["count"] for e in events if e.get("ev") == "frames")
    print(f"exit {code}, {wall:.1f} s, requests held unanswered: {held}, frames {frames}, screens {names}")
    failures = []
    if code != 0:
        failures.append(f"exit status {code}")
    if held == 0:
        failures.append("no request reached the server: the test proves nothing")
    if not first:
        failures.append("no first frame")
    # The script's seconds at 60 frames each: every frame drawn although nothing was answered.
    if frames < RUN_SECONDS * 60 - 2:
        failures.append(f"{frames} frames in {RUN_SECONDS} s")
    if "SceneSplash" not in names:
        failures.append("the splash never ran")
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
