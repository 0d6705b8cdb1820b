#pragma once
// The language of the prompts (games' instructions, praise, titles). As designed they are the
// first language's recordings on every screen; parents may have them in another language of the
// table, or follow the screen's. The few words and pictures that the game otherwise keeps in the
// first language with them (praise headlines, the lessons' titles and meanings, the Eid greeting,
// the cards' meanings) go with the prompts, so what a child reads there is what they hear.
//
// A setting is a language's number in the table of words, or kFollow. Parents' choice is stored;
// an option of this run (command line, options file) stands over it until parents choose again.

#include <optional>
#include <string>
#include <string_view>

#include "words/WordsTable.h"

class Voices {
public:
    static constexpr const char* kRecordKey = "VOICES";
    static constexpr int kFollow = -1;

    // The choices in the order the parents' switch steps through them: every language of the
    // table, then the screen's.
    static int choiceCount();
    static int choice(int index);
    static int indexOf(int setting);

    // The setting in force.
    static int setting();
    // Parents' choice: stored, and in force from now on (over this run's option too).
    static void choose(int setting);
    // This run's option, over what is stored (nullopt: none).
    static void forRun(std::optional<int> setting);

    // "id", "en" (a language's code) or "follow"; nullopt for anything else.
    static std::optional<int> parse(std::string_view name);
    static std::string name(int setting);
    // Every name, "id|en|follow", for the help.
    static std::string names();

    // The language the prompts speak in now.
    static Language language();
    // A prompt's recording: "<that language's voice folder>/<name>".
    static std::string promptPath(std::string_view name);
    // A picture that goes with the prompts, under its name in their language.
    static std::string picture(std::string_view name);
    // A word that goes with the prompts, in their language.
    static const std::string& word(words::Key key);
};
