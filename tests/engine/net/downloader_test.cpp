/*
 * Runs Downloader against a loopback HTTP server and a scratch directory. A test routes an answer,
 * attaches handlers, creates a task and then pumps the main-thread queue until the outcome
 * arrives; without pumping, no queued handler would run. Most checks come in pairs: what the
 * handler was told, and what is left on disk, where files() would also show a forgotten temporary
 * file. The cases cover whole and refused bodies, server and network failures, parallel tasks,
 * size limits, a full disk, and downloaders destroyed while work is under way.
 */
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetFixture.h"
#include "eng/core/Trace.h"
#include "eng/net/Downloader.h"
#include "support/FullDisk.h"

#include <zlib.h>

#include <algorithm>

using namespace eng;
using support::HttpResponse;

namespace {

// One handler call. On success the code is 0 and the message is empty.
struct Outcome {
    std::string identifier;
    bool ok = false;
    int code = 0;
    std::string message;
};

// Collects every handler call of a downloader.
struct Recorder {
    // Needs no lock, because handlers run on the test's thread while pump() drains the queue.
    std::vector<Outcome> outcomes;
    // The handlers keep a pointer to this recorder, so it must exist for as long as the queue may
    // still run them.
    void attach(Downloader& d) {
        d.onTaskSuccess = [this](const DownloadTask& t) { outcomes.push_back({t.identifier, true, 0, {}}); };
        d.onTaskError = [this](const DownloadTask& t, int code, const std::string& msg) {
            outcomes.push_back({t.identifier, false, code, msg});
        };
    }
};

std::string bigBody() {
    // 256 KiB of the bytes 3, 10, 17 and so on, wrapping at 256. As 7 is odd, every byte value
    // occurs, zero included, so a body cut short or treated as a C string does not compare equal.
    std::string s(256 * 1024, '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

}  // namespace

class DownloaderTest : public NetFixture {};

TEST_F(DownloaderTest, FileArrivesWholeAndSuccessRunsOnTheMainThread) {
    const std::string body = bigBody();
    server.route("/ORVAds.json", HttpResponse::ok(body));
    Downloader d;
    Recorder rec;
    rec.attach(d);
    TraceRecorder trace;
    auto mainThread = std::this_thread::get_id();
    std::thread::id handlerThread;
    // Replaces only the success handler. The error handler from attach() stays, so a failed
    // download still ends the wait and is then caught by the check on ok.
    d.onTaskSuccess = [&](const DownloadTask& t) {
        handlerThread = std::this_thread::get_id();
        rec.outcomes.push_back({t.identifier, true, 0, {}});
    };

    // The test never creates the internal folder, so the download has to make it.
    auto task =
        d.createDownloadFileTask(server.url("/ORVAds.json"), dir + "/internal/ORVAds.json", "ORVAds.json");
    EXPECT_EQ(task->storagePath, dir + "/internal/ORVAds.json");
    ASSERT_TRUE(pump([&] { return !rec.outcomes.empty(); }));
    ASSERT_EQ(rec.outcomes.size(), 1u);
    EXPECT_TRUE(rec.outcomes[0].ok);
    EXPECT_EQ(rec.outcomes[0].identifier, "ORVAds.json");
    EXPECT_EQ(handlerThread, mainThread);
    EXPECT_EQ(read(dir + "/internal/ORVAds.json"), body);
    EXPECT_EQ(files(), std::vector<std::string>{"internal/ORVAds.json"});
    auto ev = trace.events("download");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("\"ok\":true"), std::string::npos) << ev[0];
    EXPECT_NE(ev[0].find("\"file\":\"" + dir + "/internal/ORVAds.json\""), std::string::npos) << ev[0];
}

// A server answer that must fail, with the code the error handler should receive; name becomes the
// last part of the test's name.
struct FailureCase {
    const char* name;
    HttpResponse response;
    int expectedCode;
};

class DownloadFailures : public DownloaderTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure reaches the error handler once, and neither a half file nor a temporary file is
// left; a file already at the target from an earlier run stays as it was.
TEST_P(DownloadFailures, ReportErrorAndLeaveTheOldFileAlone) {
    const FailureCase& c = GetParam();
    server.route("/file", c.response);
    const std::string target = dir + "/adicon3.png";
    { std::ofstream(target) << "earlier picture"; }
    // The total limit of one second is what ends the server that never answers, well within the
    // ten seconds pump() waits by default.
    DownloaderSettings settings;
    settings.connectTimeoutSeconds = 2;
    settings.totalTimeoutSeconds = 1;
    Downloader d(settings);
    Recorder rec;
    rec.attach(d);
    TraceRecorder trace;
    d.createDownloadFileTask(server.url("/file"), target, "adicon3.png");
    ASSERT_TRUE(pump([&] { return !rec.outcomes.empty(); }));
    // The condition never holds, so this keeps draining for 0.05 s. A second call of the handler
    // for the same task would arrive here and break the count of one below.
    pump([] { return false; }, 0.05);
    ASSERT_EQ(rec.outcomes.size(), 1u);
    EXPECT_FALSE(rec.outcomes[0].ok);
    EXPECT_EQ(rec.outcomes[0].code, c.expectedCode) << rec.outcomes[0].message;
    EXPECT_FALSE(rec.outcomes[0].message.empty());
    EXPECT_EQ(read(target), "earlier picture");
    EXPECT_EQ(files(), std::vector<std::string>{"adicon3.png"});
    auto ev = trace.events("download");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("\"ok\":false"), std::string::npos);
}

// The check sees the whole body off the main thread; a refused body goes nowhere and the file
// from before stays, an accepted one takes its place.
TEST_F(DownloaderTest, TheCheckLooksOffTheMainThreadAndARefusedBodyKeepsTheOldFile) {
    server.route("/bad", HttpResponse::ok("bad picture"));
    server.route("/good", HttpResponse::ok("good picture"));
    const std::string target = dir + "/adicon3.png";
    { std::ofstream(target) << "earlier picture"; }
    Downloader d;
    Recorder rec;
    rec.attach(d);
    // The check runs on another thread than the test, so everything it records goes through this
    // mutex.
    std::mutex seenMutex;
    std::vector<std::pair<std::thread::id, std::string>> seen;  // thread and body of every check
    // The check is given the path of the received body before that body takes the target's place.
    // An empty string accepts it; other text refuses it and turns up in the error message.
    d.check = [&](const DownloadTask& task, const std::string& file) {
        EXPECT_EQ(task.identifier, "adicon3.png");
        std::string body = read(file);
        std::lock_guard lock(seenMutex);
        seen.emplace_back(std::this_thread::get_id(), body);
        // Searching backwards from position 0 can match only there, so this asks whether the body
        // starts with "good".
        return body.rfind("good", 0) == 0 ? std::string() : std::string("not a picture");
    };
    d.createDownloadFileTask(server.url("/bad"), target, "adicon3.png");
    ASSERT_TRUE(pump([&] { return !rec.outcomes.empty(); }));
    ASSERT_EQ(rec.outcomes.size(), 1u);
    EXPECT_EQ(rec.outcomes[0].code, Downloader::kErrorRefused);
    EXPECT_NE(rec.outcomes[0].message.find("not a picture"), std::string::npos) << rec.outcomes[0].message;
    EXPECT_EQ(read(target), "earlier picture");
    EXPECT_EQ(files(), std::vector<std::string>{"adicon3.png"});

    d.createDownloadFileTask(server.url("/good"), target, "adicon3.png");
    ASSERT_TRUE(pump([&] { return rec.outcomes.size() == 2; }));
    EXPECT_TRUE(rec.outcomes[1].ok);
    EXPECT_EQ(read(target), "good picture");
    EXPECT_EQ(files(), std::vector<std::string>{"adicon3.png"});
    // Thread ids were stored rather than compared in the callback, so the main thread can hold
    // them against its own here.
    std::lock_guard lock(seenMutex);
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [thread, body] : seen) EXPECT_NE(thread, std::this_thread::get_id()) << body;
    EXPECT_EQ(seen[0].second, "bad picture");
    EXPECT_EQ(seen[1].second, "good picture");
}

// The status is a good 200 but the connection ends within the body, so success cannot be judged
// from the status alone.
HttpResponse dropped() {
    HttpResponse r = HttpResponse::ok(bigBody());
    r.mode = HttpResponse::Mode::DropMidBody;
    return r;
}
HttpResponse silent() {
    HttpResponse r;
    r.mode = HttpResponse::Mode::NeverAnswer;
    return r;
}

// An HTTP error reaches the handler as its own status, 404 or 503. A broken or silent connection
// has no usable status and becomes kErrorNetwork.
INSTANTIATE_TEST_SUITE_P(
    Net, DownloadFailures,
    ::testing::Values(FailureCase{"NotFound", HttpResponse::withStatus(404, "no"), 404},
                      FailureCase{"ServerError", HttpResponse::withStatus(503, "busy"), 503},
                      FailureCase{"DroppedMidBody", dropped(), Downloader::kErrorNetwork},
                      FailureCase{"NeverAnswers", silent(), Downloader::kErrorNetwork}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DownloaderTest, AddressesThatAreNotHttpAreRefusedWithoutTouchingTheNetwork) {
    Downloader d;
    Recorder rec;
    rec.attach(d);
    // The address doubles as the identifier, so a wrong code names the address that caused it.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url", ""})
        d.createDownloadFileTask(url, dir + "/x", url);
    ASSERT_TRUE(pump([&] { return rec.outcomes.size() == 4; }));
    for (auto& o : rec.outcomes) EXPECT_EQ(o.code, Downloader::kErrorInvalidURL) << o.identifier;
    EXPECT_TRUE(files().empty());
    // The addresses do not point at this server, so this rules out stray requests to it, while the
    // codes above show the refusal.
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(DownloaderTest, ClosedPortFailsAsNetworkError) {
    // Starting a server and stopping it yields a well-formed address on a port where nobody
    // listens any more.
    support::HttpServer closed;
    std::string url = closed.url("/x");
    closed.stop();
    Downloader d;
    Recorder rec;
    rec.attach(d);
    d.createDownloadFileTask(url, dir + "/x", "x");
    ASSERT_TRUE(pump([&] { return !rec.outcomes.empty(); }));
    EXPECT_EQ(rec.outcomes[0].code, Downloader::kErrorNetwork);
    EXPECT_TRUE(files().empty());
}

TEST_F(DownloaderTest, SeveralDownloadsAtOnceEachLandInTheirOwnFile) {
    const int n = 10;
    // Each body has its own number and length, from no padding for 0 to 9000 letters for 9, so
    // answers swapped or mixed between tasks would be noticed.
    auto body = [](int i) { return "picture " + std::to_string(i) + std::string(1000 * i, 'p'); };
    for (int i = 0; i < n; ++i) {
        // Each answer waits until every request has arrived: downloads made one after another
        // would get 500s here.
        server.route("/unit" + std::to_string(i), [&, i](const support::HttpRequest&) {
            return server.waitForRequests(n, 5) ? HttpResponse::ok(body(i)) : HttpResponse::withStatus(500);
        });
    }
    // One downloader per slot, as the house ads do, plus one downloader with several tasks.
    std::vector<std::unique_ptr<Downloader>> slots;
    Recorder rec;
    for (int i = 0; i < n; ++i) {
        // With n at 10, tasks 0 to 4 each create a downloader and 5 to 9 reuse the last one, which
        // therefore carries six tasks, 4 to 9.
        if (i < n / 2 || slots.empty()) {
            slots.push_back(std::make_unique<Downloader>());
            rec.attach(*slots.back());
        }
        std::string name = "unit" + std::to_string(i) + "_ads.png";
        slots.back()->createDownloadFileTask(server.url("/unit" + std::to_string(i)),
                                             dir + "/internal/" + name, name);
    }
    // The outcomes may come in any order, so the files are checked by name and the results only as
    // a group.
    ASSERT_TRUE(pump([&] { return rec.outcomes.size() == n; }));
    for (int i = 0; i < n; ++i) {
        std::string name = "unit" + std::to_string(i) + "_ads.png";
        EXPECT_EQ(read(dir + "/internal/" + name),
                  "picture " + std::to_string(i) + std::string(1000 * i, 'p'));
    }
    EXPECT_TRUE(std::all_of(rec.outcomes.begin(), rec.outcomes.end(), [](auto& o) { return o.ok; }));
    EXPECT_EQ(files().size(), static_cast<size_t>(n));
}

TEST_F(DownloaderTest, DestroyedDownloaderRunsNoHandlerAndLeavesNoTemporaryFile) {
    server.route("/slow", silent());
    HttpResponse late = HttpResponse::ok("late");
    late.delaySeconds = 0.2;
    server.route("/late", late);
    Recorder rec;
    {
        // Declared in an inner block while the recorder lives outside it, so a handler called too
        // late would still be recorded and fail the test.
        Downloader d;
        rec.attach(d);
        d.createDownloadFileTask(server.url("/slow"), dir + "/slow", "slow");
        d.createDownloadFileTask(server.url("/late"), dir + "/late", "late");
        // Both requests must have reached the server before the block ends. Otherwise the
        // destructor might meet tasks that had not started, and nothing would be in flight.
        ASSERT_TRUE(server.waitForRequests(2, 5));
    }
    // Half a second outlasts the 0.2 s delay of /late, giving its answer time to do damage if the
    // task were still alive.
    pump([] { return false; }, 0.5);
    EXPECT_TRUE(rec.outcomes.empty());
    EXPECT_TRUE(files().empty());
}

TEST_F(DownloaderTest, HandlerMayReplaceItsOwnDownloader) {
    server.route("/a", HttpResponse::ok("a"));
    server.route("/b", HttpResponse::ok("b"));
    auto d = std::make_unique<Downloader>();
    int successes = 0;
    // The lambda refers to itself through next, captured by reference, which is why it has to be a
    // named std::function and not auto.
    std::function<void(const DownloadTask&)> next = [&](const DownloadTask& t) {
        ++successes;
        if (t.identifier == "a") {
            // The lines after this still use the lambda's captures, so the running handler must be
            // kept alive although the Downloader that held it is gone.
            d = std::make_unique<Downloader>();  // drops the downloader running this handler
            d->onTaskSuccess = next;
            d->createDownloadFileTask(server.url("/b"), dir + "/b", "b");
        }
    };
    d->onTaskSuccess = next;
    d->createDownloadFileTask(server.url("/a"), dir + "/a", "a");
    ASSERT_TRUE(pump([&] { return successes == 2; }));
    EXPECT_EQ(read(dir + "/b"), "b");
}

namespace {

// gzip of `size` zero bytes: a few kilobytes that a client expands to the whole size.
std::string gzipOfZeros(size_t size) {
    z_stream z{};
    // Window bits of 15 give the largest window, and adding 16 asks zlib for a gzip wrapper,
    // matching the Content-Encoding header the test sends.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buf[1 << 16];
    // Feeds the same block of 1 MiB zeros again and again, so 64 MiB takes 64 rounds without ever
    // being held in memory. Only the last round passes Z_FINISH, which writes the gzip trailer.
    for (size_t fed = 0; fed < size;) {
        const size_t n = std::min(zeros.size(), size - fed);
        fed += n;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(n);
        const int flush = fed == size ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means deflate may hold more output, so it is called again
        // until some room is left.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

}  // namespace

TEST_F(DownloaderTest, BodiesPastTheTasksLimitFailAndLeaveNoFile) {
    const size_t limit = 64 * 1024;
    HttpResponse bomb = HttpResponse::ok(gzipOfZeros(64u * 1024 * 1024));
    bomb.headers.push_back({"Content-Encoding", "gzip"});
    // The compressed body must itself fit the limit, or a count of bytes on the wire would be
    // enough to refuse it. Only counting the expanded bytes can catch this one.
    ASSERT_LT(bomb.body.size(), limit) << "small on the wire";
    struct Case {
        const char* path;
        HttpResponse answer;
        bool ok;
    };
    // The limit is inclusive: 65536 bytes pass and 65537 fail.
    const Case cases[] = {
        {"/exact", HttpResponse::ok(std::string(limit, 'x')), true},
        {"/one-more", HttpResponse::ok(std::string(limit + 1, 'x')), false},
        {"/bomb", bomb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.route(c.path, c.answer);
        Downloader d;
        Recorder rec;
        rec.attach(d);
        d.createDownloadFileTask(server.url(c.path), dir + "/ad.json", "ad.json", limit);
        ASSERT_TRUE(pump([&] { return !rec.outcomes.empty(); }));
        EXPECT_EQ(rec.outcomes[0].ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(rec.outcomes[0].code, Downloader::kErrorTooLarge);
            EXPECT_TRUE(files().empty()) << "neither the file nor its temporary";
        } else {
            EXPECT_EQ(std::filesystem::file_size(dir + "/ad.json"), limit);
            // Clears the accepted file, since the failing cases that follow expect an empty
            // directory.
            std::filesystem::remove(dir + "/ad.json");
        }
    }
}

TEST_F(DownloaderTest, AFullDiskFailsTheDownloadAndKeepsNoPartOfIt) {
    server.route("/big.png", HttpResponse::ok(bigBody()));
    Downloader d;
    Recorder rec;
    rec.attach(d);
    {
        // The body is 256 KiB, sixteen times the size given here, so it cannot be written whole.
        // The inner block ends the shortage before the results are checked.
        support::FullDisk full(16 * 1024);
        d.createDownloadFileTask(server.url("/big.png"), dir + "/internal/unit1_ads.png", "unit1_ads.png");
        ASSERT_TRUE(pump([&] { return !rec.outcomes.empty(); }));
    }
    EXPECT_FALSE(rec.outcomes[0].ok);
    EXPECT_EQ(rec.outcomes[0].code, Downloader::kErrorFile);
    // Here no earlier file exists, so the directory must end up with nothing in it, neither the
    // target nor a partly written temporary.
    EXPECT_TRUE(files().empty());
}
