#!/usr/bin/env python3
"""The window follows its size: after a resize or full screen the screen on show is fitted whole
into the new frame (no picture left in a corner, no black window), a click on a drawn button lands
on that button, and the next screen is laid out for the new shape.

Usage: window_geometry_test.py PROGRAM WORK_DIR. Needs Xvfb, openbox (a window manager: full
screen is the window manager's work) and xprop; skipped (exit 77) without them."""

import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

PROGRAM, WORK = sys.argv[1], sys.argv[2]
DESIGN_H = 768
SCREEN = (1920, 1080)  # the virtual display

# (name, window flags, what the script does, the frame it must end at)
CASES = [
    ("resize to 1024x768", ["--window", "1366x768"], "resize 1024 768", (1024, 768)),
    ("F11 on a 1920x1080 screen", ["--window", "1366x768"], "fullscreen", SCREEN),
    ("--fullscreen, then F11", ["--fullscreen"], "fullscreen", (1366, 768)),
]


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def read_png(path):
    """Width, height and RGBA rows of a PNG the program wrote (8-bit RGBA, not interlaced)."""
    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6:
                fail(f"{path}: not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def lit_share(path):
    """Share of sampled pixels that are not black."""
    w, h, rows = read_png(path)
    lit = total = 0
    for y in range(0, h, 8):
        for x in range(0, w, 8):
            r, g, b = rows[y][x * 4:x * 4 + 3]
            total += 1
            lit += (r + g + b) > 30
    return w, h, lit / total


def button(dump, frame):
    """The centre of the menu's play button in design units."""
    def walk(n):
        for c in n.get("children", []):
            if c.get("frame") == "SceneMenu/ButtonBermain.png":
                return n
            found = walk(c)
            if found:
                return found
        return None
    item = walk(dump["root"])
    if not item:
        fail("no play button in the menu's dump")
    return item["world"]


def to_pixels(design, built, frame):
    """Where a point of a screen built for `built` (design units) is drawn in `frame` (pixels,
    top-down): the screen fitted whole and centred."""
    s = min(frame[0] / built[0], frame[1] / built[1])
    ox, oy = (frame[0] - built[0] * s) / 2, (frame[1] - built[1] * s) / 2
    return ox + design[0] * s, frame[1] - (oy + design[1] * s)


def run(args, script, env, cwd, timeout=240):
    with open(os.path.join(cwd, "script.txt"), "w") as f:
        f.write(script)
    p = subprocess.run([PROGRAM, "--offline", "--seed", "1", "--data-dir", "data", "--script", "script.txt",
                        "--trace", "trace.jsonl"] + args, cwd=cwd, env=env, capture_output=True, text=True,
                       timeout=timeout)
    if p.returncode != 0:
        fail(f"the program ended with {p.returncode}: {p.stderr[-2000:]}")
    return [json.loads(line) for line in open(os.path.join(cwd, "trace.jsonl"))]


def start_display(procs):
    """A virtual X display of SCREEN's size with a window manager on it (full screen is the window
    manager's work); both processes go into `procs` for the caller to end. Returns the environment
    that opens windows there."""
    r, w = os.pipe()
    procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                                   "-nolisten", "tcp"], pass_fds=[w], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL))
    os.close(w)
    display = os.read(r, 32).decode().strip()
    if not display:
        fail("Xvfb did not start")
    env = dict(os.environ, DISPLAY=":" + display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    # Under the leak checker: the X libraries SDL loads for a window and unloads at exit leave a
    # few blocks whose frames no suppression can name. The headless tests keep leak checking.
    if "LSAN_OPTIONS" in os.environ:
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL))
    # A window mapped while the manager is still starting can wait for ever to be shown.
    for _ in range(600):
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                               text=True)
        if "window id" in probe.stdout:
            return env
        time.sleep(0.1)
    fail("the window manager did not start")


def main():
    if not all(shutil.which(t) for t in ("Xvfb", "openbox", "xprop")):
        print("no Xvfb, openbox or xprop")
        return 77
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    procs = []
    try:
        env = start_display(procs)
        to_menu = "until SceneMenu 120\nwait 3\nkey back\nwait 3\n"
        for name, flags, action, frame in CASES:
            cwd = os.path.join(WORK, name.replace(" ", "_").replace(",", "").replace("-", ""))
            os.makedirs(cwd)
            # A home of its own: F11 is remembered in the user's options file.
            env["HOME"] = os.path.join(cwd, "home")
            # First where the menu's play button is and what shape the menu was built for.
            run(flags, to_menu + "dump before.json\nquit\n", env, cwd)
            before = json.load(open(os.path.join(cwd, "before.json")))
            built = tuple(before["visibleSize"])
            px = to_pixels(button(before, built), built, frame)
            shutil.rmtree(os.path.join(cwd, "data"))
            trace = run(flags, to_menu + f"{action}\nwait 1\nshot after.png\nclick {px[0]:.0f} {px[1]:.0f}\n"
                        "wait 3\ndump next.json\nshot next.png\nquit\n", env, cwd)
            resized = [e for e in trace if e.get("ev") == "resize"]
            if not resized or (resized[-1]["width"], resized[-1]["height"]) != frame:
                fail(f"{name}: the frame did not become {frame}: {resized}")
            w_, h_, lit = lit_share(os.path.join(cwd, "after.png"))
            if (w_, h_) != frame:
                fail(f"{name}: the shot is {w_}x{h_}, not {frame}")
            # The menu covers the frame but for bars; a picture left in a corner lights a third.
            fitted = min(frame[0] / built[0], frame[1] / built[1])
            expected = (built[0] * fitted * built[1] * fitted) / (frame[0] * frame[1])
            if lit < 0.8 * expected:
                fail(f"{name}: only {lit:.0%} of the frame is drawn, {expected:.0%} expected")
            scenes = [e["name"] for e in trace if e.get("ev") == "scene"]
            if "SceneMap" not in scenes or "SceneBelajar" in scenes:
                fail(f"{name}: the click on the play button opened {scenes[-1:]}")
            nxt = json.load(open(os.path.join(cwd, "next.json")))
            want_w = min(1366.0, frame[0] * DESIGN_H / frame[1])
            if nxt["scene"] != "SceneMap" or abs(nxt["visibleSize"][0] - want_w) > 1:
                fail(f"{name}: the next screen was laid out for {nxt['visibleSize']}, not {want_w:.0f} wide")
            print(f"{name}: frame {frame}, {lit:.0%} drawn, the play button opened the map, "
                  f"laid out {nxt['visibleSize'][0]:.0f} wide")
    finally:
        for p in reversed(procs):
            p.terminate()
            p.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
