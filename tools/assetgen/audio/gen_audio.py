#!/usr/bin/env python3
"""Builds every sound of the game: effects and tunes with sox, voices with Festival and espeak-ng.

Inputs (all text, in the repository):
  assets/text/words.tsv        the languages (their codes and voice folders) and what each line
                               says in each of them, under "voice.<name>"
  assets/text/voices.tsv       spoken lines: name, kind, speaker
  assets/text/prayers.json     the prayer lessons; every recitation step is spoken in Arabic
  assets/text/voice_waits.tsv  the fixed time after which the game starts the next sound
  assets/audio/effects.txt     effect recipes (layers of sox synth chains)
  assets/audio/tunes.txt       melodies, note by note

Output: <out>/sfx/<name>.ogg for sounds that are the same in every language, and
<out>/<voice folder>/<name>.ogg in each language's voice folder (sfx/voices_id, sfx/voices_en)
for recordings that differ.

Each output remembers a hash of its recipe, so a rebuild only redoes what changed. A recording
that would run past its wait is sped up until it fits; the build fails if it still cannot fit.
"""

import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

RATE = 22050  # mono sample rate of every file written
SYNTH_RATE = 44100  # sox synthesises here (its pluck needs 44.1 kHz or more) before resampling
OGG_QUALITY = "2"  # modest Vorbis quality: small files, clean enough for a tablet speaker
FIT_MARGIN = 0.2  # a recording must end this long before its wait runs out
# Part of every sound's key: a change to how sounds are made remakes them all.
with open(os.path.abspath(__file__), "rb") as _self:
    GENERATOR_VERSION = hashlib.sha1(_self.read()).hexdigest()

# espeak-ng settings per speaker (Indonesian lines and the Arabic recitations): voice, pitch (0-99),
# rate (words per minute; unhurried, for a young listener), and an extra pitch shift in cents
# applied by sox (children sound higher than espeak's range allows). English lines are spoken by
# Festival's HTS voice, a woman's, moved by en_shift cents for each speaker.
SPEAKERS = {
    "narrator": {"voice": "{lang}+f2", "pitch": 66, "rate": 128, "shift": 0, "en_shift": 0},
    "boy": {"voice": "{lang}+m3", "pitch": 88, "rate": 136, "shift": 550, "en_shift": 450},
    "girl": {"voice": "{lang}+f4", "pitch": 90, "rate": 136, "shift": 400, "en_shift": 300},
    "grandpa": {"voice": "{lang}+m1", "pitch": 28, "rate": 115, "shift": 0, "en_shift": -550},
    "father": {"voice": "{lang}+m2", "pitch": 40, "rate": 128, "shift": 0, "en_shift": -450},
    "mother": {"voice": "{lang}+f2", "pitch": 58, "rate": 128, "shift": 0, "en_shift": -50},
    "man": {"voice": "{lang}+m4", "pitch": 45, "rate": 132, "shift": 0, "en_shift": -400},
    "woman": {"voice": "{lang}+f1", "pitch": 62, "rate": 132, "shift": 0, "en_shift": 50},
    "reciter": {"voice": "ar", "pitch": 45, "rate": 125, "shift": 0, "en_shift": 0},
}
LANG_VOICE = {"id": "id", "en": "en-us"}
FESTIVAL_VOICE = "voice_cmu_us_slt_arctic_hts"
# Festival's voice at its own pace is a little quick for a young child: this much slower at the
# speaker's base rate (the HTS engine's speed), and faster in proportion when a line must fit.
FESTIVAL_STRETCH = 1.12
# espeak-ng pauses about a third of a second at a comma (a break written after it only lengthens
# that pause when it is longer still). A line that must be hurried to fit its wait first gets this
# shorter breath in place of each comma, so that its words need less speeding up.
TIGHT_COMMA_BREAK_MS = 120

# Loudness (RMS, dBFS) every sound is brought to, and the ceiling no peak may pass. Voices stand
# well above the music, so no voice is drowned by the tune under it; see tests/assets/audio.
VOICE_RMS = -17.0
MUSIC_RMS = -29.0
# Effects may be quieter than the voices, never louder: a tap or a bell over a prompt at the
# voices' loudness leaves the words clear (5 dB louder, it masked them).
EFFECT_RMS_MAX = VOICE_RMS
PEAK_CEILING = -1.5  # before encoding: Vorbis lets a peak overshoot by up to a decibel
# The tunes that play as background music under the voices.
MUSIC = {"theme", "gameplay", "gameplaydoa", "bstakbir"}

# Inside a recitation the next part follows at a fixed time; a part that ends much earlier leaves
# the child waiting in silence mid-prayer. A recited part is slowed (the speaker's rate, down to
# espeak's slowest, then a time stretch of at most RECITATION_STRETCH_MAX) until it ends at most
# this long before the next one starts.
RECITATION_PAUSE_MAX = 1.5
RECITATION_PAUSE_AIM = 1.1
ESPEAK_SLOWEST = 80
RECITATION_STRETCH_MAX = 1.6

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class BuildError(Exception):
    pass


def run(cmd, **kw):
    # Repeatable mode seeds sox's noise and dither, so a rebuild makes the same sound bit for bit
    # and a check on a mix (the band's loops together, say) sees the same peaks every time.
    if cmd and cmd[0] == "sox":
        cmd = ["sox", "-R"] + cmd[1:]
    res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)
    if res.returncode != 0:
        raise BuildError("command failed: %s\n%s" % (" ".join(cmd), res.stderr.strip()))
    return res.stdout


def duration_of(path):
    return float(run(["soxi", "-D", path]).strip())


# ---------------------------------------------------------------------------------------------
# Tables


def read_tsv(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            rows.append((lineno, line.split("\t")))
    return rows


def read_words(path):
    """The table of words: its languages in order ({code, voices}) and key -> text per code."""
    languages, words = None, {}
    facts = {}
    for lineno, cols in read_tsv(path):
        cols = [c.strip() for c in cols]
        if languages is None:
            if cols[0] != "key" or len(cols) < 2:
                raise BuildError("%s:%d: the first row must be key and the languages" % (path, lineno))
            languages = cols[1:]
            continue
        if len(cols) != len(languages) + 1 or not all(cols):
            raise BuildError("%s:%d: expected %d filled columns" % (path, lineno, len(languages) + 1))
        if cols[0].startswith("@"):
            facts[cols[0][1:]] = cols[1:]
        else:
            words[cols[0]] = cols[1:]
    if languages is None or "code" not in facts or "voices" not in facts:
        raise BuildError("%s: no languages, or no @code or @voices row" % path)
    langs = [{"code": c, "voices": v} for c, v in zip(facts["code"], facts["voices"])]
    for lang in langs:
        if lang["code"] not in LANG_VOICE:
            raise BuildError("%s: no speaker for the language %r" % (path, lang["code"]))
    return langs, {k: dict(zip(facts["code"], texts)) for k, texts in words.items()}


def read_voices(path, words):
    """name -> {kind, speaker, text: {code: words}}; kind: prompt or lang (every language, played
    by the prompts' or the screen's language), plain."""
    voices = {}
    for lineno, cols in read_tsv(path):
        if len(cols) != 3:
            raise BuildError("%s:%d: expected 3 tab-separated columns, got %d" % (path, lineno, len(cols)))
        name, kind, speaker = [c.strip() for c in cols]
        if "voice." + name not in words:
            raise BuildError("%s:%d: %s says nothing in words.tsv" % (path, lineno, name))
        if kind not in ("prompt", "lang", "plain"):
            raise BuildError("%s:%d: unknown kind %r" % (path, lineno, kind))
        if speaker not in SPEAKERS:
            raise BuildError("%s:%d: unknown speaker %r" % (path, lineno, speaker))
        if name in voices:
            raise BuildError("%s:%d: %s listed twice" % (path, lineno, name))
        voices[name] = {"kind": kind, "speaker": speaker, "text": words["voice." + name]}
    return voices


def read_waits(path):
    """sound name as the game plays it -> shortest fixed wait after it starts."""
    waits = {}
    for lineno, cols in read_tsv(path):
        if len(cols) < 2:
            raise BuildError("%s:%d: expected name and wait" % (path, lineno))
        name, wait = cols[0].strip(), float(cols[1])
        waits[name] = min(wait, waits.get(name, wait))
    return waits


# ---------------------------------------------------------------------------------------------
# Jobs: each makes one or more output files from one recipe


class Job:
    def __init__(self, outputs, recipe, build, limit=None, loop=False):
        self.outputs = outputs  # paths relative to the asset root
        self.recipe = recipe  # anything JSON-serialisable that determines the output
        self.build = build  # build(tmpdir, target_wav_or_ogg_path, limit) -> info dict
        self.limit = limit  # longest allowed duration in seconds, or None
        self.loop = loop

    def key(self):
        blob = json.dumps([GENERATOR_VERSION, self.recipe, self.limit], sort_keys=True, ensure_ascii=False)
        return hashlib.sha1(blob.encode("utf-8")).hexdigest()


def encode_ogg(wav, ogg):
    run(["sox", wav, "-r", str(RATE), "-c", "1", "-C", OGG_QUALITY, ogg])


# ---- voices


def levels(path):
    """(RMS, peak) of a sound in dBFS, as sox stats reports them."""
    res = subprocess.run(["sox", path, "-n", "stats"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    found = {}
    for line in res.stderr.splitlines():
        for key in ("RMS lev dB", "Pk lev dB"):
            if line.startswith(key):
                found[key] = float(line.split()[-1])
    if len(found) != 2:
        raise BuildError("sox stats cannot measure %s" % path)
    return found["RMS lev dB"], found["Pk lev dB"]


def match_loudness(src, dst, target_rms, only_down=False):
    """Brings the sound's RMS to target_rms (or only down to it), never letting a peak pass the
    ceiling."""
    rms, peak = levels(src)
    gain = min(target_rms - rms, PEAK_CEILING - peak)
    if only_down:
        gain = min(0.0, gain)
    run(["sox", src, dst, "gain", "%.2f" % gain])


def espeak_input(text, tight):
    """espeak-ng's input for an Indonesian line: as written, or for a tight fit as SSML with a short
    break in place of each comma."""
    if not tight or "," not in text:
        return []
    escaped = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return ["-m", "<speak>%s</speak>" % escaped.replace(",", '<break time="%dms"/>' % TIGHT_COMMA_BREAK_MS)]


def speak(tmp, text, lang, speaker, rate, out_wav, tight=False, stretch=1.0):
    sp = SPEAKERS[speaker]
    raw = os.path.join(tmp, "raw.wav")
    shift = sp["shift"]
    if lang == "en":
        # Festival reads the line from a file; a rate above the speaker's own shortens every sound.
        line = os.path.join(tmp, "line.txt")
        with open(line, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        speed = rate / (sp["rate"] * FESTIVAL_STRETCH)
        run(["text2wave", "-eval", "(%s)" % FESTIVAL_VOICE, "-eval", '(set! hts_engine_params (append hts_engine_params (list (list "-r" %.3f))))' % speed, line, "-o", raw])
        shift = sp["en_shift"]
    else:
        voice = sp["voice"].format(lang=LANG_VOICE.get(lang, lang))
        cmd = ["espeak-ng", "-v", voice, "-p", str(sp["pitch"]), "-s", str(int(rate)), "-a", "160", "-w", raw]
        ssml = espeak_input(text, tight) if lang == "id" else []
        run(cmd + (ssml if ssml else [text]))
    trimmed = os.path.join(tmp, "trimmed.wav")
    chain = ["sox", raw, "-r", str(RATE), "-c", "1", trimmed]
    if shift:
        chain += ["pitch", str(shift)]
    if stretch > 1.0:
        # Slower than the speaker's slowest rate: a time stretch that keeps the pitch.
        chain += ["tempo", "-s", "%.4f" % (1.0 / stretch)]
    # Trim the speaker's leading and trailing silence, then leave a few milliseconds so nothing clicks.
    run(chain + ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse"])
    # Gentle equalisation (a little body, the synthetic edge taken off), an even level, the loudest
    # peaks held back (so a shout can be as loud as a whisper without clipping), then the loudness
    # every voice shares.
    shaped = os.path.join(tmp, "shaped.wav")
    run(["sox", trimmed, "-e", "floating-point", "-b", "32", shaped, "highpass", "90", "lowpass", "8000", "bass", "+2", "180", "treble", "-2", "5000", "gain", "-n", "-6", "compand", "0.01,0.25", "-70,-70,-36,-24,-12,-10,0,-6", "0", "-90", "0", "gain", "-n", "-3", "compand", "0.002,0.08", "-12,-12,0,-6", "0", "-90", "0", "fade", "q", "0.005", "-0", "0.02", "pad", "0.02", "0.03"])
    shaped16 = os.path.join(tmp, "shaped16.wav")
    run(["sox", shaped, "-b", "16", shaped16])
    match_loudness(shaped16, out_wav, VOICE_RMS)
    return duration_of(out_wav)


def voice_job(outputs, text, lang, speaker, rate, limit, recited=False):
    recipe = {"voice": text, "lang": lang, "speaker": speaker, "rate": rate, "speakers": SPEAKERS[speaker], "recited": recited}

    def build(tmp, target, lim):
        wav = os.path.join(tmp, "voice.wav")
        r = rate
        dur = speak(tmp, text, lang, speaker, r, wav)
        too_long = lim is not None and dur > lim - FIT_MARGIN
        tight = too_long and lang == "id" and "," in text
        if tight:
            dur = speak(tmp, text, lang, speaker, r, wav, tight=True)
        tries = 0
        # Speed the speaker up until the line ends in time; espeak-ng tops out near 450 wpm, while
        # Festival's stretch goes further.
        top = 900 if lang == "en" else 450
        while lim is not None and dur > lim - FIT_MARGIN and tries < 8:
            r = min(top, math.ceil(r * dur / (lim - FIT_MARGIN) * 1.04))
            dur = speak(tmp, text, lang, speaker, r, wav, tight=tight)
            tries += 1
            if r >= top:
                break
        stretch = 1.0
        if recited and lim is not None and dur < lim - RECITATION_PAUSE_MAX:
            # Too short for its wait: slower, aiming a little inside the longest pause.
            aim = min(lim - RECITATION_PAUSE_AIM, lim - FIT_MARGIN - 0.1)
            slower = max(ESPEAK_SLOWEST, math.floor(r * dur / aim))
            if slower < r:
                r = slower
                dur = speak(tmp, text, lang, speaker, r, wav)
            if dur < aim:
                stretch = min(RECITATION_STRETCH_MAX, aim / dur)
                dur = speak(tmp, text, lang, speaker, r, wav, stretch=stretch)
        encode_ogg(wav, target)
        return {"rate": r, "tight_commas": tight, "stretch": round(stretch, 3)}

    return Job(outputs, recipe, build, limit=limit)


# ---- effects


def parse_effects(path):
    """name: then indented layer lines; 'post:' gives the chain applied to the mix."""
    effects = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            stripped = line.rstrip()
            if not stripped.strip() or stripped.lstrip().startswith("#"):
                continue
            if not line[0].isspace():
                m = re.fullmatch(r"(\S+):\s*(.*)", stripped)
                if not m:
                    raise BuildError("%s:%d: expected 'name:'" % (path, lineno))
                current = m.group(1)
                if current in effects:
                    raise BuildError("%s:%d: %s defined twice" % (path, lineno, current))
                effects[current] = {"layers": [], "post": "", "loop": False, "level": -1.0, "length": None}
                if m.group(2):
                    effects[current]["layers"].append(m.group(2))
                continue
            if current is None:
                raise BuildError("%s:%d: layer before any name" % (path, lineno))
            body = stripped.strip()
            if body.startswith("post:"):
                effects[current]["post"] = body[5:].strip()
            elif body.startswith("loop:"):
                effects[current]["loop"] = body[5:].strip() == "yes"
            elif body.startswith("level:"):
                effects[current]["level"] = float(body[6:])
            elif body.startswith("length:"):
                effects[current]["length"] = float(body[7:])
            else:
                effects[current]["layers"].append(body)
    return effects


LAYER_RE = re.compile(r"(?:@(?P<at>[\d.]+)\s+)?(?:x(?P<n>\d+)/(?P<every>[\d.]+)(?:~(?P<jitter>[\d.]+))?\s+)?(?P<chain>.*)")
RAND_RE = re.compile(r"\{(-?[\d.]+)\.\.(-?[\d.]+)\}")


def expand_layers(name, layers):
    """Turns layer lines into (start seconds, sox chain) pairs; {a..b} draws a number, seeded by name."""
    rng = random.Random(name)
    out = []
    for layer in layers:
        m = LAYER_RE.fullmatch(layer)
        at = float(m.group("at") or 0)
        n = int(m.group("n") or 1)
        every = float(m.group("every") or 0)
        jitter = float(m.group("jitter") or 0)
        for i in range(n):
            start = at + i * every + (rng.uniform(0, jitter) if jitter else 0)
            chain = RAND_RE.sub(lambda mm: "%.3f" % rng.uniform(float(mm.group(1)), float(mm.group(2))), m.group("chain"))
            out.append((round(start, 4), chain))
    return out


def mix_parts(tmp, parts, out_wav):
    """parts: list of (start, wav). Pads each to its start and sums them at unit gain."""
    if len(parts) == 1 and parts[0][0] == 0:
        shutil.copy(parts[0][1], out_wav)
        return
    padded = []
    for i, (start, wav) in enumerate(parts):
        p = os.path.join(tmp, "pad%03d.wav" % i)
        run(["sox", wav, p, "pad", "%.4f" % start, "0"])
        padded.append(p)
    # sox -m takes at most a few hundred inputs comfortably; sum in groups.
    while len(padded) > 1:
        groups = [padded[i : i + 32] for i in range(0, len(padded), 32)]
        merged = []
        for gi, group in enumerate(groups):
            if len(group) == 1:
                merged.append(group[0])
                continue
            m = os.path.join(tmp, "mix%d_%03d.wav" % (len(padded), gi))
            cmd = ["sox", "-m"]
            for g in group:
                cmd += ["-v", "1", g]
            # Sums are kept in floating point: many layers at unit gain exceed full scale, and the
            # level is only set afterwards.
            run(cmd + ["-e", "floating-point", "-b", "32", m])
            merged.append(m)
        padded = merged
    shutil.copy(padded[0], out_wav)


def effect_job(name, recipe_entry):
    layers = expand_layers(name, recipe_entry["layers"])
    recipe = {"effect": layers, "post": recipe_entry["post"], "loop": recipe_entry["loop"], "level": recipe_entry["level"], "length": recipe_entry["length"]}

    def build(tmp, target, lim):
        parts = []
        for i, (start, chain) in enumerate(layers):
            wav = os.path.join(tmp, "layer%03d.wav" % i)
            run(["sox", "-r", str(SYNTH_RATE), "-c", "1", "-n", "-b", "16", wav] + chain.split())
            parts.append((start, wav))
        mixed = os.path.join(tmp, "mixed.wav")
        mix_parts(tmp, parts, mixed)
        posted = os.path.join(tmp, "posted.wav")
        # Headroom first, so reverb and filters never clip; the level is set afterwards.
        run(["sox", mixed, "-e", "floating-point", "-b", "32", posted, "gain", "-8"] + recipe_entry["post"].split() + ["gain", "-n", "%.1f" % recipe_entry["level"]])
        final = os.path.join(tmp, "final.wav")
        # Length and edge fades in a pass of their own: after reverb and gain -n, sox misreads trim
        # positions in the same chain.
        cmd = ["sox", posted, final]
        if recipe_entry["length"]:
            cmd += ["pad", "0", "%.3f" % recipe_entry["length"], "trim", "0", "%.3f" % recipe_entry["length"]]
        if recipe_entry["loop"]:
            cmd += ["fade", "q", "0.01", "-0", "0.01"]
        run(cmd)
        capped = os.path.join(tmp, "capped.wav")
        match_loudness(final, capped, EFFECT_RMS_MAX, only_down=True)
        encode_ogg(capped, target)
        return {}

    return Job(["sfx/%s.ogg" % name], recipe, build, loop=recipe_entry["loop"])


# ---- tunes


def parse_tunes(path):
    """[name] sections with 'tempo N', 'level dB', 'loop yes|no' and 'voice <instrument> <gain>: notes'."""
    tunes = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            body = line.strip()
            if not body or body.startswith("#"):
                continue
            m = re.fullmatch(r"\[(\S+)\]", body)
            if m:
                current = {"tempo": 100, "loop": True, "level": -3.0, "voices": [], "post": ""}
                tunes[m.group(1)] = current
                continue
            if current is None:
                raise BuildError("%s:%d: line before any [tune]" % (path, lineno))
            key, _, rest = body.partition(" ")
            if key == "tempo":
                current["tempo"] = float(rest)
            elif key == "loop":
                current["loop"] = rest.strip() == "yes"
            elif key == "level":
                current["level"] = float(rest)
            elif key == "post":
                current["post"] = rest.strip()
            elif key == "voice":
                head, _, notes = rest.partition(":")
                hp = head.split()
                if len(hp) != 2:
                    raise BuildError("%s:%d: voice needs an instrument and a gain" % (path, lineno))
                current["voices"].append({"instrument": hp[0], "gain": float(hp[1]), "notes": expand_repeats(notes.split())})
            elif key == "more":
                # continues the notes of the last voice on a new line
                current["voices"][-1]["notes"] += expand_repeats(rest.split())
            else:
                raise BuildError("%s:%d: unknown key %r" % (path, lineno, key))
    return tunes


def expand_repeats(tokens):
    """'[ a b ]*3' becomes 'a b a b a b'; groups do not nest."""
    out, group = [], None
    for t in tokens:
        if t == "[":
            if group is not None:
                raise BuildError("nested [ in notes")
            group = []
        elif t.startswith("]"):
            m = re.fullmatch(r"\]\*(\d+)", t)
            if group is None or not m:
                raise BuildError("bad repeat %r" % t)
            out += group * int(m.group(1))
            group = None
        elif group is not None:
            group.append(t)
        else:
            out.append(t)
    if group is not None:
        raise BuildError("unclosed [ in notes")
    return out


def note_freq(token):
    m = re.fullmatch(r"([A-G])([#b]?)(\d)", token)
    if not m:
        raise BuildError("bad note %r" % token)
    semis = NOTE_INDEX[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)] + 12 * (int(m.group(3)) + 1)
    return 440.0 * 2 ** ((semis - 69) / 12.0)


def note_chain(instrument, pitches, samples, gain):
    """sox arguments that synthesise one note (or chord, or drum hit) of exactly `samples` samples."""
    secs = samples / SYNTH_RATE
    fade_out = min(0.04, secs * 0.3)

    def tail(t):  # a decay that never overlaps the 2 ms attack
        return "%.3f" % min(t, secs - 0.006)

    if instrument == "drum":
        kinds = {
            "k": ["synth", "%ds" % samples, "sine", "110/45", "fade", "q", "0.002", "%ds" % samples, tail(0.25)],
            "b": ["synth", "%ds" % samples, "sine", "75/50", "synth", "%ds" % samples, "sine", "amod", "20", "fade", "q", "0.003", "%ds" % samples, tail(0.6)],
            "s": ["synth", "%ds" % samples, "pinknoise", "fade", "q", "0.001", "%ds" % samples, tail(0.18), "bandpass", "1800", "1.2q"],
            "h": ["synth", "%ds" % samples, "whitenoise", "fade", "q", "0.001", "%ds" % samples, tail(0.06), "highpass", "6000"],
            "t": ["synth", "%ds" % samples, "whitenoise", "fade", "q", "0.002", "%ds" % samples, tail(0.22), "bandpass", "7500", "2q", "tremolo", "40", "60"],
            "w": ["synth", "%ds" % samples, "sine", "950", "fade", "q", "0.001", "%ds" % samples, tail(0.12)],
        }
        hit = pitches[0]
        if hit == "r":
            return ["synth", "%ds" % samples, "sine", "0", "gain", "-200"]
        if hit not in kinds:
            raise BuildError("unknown drum %r" % hit)
        return kinds[hit] + ["gain", "%.1f" % gain]
    if pitches == ["r"]:
        return ["synth", "%ds" % samples, "sine", "0", "gain", "-200"]
    wave = {"pluck": "pluck", "sine": "sine", "triangle": "triangle", "square": "square", "bell": "sine"}[instrument]
    # A chord: the first tone is made, each further tone is mixed in by another synth effect.
    chain = ["synth", "%ds" % samples, wave, "%.3f" % note_freq(pitches[0])]
    for p in pitches[1:]:
        chain += ["synth", "%ds" % samples, wave, "mix", "%.3f" % note_freq(p)]
    attack = {"pluck": 0.003, "sine": 0.02, "triangle": 0.01, "square": 0.01, "bell": 0.002}[instrument]
    chain += ["fade", "q", "%.3f" % attack, "%ds" % samples, "%.3f" % fade_out]
    if instrument == "bell":
        chain += ["fade", "l", "0", "%ds" % samples, "%.3f" % (secs * 0.9)]
    if instrument == "square":
        chain += ["lowpass", "1800"]
    chain += ["gain", "%.1f" % (gain - 3 * math.log2(len(pitches)))]
    return chain


def tune_job(name, tune):
    beat = 60.0 / tune["tempo"]
    recipe = {"tune": tune}

    def build(tmp, target, lim):
        voice_wavs = []
        total = None
        for vi, voice in enumerate(tune["voices"]):
            note_files = []
            pos = 0.0
            for ni, token in enumerate(voice["notes"]):
                pitch, _, length = token.partition(":")
                beats = float(length or 1)
                start = round(pos * beat * SYNTH_RATE)
                pos += beats
                samples = round(pos * beat * SYNTH_RATE) - start
                nf = os.path.join(tmp, "v%d_n%03d.wav" % (vi, ni))
                run(["sox", "-r", str(SYNTH_RATE), "-c", "1", "-n", "-b", "16", nf] + note_chain(voice["instrument"], pitch.split("+"), samples, voice["gain"]))
                note_files.append(nf)
            length = round(pos * beat * SYNTH_RATE)
            if total is None:
                total = length
            elif total != length:
                raise BuildError("tune %s: voice %d lasts %d samples, the first %d" % (name, vi + 1, length, total))
            vw = os.path.join(tmp, "voice%d.wav" % vi)
            run(["sox"] + note_files + [vw])
            voice_wavs.append((0, vw))
        mixed = os.path.join(tmp, "mixed.wav")
        mix_parts(tmp, voice_wavs, mixed)
        final = os.path.join(tmp, "final.wav")
        posted = os.path.join(tmp, "posted.wav")
        if tune["loop"]:
            # Played round after round: the tune twice, and the second round kept. It starts with
            # the first round's reverb tail and ends where the next round starts, so the seam
            # neither falls silent nor clicks (in its own pass, see effect_job).
            twice = os.path.join(tmp, "twice.wav")
            run(["sox", mixed, mixed, twice])
            run(["sox", twice, "-e", "floating-point", "-b", "32", posted, "gain", "-8"] + tune["post"].split() + ["gain", "-n", "%.1f" % tune["level"]])
            run(["sox", posted, final, "trim", "%ds" % total, "%ds" % total])
        else:
            run(["sox", mixed, "-e", "floating-point", "-b", "32", posted, "gain", "-8"] + tune["post"].split() + ["gain", "-n", "%.1f" % tune["level"]])
            # A jingle ends on its last bar, faded so it never clicks.
            run(["sox", posted, final, "trim", "0", "%ds" % total, "fade", "q", "0.008", "-0", "0.015"])
        # Background music sits well under the voices; other tunes (jingles) are effects.
        levelled = os.path.join(tmp, "levelled.wav")
        if name in MUSIC:
            match_loudness(final, levelled, MUSIC_RMS)
        else:
            match_loudness(final, levelled, EFFECT_RMS_MAX, only_down=True)
        encode_ogg(levelled, target)
        return {}

    return Job(["sfx/%s.ogg" % name], recipe, build, loop=tune["loop"])


# ---- Arabic for the speaker

SHADDA = "\u0651"
SUKUN = "\u0652"
SHORT_VOWELS = "\u064e\u064f\u0650"  # fatha, damma, kasra
TANWIN = "\u064b\u064c\u064d"
ALIF, LAM, ALIF_WASLA = "\u0627", "\u0644", "\u0671"


def arabic_for_speech(arabic, latin):
    """The displayed text rewritten the way a reciter reads it, for espeak-ng's Arabic voice.

    - shadda before its vowel (the voice drops a vowel that comes first);
    - the article joined to the word before it (hamzat al-wasl): al- becomes a silent alif, and
      before a sun letter the lam goes too, so sunnata at-taraawiih is read sunnatat taraawiih;
    - a pause form at the end of a phrase where the transliteration shows one (akbar, hamd).
    """
    marks = list(arabic)
    for i in range(len(marks) - 1):
        if marks[i] in SHORT_VOWELS + TANWIN and marks[i + 1] == SHADDA:
            marks[i], marks[i + 1] = marks[i + 1], marks[i]
    text = "".join(marks)
    ar_parts = text.split("\u060c")
    lat_parts = latin.split(",") if latin else []
    out = []
    for pi, part in enumerate(ar_parts):
        words = part.split()
        for wi in range(1, len(words)):
            w = words[wi]
            if w.startswith(ALIF + LAM) and len(w) > 3:
                after_lam = w[2]
                if after_lam == SUKUN:
                    words[wi] = ALIF_WASLA + w[1:]
                elif w[2] != LAM and len(w) > 3 and w[3] == SHADDA:
                    words[wi] = ALIF_WASLA + w[2:]
                else:
                    words[wi] = ALIF_WASLA + w[1:]
        if len(lat_parts) == len(ar_parts) and words:
            lat_words = lat_parts[pi].split()
            if lat_words and lat_words[-1][-1].lower() not in "aiu":
                last = words[-1]
                if last and last[-1] in SHORT_VOWELS:
                    words[-1] = last[:-1] + SUKUN
        out.append(" ".join(words))
    return "\u060c ".join(out)


# ---------------------------------------------------------------------------------------------
# Collecting every job


def collect_jobs(root):
    text = os.path.join(root, "assets", "text")
    audio = os.path.join(root, "assets", "audio")
    languages, words = read_words(os.path.join(text, "words.tsv"))
    voices = read_voices(os.path.join(text, "voices.tsv"), words)
    first = languages[0]
    waits = read_waits(os.path.join(text, "voice_waits.tsv"))
    with open(os.path.join(text, "prayers.json"), encoding="utf-8") as f:
        prayers = json.load(f)
    effects = parse_effects(os.path.join(audio, "effects.txt"))
    tunes = parse_tunes(os.path.join(audio, "tunes.txt"))

    jobs = []
    known = set()

    def claim(name):
        if name in known:
            raise BuildError("sound %s is made twice" % name)
        known.add(name)

    for name, v in voices.items():
        claim(name)
        rate = SPEAKERS[v["speaker"]]["rate"]
        if v["kind"] in ("prompt", "lang"):
            # Both are recorded in every language. A prompt is played by its short name (and
            # waited on by it) from the folder of the voices' language; a language recording by
            # its "sfx/" name from the screen's language's folder.
            limit = waits.get(name if v["kind"] == "prompt" else "sfx/" + name)
            for lang in languages:
                code = lang["code"]
                jobs.append(voice_job(["%s/%s.ogg" % (lang["voices"], name)], v["text"][code], code, v["speaker"], rate, limit))
        else:
            code = first["code"]
            jobs.append(voice_job(["sfx/%s.ogg" % name], v["text"][code], code, v["speaker"], rate, waits.get("sfx/" + name)))

    for lesson in prayers["lessons"]:
        if lesson["title_voice"] not in voices:
            raise BuildError("lesson %d: title voice %s is not in voices.tsv" % (lesson["number"], lesson["title_voice"]))
        for step in lesson["steps"]:
            sound = step["sound"]
            if not sound.startswith("sfx/"):
                raise BuildError("lesson %d: sound %s must start with sfx/" % (lesson["number"], sound))
            name = sound[4:]
            claim(name)
            rate = step.get("rate", SPEAKERS["reciter"]["rate"])
            # The Arabic recitation is the same in every language; it lives in every voice folder
            # because the game finds it there (no plain file of that name exists).
            spoken = step.get("speak") or arabic_for_speech(step["arabic"], step.get("latin", ""))
            jobs.append(voice_job(["%s/%s.ogg" % (lang["voices"], name) for lang in languages], spoken, "ar", "reciter", rate, waits.get(sound), recited=True))

    for name, recipe_entry in effects.items():
        claim(name)
        jobs.append(effect_job(name, recipe_entry))
        jobs[-1].limit = waits.get("sfx/" + name)
    for name, tune in tunes.items():
        claim(name)
        jobs.append(tune_job(name, tune))
        jobs[-1].limit = waits.get("sfx/" + name)

    # A prompt is waited on by its short name, everything else by its "sfx/" name, the way the
    # game plays them; a wait under the other form would silently check nothing.
    prompts = {n for n, v in voices.items() if v["kind"] == "prompt"}
    for name in waits:
        if name.startswith("sfx/"):
            ok = name[4:] in known and name[4:] not in prompts
        else:
            ok = name in prompts
        if not ok:
            raise BuildError("voice_waits.tsv names %s, which nothing makes under that name" % name)
    return jobs


# ---------------------------------------------------------------------------------------------
# Running


def run_job(job, out_root, cache_dir):
    key = job.key()
    stamp = os.path.join(cache_dir, job.outputs[0].replace("/", "__") + ".key")
    targets = [os.path.join(out_root, o) for o in job.outputs]
    if all(os.path.exists(t) for t in targets) and os.path.exists(stamp):
        with open(stamp) as f:
            lines = f.read().splitlines()
        if lines and lines[0] == key:
            return job, False, json.loads(lines[1]) if len(lines) > 1 else {}
    with tempfile.TemporaryDirectory(prefix="kelvara-audio-") as tmp:
        made = os.path.join(tmp, "out.ogg")
        info = job.build(tmp, made, job.limit)
        for t in targets:
            os.makedirs(os.path.dirname(t), exist_ok=True)
            part = t + ".part"
            shutil.copy(made, part)
            os.replace(part, t)
    with open(stamp, "w") as f:
        f.write(key + "\n" + json.dumps(info or {}) + "\n")
    return job, True, info


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", required=True, help="repository root")
    ap.add_argument("--out", required=True, help="asset root; sounds go to <out>/sfx")
    ap.add_argument("--cache", required=True, help="folder for the per-sound recipe hashes")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--stamp", help="file touched after a successful build")
    ap.add_argument("--list", help="write a listing of every sound with its duration to this .txt (and .md)")
    ap.add_argument("--print-outputs", action="store_true", help="print the files the build makes, one per line, and stop")
    args = ap.parse_args(argv)

    try:
        jobs = collect_jobs(args.source)
    except (BuildError, OSError, ValueError, KeyError) as e:
        print("gen_audio: %s" % e, file=sys.stderr)
        return 1
    if args.print_outputs:
        for job in jobs:
            for o in job.outputs:
                print(o)
        return 0
    os.makedirs(args.cache, exist_ok=True)

    failures = []
    built = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_job, j, args.out, args.cache) for j in jobs]
        for fut in concurrent.futures.as_completed(futures):
            try:
                job, did, info = fut.result()
                job.info = info or {}
                built += did
            except BuildError as e:
                failures.append(str(e))
    if failures:
        for f in failures:
            print("gen_audio: %s" % f, file=sys.stderr)
        return 1

    # Every recording with a wait must end in time, whether built now or earlier.
    rows = []
    too_long = []
    for job in jobs:
        for o in job.outputs:
            d = duration_of(os.path.join(args.out, o))
            rows.append((o, d, job.limit, job.loop, getattr(job, "info", {}).get("rate")))
            if job.limit is not None and d > job.limit - FIT_MARGIN + 1e-3:
                too_long.append("%s lasts %.2f s but must end within %.2f s (wait %.2f s)" % (o, d, job.limit - FIT_MARGIN, job.limit))
    if too_long:
        for t in too_long:
            print("gen_audio: %s" % t, file=sys.stderr)
        return 1

    if args.list:
        rows.sort()
        with open(args.list, "w", encoding="utf-8") as f:
            for o, d, lim, loop, rate in rows:
                f.write("%-46s %6.2f s%s%s%s\n" % (o, d, "  wait %.2f s" % lim if lim else "", "  loop" if loop else "", "  %d wpm" % rate if rate else ""))
        md = os.path.splitext(args.list)[0] + ".md"
        with open(md, "w", encoding="utf-8") as f:
            f.write("| Sound | Seconds | Wait | Loop | Speech rate (wpm) |\n|---|---|---|---|---|\n")
            for o, d, lim, loop, rate in rows:
                f.write("| %s | %.2f | %s | %s | %s |\n" % (o, d, "%.2f" % lim if lim else "", "yes" if loop else "", rate or ""))
    if args.stamp:
        # The build tool compares times: sounds whose recipe did not change are as fresh as the
        # tables now, or every later build would start the generator again.
        for o, *_ in rows:
            os.utime(os.path.join(args.out, o))
        with open(args.stamp, "w") as f:
            f.write("%d sounds\n" % len(rows))
    print("gen_audio: %d sound files, %d rebuilt" % (len(rows), built))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
