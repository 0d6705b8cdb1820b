/*
 * Drives a WebView against HTTP servers started by the tests and checks loading, refusal,
 * redirects, link taps, scrolling, pictures and text layout. A load is asynchronous: loadURL
 * offers the address to the should-start callback, and the outcome arrives through the main-thread
 * queue, so tests pump that queue before reading results. The fixture's callbacks append to asked,
 * finished and failed, which tests compare with the servers' request counts. A test can replace
 * the allow function to refuse addresses. Touches enter through the EventDispatcher singleton,
 * which is reset before and after a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "eng/core/MainThread.h"
#include "eng/core/Trace.h"
#include "eng/input/EventDispatcher.h"
#include "eng/net/CurlLibrary.h"
#include "eng/render/Png.h"
#include "eng/scene/ActionManager.h"
#include "eng/ui/Label.h"
#include "eng/webview/WebView.h"
#include "support/HttpServer.h"

using namespace eng;
using support::HttpResponse;
using support::HttpServer;

namespace {

// Holds one relative link and one absolute link to another host, so a test can tell a resolved
// address from one taken as written. The title is not repeated in the body, which the title test
// relies on.
const char* kHome = R"(<html><head><title>Home</title></head><body>
  <p>Welcome. <a href="/page2">Next page</a></p>
  <p><a href="https://elsewhere.test/x">Away</a></p>
</body></html>)";

// A web view in a scene root of 800 x 600, with its events recorded.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("/home", HttpResponse::ok(kHome, "text/html; charset=utf-8"));
        server.route("/page2", HttpResponse::ok("<p>Second</p>", "text/html"));
        root = Node::create();
        // The dispatcher is a singleton that outlives a test, so it is cleared before this test's
        // root is installed.
        EventDispatcher::instance().reset();
        EventDispatcher::instance().setRoot(root);
        view = WebView::create();
        // The view sits at the origin and is 800 x 600; the scroll and picture tests use these
        // numbers directly in their limits.
        view->setRect(Rect(0, 0, 800, 600));
        root->addChild(view);
        // The address is recorded before allow decides, so asked also holds refused addresses. The
        // lambda reads allow through this at each call, so a test may replace it after SetUp.
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            asked.push_back(url);
            return allow(url);
        });
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { finished.push_back(url); });
        view->setOnDidFailLoading([this](WebView*, const std::string& url) { failed.push_back(url); });
    }
    void TearDown() override {
        EventDispatcher::instance().reset();
        // Runs what is still queued while the fixture's members exist, since the view's callbacks
        // write into them; left in the queue, it would spill into the next test.
        main_thread::drain();
    }

    // Runs the main-thread queue until `done` holds (false if it never does).
    bool pumpUntil(const std::function<bool()>& done) {
        // The steady clock keeps the 20 second limit independent of changes to the system time.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            // The queue is emptied before done is asked, so a result that is already waiting is
            // seen in the first round without a sleep.
            main_thread::drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Waits for either outcome, so a failed load returns false at once instead of using up the
    // time limit. It expects finished and failed to be empty on entry: with an old entry in
    // finished the wait would end before the new page is in.
    bool loadHome() {
        view->loadURL(server.url("/home"));
        return pumpUntil([&] { return !finished.empty() || !failed.empty(); }) && failed.empty();
    }
    // Finds a link by its href as written in the page, not by the resolved address. The result is
    // a copy of the box as laid out now, so it must be fetched again after a scroll or a new load.
    std::optional<WebView::LinkBox> link(const std::string& href) {
        for (auto& b : view->links())
            if (b.href == href) return b;
        return std::nullopt;
    }
    // Link boxes are in the view's own space while the dispatcher takes world points, hence the
    // conversion before a touch.
    Vec2 centreInWorld(const Rect& box) { return view->convertToWorldSpace({box.midX(), box.midY()}); }

    HttpServer server;
    Ref<Node> root;
    Ref<WebView> view;
    std::function<bool(const std::string&)> allow = [](const std::string&) { return true; };
    std::vector<std::string> asked, finished, failed;
};

}  // namespace

TEST_F(WebViewTest, FirstLoadIsOfferedThenShown) {
    TraceRecorder trace;
    ASSERT_TRUE(loadHome());
    // Comparing whole vectors checks the count as well as the address: one offer and one finish,
    // with no repeats.
    EXPECT_EQ(asked, (std::vector<std::string>{server.url("/home")}));
    EXPECT_EQ(finished, (std::vector<std::string>{server.url("/home")}));
    EXPECT_EQ(view->page().title, "Home");
    EXPECT_EQ(view->getURL(), server.url("/home"));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(trace.events("webview_load").size(), 1u);
    EXPECT_EQ(trace.events("webview_finish").size(), 1u);
    ASSERT_TRUE(link("/page2")) << "links are laid out";
    EXPECT_GT(link("/page2")->box.size.width, 0);
}

TEST_F(WebViewTest, RefusedLoadNeverReachesTheServer) {
    allow = [](const std::string&) { return false; };
    TraceRecorder trace;
    view->loadURL(server.url("/home"));
    // A refusal gives no outcome to wait for, so one drain runs whatever might have been queued
    // before the lists are checked for being empty.
    main_thread::drain();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(server.requestCount("/home"), 0u);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failed.empty());
    auto refused = trace.events("webview_refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("/home"), std::string::npos);
    EXPECT_TRUE(trace.events("webview_load").empty());
}

TEST_F(WebViewTest, TappedLinkIsResolvedAndOffered) {
    ASSERT_TRUE(loadHome());
    ASSERT_TRUE(link("/page2"));
    // A refused link keeps the page.
    allow = [](const std::string& url) { return url.find("elsewhere") == std::string::npos; };
    // This href is already absolute, so it is offered unchanged, unlike /page2 further down.
    auto away = link("https://elsewhere.test/x");
    ASSERT_TRUE(away);
    Vec2 p = centreInWorld(away->box);
    // A press and release at the same point count as a tap. The offer is made before touchEnded
    // returns, which is why asked is read without pumping.
    EventDispatcher::instance().touchBegan(1, p);
    EventDispatcher::instance().touchEnded(1, p);
    EXPECT_EQ(asked.back(), "https://elsewhere.test/x");
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->getURL(), server.url("/home"));

    p = centreInWorld(link("/page2")->box);
    EventDispatcher::instance().touchBegan(2, p);
    EventDispatcher::instance().touchEnded(2, p);
    EXPECT_EQ(asked.back(), server.url("/page2")) << "resolved against the page's address";
    // The home page is the first entry in finished, so the second one marks the arrival of /page2.
    ASSERT_TRUE(pumpUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(view->getURL(), server.url("/page2"));
    EXPECT_EQ(server.requestCount("/page2"), 1u);
}

TEST_F(WebViewTest, DragScrollsInsteadOfTapping) {
    std::string body = "<p><a href='/page2'>top link</a></p>";
    // Eighty paragraphs make the page taller than the 600 unit view; without that there would be
    // nothing to scroll.
    for (int i = 0; i < 80; ++i) body += "<p>line " + std::to_string(i) + "</p>";
    server.route("/long", HttpResponse::ok(body, "text/html"));
    view->loadURL(server.url("/long"));
    ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
    ASSERT_GT(view->getPageHeight(), 600) << "the page is longer than the view";

    Vec2 start = centreInWorld(link("/page2")->box);
    auto& d = EventDispatcher::instance();
    d.touchBegan(1, start);
    // World y points up, so moving the finger up by 50 pushes the content up and raises the scroll
    // from 0 to 50.
    d.touchMoved(1, start + Vec2(0, 50));
    d.touchEnded(1, start + Vec2(0, 50));
    EXPECT_FLOAT_EQ(view->getScroll(), 50);
    EXPECT_EQ(asked.size(), 1u) << "a drag is no tap";
    // The start point was the link's centre before the drag, so the freshly fetched box must now
    // be centred 50 units above it.
    EXPECT_FLOAT_EQ(link("/page2")->box.midY(), view->convertToNodeSpace(start).y + 50)
        << "links move with the page";

    view->setScroll(1e6f);
    // The furthest scroll puts the page's end at the view's lower edge: a page 2000 high would
    // stop at 1400.
    EXPECT_FLOAT_EQ(view->getScroll(), view->getPageHeight() - 600) << "no scrolling past the end";
    // Only the text inside the view is drawn (the view covers world 0..600 in y).
    size_t shown = 0, hidden = 0;
    // The page's pieces sit three levels down: view, clip, content, piece.
    for (const auto& clip : view->getChildren())
        for (const auto& content : clip->getChildren())
            for (const auto& piece : content->getChildren()) {
                Rect box = piece->getWorldBoundingBox();
                // A piece that is partly inside or just touches an edge counts as inside. One
                // spanning -10 to 5 must be visible, one spanning -30 to -10 must not.
                bool inside = box.maxY() >= 0 && box.minY() <= 600;
                EXPECT_EQ(piece->isVisible(), inside) << box.minY() << ".." << box.maxY();
                (piece->isVisible() ? shown : hidden)++;
            }
    // Both counters must be above zero, or the visibility check in the loop would have covered
    // only one of the two cases.
    EXPECT_GT(shown, 0u);
    EXPECT_GT(hidden, 0u);
    view->setScroll(-5);
    EXPECT_FLOAT_EQ(view->getScroll(), 0);
}

TEST_F(WebViewTest, ClosedPortFails) {
    std::string url;
    {
        // This server lives just long enough to supply an address with a real port; once it is
        // stopped, nothing of the test listens there.
        HttpServer gone;
        url = gone.url("/home");
        gone.stop();
    }
    TraceRecorder trace;
    view->loadURL(url);
    ASSERT_TRUE(pumpUntil([&] { return !failed.empty(); }));
    EXPECT_EQ(failed, (std::vector<std::string>{url}));
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(trace.events("webview_fail").size(), 1u);
    EXPECT_TRUE(view->page().blocks.empty());
}

// Without libcurl a page fails the way an unreachable one does, and nothing reaches the server.
// In a process of its own: the library is opened once per process.
TEST_F(WebViewTest, WithoutTheNetworkLibraryALoadFails) {
    // The threadsafe style runs the test binary again for the child instead of continuing in a
    // plain fork, so the child goes through SetUp itself and has its own server threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child would not be reported here, so the checks are folded
    // into the exit code: 0 if all hold, 1 otherwise. The message must also appear on the child's
    // stderr.
    EXPECT_EXIT(
        {
            net::setCurlLibraryFile("libcurl-absent.so.4");
            view->loadURL(server.url("/home"));
            bool failedOnly = pumpUntil([&] { return !failed.empty(); }) && finished.empty();
            bool pageEmpty = view->page().blocks.empty();
            // The view lets its fetch go (joined or detached) and the server ends its threads first:
            // the exit is checked for leaked threads under the thread checker.
            root = nullptr;
            view = nullptr;
            server.stop();
            std::exit(failedOnly && server.requests().empty() && pageEmpty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "cannot open libcurl-absent.so.4");
}

TEST_F(WebViewTest, UnsupportedSchemeFails) {
    view->loadURL("market://details?id=app");
    ASSERT_TRUE(pumpUntil([&] { return !failed.empty(); }));
    EXPECT_EQ(asked.size(), 1u) << "offered first, like any address";
}

TEST_F(WebViewTest, NewerLoadSupersedesAndRemovedViewReportsNothing) {
    HttpResponse slow = HttpResponse::ok("<p>slow</p>", "text/html");
    slow.delaySeconds = 0.5;
    server.route("/slow", slow);
    view->loadURL(server.url("/slow"));
    // Waiting until the slow request has reached the server ensures that the next load replaces
    // one that is really under way.
    ASSERT_TRUE(server.waitForRequests(1, 10));
    view->loadURL(server.url("/page2"));
    ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, (std::vector<std::string>{server.url("/page2")}));

    view->loadURL(server.url("/slow"));
    // The count covers the whole test: /slow, /page2, then /slow again makes three.
    ASSERT_TRUE(server.waitForRequests(3, 10));
    // The root and the fixture each hold a reference, so both must be dropped before the view can
    // be destroyed.
    view->removeFromParent();
    view.reset();  // destroyed while its page is on the way
    // 700 ms outlasts the server's 500 ms delay, so a late answer would be in the queue by the
    // time it is drained.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    main_thread::drain();
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(failed.empty());
}

namespace {

// PNG bytes of a w x h picture, through the engine's own writer.
std::string pngBytes(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes per pixel, all 200. The cast comes first so that the product is computed in
    // size_t and not in int.
    img.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
    auto path = std::filesystem::temp_directory_path() / ("webview_picture_" + std::to_string(w) + ".png");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a string.
    EXPECT_TRUE(savePng(img, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace

TEST_F(WebViewTest, PictureLinksArriveAfterThePageAndStayTappable) {
    // Four pictures cover four cases: a relative address with a set width, one wider than the
    // view, one with no route, and one whose bytes are not a PNG.
    server.route("/pics", HttpResponse::ok(
                              "<a href='/app1'><img src='img/icon.png' width='64'></a>"
                              "<a href='/wide'><img src='/huge.png'></a><img src='/missing.png' alt='Gone'>"
                              "<img src='/notpng.png' alt='Text'>",
                              "text/html"));
    server.route("/img/icon.png", HttpResponse::ok(pngBytes(32, 16), "image/png"));
    server.route("/huge.png", HttpResponse::ok(pngBytes(1600, 10), "image/png"));
    server.route("/notpng.png", HttpResponse::ok("<html>", "image/png"));
    view->loadURL(server.url("/pics"));
    ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return view->loadedPictureCount() == 2; }));
    EXPECT_EQ(server.requestCount("/img/icon.png"), 1u) << "resolved against the page";
    // The undecodable picture has been requested by now; the drain that follows lets a result
    // already queued for it show up before the count is checked again.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/notpng.png") == 1; }));
    main_thread::drain();
    EXPECT_EQ(view->loadedPictureCount(), 2u) << "a missing or undecodable picture is left out";

    auto icon = link("/app1");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->box.size.width, 64);
    // The picture is 32 x 16 and shown 64 wide, so its height is 64 * 16 / 32 = 32.
    EXPECT_FLOAT_EQ(icon->box.size.height, 32) << "the given width keeps the picture's shape";
    auto wide = link("/wide");
    ASSERT_TRUE(wide);
    EXPECT_LT(wide->box.maxX(), 800) << "shrunk to the view's width";
    EXPECT_NEAR(wide->box.size.height, wide->box.size.width * 10 / 1600, 0.01) << "keeping its shape";

    Vec2 p = centreInWorld(icon->box);
    EventDispatcher::instance().touchBegan(1, p);
    EventDispatcher::instance().touchEnded(1, p);
    EXPECT_EQ(asked.back(), server.url("/app1"));
}

namespace {

// The location may be a path, to be resolved against the redirecting address, or a full address on
// another server.
HttpResponse redirectTo(const std::string& location) {
    HttpResponse r = HttpResponse::withStatus(302);
    r.headers.push_back({"Location", location});
    return r;
}

// Every label of the view's page, depth first.
void labelsOf(const Node& n, std::vector<const Label*>& out) {
    // The cast gives null for nodes that are not labels, which are skipped but still searched for
    // children. The pointers are borrowed from the tree and must not be used after the page is
    // replaced.
    if (auto* l = dynamic_cast<const Label*>(&n)) out.push_back(l);
    for (const auto& c : n.getChildren()) labelsOf(*c, out);
}
}  // namespace

TEST_F(WebViewTest, EveryRedirectHopIsOfferedAndARefusedOneKeepsThePage) {
    HttpServer elsewhere;
    elsewhere.route("/foreign", HttpResponse::ok("<p>Foreign</p>", "text/html"));
    server.route("/hop1", redirectTo("/hop2"));
    server.route("/hop2", redirectTo(elsewhere.url("/foreign")));
    const std::string ours = server.url("");
    // rfind with position 0 matches only at the start, so this accepts addresses that begin with
    // our server's and refuses the other server's.
    allow = [&](const std::string& url) { return url.rfind(ours, 0) == 0; };
    ASSERT_TRUE(loadHome());

    view->loadURL(server.url("/hop1"));
    // A refused hop is reported as a finish of the page still shown, not as a failure, so the
    // second entry in finished ends the wait.
    ASSERT_TRUE(pumpUntil([&] { return finished.size() == 2 || !failed.empty(); }));
    // The four offers are /home, /hop1, /hop2 and /foreign, in that order.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2], server.url("/hop2")) << "a hop inside the site is offered too";
    EXPECT_EQ(asked[3], elsewhere.url("/foreign"));
    EXPECT_EQ(elsewhere.requestCount("/foreign"), 0u) << "the refused hop is never fetched";
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(view->getURL(), server.url("/home")) << "the page shown before stays";
    EXPECT_EQ(finished.back(), server.url("/home"));
    EXPECT_FALSE(view->isLoading());
}

// A server may send the view back to itself, but not to another server of this machine or of a
// local network, even when the screen would allow the address: the hop is never fetched and the
// page shown before stays. The page's pictures, whose redirects the fetch follows itself, too.
TEST_F(WebViewTest, ARedirectIntoThisMachineIsNeverFetchedWhateverTheScreenAllows) {
    // A second server on the same machine differs from the first by its port. Since allow keeps
    // its default of accepting everything, the refusal checked here has to come from the view.
    HttpServer inside;
    inside.route("/secret", HttpResponse::ok("<p>Secret</p>", "text/html"));
    inside.route("/secret.png", HttpResponse::ok(pngBytes(4, 4), "image/png"));
    server.route("/in", redirectTo(inside.url("/secret")));
    server.route("/lan", redirectTo("http://192.168.77.1:" + std::to_string(inside.port()) + "/secret"));
    server.route("/pic.png", redirectTo(inside.url("/secret.png")));
    server.route("/ok.png", HttpResponse::ok(pngBytes(4, 4), "image/png"));
    // Pictures come one after another in page order: once the second is in, the first is settled.
    server.route("/pictured",
                 HttpResponse::ok("<p>Pictured</p><img src=\"/pic.png\"><img src=\"/ok.png\">", "text/html"));
    ASSERT_TRUE(loadHome());
    for (const char* path : {"/in", "/lan"}) {
        // Entries pile up in finished across the rounds, so the wait is for one more than before:
        // from 1 to 2 for /in, then to 3 for /lan.
        const size_t before = finished.size();
        view->loadURL(server.url(path));
        ASSERT_TRUE(pumpUntil([&] { return finished.size() > before || !failed.empty(); })) << path;
        EXPECT_TRUE(failed.empty()) << path;
        EXPECT_EQ(view->getURL(), server.url("/home")) << path << ": the page shown before stays";
    }
    view->loadURL(server.url("/pictured"));
    ASSERT_TRUE(pumpUntil([&] { return view->loadedPictureCount() == 1; }));
    // The picture's own address was fetched once, which shows that the redirect was received; the
    // counts below show that its target was not requested.
    EXPECT_EQ(server.requestCount("/pic.png"), 1u);
    EXPECT_EQ(inside.requestCount("/secret"), 0u);
    EXPECT_EQ(inside.requestCount("/secret.png"), 0u);
}

TEST_F(WebViewTest, RedirectsEndAfterTheirLimit) {
    // The chain runs from /r0 to /r10 and must be longer than the limit, or the last count below
    // would be zero for the wrong reason.
    for (int i = 0; i < 10; ++i)
        server.route("/r" + std::to_string(i), redirectTo("/r" + std::to_string(i + 1)));
    view->loadURL(server.url("/r0"));
    ASSERT_TRUE(pumpUntil([&] { return !failed.empty() || !finished.empty(); }));
    EXPECT_EQ(failed.size(), 1u);
    // /r0 is the load itself and each redirect moves one further, so the number in the path equals
    // the redirects followed. With a limit of 5, /r5 would be fetched and /r6 would not.
    EXPECT_EQ(server.requestCount("/r" + std::to_string(WebView::kMaxRedirects)), 1u);
    EXPECT_EQ(server.requestCount("/r" + std::to_string(WebView::kMaxRedirects + 1)), 0u);

    // Within the limit a redirect lands where it points.
    server.route("/land", HttpResponse::ok("<p>Landed</p>", "text/html"));
    server.route("/go", redirectTo("/land"));
    // The failure of the first load must go, or the next wait would end at once.
    failed.clear();
    view->loadURL(server.url("/go"));
    ASSERT_TRUE(pumpUntil([&] { return !finished.empty() || !failed.empty(); }));
    EXPECT_EQ(view->getURL(), server.url("/land"));
}

TEST_F(WebViewTest, DeeplyNestedAndOversizedPagesNeitherCrashNorFlood) {
    std::string deep;
    // The tags are left open, so nesting reaches 50000 levels; code that recursed once per level
    // could run out of stack here.
    for (int i = 0; i < 50000; ++i) deep += "<div>";
    deep += "bottom";
    server.route("/deep", HttpResponse::ok(deep, "text/html"));
    // One byte over the limit is the smallest page that must fail.
    server.route("/big", HttpResponse::ok(std::string(WebView::kMaxPageBytes + 1, 'x'), "text/plain"));
    view->loadURL(server.url("/deep"));
    ASSERT_TRUE(pumpUntil([&] { return !finished.empty() || !failed.empty(); }));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_LE(view->page().blocks.size(), kMaxHtmlBlocks);

    view->loadURL(server.url("/big"));
    ASSERT_TRUE(pumpUntil([&] { return !failed.empty(); })) << "a page past its limit fails";
}

TEST_F(WebViewTest, PicturesLargerThanTheLimitAreRefusedFromTheirHeader) {
    server.route("/pics", HttpResponse::ok("<img src='/ok.png' alt='ok'><img src='/wide.png' alt='wide'>"
                                           "<img src='/bomb.png' alt='bomb'>",
                                           "text/html"));
    server.route("/ok.png", HttpResponse::ok(pngBytes(16, 16), "image/png"));
    // One pixel too wide but a single row high, so the side limit is what refuses it, not the
    // amount of pixel data.
    server.route("/wide.png", HttpResponse::ok(pngBytes(int(WebView::kMaxPictureSide) + 1, 1), "image/png"));
    // A header that claims 20000 x 20000 pixels, followed by nothing worth decoding.
    std::string bomb = pngBytes(1, 1);
    // 20000 is 0x4e20, written with the high byte first as PNG stores its numbers.
    const unsigned char side[4] = {0, 0, 0x4e, 0x20};
    // In a PNG the 8 byte signature and the header chunk's length and type take 16 bytes, so the
    // width is at offset 16 and the height at 20.
    bomb.replace(16, 4, reinterpret_cast<const char*>(side), 4);
    bomb.replace(20, 4, reinterpret_cast<const char*>(side), 4);
    server.route("/bomb.png", HttpResponse::ok(bomb, "image/png"));
    view->loadURL(server.url("/pics"));
    ASSERT_TRUE(
        pumpUntil([&] { return server.requestCount("/bomb.png") == 1 && view->loadedPictureCount() == 1; }));
    // The request count rises before the answer has been handled, so a short pause gives a wrongly
    // accepted picture time to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    main_thread::drain();
    EXPECT_EQ(view->loadedPictureCount(), 1u) << "only the picture within the limits is shown";
}

TEST_F(WebViewTest, TheTitleStandsOnceAndTheStyleColoursEveryKindOfText) {
    // The title has a double space and the heading has spaces around it; both must come down to
    // "More Apps" to be recognised as the same text.
    server.route("/apps", HttpResponse::ok(R"(<html><head><title>More  Apps</title></head><body>
      <h1> More Apps </h1><p>Our games <a href="/a">Play</a></p></body></html>)",
                                           "text/html"));
    WebStyle style;
    // The three colours differ from one another, so a label given the wrong kind of colour is
    // noticed.
    style.text = {1, 2, 3, 255};
    style.heading = {4, 5, 6, 255};
    style.link = {7, 8, 9, 255};
    view->setStyle(style);
    struct Case {
        const char* path;
        const char* title;
    };
    // A page repeating its title as a heading shows it once; a page without one shows its title.
    for (const Case& c : {Case{"/apps", "More Apps"}, Case{"/home", "Home"}}) {
        // Without clearing, the second round would stop waiting on the first page's entry and
        // inspect the old labels.
        finished.clear();
        view->loadURL(server.url(c.path));
        ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); })) << c.path;
        std::vector<const Label*> labels;
        labelsOf(*view, labels);
        int titles = 0;
        for (const Label* l : labels) {
            const Color4B col = l->getTextColor();
            if (l->getString() == c.title) {
                ++titles;
                EXPECT_EQ(col, style.heading) << c.path;
            } else if (l->getString() == "Play" || l->getString() == "Next page" ||
                       l->getString() == "Away") {
                EXPECT_EQ(col, style.link) << c.path << " " << l->getString();
            } else {
                EXPECT_EQ(col, style.text) << c.path << " " << l->getString();
            }
        }
        // /apps would give 2 if title and heading were both shown; /home has no heading and would
        // give 0 if the title were left out.
        EXPECT_EQ(titles, 1) << c.path;
    }
}

// Text runs in a column no wider than the style's cap, centred in the view; a view narrower than
// the cap plus its margins keeps the margins.
TEST_F(WebViewTest, TextStandsInACentredColumnNoWiderThanTheStylesCap) {
    std::string words;
    // Every word is a link, so the link boxes trace the extent of the text lines.
    for (int i = 0; i < 60; ++i)
        words += "<a href=\"/w" + std::to_string(i) + "\">word" + std::to_string(i) + "</a> ";
    server.route("/long", HttpResponse::ok("<p>" + words + "</p>", "text/html"));
    WebStyle style;
    style.margin = 20;
    style.maxColumnWidth = 600;
    view->setStyle(style);
    struct Case {
        float viewWidth, left, right;
    };
    // With a cap of 600, a 1366 wide view leaves (1366 - 600) / 2 = 383 on each side, and an 800
    // wide one leaves 100. A width of 500 is less than 600 + 2 * 20, so the column is what the
    // margins leave, 20 to 480.
    for (const Case& c : {Case{1366, 383, 983}, Case{800, 100, 700}, Case{500, 20, 480}}) {
        SCOPED_TRACE(c.viewWidth);
        // The width is set before the load, so the page is laid out for it.
        view->setRect(Rect(0, 0, c.viewWidth, 600));
        finished.clear();
        view->loadURL(server.url("/long"));
        ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
        float minX = 1e9f, maxX = -1e9f;
        for (const auto& b : view->links()) {
            minX = std::min(minX, b.box.minX());
            maxX = std::max(maxX, b.box.maxX());
        }
        EXPECT_NEAR(minX, c.left, 0.5f);
        EXPECT_LE(maxX, c.right + 0.5f);
        // A line breaks before a word that no longer fits, so its right end falls short of the
        // edge; 120 units allow for that gap while still catching a column that is too narrow.
        EXPECT_GT(maxX, c.right - 120) << "the lines fill the column";
    }
}
