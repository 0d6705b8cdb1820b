#!/usr/bin/env python3
"""Cold start to the first presented frame, in a window: the game (one or two builds) against the
plainest SDL program (bench_startup_raw), run in turn, A B raw raw+pic A B ..., each game run from a
fresh data folder. "raw" presents a cleared frame; "raw+pic" the splash's background picture, read
from the splash's pack with SDL_image (the same first frame as the game's). Run it under a display, e.g.

  xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/startup/first_frame.py \
      --game build/release/src/kelvara --assets build/debug/assets --raw build/release/bench/startup/bench_startup_raw

Times are from just before the process is started to the frame's presentation (the game's
"first_frame" trace event; the raw program prints its own), in ms; the table gives each side's
min, median and max and the median of the pairwise ratios to raw.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time

def game_run(binary, assets, size):
    with tempfile.TemporaryDirectory(prefix="first-frame-") as tmp:
        script = os.path.join(tmp, "quit.txt")
        with open(script, "w") as f:
            f.write("wait 0.2\nquit\n")
        trace = os.path.join(tmp, "trace.jsonl")
        cmd = [binary, "--window", size, "--seed", "1", "--assets", assets, "--data-dir", os.path.join(tmp, "data"),
               "--script", script, "--trace", trace]
        start = time.monotonic_ns() / 1e6
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, timeout=60)
        with open(trace) as f:
            for line in f:
                event = json.loads(line)
                if event.get("ev") == "first_frame":
                    return event["monotonic_ms"] - start
    raise RuntimeError(f"{binary}: no first_frame event")

def raw_run(binary, size, picture):
    w, h = size.split("x")
    start = time.monotonic_ns() / 1e6
    out = subprocess.run([binary, w, h] + picture, capture_output=True, text=True, check=True, timeout=60).stdout
    return float(out.split()[-1]) - start

def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", action="append", required=True, help="a game binary (give it twice to compare two)")
    p.add_argument("--assets", required=True)
    p.add_argument("--raw", required=True)
    p.add_argument("--size", default="1366x768")
    p.add_argument("--runs", type=int, default=15)
    a = p.parse_args()
    sides = {f"game {i + 1}" if len(a.game) > 1 else "game": [] for i in range(len(a.game))}
    sides["raw"] = []
    # The raw side's picture: the splash's background, where the splash's pack keeps it.
    splash = [os.path.join(a.assets, "tpack", "SceneSplash.png"), "1", "1", "1366", "768"]
    sides["raw+pic"] = []
    for _ in range(2):  # warm the file cache and the display
        for g in a.game:
            game_run(g, a.assets, a.size)
        raw_run(a.raw, a.size, [])
        raw_run(a.raw, a.size, splash)
    names = list(sides)
    for _ in range(a.runs):
        for name, g in zip(names, a.game):
            sides[name].append(game_run(g, a.assets, a.size))
        sides["raw"].append(raw_run(a.raw, a.size, []))
        sides["raw+pic"].append(raw_run(a.raw, a.size, splash))
    print(f"{'side':8} {'min':>7} {'median':>7} {'max':>7} {'/raw':>6} {'/raw+pic':>8}")
    for name, times in sides.items():
        ratios = [statistics.median(t / r for t, r in zip(times, sides[base])) for base in ("raw", "raw+pic")]
        print(f"{name:8} {min(times):7.1f} {statistics.median(times):7.1f} {max(times):7.1f} {ratios[0]:6.2f} "
              f"{ratios[1]:8.2f}")

if __name__ == "__main__":
    main()
