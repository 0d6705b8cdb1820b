#!/usr/bin/env python3
"""A child's name typed on a real keyboard: keys pressed on the X display (the layout makes "ë"
and "é" from them) reach the name field as text through SDL's text input, and the child is
stored under that name.

Usage: window_text_test.py PROGRAM WORK_DIR. Needs Xvfb and xdotool; skipped (exit 77) without
them."""

import os
import shutil
import subprocess
import sys
import time

PROGRAM, WORK = sys.argv[1], sys.argv[2]
NAME = "Zo\u00eb Jos\u00e9"

# From the start to the new child's name field (1024x768: the page's avatar, then "+"), a
# dump once it is open, time to type, then Enter. A window runs on the wall's clock, so the menu is
# waited for rather than timed: a loaded machine takes longer to get there.
SCRIPT = """until SceneMenu 120
wait 3
key back
wait 3
tap 78 72
wait 2
tap 512 430
wait 1
tap 582 548
wait 1
dump open.json
wait 12
key 35
wait 2
quit
"""


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def main():
    if not all(shutil.which(t) for t in ("Xvfb", "xdotool")):
        print("no Xvfb or xdotool")
        return 77
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    try:
        display = os.read(r, 16).decode().strip()
        if not display:
            fail("Xvfb did not start")
        env = dict(os.environ, DISPLAY=":" + display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        with open(os.path.join(WORK, "script.txt"), "w") as f:
            f.write(SCRIPT)
        game = subprocess.Popen([PROGRAM, "--offline", "--window", "1024x768", "--data-dir", "data", "--script",
                                 "script.txt"], cwd=WORK, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        opened = os.path.join(WORK, "open.json")
        deadline = time.time() + 120
        while not os.path.exists(opened) and game.poll() is None and time.time() < deadline:
            time.sleep(0.2)
        if not os.path.exists(opened):
            game.kill()
            fail("the name field never opened: " + game.communicate()[0].decode(errors="replace")[-2000:])
        window = subprocess.run(["xdotool", "search", "--name", "Kelvara"], env=env, capture_output=True,
                                text=True).stdout.split()
        if not window:
            fail("no window")
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env, timeout=10)
        subprocess.run(["xdotool", "type", "--delay", "100", NAME], env=env, timeout=30)
        out = game.communicate(timeout=120)[0].decode(errors="replace")
        if game.returncode != 0:
            fail(f"the game ended with {game.returncode}: {out[-2000:]}")
        report = subprocess.run([PROGRAM, "--offline", "--data-dir", "data", "--progress", "--profile", NAME],
                                cwd=WORK, capture_output=True, text=True, timeout=60)
        if report.returncode != 0 or NAME not in report.stdout:
            fail(f"no child named {NAME!r}: {report.stdout} {report.stderr}")
        print("ok:", report.stdout.splitlines()[0])
        return 0
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
