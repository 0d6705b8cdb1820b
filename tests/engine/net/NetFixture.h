#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "eng/core/MainThread.h"
#include "eng/scene/ActionManager.h"
#include "support/HttpServer.h"
#include "support/ScratchDir.h"

// A loopback server and a scratch directory; pump() runs the main-thread queue the way the frame
// loop does, until a condition holds.
class NetFixture : public ::testing::Test {
protected:
    support::HttpServer server;
    support::ScratchDir scratch{"net"};
    const std::string dir = scratch.path;

    void TearDown() override { server.stop(); }

    template <class Pred>
    bool pump(Pred done, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            eng::main_thread::drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        eng::main_thread::drain();
        return done();
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Names in the scratch directory (to catch temporary files left behind).
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
