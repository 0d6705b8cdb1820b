#!/usr/bin/env python3
"""Monkey soak: the headless game driven by a seeded stream of random touches, drags, back presses,
backgrounding and foregrounding over every screen it reaches (language switches come from its
taps on the menu's language button). Every server address points at a small loopback server of
this script that answers badly on purpose: a house-ads list with a picture that never decodes, an
ad response that is no ad, a location that drips, web pages nested far too deep.

Exit status 0 only when the game ran the whole script and ended by itself. Prints the figures:
game seconds played, wall seconds, resident memory after the first minute and at the end.

  python3 scripts/soak.py --kelvara build/asan-ubsan/src/kelvara --seed 1 --game-seconds 3600
"""
import argparse
import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from bad_server import SERVER_KEYS, BadServer, Server

W, H = 1366, 768


# The way to a game from the menu, in design units (y up) on the 1366-wide headless screen: the
# menu's play button, then each game's button on the map before it is scrolled.
SIDE = (W - 1024) / 2
PLAY_BUTTON = (625 + SIDE, 260)


def read_map_buttons() -> list:
    """Each game's button on the map, from the catalogue of games (a game's first row)."""
    table = Path(__file__).resolve().parent.parent / "assets/games/games.tsv"
    rows = [line.split("\t") for line in table.read_text().splitlines() if line and not line.startswith("#")]
    head = rows[0]
    buttons = []
    for row in rows[1:]:
        cell = dict(zip(head, row))
        if cell["button"] != "-":
            x, y = cell["button"].split(",")
            buttons.append((float(x), float(y)))
    return buttons


MAP_BUTTONS = read_map_buttons()
MAP_TOP_OFFSET = -1462  # the map scrolls no further
GAMES = len(MAP_BUTTONS)


def steer_to_game(game: int) -> list:
    """Menu, map, a scroll until the game's button is in view, and a tap on it."""
    x, y = MAP_BUTTONS[game - 1]
    lines = [f"# to game {game}", f"tap {PLAY_BUTTON[0]:.0f} {PLAY_BUTTON[1]:.0f}", "wait 3"]
    dy = max(min(0.0, 400.0 - y), MAP_TOP_OFFSET)
    left = dy
    while left < 0:  # drags well to the right of the buttons, 600 units at most each
        step = max(left, -600.0)
        lines += [f"drag 1300 700 1300 {700 + step:.0f} 0.5", "wait 0.3"]
        left -= step
    lines += [f"tap {x + SIDE:.0f} {y + dy:.0f}", "wait 3"]
    return lines


def make_script(seed: int, game_seconds: float, game: int = 0) -> str:
    """Random input for game_seconds; with a game, first the way to that game."""
    rng = random.Random(seed)
    lines = [f"# monkey soak, seed {seed}", "wait 8"]  # past the splash and the title
    t = 8.0
    if game:
        # The title show ends about 16 s in (later in a slow build): the menu is up by then.
        lines += ["wait 14"] + steer_to_game(game)
        t += 14.0 + 8.0
    # Places buttons often stand: the corners (back, close, reload, parents), the lower middle
    # (play, next, replay) and the centre (cards, map entries).
    hot = [(60, 710), (44, 726), (1306, 710), (683, 120), (683, 384), (400, 300), (966, 300), (200, 120),
           (1166, 120), (683, 600)]
    while t < game_seconds:
        r = rng.random()
        if r < 0.45:
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            lines.append(f"tap {x:.0f} {y:.0f}")
        elif r < 0.65:
            x, y = rng.choice(hot)
            lines.append(f"tap {x + rng.uniform(-30, 30):.0f} {y + rng.uniform(-30, 30):.0f}")
        elif r < 0.80:
            d = rng.uniform(0.1, 1.0)
            lines.append("drag {:.0f} {:.0f} {:.0f} {:.0f} {:.2f}".format(
                rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0, W), rng.uniform(0, H), d))
            t += d
        elif r < 0.84:
            lines.append("key back")
        elif r < 0.86:
            lines.append("background")
            lines.append("wait 0.5")
            lines.append("foreground")
            t += 0.5
        wait = rng.choice([0.05, 0.1, 0.3, 0.6, 1.0, 2.0])
        lines.append(f"wait {wait}")
        t += wait
    return "\n".join(lines) + "\n"


def rss_kb(pid: int) -> int:
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelvara", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--game-seconds", type=float, default=90)
    ap.add_argument("--timeout", type=float, default=0, help="wall seconds (0: none)")
    ap.add_argument("--fresh", action="store_true",
                    help="start as a new install, no steering (default: every game open, each run opens the "
                         "next game from the map, then taps at random)")
    ap.add_argument("--per-game", type=float, default=0,
                    help="game seconds of each run (default: the game time over the games, at least 30)")
    args = ap.parse_args()

    server = Server(("127.0.0.1", 0), BadServer)
    server.start()
    base = server.base

    played, runs, peak_kb, ends_kb, failed = 0.0, 0, 0, [], False
    longest = {}  # screen -> longest frame's work in ms
    screens = set()
    start = time.monotonic()
    per_run = args.per_game or max(30.0, args.game_seconds / GAMES)
    # Each run opens the next game from the map and ends after per_run seconds; a tap on the goodbye
    # screen's way out ends one early. Runs go on, from the stored state, until the game time is played.
    while played < args.game_seconds - 1 and not failed:
        if args.timeout and time.monotonic() - start > args.timeout:
            break
        run_seed = args.seed * 1000 + runs
        runs += 1
        with tempfile.TemporaryDirectory(prefix="kelvara-soak-") as tmp_name:
            tmp = Path(tmp_name)
            game = 0 if args.fresh else 1 + (runs - 1) % GAMES
            seconds = args.game_seconds - played if args.fresh else min(per_run, args.game_seconds - played)
            played_run, kb, failed = run_once(args, tmp, base, run_seed, seconds, game, longest, screens)
            played += max(played_run, 1.0)
            peak_kb = max(peak_kb, max(kb, default=0))
            if kb:
                ends_kb.append(kb[-1])
    server.shutdown()
    wall = time.monotonic() - start
    print(f"soak seed {args.seed}: {played:.0f} game s in {wall:.0f} wall s over {runs} runs, "
          f"{'FAILED' if failed else 'clean'}")
    print(f"resident memory: peak {peak_kb // 1024} MB; at the end of each run (MB): "
          + " ".join(str(k // 1024) for k in ends_kb[:40]))
    print("longest frame's work (ms): " + ", ".join(f"{k} {v:.1f}" for k, v in
                                                   sorted(longest.items(), key=lambda kv: -kv[1])))
    print(f"screens seen: {len(screens)}: {' '.join(sorted(screens))}")
    games = sorted({int(n[len("SceneBermain"):len("SceneBermain") + 2]) for n in screens
                    if n.startswith("SceneBermain")})
    print(f"games reached: {len(games)} of {GAMES}: {' '.join(map(str, games))}")
    if not args.fresh and runs >= GAMES and len(games) < GAMES:
        print("FAILED: a game was never reached")
        return 1
    return 1 if failed else 0


def open_every_game(data: Path):
    """A new data folder whose records open every game and skip the first-run notice."""
    data.mkdir()
    db = sqlite3.connect(data / "records.sqlite")
    db.execute("CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
    rows = [("panelAwal", 0), ("userXp", 30)] + [(f"state{n}", 1) for n in range(1, GAMES + 1)]
    db.executemany("INSERT OR REPLACE INTO records VALUES (?, ?)", rows)
    db.commit()
    db.close()


def servers_at(base: str, fetch_timeout_s: float) -> dict:
    """Settings (--settings) that send every server the game knows to base."""
    settings = {k: base for k in SERVER_KEYS}
    settings["maker_domain"] = "127.0.0.1"
    settings["host_fetch_timeout_s"] = fetch_timeout_s
    return settings


def run_once(args, tmp: Path, base: str, seed: int, seconds: float, game: int, longest: dict, screens: set):
    (tmp / "script.txt").write_text(make_script(seed, seconds, game))
    if not args.fresh:
        open_every_game(tmp / "data")
    (tmp / "settings.json").write_text(json.dumps(servers_at(base, fetch_timeout_s=2)))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=str(tmp))
    # Under the leak checker, the system libraries' caches are not ours (the suite uses the same file).
    supp = Path(__file__).resolve().parent.parent / "cmake" / "lsan.supp"
    env.setdefault("LSAN_OPTIONS", f"suppressions={supp}:print_suppressions=0")
    cmd = [args.kelvara, "--headless", "--script", str(tmp / "script.txt"), "--data-dir", str(tmp / "data"),
           "--settings", str(tmp / "settings.json"), "--seed", str(seed), "--trace", str(tmp / "trace.jsonl")]
    errfile = open(tmp / "stderr.txt", "w")
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=errfile)
    kb = []
    while proc.poll() is None:
        kb.append(rss_kb(proc.pid))
        time.sleep(1)
    errfile.close()
    kb = [k for k in kb if k > 0]
    err = (tmp / "stderr.txt").read_text(errors="replace")
    played = 0.0
    try:
        for line in (tmp / "trace.jsonl").read_text().splitlines():
            ev = json.loads(line)
            played = max(played, float(ev.get("t", 0)))
            if ev.get("ev") == "scene" and isinstance(ev.get("name"), str):
                screens.add(ev["name"])
            if ev.get("ev") == "frames":
                name = ev.get("scene", "?")
                longest[name] = max(longest.get(name, 0.0), float(ev.get("longest_ms", 0)))
    except (OSError, ValueError):
        pass
    reports = [l for l in err.splitlines() if "runtime error" in l or "ERROR: AddressSanitizer" in l
               or "ERROR: LeakSanitizer" in l or "WARNING: ThreadSanitizer" in l]
    failed = proc.returncode != 0 or bool(reports)
    if failed:
        print(f"run with seed {seed} failed (exit {proc.returncode}):")
        print("\n".join(reports[:20]))
        sys.stderr.write(err[-20000:])
    return played, kb, failed


if __name__ == "__main__":
    sys.exit(main())
