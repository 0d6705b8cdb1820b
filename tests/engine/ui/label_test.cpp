/*
 * Checks how a Label turns a string into lines, a content size and a picture, and how that picture
 * reaches a frame. Layout tests read sizes, lines and textRect straight from the label, with
 * widthOf as their ruler. Picture tests count or box the pixels of textImage or of a frame from
 * uitest::render, while RecordingRenderer shows which textures were made and drawn. Asset roots
 * and fallback fonts are shared by the whole process, so the tests that set them clear them again,
 * and the strict run happens in a child process.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "eng/core/Files.h"
#include "eng/core/Trace.h"
#include "eng/scene/DumpWriter.h"
#include "eng/ui/Label.h"
#include "ui_test_support.h"

using namespace eng;
using uitest::kFont;

namespace {

// A label without a box is as wide as its text, so a throwaway one serves as a ruler. The result
// compares only with labels of the same font and size, hence the default of 20 that the wrapping
// tests use too.
float widthOf(const std::string& text, float size = 20) {
    return Label::create(text, kFont, size)->getContentSize().width;
}

// Puts one space between lines and none before the first: {"a", "b"} gives "a b". The result
// equals the wrapped text only if each break took the place of exactly one space.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? " " : "") + lines[i];
    return s;
}

// Counts even the faintest edge pixel, so it is of use only on a picture or frame whose background
// is fully transparent.
bool opaque(Color4B c) {
    return c.a > 0;
}

}  // namespace

TEST(LabelLayout, ContentFollowsTextWithoutABoxAndTheBoxWithOne) {
    auto free = Label::create("Ramadan", kFont, 20);
    EXPECT_GT(free->getContentSize().width, 40);
    EXPECT_FLOAT_EQ(free->getContentSize().height, free->getLineHeight());
    EXPECT_EQ(free->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto boxed = Label::createWithTTF("99", kFont, 30, {100, 50}, HAlign::Center, VAlign::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(100, 50));

    // Only one side fixed: the other follows the text.
    auto tall = Label::createWithTTF("a", kFont, 20, {0, 80});
    EXPECT_EQ(tall->getContentSize().height, 80);
    EXPECT_FLOAT_EQ(tall->getContentSize().width, widthOf("a"));

    auto empty = Label::create("", kFont, 20);
    // No text means no lines at all, not one blank line: the height is 0 rather than one line
    // height.
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getStringNumLines(), 0);
    EXPECT_TRUE(empty->textImage().empty());
}

TEST(LabelLayout, TextBlockIsPlacedInTheBoxByAlignment) {
    // The box is far larger than "Hi" at size 24, so the alignments put the text at clearly
    // different places. The cases cover each horizontal and each vertical value at least once, not
    // every pair.
    const float W = 300, H = 120;
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},      {HAlign::Center, VAlign::Top},
                          {HAlign::Right, VAlign::Top},     {HAlign::Left, VAlign::Center},
                          {HAlign::Center, VAlign::Center}, {HAlign::Right, VAlign::Bottom}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        auto l = Label::createWithTTF("Hi", kFont, 24, {W, H}, c.h, c.v);
        const Rect r = l->textRect();
        // Stops here if nothing was laid out, since an empty rectangle at the origin would pass
        // the Left and Bottom checks.
        ASSERT_GT(r.size.width, 0);
        switch (c.h) {
            case HAlign::Left:
                EXPECT_NEAR(r.minX(), 0, 1);
                break;
            case HAlign::Center:
                EXPECT_NEAR(r.midX(), W / 2, 1);
                break;
            case HAlign::Right:
                EXPECT_NEAR(r.maxX(), W, 1);
                break;
        }
        // The label's y grows upwards: a block at the top ends at maxY 120, one at the bottom
        // starts at minY 0.
        switch (c.v) {
            case VAlign::Top:
                EXPECT_NEAR(r.maxY(), H, 1);
                break;
            case VAlign::Center:
                EXPECT_NEAR(r.midY(), H / 2, 1);
                break;
            case VAlign::Bottom:
                EXPECT_NEAR(r.minY(), 0, 1);
                break;
        }
    }
}

TEST(LabelLayout, LinesOfAMultiLineLabelAlignAgainstEachOther) {
    // Without a box, lines align within the widest one.
    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        SCOPED_TRACE(int(h));
        // A narrow line above a wide one: only the narrow one has room to move, so its place shows
        // the alignment.
        auto l = Label::createWithTTF("iii\nWWWWWW", kFont, 20, {}, h);
        const Image& img = l->textImage();
        // Picture rows count from the top, so rows 0 to lh hold "iii" and the next lh rows hold
        // "WWWWWW".
        const int lh = int(l->getLineHeight());
        // Horizontal ink extent of the rows [r0, r1) of the picture.
        auto ink = [&](int r0, int r1) {
            // Starts with an impossible extent. A band without ink keeps x1 at -1, which the
            // ASSERT_GE on s1 below catches.
            int x0 = img.width, x1 = -1;
            // The line height was cut to a whole number, so the second band is also kept within
            // the picture's real height.
            for (int y = r0; y < std::min(r1, img.height); ++y)
                for (int x = 0; x < img.width; ++x)
                    if (img.at(x, y).a > 0) x0 = std::min(x0, x), x1 = std::max(x1, x);
            return std::pair{x0, x1};
        };
        const auto [s0, s1] = ink(0, lh);
        const auto [w0, w1] = ink(lh, 2 * lh);
        ASSERT_GE(s1, 0);
        switch (h) {
            case HAlign::Left:
                EXPECT_NEAR(s0, w0, 3);
                break;
            case HAlign::Center:
                // The sum of both ends is twice the middle, so a tolerance of 4 lets the two
                // middles differ by 2 pixels.
                EXPECT_NEAR(s0 + s1, w0 + w1, 4);
                break;
            case HAlign::Right:
                EXPECT_NEAR(s1, w1, 3);
                break;
        }
        // Shows that the bands really hold a short and a long line. Two lines of equal width would
        // pass all three alignments.
        EXPECT_LT(s1 - s0, (w1 - w0) / 2);
    }
}

TEST(LabelWrap, GreedyWrappingKeepsEveryWordAndEachLineWithinTheWidth) {
    const std::string text = "Selamat Hari Raya Idul Fitri mohon maaf lahir dan batin";
    struct Case {
        const char* what;
        Size box;
        float maxLine;
    };
    // All three cases must wrap at 150. A 0 leaves that side or limit unset, and in the last case
    // the box's 150 wins over the larger limit of 600.
    const Case cases[] = {
        {"max line width", {}, 150}, {"box width", {150, 0}, 0}, {"box beats max", {150, 0}, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = Label::createWithTTF(text, kFont, 20, c.box);
        // Set after the label was made, so the setter itself has to lead to new lines and a new
        // content size.
        if (c.maxLine > 0) l->setMaxLineWidth(c.maxLine);
        const auto& lines = l->getLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(joined(lines), text);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(widthOf(lines[i]), 150) << lines[i];
            // Greedy: the next line's first word would not have fitted.
            if (i + 1 < lines.size()) {
                // For a line of one word find gives npos, and substr then takes the whole line as
                // that word.
                const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
                EXPECT_GT(widthOf(lines[i] + " " + next), 150) << lines[i] << " + " << next;
            }
        }
        EXPECT_FLOAT_EQ(l->getContentSize().height, lines.size() * l->getLineHeight());
        // Without a box the content is as wide as the widest line, which may fall short of 150.
        // With a box it is the box's width, whatever the lines need.
        if (c.box.width == 0)
            EXPECT_LE(l->getContentSize().width, 150);
        else
            EXPECT_EQ(l->getContentSize().width, 150);
    }
}

TEST(LabelWrap, NewlinesAndOverlongWords) {
    auto l = Label::create("satu\n\ntiga", kFont, 20);
    // The blank line between two newlines is kept and takes a full line height, hence three
    // heights below.
    EXPECT_EQ(l->getLines(), (std::vector<std::string>{"satu", "", "tiga"}));
    EXPECT_FLOAT_EQ(l->getContentSize().height, 3 * l->getLineHeight());

    // A word wider than the line is cut between characters, never inside a UTF-8 sequence.
    auto word = Label::create("ééééééééééééééééé", kFont, 20);
    word->setMaxLineWidth(60);
    ASSERT_GE(word->getStringNumLines(), 3);
    std::string rejoined;
    for (const auto& line : word->getLines()) {
        EXPECT_LE(widthOf(line), 60);
        // Each é is two bytes in UTF-8, so an odd byte count would mean a line ends in the middle
        // of one.
        EXPECT_EQ(line.size() % 2, 0u) << "split inside a character";
        rejoined += line;
    }
    // Joined without spaces, because a cut inside a word must neither drop nor add anything.
    EXPECT_EQ(rejoined, "ééééééééééééééééé");

    // Narrower than one character: still one character per line, no endless loop.
    auto narrow = Label::create("WWW", kFont, 20);
    narrow->setMaxLineWidth(2);
    EXPECT_EQ(narrow->getLines(), (std::vector<std::string>{"W", "W", "W"}));
}

TEST(LabelText, SetStringRelaysOutAtOnceAndRasterizesOnDemand) {
    auto l = Label::create("1", kFont, 20);
    const float narrow = l->getContentSize().width;
    // A copy, not a reference: the label draws a new picture after setString, and the old width is
    // still needed then.
    const Image before = l->textImage();
    l->setString("1000");
    EXPECT_GT(l->getContentSize().width, narrow * 3);
    EXPECT_EQ(l->getString(), "1000");
    const Image& after = l->textImage();
    EXPECT_GT(after.width, before.width * 3);

    // A redraw after setString creates a new texture; drawing again without a change does not.
    uitest::RecordingRenderer rec;
    rec.drawTree(*l);
    rec.drawTree(*l);
    // Two draws of "1000" share one texture. Only the new text "7" brings the count to 2.
    EXPECT_EQ(rec.texturesCreated, 1);
    l->setString("7");
    rec.drawTree(*l);
    EXPECT_EQ(rec.texturesCreated, 2);
    // This list grows with each draw, not with each texture made: two draws of "1000" and one of
    // "7" give three entries, so index 2 is the "7".
    ASSERT_EQ(rec.textures.size(), 3u);
    EXPECT_EQ(rec.textures[2].dst, l->textRect());
}

// Once drawn, the texture is the label's one copy of its picture; asking for the picture again
// draws the same text again, and another renderer still gets it.
TEST(LabelText, TheTextPictureIsKeptOnlyUntilItsTextureExists) {
    auto l = Label::create("Kelvara 15", kFont, 20);
    // Copied so that the pixels can be compared after the draw, when the label has let go of its
    // own picture and must draw it again.
    const Image before = l->textImage();
    ASSERT_FALSE(before.empty());
    uitest::RecordingRenderer rec;
    rec.drawTree(*l);
    EXPECT_EQ(rec.texturesCreated, 1);
    const Image& again = l->textImage();
    EXPECT_EQ(again.width, before.width);
    EXPECT_EQ(again.pixels, before.pixels);
    uitest::RecordingRenderer other;
    other.drawTree(*l);
    // The second renderer cannot use the texture made for the first, so the label has to supply
    // its picture once more.
    ASSERT_EQ(other.textures.size(), 1u);
    EXPECT_EQ(other.textures[0].dst, l->textRect());
}

TEST(LabelLook, OutlineAndShadowAddTheirOwnPixels) {
    const Color4B fill{255, 255, 255, 255};
    auto plain = Label::create("Ied", kFont, 30);
    plain->setTextColor(fill);
    const Image plainImg = plain->textImage();
    // Counts nearly opaque pixels only. Soft glyph edges would blur the comparison with the
    // outlined label, where they mix with the outline's colour.
    const int fillPixels = uitest::count(plainImg, [](Color4B c) { return c.a > 200; });

    auto outlined = Label::create("Ied", kFont, 30);
    outlined->enableOutline({255, 0, 0, 255}, 3);
    // The outline widens the label by its width on both sides.
    EXPECT_NEAR(outlined->getContentSize().width, plain->getContentSize().width + 6, 0.01);
    // An outline of 3 adds 3 on each side: 6 in width and 6 in height.
    EXPECT_NEAR(outlined->getContentSize().height, plain->getContentSize().height + 6, 0.01);
    const Image& o = outlined->textImage();
    const int red = uitest::count(o, [](Color4B c) { return c.a > 200 && c.r > 200 && c.g < 60; });
    // The outline has no green, so strong green can come only from the white fill.
    const int white = uitest::count(o, [](Color4B c) { return c.a > 200 && c.g > 200; });
    EXPECT_GT(red, fillPixels / 2);                   // a ring around every glyph
    EXPECT_NEAR(white, fillPixels, fillPixels / 10);  // the fill stays on top, unchanged

    auto shadowed = Label::create("Ied", kFont, 30);
    // The offset points right and down, with no blur. It leaves the content size alone but
    // stretches textRect: maxX moves by +4 and minY by -4.
    shadowed->enableShadow({0, 0, 255, 255}, {4, -4}, 0);
    EXPECT_EQ(shadowed->getContentSize(), plain->getContentSize());  // the shadow is outside the layout
    const Rect sr = shadowed->textRect();
    const Rect pr = plain->textRect();
    EXPECT_NEAR(sr.maxX(), pr.maxX() + 4, 0.5);
    EXPECT_NEAR(sr.minY(), pr.minY() - 4, 0.5);
    const Image& s = shadowed->textImage();
    const int blue = uitest::count(s, [](Color4B c) { return c.a > 200 && c.b > 200 && c.r < 60; });
    // Most of the shadow lies under the fill and is not seen, so only a part of the fill's pixel
    // count is asked for.
    EXPECT_GT(blue, fillPixels / 4);
    // Bottom-right corner of the picture holds shadow only.
    auto shadowBox = uitest::inkBox(s, [](Color4B c) { return c.b > 200 && c.r < 60 && c.a > 0; });
    auto fillBox = uitest::inkBox(s, [](Color4B c) { return c.r > 200 && c.a > 200; });
    // Both boxes come from the same picture, so their distance is the shadow's offset alone.
    // inkBox measures y upwards, which puts the lower shadow at the smaller minY.
    EXPECT_NEAR(shadowBox.maxX() - fillBox.maxX(), 4, 1);
    EXPECT_NEAR(fillBox.minY() - shadowBox.minY(), 4, 1);

    // A blur spreads the shadow beyond the sharp copy.
    auto blurred = Label::create("Ied", kFont, 30);
    blurred->enableShadow({0, 0, 255, 255}, {4, -4}, 2);
    EXPECT_GT(blurred->textImage().width, s.width);
    shadowed->disableShadow();
    // Switching the shadow off must also give back the room it took in the picture.
    EXPECT_EQ(shadowed->textImage().width, plainImg.width);
}

TEST(LabelDraw, TextLandsInsideItsBoxInTheFrameWithNodeColourAndOpacity) {
    auto l = Label::createWithTTF("Zakat", kFont, 28, {160, 60}, HAlign::Center, VAlign::Center);
    l->setTextColor({255, 0, 0, 255});
    l->setPosition(100, 50);  // centre anchor: box spans (20..180, 20..80)
    const Image img = uitest::render(*l, 200, 100);
    const Rect ink = uitest::inkBox(img, [](Color4B c) { return c.r > 128; });
    ASSERT_GT(ink.size.width, 40);
    EXPECT_GE(ink.minX(), 20);
    EXPECT_LE(ink.maxX(), 180);
    EXPECT_GE(ink.minY(), 20);
    EXPECT_LE(ink.maxY(), 80);
    EXPECT_NEAR(ink.midX(), 100, 3);

    l->setOpacity(0);
    EXPECT_EQ(uitest::count(uitest::render(*l, 200, 100), opaque), 0);
    l->setOpacity(255);
    l->setColor({0, 255, 0});  // tints red text to black
    const Image tinted = uitest::render(*l, 200, 100, {255, 255, 255, 255});
    // Node colour multiplies text colour: (255, 0, 0) by (0, 255, 0) gives black. The test on
    // green leaves out the white background, so only red that survived the tint would count.
    EXPECT_EQ(uitest::count(tinted, [](Color4B c) { return c.r > 128 && c.g < 100; }), 0);
}

// A label whose text changes draws its new picture into the texture it has (larger than the
// picture once the text has changed): the frame must be the one a new label of that text draws,
// scaled and turned copies included, whose filter reads beside the picture.
TEST(LabelDraw, AChangedTextDrawsAsANewLabelOfThatTextDoes) {
    struct Case {
        const char* name;
        float scale, rotation;
        bool effects;  // outline and shadow, two lines
    };
    const Case cases[] = {{"plain", 1, 0, false},
                          {"plain, scaled", 1.7f, 0, false},
                          {"plain, turned", 1, 12, false},
                          {"outline and shadow, scaled", 1.3f, 0, true}};
    const char* const texts[] = {"Skor 100000", "Skor 9", "Skor 12345678", "Skor 31"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the changing label and the fresh ones alike, so that any difference between their
        // frames comes from the change of text.
        auto make = [&](const char* text) {
            auto l = Label::create(text, kFont, 24);
            l->setTextColor({250, 200, 40, 255});
            if (c.effects) {
                l->setString(std::string(text) + "\nlagi");
                l->enableOutline({20, 20, 120, 255}, 2);
                l->enableShadow({0, 0, 0, 160}, {3, -3}, 1);
            }
            l->setPosition(200, 100);
            l->setScale(c.scale);
            l->setRotation(c.rotation);
            return l;
        };
        auto changing = make(texts[0]);
        // Draws once before any change, so that the label has already been through a frame when
        // its text is replaced.
        uitest::render(*changing, 400, 200);
        // The texts shrink, grow past the first one and shrink again. Leftovers of a longer text
        // and a picture that outgrows the earlier one would both show up as different pixels.
        for (const char* text : texts) {
            changing->setString(c.effects ? std::string(text) + "\nlagi" : text);
            const Image changed = uitest::render(*changing, 400, 200, {30, 60, 90, 255});
            const Image fresh = uitest::render(*make(text), 400, 200, {30, 60, 90, 255});
            EXPECT_EQ(changed.pixels, fresh.pixels) << text;
        }
    }
}

TEST(LabelDraw, RasterizesAtTheScreenResolutionWithTheSameLayout) {
    auto l = Label::create("Sahur", kFont, 20);
    l->enableOutline({0, 0, 0, 255}, 1);
    // Anchored at its corner, the label keeps its origin at (5, 5), which lies at pixel (10, 10)
    // at scale 2. The ink's left edge should therefore double as well.
    l->setAnchorPoint({0, 0});
    l->setPosition(5, 5);
    const Size layout = l->getContentSize();
    const Rect at1 = uitest::inkBox(uitest::render(*l, 200, 100, {0, 0, 0, 0}, 1), opaque);
    const int w1 = l->textImage().width;

    const Rect at2 = uitest::inkBox(uitest::render(*l, 200, 100, {0, 0, 0, 0}, 2), opaque);
    // The scale changes only the pixels: the content size stays in layout units.
    EXPECT_EQ(l->getContentSize(), layout);
    EXPECT_NEAR(l->textImage().width, 2 * w1, 3);  // twice the pixels, not a stretched copy
    EXPECT_NEAR(at2.size.width, 2 * at1.size.width, 3);
    EXPECT_NEAR(at2.size.height, 2 * at1.size.height, 3);
    EXPECT_NEAR(at2.minX(), 2 * at1.minX(), 2);

    // Back at scale 1 the picture must shrink again and not stay at the finest resolution used so
    // far.
    uitest::render(*l, 200, 100, {0, 0, 0, 0}, 1);
    EXPECT_EQ(l->textImage().width, w1);
}

TEST(LabelFont, MissingFontIsReportedAndLeavesAnEmptyLabel) {
    // Has to exist before the label, since the missing font is reported while the label is being
    // made and used.
    TraceRecorder trace;
    auto l = Label::createWithTTF("teks", "fonts/Not There.ttf", 20, {100, 40});
    EXPECT_FALSE(l->hasFont());
    EXPECT_EQ(l->getContentSize(), Size(100, 40));
    EXPECT_EQ(l->getString(), "teks");
    EXPECT_TRUE(l->textImage().empty());
    const auto events = trace.events("missing_asset");
    // One report only, although the label was laid out and asked for its picture.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"font\""), std::string::npos);
    EXPECT_NE(events[0].find("fonts/Not There.ttf"), std::string::npos);
    uitest::RecordingRenderer rec;
    rec.drawTree(*l);
    EXPECT_TRUE(rec.textures.empty());
}

TEST(LabelFontDeathTest, MissingFontStopsAStrictRun) {
    // The statement runs in a child process, so the strict setting ends with it and does not reach
    // other tests. The child must exit with code 3 and name the font on stderr.
    EXPECT_EXIT(
        {
            AssetCheck::setStrict(true);
            Label::create("x", "fonts/Strictly Missing.ttf", 20);
        },
        testing::ExitedWithCode(3), "Strictly Missing");
}

TEST(LabelFont, FontsAreFoundAmongTheAssetRoots) {
    Files::setAssetRoots({"/usr/share/fonts/truetype"});
    auto l = Label::create("ok", "dejavu/DejaVuSans.ttf", 20);
    // Cleared before the checks: a label that has found its font must keep it without the roots.
    Files::setAssetRoots({});
    EXPECT_TRUE(l->hasFont());
    EXPECT_GT(l->getContentSize().width, 0);
}

TEST(LabelDump, DescribeWritesTheText) {
    // Writes each field as "key=value;" in the order it arrives. Comparing the whole string also
    // fails on a field too many.
    struct Capture : DumpWriter {
        std::ostringstream out;
        void field(std::string_view k, std::string_view v) override { out << k << "=" << v << ";"; }
        void field(std::string_view k, double v) override { out << k << "=" << v << ";"; }
        void field(std::string_view k, bool v) override { out << k << "=" << v << ";"; }
    } w;
    auto l = Label::create("Takbir", kFont, 20);
    l->describe(w);
    EXPECT_EQ(w.out.str(), "text=Takbir;");
    EXPECT_STREQ(l->typeName(), "Label");
}

TEST(LabelFont, TextItsFontCannotDrawFallsBackWholeAndArabicRunsRightToLeft) {
    const std::string comic = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
    const std::string amiri = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";
    // The first fallback does not exist and must be passed over in favour of the second. The list
    // applies to all labels until it is cleared at the end.
    Label::setFallbackFonts({"/nowhere/Missing.ttf", amiri});
    struct Case {
        const char* text;
        // Refers to one of the two strings above, which outlive the cases.
        const std::string& font;
    } cases[] = {
        {"Sari", comic},
        {"Zo\xc3\xab Jos\xc3\xa9", comic},  // Latin-1 accents: the face has them
        {"\xc4\x92"
         "ko",
         amiri},                       // Ē: it has not
        {"\xd8\xa7 \xd8\xa8", amiri},  // ا ب
    };
    for (const auto& c : cases) {
        auto l = Label::create(c.text, comic, 40);
        // One letter the chosen font lacks moves the whole label to the fallback: "Ēko" is drawn
        // in it entirely, "ko" included.
        EXPECT_EQ(l->drawnWithFont(), c.font) << c.text;
        EXPECT_GT(l->getContentSize().width, 0) << c.text;
    }
    // Alif, the tall stroke, is the first letter: right to left it stands at the right end.
    auto arabic = Label::create("\xd8\xa7 \xd8\xa8", comic, 40);
    const Image& image = arabic->textImage();
    ASSERT_GT(image.width, 10);
    // Gives the ink count of the fullest pixel column in [x0, x1). Pixels are four bytes each, row
    // after row, with alpha as the fourth, hence the + 3.
    auto inkHeight = [&](int x0, int x1) {
        int most = 0;
        for (int x = x0; x < x1; ++x) {
            int n = 0;
            for (int y = 0; y < image.height; ++y)
                n += image.pixels[(size_t(y) * image.width + x) * 4 + 3] > 128;
            most = std::max(most, n);
        }
        return most;
    };
    // Compares the outer thirds: at a width of 90, columns 60 to 89 against 0 to 29. Laid out left
    // to right, the tall alif would stand in the left third and the check would fail.
    EXPECT_GT(inkHeight(image.width * 2 / 3, image.width), inkHeight(0, image.width / 3));
    // Later tests in this process would otherwise still fall back to these fonts.
    Label::setFallbackFonts({});
}
