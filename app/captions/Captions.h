#pragma once
// Captions: while a voice plays, its words stand on screen in the current language. The audio
// player tells when an effect starts; each frame the caption follows the newest voice still
// playing, so it goes when the voice ends or is stopped. The caption is a small node tree
// (named "caption") on the running scene, placed in the band of the screen its buttons, texts
// and faces leave most free.

#include <string>

#include "words/WordsTable.h"

class Captions {
public:
    // Key of the stored switch (off by default).
    static constexpr const char* kRecordKey = "CAPTIONS";

    // Stored switch or --captions.
    static bool enabled();
    static bool stored();
    static void setStored(bool on);
    // --captions: on for this run whatever is stored.
    static void forceOn(bool on);

    // Listens to the player (once, at launch). Harmless while captions are off.
    static void install();
    // Removes the listener and any caption (tests).
    static void uninstall();

    // The caption's lines for a played path, "" when the voice has no words: in the language of
    // the recording (the folder it lies in), so that they say what is heard; a language-free
    // sound's in `language`.
    // first: the words (or a recitation's transliteration); second: a recitation's meaning.
    struct Lines {
        std::string first, second;
        bool recitation = false;
        bool empty() const { return first.empty(); }
    };
    static Lines linesFor(const std::string& path, Language language);
};
