#pragma once
// The words of every voice, as the asset generator speaks them: a line's words from the table of
// words ("voice.<name>"), a recitation's transliteration and meaning from the prayer texts (copied
// into the asset tree as text/prayers.json), so a caption says what its voice says.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "words/WordsTable.h"

class VoiceScripts {
public:
    // A text of the prayers in each language of the table, by its code ("id", "en").
    struct Text {
        std::vector<std::string> byLanguage;
        // A language the prayers lack reads as the first.
        const std::string& in(Language language) const;
    };
    struct Step {
        std::string sound;  // "sfx/niat_berpuasa1"
        std::string latin;
        Text meaning;
        int lesson = 0;
    };
    struct Lesson {
        int number = 0;
        Text title;
        std::vector<Step> steps;
    };
    // What a played voice says: a line of the table of words, or a recitation step.
    struct Found {
        std::string line;  // its key in the table of words ("voice.true1")
        const Step* step = nullptr;
        // The language of the folder it lies in; none for a language-free sound.
        std::optional<Language> spoken;
        explicit operator bool() const { return !line.empty() || step; }
    };

    // Loaded from the asset tree on first use; without recitations when the prayer texts are not
    // there or do not read.
    static VoiceScripts& instance();
    // Reads the prayer texts (tests give their own); false when they do not read.
    bool load(std::string_view prayersJson);
    bool loaded() const { return loaded_; }

    // By the path the player was given ("sfx/voices_id/true1.ogg", "sfx/voices_en/doa_zakat1.ogg",
    // "sfx/cowok_hai.ogg").
    Found byPath(std::string_view path) const;
    const Lesson* lesson(int number) const;

private:
    bool loaded_ = false;
    std::vector<Lesson> lessons_;
};
