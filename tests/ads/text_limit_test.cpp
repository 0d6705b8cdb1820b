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
