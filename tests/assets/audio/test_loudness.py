"""Loudness of every sound the generator made, measured with sox stats.

Voices (prompts, language recordings, recitations) share one loudness; the background tunes sit
well under them so no voice is drowned; effects are never louder than the voices (a tap must not
mask the prompt it starts); the band's instruments stand level with each other; nothing reaches
full scale.
"""

import concurrent.futures
import importlib.util
import os
import unittest

GEN = os.environ["KELVARA_GEN_AUDIO"]
ROOT = os.environ["KELVARA_SOURCE_DIR"]
ASSETS = os.environ["KELVARA_ASSET_DIR"]

_found = importlib.util.spec_from_file_location("gen_audio", GEN)
gen = importlib.util.module_from_spec(_found)
_found.loader.exec_module(gen)

# RMS ranges in dBFS, and the highest peak allowed.
VOICE = (-21.0, -15.0)
MUSIC = (-32.0, -26.0)
EFFECT = (-40.0, -16.5)
# The band's five looped instruments: none further than this from the middle one.
BAND = ["alat%d" % i for i in range(1, 6)]
BAND_SPREAD_DB = 6.0
PEAK_MAX = -0.5
# Music must stay at least this far under the quietest voice.
VOICE_OVER_MUSIC_DB = 8.0


def kind(job):
    if "voice" in job.recipe:
        return "voice"
    name = os.path.splitext(os.path.basename(job.outputs[0]))[0]
    return "music" if name in gen.MUSIC else "effect"


class Loudness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        files = [(kind(j), o) for j in gen.collect_jobs(ROOT) for o in j.outputs]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            measured = pool.map(lambda f: gen.levels(os.path.join(ASSETS, f[1])), files)
        cls.levels = {f: lv for f, lv in zip(files, measured)}

    def test_every_sound_is_in_its_range_and_never_clips(self):
        ranges = {"voice": VOICE, "music": MUSIC, "effect": EFFECT}
        out = []
        for (k, path), (rms, peak) in sorted(self.levels.items()):
            lo, hi = ranges[k]
            if not lo <= rms <= hi:
                out.append("%s (%s): RMS %.1f dB outside %.0f..%.0f" % (path, k, rms, lo, hi))
            if peak > PEAK_MAX:
                out.append("%s (%s): peak %.1f dB above %.1f" % (path, k, peak, PEAK_MAX))
        self.assertEqual(out, [], "\n" + "\n".join(out))

    def test_the_bands_instruments_stand_level(self):
        band = {os.path.splitext(os.path.basename(p))[0]: rms for (_, p), (rms, _) in self.levels.items()
                if os.path.splitext(os.path.basename(p))[0] in BAND}
        self.assertEqual(sorted(band), BAND)
        middle = sorted(band.values())[len(band) // 2]
        for name, rms in sorted(band.items()):
            self.assertLessEqual(abs(rms - middle), BAND_SPREAD_DB, "%s at %.1f dB, the middle %.1f" % (name, rms, middle))

    def test_the_music_stays_under_every_voice(self):
        voices = [rms for (k, _), (rms, _) in self.levels.items() if k == "voice"]
        music = [rms for (k, _), (rms, _) in self.levels.items() if k == "music"]
        self.assertTrue(voices and music)
        self.assertGreaterEqual(min(voices) - max(music), VOICE_OVER_MUSIC_DB)


if __name__ == "__main__":
    unittest.main()
