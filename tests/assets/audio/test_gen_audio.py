"""The sound generator on small tables of its own: where each kind of sound goes, fitting a
recording to its wait, refusing broken tables, and rebuilding only what changed."""

import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

GEN = os.environ.get("KELVARA_GEN_AUDIO", os.path.join(os.path.dirname(__file__), "../../../tools/assetgen/audio/gen_audio.py"))

# Lines as name, kind, speaker, Indonesian, English: the tree writes the words into words.tsv and
# the rest into voices.tsv; a row of another length goes to voices.tsv as it is.
VOICES = (
    "hello\tprompt\tnarrator\tHalo semuanya!\tHello everyone!\n"
    "yes\tlang\tboy\tIya!\tYes!\n"
    "hai\tplain\tgirl\tHai!\tHi!\n"
)
EFFECTS = "click:\n    synth 0.05 sine 1500/800 fade q 0.001 0.05 0.04\n"
TUNES = "[jingle]\ntempo 120\nloop no\nvoice sine 0: C5:1 E5:1\nvoice drum -6: k:1 h:1\n"
PRAYERS = {
    "lessons": [
        {
            "number": 1,
            "title_voice": "hello",
            "steps": [{"sound": "sfx/step1", "arabic": "اَللّٰهُ أَكْبَرُ"}],
        }
    ]
}


LANGUAGES = "key\tIndonesian\tEnglish\n@code\tid\ten\n@voices\tsfx/voices_id\tsfx/voices_en\n"


def split_voices(voices):
    how, said = [], []
    for row in voices.splitlines():
        cols = row.split("\t")
        if len(cols) == 5:
            how.append("\t".join(cols[:3]))
            said.append("\t".join(["voice." + cols[0]] + cols[3:]))
        else:
            how.append(row)
    return "".join(r + "\n" for r in how), "".join(r + "\n" for r in said)


class Tree:
    """A source tree with the six tables, any of which a test may replace."""

    def __init__(self, root, voices=VOICES, waits="", effects=EFFECTS, tunes=TUNES, prayers=None, words=None):
        self.root = root
        self.out = os.path.join(root, "out")
        self.cache = os.path.join(root, "cache")
        os.makedirs(os.path.join(root, "assets", "text"))
        os.makedirs(os.path.join(root, "assets", "audio"))
        how, said = split_voices(voices)
        self.write("assets/text/voices.tsv", how)
        self.write("assets/text/words.tsv", LANGUAGES + said if words is None else words)
        self.write("assets/text/voice_waits.tsv", waits)
        self.write("assets/text/prayers.json", json.dumps(prayers or PRAYERS, ensure_ascii=False))
        self.write("assets/audio/effects.txt", effects)
        self.write("assets/audio/tunes.txt", tunes)

    def write(self, rel, text):
        with open(os.path.join(self.root, rel), "w", encoding="utf-8") as f:
            f.write(text)

    def build(self):
        return subprocess.run(
            [sys.executable, GEN, "--source", self.root, "--out", self.out, "--cache", self.cache, "--jobs", "2"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def path(self, rel):
        return os.path.join(self.out, rel)

    def seconds(self, rel):
        return float(subprocess.run(["soxi", "-D", self.path(rel)], stdout=subprocess.PIPE, text=True, check=True).stdout)


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)
        self.dir = self._tmp.name

    def tree(self, **kw):
        return Tree(os.path.join(self.dir, "t%d" % len(os.listdir(self.dir))), **kw)

    def test_each_kind_lands_where_the_game_looks(self):
        t = self.tree()
        res = t.build()
        self.assertEqual(res.returncode, 0, res.stderr)
        present = {
            "sfx/voices_id/hello.ogg": True, "sfx/voices_en/hello.ogg": True, "sfx/hello.ogg": False,
            "sfx/voices_id/yes.ogg": True, "sfx/voices_en/yes.ogg": True, "sfx/yes.ogg": False,
            "sfx/hai.ogg": True, "sfx/voices_id/hai.ogg": False,
            "sfx/voices_id/step1.ogg": True, "sfx/voices_en/step1.ogg": True, "sfx/step1.ogg": False,
            "sfx/click.ogg": True, "sfx/jingle.ogg": True,
        }
        for rel, want in present.items():
            self.assertEqual(os.path.exists(t.path(rel)), want, rel)
        for rel in ("sfx/voices_id/hello.ogg", "sfx/click.ogg", "sfx/jingle.ogg"):
            with open(t.path(rel), "rb") as f:
                self.assertEqual(f.read(4), b"OggS", rel)
        # The recitation is the same Arabic in both folders; the language line is not.
        def read(rel):
            with open(t.path(rel), "rb") as f:
                return f.read()

        self.assertEqual(read("sfx/voices_id/step1.ogg"), read("sfx/voices_en/step1.ogg"))
        self.assertNotEqual(read("sfx/voices_id/yes.ogg"), read("sfx/voices_en/yes.ogg"))
        self.assertNotEqual(read("sfx/voices_id/hello.ogg"), read("sfx/voices_en/hello.ogg"))
        # Two beats at 120 bpm.
        self.assertAlmostEqual(t.seconds("sfx/jingle.ogg"), 1.0, delta=0.01)

    def test_a_long_line_is_sped_up_to_end_before_its_wait(self):
        line = "Ayo kita semua belajar membaca niat puasa bersama sama"
        free = self.tree(voices=VOICES + "long\tprompt\tnarrator\t%s\tLet us all read it\n" % line)
        self.assertEqual(free.build().returncode, 0)
        natural = free.seconds("sfx/voices_id/long.ogg")
        wait = round(natural * 0.8, 2)
        timed = self.tree(voices=VOICES + "long\tprompt\tnarrator\t%s\tLet us all read it\n" % line, waits="long\t%.2f\tfixture\n" % wait)
        res = timed.build()
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertLessEqual(timed.seconds("sfx/voices_id/long.ogg"), wait - 0.2 + 0.01)

    def test_a_tight_line_gives_up_its_long_comma_pause_before_its_words_are_hurried(self):
        line = "Yah, kok begitu?"
        row = "tight\tprompt\tgirl\t%s\tOh, why?\n" % line
        free = self.tree(voices=VOICES + row)
        self.assertEqual(free.build().returncode, 0)
        natural = free.seconds("sfx/voices_id/tight.ogg")
        wait = round(natural * 0.8 + 0.2, 2)
        timed = self.tree(voices=VOICES + row, waits="tight\t%.2f\tfixture\n" % wait)
        res = timed.build()
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertLessEqual(timed.seconds("sfx/voices_id/tight.ogg"), wait - 0.2 + 0.01)
        with open(os.path.join(timed.cache, "sfx__voices_id__tight.ogg.key")) as f:
            info = json.loads(f.read().splitlines()[1])
        self.assertTrue(info["tight_commas"])
        # Speeding up alone would need the whole shortfall in rate.
        base = load_generator().SPEAKERS["girl"]["rate"]
        self.assertLess(info["rate"], base * natural / (wait - 0.2))

    def test_a_line_that_cannot_fit_fails_the_build(self):
        line = "Ini adalah kalimat yang sangat panjang sekali dan tidak mungkin muat"
        english = "This is a very long sentence indeed and it cannot possibly fit"
        t = self.tree(voices=VOICES + "long\tprompt\tnarrator\t%s\t%s\n" % (line, english), waits="long\t0.6\tfixture\n")
        res = t.build()
        self.assertEqual(res.returncode, 1)
        self.assertIn("voices_id/long.ogg", res.stderr)
        self.assertIn("voices_en/long.ogg", res.stderr)
        self.assertIn("must end within", res.stderr)

    def test_a_short_recited_part_is_slowed_so_that_no_long_pause_follows_it(self):
        gen = load_generator()
        free = self.tree()
        self.assertEqual(free.build().returncode, 0)
        natural = free.seconds("sfx/voices_id/step1.ogg")
        for wait in (natural + 1.0, natural + 2.5):
            with self.subTest(wait=wait):
                t = self.tree(waits="sfx/step1\t%.2f\tfixture\n" % wait)
                res = t.build()
                self.assertEqual(res.returncode, 0, res.stderr)
                d = t.seconds("sfx/voices_id/step1.ogg")
                self.assertGreaterEqual(d, wait - gen.RECITATION_PAUSE_MAX - 0.01)
                self.assertLessEqual(d, wait - gen.FIT_MARGIN + 0.01)
                if wait - natural <= gen.RECITATION_PAUSE_MAX:
                    self.assertAlmostEqual(d, natural, delta=0.01, msg="left as it is")

    def test_a_looped_tune_runs_on_through_its_seam(self):
        # The last bar holds its chord and the reverb rings on: in the loop the ring comes
        # round into the first bar instead of being cut, and neither edge is silent.
        tunes = "[loop]\ntempo 120\nloop yes\nlevel -6\npost reverb 50 50 80\nvoice sine 0: C5:1 E5:1 G5:1 C5:1\n"
        t = self.tree(tunes=tunes)
        res = t.build()
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertAlmostEqual(t.seconds("sfx/loop.ogg"), 2.0, delta=0.005)
        gen = load_generator()
        whole, _ = gen.levels(t.path("sfx/loop.ogg"))
        edges = os.path.join(self.dir, "edges")
        os.makedirs(edges, exist_ok=True)
        # Edges faded to silence measure some 30 dB under the whole; running on, about 10.
        for name, trim in (("head", ["trim", "0", "0.002"]), ("tail", ["reverse", "trim", "0", "0.002"])):
            part = os.path.join(edges, name + ".wav")
            subprocess.run(["sox", t.path("sfx/loop.ogg"), part] + trim, check=True)
            rms, _ = gen.levels(part)
            self.assertGreater(rms, whole - 15, name)

    def test_broken_tables_are_refused(self):
        cases = [
            ("wait for a sound nobody makes", {"waits": "sfx/nothing\t2.0\tx\n"}, "nothing makes"),
            ("wait on a prompt by an effect name", {"waits": "sfx/hello\t2.0\tx\n"}, "nothing makes"),
            ("wait on an effect by a prompt name", {"waits": "yes\t2.0\tx\n"}, "nothing makes"),
            ("voice row with a column missing", {"voices": VOICES + "bad\tprompt\tnarrator\tHalo\n"}, "3 tab-separated"),
            ("voice that says nothing", {"words": LANGUAGES + split_voices(VOICES)[1].replace("voice.yes", "voice.no")}, "says nothing"),
            ("word with an empty cell", {"words": LANGUAGES + split_voices(VOICES)[1] + "menu.x\tKartu\t\n"}, "filled columns"),
            ("language nobody speaks", {"words": "key\tIndonesian\tEnglish\tOther\n@code\tid\ten\txx\n"
                                        "@voices\tsfx/voices_id\tsfx/voices_en\tsfx/voices_xx\n"
                                        + split_voices(VOICES)[1].replace("\n", "\tx\n")}, "no speaker"),
            ("unknown speaker", {"voices": VOICES + "bad\tprompt\tdragon\tHalo\tHello\n"}, "unknown speaker"),
            ("unknown kind", {"voices": VOICES + "bad\tsung\tnarrator\tHalo\tHello\n"}, "unknown kind"),
            ("one name made twice", {"effects": EFFECTS + "hai:\n    synth 0.1 sine 440\n"}, "made twice"),
            ("tune voices of different lengths", {"tunes": "[t]\ntempo 120\nvoice sine 0: C5:1 D5:1\nvoice sine 0: C4:1\n"}, "lasts"),
            ("unclosed repeat", {"tunes": "[t]\ntempo 120\nvoice drum 0: [ k:1 h:1\n"}, "unclosed"),
            ("lesson title without a voice", {"prayers": {"lessons": [dict(PRAYERS["lessons"][0], title_voice="missing")]}}, "not in voices.tsv"),
        ]
        for label, tables, message in cases:
            with self.subTest(label):
                res = self.tree(**tables).build()
                self.assertEqual(res.returncode, 1, label)
                self.assertIn(message, res.stderr, label)

    def test_only_changed_recipes_are_rebuilt(self):
        t = self.tree()
        self.assertEqual(t.build().returncode, 0)
        again = t.build()
        self.assertIn(" 0 rebuilt", again.stdout)
        before = os.stat(t.path("sfx/voices_id/hello.ogg")).st_mtime_ns
        t.write("assets/audio/effects.txt", EFFECTS.replace("1500/800", "1700/900"))
        changed = t.build()
        self.assertIn(" 1 rebuilt", changed.stdout)
        self.assertEqual(os.stat(t.path("sfx/voices_id/hello.ogg")).st_mtime_ns, before)
        # A deleted output is made again even though its recipe did not change.
        os.remove(t.path("sfx/hai.ogg"))
        self.assertIn(" 1 rebuilt", t.build().stdout)
        self.assertTrue(os.path.exists(t.path("sfx/hai.ogg")))


def load_generator():
    sys.dont_write_bytecode = True  # keep the source tree clean
    module_spec = importlib.util.spec_from_file_location("gen_audio", GEN)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


class ArabicForSpeechTest(unittest.TestCase):
    """espeak-ng drops a vowel written before its shadda and reads every article with a glottal
    stop; the recitation text handed to it is rewritten the way a reciter reads it."""

    def test_rewrites(self):
        g = load_generator()
        F, D, SH, SK = "\u064e", "\u064f", "\u0651", "\u0652"
        cases = [
            # (what, displayed Arabic, transliteration, spoken text)
            ("shadda moves before its vowel", "سُنَّةَ", "sunnata", "س" + D + "ن" + SH + F + "ة" + F),
            ("moon letter: the article's alif is silent", "سُنَّةَ الْوِتْرِ", "sunnatal witri", "س" + D + "ن" + SH + F + "ة" + F + " ٱلْوِتْرِ"),
            ("sun letter: the lam goes as well", "هٰذِهِ السَّنَةِ", "haadzihis sanati", "هٰذِهِ ٱ" + "س" + SH + F + "نَةِ"),
            ("the first word keeps its article", "اَللّٰهُ أَكْبَرُ", "Allaahu akbaru", "اَللّٰهُ أَكْبَرُ"),
            ("pause form where the transliteration shows one", "اَللّٰهُ أَكْبَرُ", "Allaahu akbar", "اَللّٰهُ أَكْبَر" + SK),
            ("pause form in every phrase", "اَللّٰهُ أَكْبَرُ، اَللّٰهُ أَكْبَرُ", "Allaahu akbar, Allaahu akbar", "اَللّٰهُ أَكْبَر" + SK + "، اَللّٰهُ أَكْبَر" + SK),
            ("tanwin is read out", "رَكْعَةً", "rak'atan", "رَكْعَةً"),
            ("a vowel ending the transliteration stays", "أَدَاءِ", "adaa-i", "أَدَاءِ"),
        ]
        for what, arabic, latin, spoken in cases:
            with self.subTest(what):
                self.assertEqual(g.arabic_for_speech(arabic, latin), spoken)


if __name__ == "__main__":
    unittest.main()
