#!/usr/bin/env python3
"""The whole game in one window: the splash, the menu, eight games (each entered from the map and
left by its back button), the card chooser and the card editor, the parents' page, the exit
dialog. Per screen visit it prints the frame work (p50, p99, longest, frames over 16.7 ms), the
overdraw of the median frame, and the resident memory at the end of the visit with what it went
to (the trace's `memory` events); then the run's peak.

    python3 bench/walk/window_walk.py --game build/release/src/kelvara --assets build/release/assets
    # on 2 cores with 8 more busy threads on the machine, this build against another, in turn:
    python3 bench/walk/window_walk.py --game build/release/src/kelvara --vs /tmp/old/kelvara \\
        --assets build/release/assets --cores 0,1 --load 8 --rounds 3

A window needs Xvfb and openbox (Debian's); --headless walks offscreen instead.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from soak import open_every_game, steer_to_game  # noqa: E402

GAMES = 8


def make_script() -> str:
    # On records that open every game and skip the first-run notice (the soak's); the menu is up
    # 22 s in (splash and title).
    lines = ["wait 22"]
    for game in range(1, GAMES + 1):
        lines += steer_to_game(game) + ["wait 5", "key back", "wait 3", "key back", "wait 3"]
    lines += ["tap 683 59", "wait 4", "tap 683 337", "wait 5", "key back", "wait 3", "key back", "wait 3"]
    lines += ["tap 78 72", "wait 4", "key back", "wait 3", "key back", "wait 3", "quit"]
    return "\n".join(lines) + "\n"


class Display:
    """Xvfb with openbox, as the window tests use."""

    def __enter__(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten",
                                      "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()
        env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        for p in (self.wm, self.xvfb):
            p.terminate()
            p.wait(timeout=10)


def walk(game, assets, a, display):
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        (tmp / "walk.txt").write_text(make_script())
        open_every_game(tmp / "data")
        cmd = [game, "--seed", "1", "--offline", "--assets", assets, "--data-dir", str(tmp / "data"),
               "--script", str(tmp / "walk.txt"), "--trace", str(tmp / "trace.jsonl")]
        cmd += ["--headless", "--window", "1366x768"] if a.headless else ["--window", "1366x768"]
        env = dict(os.environ, HOME=str(tmp), SDL_AUDIODRIVER="dummy")
        if a.cores:
            cmd = ["taskset", "-c", a.cores] + cmd
            env["LP_NUM_THREADS"] = str(len(a.cores.split(",")))
        if display:
            env["DISPLAY"] = display.display
        else:
            env["SDL_VIDEODRIVER"] = "dummy"
        subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        events = [json.loads(line) for line in (tmp / "trace.jsonl").read_text().splitlines()]
    frames = [e for e in events if e.get("ev") == "frames"]
    memory = [e for e in events if e.get("ev") == "memory"]
    return list(zip(frames, memory))


def report(label, visits):
    print(f"\n{label}\n")
    print("| screen | frames | p50 | p99 | longest | over 16.7 | overdraw | resident MB | peak so far | textures | pieces | "
          "sounds | fonts | heap used | heap free | driver |")
    print("|---|" + "---|" * 15)
    for f, m in visits:
        print(f"| {f['scene']} | {f['count']} | {f['p50_ms']:.2f} | {f['p99_ms']:.2f} | {f['longest_ms']:.2f} | "
              f"{f['over_budget']} | {f['overdraw']:.2f} | {m['resident_mb']:.1f} | {m['peak_mb']:.1f} | {m['textures_mb']:.1f} | "
              f"{m['pieces_mb']:.1f} | {m['sounds_mb']:.1f} | {m['fonts_mb']:.1f} | {m['heap_used_mb']:.1f} | "
              f"{m['heap_free_mb']:.1f} | {m['driver_mb']:.1f} |")
    menus = [m["resident_mb"] for f, m in visits if f["scene"] == "SceneMenu"]
    peak = max(m["peak_mb"] for f, m in visits)
    spread = max(menus) - min(menus) if menus else 0
    over = [f["scene"] for f, m in visits if f["overdraw"] > 1.5]
    print(f"\npeak {peak:.1f} MB; the menu's visits {min(menus):.1f} - {max(menus):.1f} MB (spread {spread:.1f}); "
          f"screens over 1.5x overdraw: {', '.join(sorted(set(over))) or 'none'}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--vs", help="a second build, run in turn with the first")
    p.add_argument("--assets", required=True)
    p.add_argument("--rounds", type=int, default=1)
    p.add_argument("--cores", help="taskset's list, e.g. 0,1 (the driver gets as many threads)")
    p.add_argument("--load", type=int, default=0,
                   help="stress-ng CPU workers beside the walk, anywhere on the machine (the load it adds)")
    p.add_argument("--headless", action="store_true")
    a = p.parse_args()
    games = [("A " + a.game, a.game)] + ([("B " + a.vs, a.vs)] if a.vs else [])
    stress = None
    if a.load:
        cmd = ["stress-ng", "--cpu", str(a.load), "--timeout", "3600"]
        stress = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with (Display() if not a.headless and shutil.which("Xvfb") else _Headless()) as display:
            for r in range(a.rounds):
                for label, game in games:
                    load = os.getloadavg()[0]
                    report(f"round {r + 1}, {label} (load average {load:.1f})", walk(game, a.assets, a, display))
    finally:
        if stress:
            stress.terminate()
            stress.wait(timeout=10)


class _Headless:
    def __enter__(self):
        return None

    def __exit__(self, *exc):
        pass


if __name__ == "__main__":
    main()
