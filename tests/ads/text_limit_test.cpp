// Server texts cut for a label: by characters, never through one, always valid UTF-8.

#include <gtest/gtest.h>

#include "ads/TextLimit.h"

TEST(ClipText, CountsCharactersAndKeepsValidText) {
    const std::string e = "\xE2\x80\xA6";     // the ellipsis
    const std::string r = "\xEF\xBF\xBD";     // the replacement character
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Case {
        std::string in;
        size_t max;
        std::string out;
    };
    const Case cases[] = {
        {"", 5, ""},
        {"short", 5, "short"},
        {"longer", 5, "longe" + e},
        {euro + euro + euro, 2, euro + euro + e},
        {"a" + euro, 2, "a" + euro},
        {"ok\xff", 5, "ok" + r},                 // a stray byte
        {"x\xE2\x82", 5, "x" + r + r},           // a sequence cut short
        {"\xC0\xAF", 5, r + r},                  // an overlong form
        {"\xED\xA0\x80", 5, r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", 5, r + r + r + r},  // past U+10FFFF
        {"\xF0\x9F\x98\x80!", 1, "\xF0\x9F\x98\x80" + e},
    };
    for (const auto& c : cases) EXPECT_EQ(ads::clipText(c.in, c.max), c.out) << c.in;
    EXPECT_EQ(ads::clipText(std::string(400 * 1024, 'A'), 80).size(), 80 + e.size());
}

// One line within a width: with a measure of 10 units per character, a text keeps what fits
// before the ellipsis, never cut inside a character, and line breaks become spaces.
TEST(FitOneLine, KeepsWhatFitsBeforeAnEllipsisOnOneLine) {
    const std::string e = "\xE2\x80\xA6";
    const std::string r = "\xEF\xBF\xBD";
    const std::string euro = "\xE2\x82\xAC";
    const auto width = [](std::string_view s) {
        float chars = 0;
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
        return chars * 10;
    };
    struct Case {
        std::string in;
        float max;
        std::string out;
    };
    const Case cases[] = {
        {"", 50, ""},
        {"fits!", 50, "fits!"},
        {"a line\nbreak", 120, "a line break"},
        {"too long", 50, "too" + e},   // the space before the cut goes
        {"abcdefgh", 50, "abcd" + e},  // four characters and the ellipsis: 50
        {euro + euro + euro + euro + euro + euro, 30, euro + euro + e},
        {std::string(80, '\xff'), 50, r + r + r + r + e},
        {"abc", 5, e},  // not even one character: the ellipsis alone
    };
    for (const auto& c : cases) {
        const std::string got = ads::fitOneLine(c.in, c.max, width);
        EXPECT_EQ(got, c.out) << c.in;
        EXPECT_TRUE(got.size() <= 3 || width(got) <= c.max || got == e) << c.in;
    }
}
