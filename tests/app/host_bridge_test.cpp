/*
 * Checks how a call to the Java host gets its signature, is looked up and is traced. RecordingHost
 * takes the host's place: a test registers methods on it, calls through HostBridge's static
 * functions, then reads the calls that reached the host and the "host" trace events. The host and
 * the recorder are set up before the calls they observe.
 */
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "eng/core/Trace.h"

TEST(HostSignature, BuiltFromArgumentAndResultCodes) {
    struct Case {
        HostArgs args;
        HostResult result;
        const char* expected;
    };
    // These are JNI descriptors: argument codes stand in the brackets with nothing between them,
    // and the result code follows. Z is boolean, V is void, and a class is its slashed name
    // between L and a semicolon.
    const Case cases[] = {
        {{}, HostResult::Void, "()V"},
        {{std::string("a")}, HostResult::Void, "(Ljava/lang/String;)V"},
        {{std::string("a"), std::string("b")}, HostResult::Void, "(Ljava/lang/String;Ljava/lang/String;)V"},
        {{true}, HostResult::Void, "(Z)V"},
        {{}, HostResult::Bool, "()Z"},
        {{}, HostResult::String, "()Ljava/lang/String;"},
        {{std::string("url")}, HostResult::String, "(Ljava/lang/String;)Ljava/lang/String;"},
    };
    for (const auto& c : cases) EXPECT_EQ(HostBridge::signature(c.args, c.result), c.expected);
}

TEST(HostBridge, FoundMethodIsCalledAndTraced) {
    RecordingHost host;
    // The string given here only sets the argument's type; the call below passes a different one
    // and still matches.
    host.add("wrapper/CreativeWrapper", "getStringFromURL", {std::string()}, HostResult::String);
    eng::TraceRecorder trace;
    EXPECT_EQ(HostBridge::callString("com/orvikstudio/wrapper/CreativeWrapper", "getStringFromURL",
                                     {std::string("http://127.0.0.1/x")}),
              "answer");
    ASSERT_EQ(host.calls.size(), 1u);
    auto lines = trace.events("host");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("class":"com/orvikstudio/wrapper/CreativeWrapper")"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("signature":"(Ljava/lang/String;)Ljava/lang/String;")"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("args":["http://127.0.0.1/x"])"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("found":true)"), std::string::npos);
}

TEST(HostBridge, FailedLookupAnswersFalseOrEmptyAndIsTraced) {
    RecordingHost host;
    // Registered with another signature: the lookup must not find it.
    host.add("wrapper/CreativeWrapper", "isTablet", {std::string()}, HostResult::Bool, true);
    eng::TraceRecorder trace;
    // The lookup asks for ()Z while the registered method is (Ljava/lang/String;)Z, so a matching
    // name is not enough.
    EXPECT_FALSE(HostBridge::callBool("com/orvikstudio/wrapper/CreativeWrapper", "isTablet"));
    EXPECT_EQ(HostBridge::callString("com/orvikstudio/wrapper/CreativeWrapper", "getCountry"), "");
    // A void call returns nothing that could show the failure, so the empty call list and the
    // trace line have to.
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logScreen", {std::string("SceneMenu")});
    EXPECT_TRUE(host.calls.empty());
    auto lines = trace.events("host");
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) EXPECT_NE(l.find(R"("found":false)"), std::string::npos) << l;
}
