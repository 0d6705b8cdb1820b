// The main of every test program: the tests, then every thread they started ended in the
// program's order (eng/core/Threads.h), before main returns and the statics go.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "eng/core/Threads.h"

namespace {

class EndThreads : public ::testing::Environment {
public:
    void TearDown() override { eng::threads::endAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    // A death test's child ends with std::exit: its threads end first there too (a thread still
    // running at exit is a thread checker's report, and worse a use of what exit frees).
    std::atexit([] { eng::threads::endAll(); });
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EndThreads);  // gtest owns it
    return RUN_ALL_TESTS();
}
