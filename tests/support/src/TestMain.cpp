// The main of every test program: the tests, then every thread they started ended in the
// program's order (eng/core/Threads.h), before main returns and the statics go.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "eng/core/Threads.h"

namespace {

class EndThreads : public ::testing::Environment {
public:
    void TearDown() override { eng::threads::endAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EndThreads);  // gtest owns it
    return RUN_ALL_TESTS();
}
