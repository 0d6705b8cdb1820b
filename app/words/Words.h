#pragma once
// The words of the game, from the table of words (assets/text/words.tsv, built into the program):
// every text a screen shows and what every recording says, one column per language. The table
// also says what each language is: the prefix of its pictures' names, the folder of its
// recordings. A language the table does not have reads as the first one. A test may put a table
// of its own in place of the built-in one, with other languages.

#include <string>
#include <string_view>

#include "words/WordsTable.h"

class Words {
public:
    // How many languages the table in use has.
    static int count();
    // The language a stored number means: a number the table does not have means the first.
    static Language of(int stored);
    // The language after this one in the table, the first after the last (the menu's switch).
    static Language next(Language language);

    // Its short code ("id", "en").
    static const std::string& code(Language language);
    // The folder its recordings lie in ("sfx/voices_id").
    static const std::string& voiceFolder(Language language);
    // A picture's name in a language: the language's prefix before the last path component
    // ("SceneMenu/ButtonKartuLebaran.png" -> "SceneMenu/EN_ButtonKartuLebaran.png").
    static std::string picture(std::string_view name, Language language);
    // A build setting's key for its value in a language ("price_promo" -> "price_promo_en").
    static std::string setting(std::string_view key, Language language);
    // The house ad shown when the menu is left in a language.
    static int exitAd(Language language);
    // The menu's language button while the language is in force.
    static const std::string& button(Language language);
    // The promotion character's idle animation, its sign in the language.
    static const std::string& promoAnimation(Language language);
    // The more-apps page's header picture and its path on the apps site.
    static const std::string& siteHeader(Language language);
    static const std::string& sitePath(Language language);

    // A word in a language.
    static const std::string& text(words::Key key, Language language);
    // A word by a name known only at run time ("voice.true1"); nullptr when the table has none.
    static const std::string* find(std::string_view key, Language language);

    // Puts a table of the same form in place of the built-in one (tests). It must hold every key
    // of the built-in table, no other, and no empty cell; otherwise it is refused (false) and the
    // table in use stays.
    static bool use(std::string_view tsv);
    static void useBuiltIn();
};

// A word in the language in force (GlobalVar::language).
const std::string& word(words::Key key);
// The same with its "%s" replaced by `value` (a name or a folder, never read as a format).
std::string word(words::Key key, const std::string& value);
