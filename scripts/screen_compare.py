#!/usr/bin/env python3
"""Screenshots of every screen from one build, and a pixel comparison of two such sets.

  screen_compare.py shoot BUILD_DIR OUT_DIR   every screen at every shape in both languages (the
                                              layout test's states), and, played by the program
                                              with a fixed seed, a child with progress through
                                              the splash, the menu, the map (bottom and top), the
                                              parents' page and its progress panel, and every
                                              game from the map
  screen_compare.py compare DIR_A DIR_B       pixel by pixel; prints the counts and every difference

Used to show that a change of the code's shape leaves every screen as it was. The layout test's
shots of screens that draw at random (games 3, 8, 12 and 13) or by the clock (the splash) differ
from run to run; the program's shots, seeded, do not.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

SHAPES = [(1366, 768), (1024, 768), (1920, 1080)]

sys.path.insert(0, str(Path(__file__).resolve().parent))
from soak import MAP_BUTTONS, MAP_TOP_OFFSET  # noqa: E402  (each game's button, from the catalogue)

# A child part way through: ten games won, the eleventh open, 30 stars, the first-run notice seen.
RECORDS = dict({f"state{n}": 2 for n in range(1, 11)}, state11=1, userXp=30, panelAwal=0)
# A child who has opened every game.
EVERY_GAME = dict({f"state{n}": 2 for n in range(1, len(MAP_BUTTONS) + 1)}, userXp=99, panelAwal=0)


def every_game(w: int, out: Path) -> str:
    """The splash, then from the map each game in turn, at rest after its opening, and back."""
    side = max(0, (w - 1024) / 2)
    lines = ["wait 1", f"shot {out}/splash.png", "wait 19", f"tap {625 + side:.0f} 260", "wait 3"]
    for n, (x, y) in enumerate(MAP_BUTTONS, start=1):
        dy = max(min(0.0, 400.0 - y), MAP_TOP_OFFSET)
        left = dy
        while left < 0:
            step = max(left, -600.0)
            lines += [f"drag {w - 66} 700 {w - 66} {700 + step:.0f} 0.5", "wait 0.3"]
            left -= step
        lines += [f"tap {x + side:.0f} {y + dy:.0f}", "wait 4", f"shot {out}/game{n:02d}.png", "key back",
                  "wait 3"]
    return "\n".join(lines + ["quit"]) + "\n"


def journey(w: int, out: Path) -> str:
    side = max(0, (w - 1024) / 2)  # w: the visible width in design units
    return "\n".join([
        "wait 20",  # the splash and the title
        f"shot {out}/menu.png",
        f"tap {625 + side:.0f} 260", "wait 3",  # the map
        f"shot {out}/map-bottom.png",
        *[f"drag {w - 66} 700 {w - 66} 100 0.5" if i % 2 == 0 else "wait 0.3" for i in range(6)],
        f"shot {out}/map-top.png",
        "key back", "wait 3",  # the menu
        "tap 78 72", "wait 3",  # the parents' page
        f"shot {out}/parents.png",
        f"tap {512 + side:.0f} 290", "wait 2",  # its progress panel
        f"shot {out}/progress.png",
        "quit",
    ]) + "\n"


def play(build: Path, records: dict, script: str, w: int, h: int, env: dict) -> None:
    with tempfile.TemporaryDirectory() as data:
        db = sqlite3.connect(Path(data) / "records.sqlite")
        db.execute("CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
        db.executemany("INSERT INTO records VALUES(?, ?)", records.items())
        db.commit()
        db.close()
        path = Path(data) / "script.txt"
        path.write_text(script)
        subprocess.run([str(build / "src/kelvara"), "--headless", "--offline", "--seed", "1", "--window",
                        f"{w}x{h}", "--data-dir", data, "--script", str(path)],
                       env=env, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shoot(build: Path, out: Path) -> None:
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               KELVARA_SCREENSHOT_DIR=str(out / "layout"))
    layout = build / "tests/scenes/layout/test_scenes_layout"
    subprocess.run([str(layout), "--gtest_brief=1"], env=env, check=False, stdout=subprocess.DEVNULL)
    for w, h in SHAPES:
        for lang in ("id", "en"):
            dest = (out / "journey" / f"{w}x{h}" / lang).resolve()
            dest.mkdir(parents=True, exist_ok=True)
            # The landscape's width in design units: the design height is 768.
            width = round(w * 768 / h)
            language = {"LANGUAGE": 1 if lang == "en" else 0}
            play(build, dict(RECORDS, **language), journey(width, dest), w, h, env)
            play(build, dict(EVERY_GAME, **language), every_game(width, dest), w, h, env)


def pixels(path: Path) -> bytes:
    # ImageMagick's plain RGBA dump: the PNG's bytes may differ where its pixels do not.
    return subprocess.run(["convert", str(path), "rgba:-"], check=True, capture_output=True).stdout


def compare(a: Path, b: Path) -> int:
    names = sorted({p.relative_to(a) for p in a.rglob("*.png")} | {p.relative_to(b) for p in b.rglob("*.png")})
    same, differ, missing = 0, [], []
    for n in names:
        if not (a / n).exists() or not (b / n).exists():
            missing.append(n)
        elif pixels(a / n) == pixels(b / n):
            same += 1
        else:
            differ.append(n)
    print(f"{len(names)} screenshots: {same} identical, {len(differ)} different, {len(missing)} in one set only")
    for n in differ:
        print(f"  differs: {n}")
    for n in missing:
        print(f"  only in one: {n}")
    return 0 if not differ and not missing else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "shoot":
        shoot(Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve())
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        sys.exit(compare(Path(sys.argv[2]), Path(sys.argv[3])))
    else:
        sys.exit(__doc__)
