#pragma once
// The words of every voice, read from the voice scripts the asset generator speaks (copied into
// the asset tree as text/voices.tsv and text/prayers.json), so a caption says what its voice says.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class VoiceScripts {
public:
    struct Words {
        std::string id, en;
        const std::string& in(int language) const { return language == 1 ? en : id; }
    };
    struct Step {
        std::string sound;  // "sfx/niat_berpuasa1"
        std::string latin;
        Words meaning;
        int lesson = 0;
    };
    struct Lesson {
        int number = 0;
        std::string titleId, titleEn;
        std::vector<Step> steps;
    };
    // What a played voice says: a line of words, or a recitation step.
    struct Found {
        const Words* words = nullptr;
        const Step* step = nullptr;
        explicit operator bool() const { return words || step; }
    };

    // Loaded from the asset tree on first use; empty (every look-up fails) when the files are not
    // there or do not read.
    static VoiceScripts& instance();
    // Reads the two files' texts (tests give their own); false when either does not read.
    bool load(std::string_view voicesTsv, std::string_view prayersJson);
    bool loaded() const { return loaded_; }

    // By the path the player was given ("sfx/voices_id/true1.ogg", "sfx/voices_en/doa_zakat1.ogg",
    // "sfx/cowok_hai.ogg").
    Found byPath(std::string_view path) const;
    const Lesson* lesson(int number) const;

private:
    bool loaded_ = false;
    std::unordered_map<std::string, Words> lines_;
    std::vector<Lesson> lessons_;
};
