/*
 * Checks how trace events are written as JSON lines, how a recorder collects them, and how missing
 * assets are reported through the same trace. The recorder has to exist before the events it is to
 * hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "eng/core/Files.h"
#include "eng/core/Trace.h"
#include "support/ScratchDir.h"

TEST(TraceFormat, ValuesAsJson) {
    struct Case {
        eng::TraceValue value;
        const char* json;
    };
    // Floats are written with the fewest digits that give back the same float, so 0.15f is not
    // widened to 0.15000000596. TraceJson goes in as it stands, without quotes or escapes.
    const Case cases[] = {
        {0.15f, "0.15"},
        {0.5f, "0.5"},
        {1.0f / 3, "0.33333334"},
        {2.5, "2.5"},
        {7, "7"},
        {0xFFFFFFFFu, "4294967295"},
        {true, "true"},
        {"say \"hi\"\n", "\"say \\\"hi\\\"\\n\""},
        {eng::TraceJson{"[\"a\",1]"}, "[\"a\",1]"},
    };
    for (const auto& c : cases) {
        const std::string line = eng::Trace::format(1.5, "x", {{"v", c.value}});
        EXPECT_EQ(line, std::string(R"({"t":1.5,"ev":"x","v":)") + c.json + "}") << c.json;
    }
}

TEST(TraceRecorder, KeepsOnlyWhatItWasAskedFor) {
    eng::TraceRecorder rec;
    eng::Trace::event("scene", {{"name", "SceneMenu"}});
    eng::Trace::event("effect", {{"id", 3}});
    EXPECT_EQ(rec.lines().size(), 2u);
    ASSERT_EQ(rec.events("effect").size(), 1u);
    EXPECT_NE(rec.events("effect")[0].find(R"("id":3)"), std::string::npos);
    rec.clear();
    EXPECT_TRUE(rec.lines().empty());
}

TEST(AssetCheck, DownloadsNeverStopAStrictRun) {
    const support::ScratchDir data("assetcheck");
    eng::Files::setWritablePath(data.path);
    eng::AssetCheck::setStrict(true);
    eng::TraceRecorder rec;
    // Each name is reported once a run, so a repeated test asks about a download not asked before.
    static int round = 0;
    const std::string download =
        eng::Files::writablePath() + "/internal/unit5_ads-" + std::to_string(++round) + ".png";
    eng::AssetCheck::missing("file", download);
    EXPECT_EQ(rec.events("missing_asset").size(), 1u);  // reported, and the run goes on
    // Runs in a child process, so the exit with code 3 does not end the test program.
    EXPECT_EXIT(eng::AssetCheck::missing("file", "internal/ButtonExit.png"), ::testing::ExitedWithCode(3),
                "");
    // Strictness is a program-wide setting and would otherwise carry over into later tests.
    eng::AssetCheck::setStrict(false);
}
