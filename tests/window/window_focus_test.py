#!/usr/bin/env python3
"""Played by the keyboard alone in a real window whose size changed (F11 on a 1920x1080 screen, a
resize to 1024x768) and headless at 16:9 and 4:3: from the splash through the menu, the map and
game 1 won to the result screen and on ("again": one star does not open game 2). On the menu, the map, the game and the result
screen the focus ring is drawn round the thing that has the focus, where that thing is drawn (the
screen fitted into the new frame), and the press lands on it.

Usage: window_focus_test.py PROGRAM WORK_DIR. The window cases need Xvfb, openbox and xprop and
are skipped without them; the headless ones always run. The pictures stay in WORK_DIR."""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_geometry_test import SCREEN, fail, read_png, start_display, to_pixels  # noqa: E402

PROGRAM, WORK = sys.argv[1], sys.argv[2]

# (name, flags, what the system does first, the frame it ends at, needs a window)
CASES = [
    ("headless 16x9", ["--headless", "--window", "1366x768"], "", (1366, 768), False),
    ("headless 4x3", ["--headless", "--window", "1024x768"], "", (1024, 768), False),
    ("window F11 on 1920x1080", ["--window", "1366x768"], "fullscreen", SCREEN, True),
    ("window resized to 1024x768", ["--window", "1366x768"], "resize 1024 768", (1024, 768), True),
]

# A fresh install by keys: the first Return shows the focus, the next presses "I understand"; the
# focus then opens each screen on its first thing (play, game 1's popup, game 1's first clock,
# "next"). Four rings of each clock win game 1.
RING = "key enter\nwait 1.6\n" * 4
SCRIPT = ("wait 2\n{action}\nuntil SceneMenu 120\nwait 3\nkey enter\nkey enter\nwait 2.5\nshot menu.png\ndump menu.json\n"
          "key enter\nwait 2.5\nshot map.png\ndump map.json\nkey enter\nwait 5\nshot game.png\ndump game.json\n"
          + RING + "key tab\n" + RING + "wait 8\nshot result.png\ndump result.json\nkey enter\nwait 2\nquit\n")
SCREENS = [("menu", "SceneMenu"), ("map", "SceneMap"), ("game", "SceneBermain01"), ("result", "SceneResult")]


def ring_of(dump):
    def walk(n):
        if n.get("type") == "FocusRing":
            return n
        for c in n.get("children", []):
            found = walk(c)
            if found:
                return found
        return None
    ring = walk(dump["root"])
    if not ring or not ring["shown"]:
        fail(f"{dump['scene']}: no focus ring shown")
    return ring


def gold(px):
    r, g, b = px
    return r > 200 and 150 < g < 240 and b < 150


def check_ring(name, screen, cwd, frame):
    dump = json.load(open(os.path.join(cwd, screen + ".json")))
    ring = ring_of(dump)
    built = tuple(dump["visibleSize"])
    w, h, rows = read_png(os.path.join(cwd, screen + ".png"))
    if (w, h) != frame:
        fail(f"{name}: {screen}.png is {w}x{h}, not {frame}")
    x, y, bw, bh = ring["targetX"], ring["targetY"], ring["targetW"], ring["targetH"]
    # The middle of each side of the ring's gold band (4 to 12 units outside the box).
    sides = [(x + bw / 2, y - 8), (x + bw / 2, y + bh + 8), (x - 8, y + bh / 2), (x + bw + 8, y + bh / 2)]
    lit = 0
    for sx, sy in sides:
        px, py = to_pixels((sx, sy), built, frame)
        px, py = int(px), int(py)
        if 0 <= px < w and 0 <= py < h and gold(rows[py][px * 4:px * 4 + 3]):
            lit += 1
    # A side may lie off the screen (a button in a corner).
    if lit < 2:
        fail(f"{name}: {screen}: the ring is not drawn round its target ({lit} of 4 sides gold)")
    return lit


def run_case(name, flags, action, frame, env, cwd):
    with open(os.path.join(cwd, "script.txt"), "w") as f:
        f.write(SCRIPT.format(action=action))
    p = subprocess.run([PROGRAM, "--offline", "--seed", "1", "--data-dir", "data", "--script", "script.txt",
                        "--trace", "trace.jsonl"] + flags, cwd=cwd, env=env, capture_output=True, text=True,
                       timeout=400)
    if p.returncode != 0:
        fail(f"{name}: the program ended with {p.returncode}: {p.stderr[-2000:]}")
    trace = [json.loads(line) for line in open(os.path.join(cwd, "trace.jsonl"))]
    scenes = [e["name"] for e in trace if e.get("ev") == "scene"]
    # One star on a fresh install does not open game 2: the result screen offers game 1 again.
    want = ["SceneInfoAwal", "SceneMenu", "SceneMap", "SceneBermain01", "SceneResult", "SceneBermain01"]
    seen = [s for s in scenes if s in want]
    if seen != want:
        fail(f"{name}: the keys went {scenes}")
    sides = [check_ring(name, shot, cwd, frame) for shot, _ in SCREENS]
    print(f"{name}: {' -> '.join(want)}; the ring round its target on {', '.join(s for s, _ in SCREENS)} "
          f"({sides} sides)")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    have_x = all(shutil.which(t) for t in ("Xvfb", "openbox", "xprop"))
    procs = []
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    try:
        for name, flags, action, frame, window in CASES:
            if window and not have_x:
                print(f"{name}: skipped (no Xvfb, openbox or xprop)")
                continue
            if window and not procs:
                env = start_display(procs)
            cwd = os.path.join(WORK, name.replace(" ", "_"))
            os.makedirs(cwd)
            env["HOME"] = os.path.join(cwd, "home")
            run_case(name, flags, action, frame, env, cwd)
    finally:
        for p in reversed(procs):
            p.terminate()
            p.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
