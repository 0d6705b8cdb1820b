#pragma once
// The built-in table of words with a language added, as a newcomer would add one: a column of its
// own for every row. Its words are the English ones marked with kMark, so a screen can be read for
// any word that did not come from the new column; what the language is (its row of facts) is the
// English one but for its code, since a test build has no pictures or recordings of its own for it.

#include <string>
#include <string_view>

#include "app/words/Words.h"

namespace support {

inline constexpr std::string_view kThirdLanguageMark = "[3] ";
inline constexpr std::string_view kThirdLanguageCode = "xx";
inline constexpr auto kThirdLanguage = static_cast<Language>(2);

inline std::string tsvWithThirdLanguage() {
    static_assert(words::kLanguageCount == 2, "the built-in table has two languages");
    std::string t = "key\tIndonesian\tEnglish\tThird\n";
    auto row = [&t](std::string_view key, std::string_view a, std::string_view b, std::string_view c) {
        t.append(key).append("\t").append(a).append("\t").append(b).append("\t").append(c).append("\n");
    };
    row("@code", words::kCode[0], words::kCode[1], kThirdLanguageCode);
    const struct {
        const char* key;
        const std::string_view* of;
    } facts[] = {{"@pictures", words::kPictures},      {"@voices", words::kVoices},
                 {"@settings", words::kSettings},      {"@exit_ad", words::kExitAd},
                 {"@button", words::kButton},          {"@promo", words::kPromo},
                 {"@site_header", words::kSiteHeader}, {"@site_path", words::kSitePath}};
    for (const auto& f : facts) row(f.key, f.of[0], f.of[1], f.of[1]);
    // A line break is written "\n" in the table.
    auto cell = [](std::string_view text) {
        std::string c(text);
        for (size_t at; (at = c.find('\n')) != std::string::npos;) c.replace(at, 1, "\\n");
        return c;
    };
    for (const auto& r : words::kRows)
        row(r.key, cell(r.text[0]), cell(r.text[1]), std::string(kThirdLanguageMark) + cell(r.text[1]));
    return t;
}

}  // namespace support
