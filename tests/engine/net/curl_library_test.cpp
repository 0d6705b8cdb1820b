// libcurl is opened by the first request that goes online, not at start. Each case runs in a
// process of its own (the library is opened once per process), started afresh by the death-test
// machinery; the child prints what went wrong and exits 0 only when everything held.

#include <link.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <sstream>

#include "NetFixture.h"
#include "eng/core/Program.h"
#include "eng/net/CurlLibrary.h"
#include "eng/net/Downloader.h"
#include "eng/net/HttpClient.h"

using namespace eng;
using support::HttpResponse;

namespace {

// Loaded objects whose file name holds "libcurl.so", as the dynamic linker lists them.
int curlObjects() {
    int n = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* count) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libcurl.so")) ++*static_cast<int*>(count);
            return 0;
        },
        &n);
    return n;
}

// What the process has mapped, read the way a person at the shell would.
bool curlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl.so") != std::string::npos) return true;
    return false;
}

// Failures found in the child, one per line.
struct Problems {
    std::ostringstream out;
    void check(bool ok, const std::string& what) {
        if (!ok) out << what << "\n";
    }
    // The server's threads end first: the exit is checked for leaks under the thread checker.
    [[noreturn]] void exit(support::HttpServer& server) {
        server.stop();
        std::string text = out.str();
        std::fputs(text.c_str(), stderr);
        std::exit(text.empty() ? 0 : 1);
    }
};

struct Result {
    bool done = false;
    bool ok = false;
    int code = 0;
    std::string message;
};

}  // namespace

class CurlLibraryTest : public NetFixture {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // One download through the network thread, waited for on this (the main) thread.
    Result download(const std::string& path) {
        Downloader d;
        Result r;
        d.onTaskSuccess = [&](const DownloadTask&) { r = {true, true, 0, {}}; };
        d.onTaskError = [&](const DownloadTask&, int code, const std::string& msg) {
            r = {true, false, code, msg};
        };
        d.createDownloadFileTask(server.url(path), dir + "/got");
        pump([&] { return r.done; });
        return r;
    }
};

TEST_F(CurlLibraryTest, OpenedByTheFirstRequestThatGoesOnline) {
    server.route("/a", HttpResponse::ok("hello"));
    EXPECT_EXIT(
        {
            Problems p;
            p.check(!curlMapped() && curlObjects() == 0, "libcurl mapped before any request");

            setOffline(true);
            Result offline = download("/a");
            p.check(offline.done && !offline.ok, "an offline download did not fail");
            p.check(!curlMapped(), "libcurl opened by an offline request");
            setOffline(false);

            Result online = download("/a");
            p.check(online.ok, "the download failed: " + online.message);
            p.check(read(dir + "/got") == "hello", "the file does not hold the answer");
            p.check(curlMapped() && curlObjects() == 1, "libcurl not mapped after the request");
            p.check(HttpClient::httpGetText(server.url("/a"), 5) == std::optional<std::string>("hello"),
                    "the blocking fetch failed");
            p.exit(server);
        },
        ::testing::ExitedWithCode(0), "");
}

// A library that is not there, and one that is there but is not libcurl: every kind of request
// fails as the network failing, naming the file, and the process goes on and ends normally.
TEST_F(CurlLibraryTest, WithoutTheLibraryEveryRequestFailsAsANetworkFailure) {
    struct Case {
        const char* file;
        const char* logged;  // what the log says, once
    } cases[] = {
        {"libcurl-absent.so.4", "network unavailable, every request fails: cannot open libcurl-absent.so.4"},
        {"libz.so.1", "network unavailable, every request fails: libz.so.1 has no curl_global_init"},
    };
    server.route("/a", HttpResponse::ok("hello"));
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                net::setCurlLibraryFile(c.file);
                Problems p;
                for (int attempt = 0; attempt < 2; ++attempt) {
                    Result r = download("/a");
                    p.check(r.done, "a download never ended");
                    p.check(!r.ok && r.code == Downloader::kErrorNetwork,
                            "a download did not fail as the network");
                    p.check(r.message.find(c.file) != std::string::npos,
                            "the message names no file: " + r.message);
                }
                HttpClient::get(server.url("/a"));
                HttpClient::waitForIdle();
                p.check(HttpClient::httpGetText(server.url("/a"), 5) == std::nullopt,
                        "the blocking fetch answered");
                p.check(server.requests().empty(), "a request reached the server");
                p.check(net::curl() == nullptr && net::curlFailure().find(c.file) != std::string::npos,
                        "the failure names no file: " + net::curlFailure());
                p.exit(server);
            },
            ::testing::ExitedWithCode(0), c.logged)
            << c.file;
    }
}

// Workers racing to be first: the library is opened and initialised once, and every request of
// the race works.
TEST_F(CurlLibraryTest, ManyWorkersAskingAtOnceOpenItOnce) {
    server.route("/a", HttpResponse::ok("hello"));
    EXPECT_EXIT(
        {
            constexpr int kWorkers = 12;
            std::latch start(kWorkers);
            std::atomic<int> answered{0};
            std::vector<const net::Curl*> seen(kWorkers);
            std::vector<std::thread> workers;
            for (int i = 0; i < kWorkers; ++i)
                workers.emplace_back([&, i] {
                    start.arrive_and_wait();
                    seen[i] = net::curl();
                    if (HttpClient::httpGetText(server.url("/a"), 5) == std::optional<std::string>("hello"))
                        ++answered;
                });
            Result r = download("/a");
            for (auto& w : workers) w.join();
            Problems p;
            for (const net::Curl* c : seen) p.check(c && c == seen[0], "workers saw different tables");
            p.check(answered == kWorkers, std::to_string(answered) + " of the workers' fetches answered");
            p.check(r.ok, "the network thread's download failed: " + r.message);
            p.check(curlObjects() == 1, "libcurl is loaded " + std::to_string(curlObjects()) + " times");
            p.exit(server);
        },
        ::testing::ExitedWithCode(0), "");
}
