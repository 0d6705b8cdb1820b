#!/usr/bin/env python3
"""Loudness of every sound of two sound trees, and the seams of the loops, side by side.

  bench/audio/loudness.py BEFORE_SFX AFTER_SFX OUT.md [NOTE]

BEFORE_SFX and AFTER_SFX are `sfx` folders of asset trees (build/<preset>/assets/sfx, or a copy
kept from an older build). Every .ogg of either is measured with sox stats (RMS and peak level in
dBFS) and soxi (seconds). A loop's seam is where its end runs into its start: the silence there
(samples under -50 dBFS on both sides of the seam) and the jump from the last sample to the first,
set against the largest step between neighbouring samples inside the file. Recitation steps also
get the pause the child hears before the next step: the step's wait minus its length.
"""

import array
import json
import os
import subprocess
import sys

LOOPS = ["theme", "gameplay", "gameplaydoa", "bstakbir", "sikat", "vacum", "jalan_sandal", "conveyor",
         "cring_panjang", "alat1", "alat2", "alat3", "alat4", "alat5"]
QUIET = 10 ** (-50 / 20)


def stats(path):
    res = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True)
    out = {}
    for line in res.stderr.splitlines():
        for key, name in (("RMS lev dB", "rms"), ("Pk lev dB", "peak")):
            if line.startswith(key):
                out[name] = float(line.split()[-1])
    out["seconds"] = float(subprocess.run(["soxi", "-D", path], capture_output=True, text=True).stdout)
    return out


def samples(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-"], capture_output=True).stdout
    a = array.array("f")
    a.frombytes(raw[: len(raw) // 4 * 4])
    return a, int(subprocess.run(["soxi", "-r", path], capture_output=True, text=True).stdout)


def seam(path):
    s, rate = samples(path)
    if len(s) < 2:
        return None
    tail = next((i for i in range(len(s)) if abs(s[len(s) - 1 - i]) >= QUIET), len(s))
    head = next((i for i in range(len(s)) if abs(s[i]) >= QUIET), len(s))
    step = max(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
    return {"silence_ms": 1000.0 * (head + tail) / rate, "jump": abs(s[0] - s[-1]), "largest_step": step}


def waits(source):
    out = {}
    with open(os.path.join(source, "assets/text/voice_waits.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            out[cols[0]] = min(float(cols[1]), out.get(cols[0], float(cols[1])))
    return out


def recited(source):
    with open(os.path.join(source, "assets/text/prayers.json"), encoding="utf-8") as f:
        return {step["sound"] for lesson in json.load(f)["lessons"] for step in lesson["steps"]}


def files(root):
    out = set()
    for folder, _, names in os.walk(root):
        for n in names:
            if n.endswith(".ogg"):
                out.add(os.path.relpath(os.path.join(folder, n), root))
    return out


def cell(d, key, fmt="%.1f"):
    return fmt % d[key] if d and key in d else "-"


def main(before, after, out, note=""):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    names = sorted(files(before) | files(after))
    measured = {}
    for n in names:
        measured[n] = tuple(stats(os.path.join(r, n)) if os.path.exists(os.path.join(r, n)) else None
                            for r in (before, after))
    lines = ["# Loudness of every sound, before and after", "",
             "Measured by `bench/audio/loudness.py` with sox stats: RMS and peak level in dBFS, length in seconds.",
             "A dash: the file is not in that tree." + (" " + note if note else ""), "",
             "## Loop seams", "",
             "| Loop | silence at the seam, ms (before / after) | jump at the seam (before / after) | largest step inside (after) |",
             "|---|---|---|---|"]
    for loop in LOOPS:
        n = loop + ".ogg"
        b = seam(os.path.join(before, n)) if os.path.exists(os.path.join(before, n)) else None
        a = seam(os.path.join(after, n)) if os.path.exists(os.path.join(after, n)) else None
        lines.append("| %s | %s / %s | %s / %s | %s |" % (loop, cell(b, "silence_ms", "%.0f"), cell(a, "silence_ms", "%.0f"),
                                                   cell(b, "jump", "%.4f"), cell(a, "jump", "%.4f"),
                                                   cell(a, "largest_step", "%.4f")))
    lines += ["", "## Pauses inside the recitations", "",
              "The wait before the next step minus the step's length (the lessons' waits; a game that plays the same",
              "step may wait longer).", "",
              "| Step | wait s | pause before, s | pause after, s |", "|---|---|---|---|"]
    steps = recited(source)
    for name, wait in sorted(waits(source).items()):
        n = "voices_id/%s.ogg" % name[4:]
        if name not in steps or n not in measured:
            continue
        b, a = measured[n]
        lines.append("| %s | %.2f | %s | %s |" % (name, wait, "%.2f" % (wait - b["seconds"]) if b else "-",
                                                "%.2f" % (wait - a["seconds"]) if a else "-"))
    lines += ["", "## Every sound", "",
              "| Sound | RMS before | RMS after | peak before | peak after | s before | s after |",
              "|---|---|---|---|---|---|---|"]
    for n in names:
        b, a = measured[n]
        lines.append("| %s | %s | %s | %s | %s | %s | %s |" % (n, cell(b, "rms"), cell(a, "rms"), cell(b, "peak"),
                                                         cell(a, "peak"), cell(b, "seconds", "%.2f"),
                                                         cell(a, "seconds", "%.2f")))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    main(*sys.argv[1:])
