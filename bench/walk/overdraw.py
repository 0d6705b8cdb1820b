#!/usr/bin/env python3
"""Overdraw per screen: how many times over the frame's pixels each screen's draws cover (the
trace's `frames` events: the median frame and the largest), from headless runs of the walk scripts on a
fresh data directory each.

    python3 bench/walk/overdraw.py --game build/release/src/kelvara --assets build/release/assets
"""
import argparse
import json
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def walk(game, assets, script, size):
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace.jsonl")
        subprocess.run([game, "--headless", "--seed", "1", "--window", size, "--assets", assets,
                        "--data-dir", os.path.join(tmp, "data"), "--script", script, "--trace", trace],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        with open(trace) as f:
            events = [json.loads(line) for line in f]
    return [e for e in events if e.get("ev") == "frames"]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--size", default="1366x768")
    p.add_argument("--goal", type=float, default=1.5)
    a = p.parse_args()
    over = 0
    print("| walk | screen | frames | overdraw (median frame) | largest frame |")
    print("|---|---|---|---|---|")
    for name in ("shell-walk.txt", "game-walk.txt"):
        for e in walk(a.game, a.assets, os.path.join(HERE, name), a.size):
            mark = " (over)" if e["overdraw"] > a.goal else ""
            over += e["overdraw"] > a.goal
            print(f"| {name[:-9]} | {e['scene']} | {e['count']} | {e['overdraw']:.2f}{mark} | {e['overdraw_max']:.2f} |")
    print(f"\n{over} screen visits over {a.goal}x")


if __name__ == "__main__":
    main()
