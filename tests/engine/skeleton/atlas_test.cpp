/*
 * Checks that atlas text becomes pages and named regions, and that malformed text gives a null
 * result with a message. One text mixes both region layouts over two pages, so the same lookups
 * cover explicit values, defaults and page numbers.
 */
#include <gtest/gtest.h>

#include "eng/skeleton/Atlas.h"

using eng::Atlas;

TEST(Atlas, ReadsPagesAndRegionsInBothLayouts) {
    // The classic layout with xy/size/orig/offset, and the newer bounds/offsets layout.
    const char* text =
        "\npage1.png\nsize: 128,64\nformat: RGBA8888\narm\n  rotate: true\n  xy: 2, 4\n"
        "  size: 10, 20\n  orig: 14, 24\n  offset: 1, 2\n  index: -1\nleg\nxy: 30,40\nsize: 5,6\n"
        "\npage2.png\nsize: 32, 32\nhead\n  bounds: 1, 2, 3, 4\n  offsets: 5, 6, 7, 8\n  rotate: 90\n";
    // The second argument is a directory put before each page's file name.
    auto atlas = Atlas::parse(text, "spine");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].file, "spine/page1.png");
    EXPECT_EQ(atlas->pages()[0].width, 128);
    EXPECT_EQ(atlas->pages()[1].file, "spine/page2.png");

    const auto* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->page, 0);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->x, 2);
    EXPECT_EQ(arm->y, 4);
    // Width and height stay as written even for a rotated region; they are not swapped.
    EXPECT_EQ(arm->width, 10);
    EXPECT_EQ(arm->height, 20);
    EXPECT_FLOAT_EQ(arm->originalWidth, 14);
    EXPECT_FLOAT_EQ(arm->offsetY, 2);

    const auto* leg = atlas->findRegion("leg");
    ASSERT_TRUE(leg);
    EXPECT_FALSE(leg->rotated);
    EXPECT_FLOAT_EQ(leg->originalWidth, 5) << "orig defaults to size";
    EXPECT_FLOAT_EQ(leg->originalHeight, 6);

    // In the newer layout bounds holds x, y, width, height, and offsets holds the offset pair
    // followed by the original size, so 8 is the original height. A rotate value of 90 counts as
    // rotated.
    const auto* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page, 1);
    EXPECT_TRUE(head->rotated);
    EXPECT_EQ(head->width, 3);
    EXPECT_FLOAT_EQ(head->offsetX, 5);
    EXPECT_FLOAT_EQ(head->originalHeight, 8);

    EXPECT_EQ(atlas->findRegion("tail"), nullptr);
}

TEST(Atlas, RejectsMalformedText) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "no page"},
        {"size: 4,4\n", "property before a page"},
        {"p.png\nr\n  xy: 1\n", "xy with one number"},
        {"p.png\nr\n  bounds: 1, 2, 3\n", "bounds with three numbers"},
    };
    for (const auto& c : cases) {
        // A new string for each case keeps an earlier message from passing the check.
        std::string error;
        EXPECT_EQ(Atlas::parse(c.text, "", &error), nullptr) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}
