// The more-apps and store pages through the harness, against a web server on the loopback: the
// page loads into the view, links go where each page sends them, a failure shows the message box
// with the spinner still turning, and closing happens once.

#include <chrono>
#include <thread>

#include "CornerFixture.h"
#include "app/host/MessageDialog.h"
#include "app/words/Words.h"
#include "eng/ui/Label.h"
#include "scenes/parents/SceneMore.h"
#include "scenes/parents/SceneTokoOrvik.h"
#include "scenes/parents/WebPageFrame.h"
#include "support/HttpServer.h"

namespace {

using parents::WebPageFrame;

// Each pair is an address and its link text, put into the HTML unescaped, so neither may hold
// quotes or markup. An empty list still gives a valid page with a title and heading.
std::string pageWithLinks(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string html = "<html><head><title>Apps</title></head><body><h1>Kelvara family</h1>";
    for (const auto& [href, text] : links) html += "<p><a href=\"" + href + "\">" + text + "</a></p>";
    return html + "</body></html>";
}

// Every label under a node, depth first.
std::vector<std::string> labelsUnder(eng::Node* node) {
    std::vector<std::string> out;
    for (const auto& c : node->getChildren()) {
        // A label is listed before the labels beneath it, and the node passed in is not listed
        // itself. The dialog test compares the whole list, so this order matters to it.
        if (auto* l = dynamic_cast<eng::Label*>(c.get())) out.push_back(l->getString());
        for (auto& s : labelsUnder(c.get())) out.push_back(s);
    }
    return out;
}

// Taps the middle of the node's content box, converted to world space. The tap is sent to that
// spot on the screen, not to the node, so whatever lies on top there can take it.
void tapNode(eng::Harness& h, eng::Node* n) {
    const eng::Size s = n->getContentSize();
    const eng::Vec2 p = n->convertToWorldSpace({s.width / 2, s.height / 2});
    h.tap(p.x, p.y);
}

// Both pages are pointed at one loopback server. A test registers its routes first, then runs the
// scene, waits for a trace event and only then reads the view, because the load finishes on a
// later frame.
class WebPagesTest : public CornerTest {
protected:
    support::HttpServer server;
    std::string storePath;

    void SetUp() override {
        CornerTest::SetUp();
        const std::string base = server.url("");
        ASSERT_TRUE(Settings::overrideFromJson("{\"apps_site_base\": \"" + base +
                                               "\", \"store_site_base\": \"" + base +
                                               "\", \"maker_domain\": \"127.0.0.1\"}"));
        storePath = "/" + Settings::text("package_name") + "/android";
    }

    // Steps frames until the trace holds `count` events `ev` (the pages arrive from a worker).
    bool waitFor(const std::string& ev, size_t count = 1) {
        // The limit is real time on a steady clock, not harness time, since the worker runs
        // outside the stepped frames. A page that never arrives gives false after 10 seconds
        // instead of hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Counts all such events since the trace was last cleared, so an old one satisfies the
        // wait at once. Before waiting for a second load, clear the trace or ask for a count of 2.
        while (h->trace(ev).size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The pause gives the worker time to progress; the frame stepped after it lets the
            // game take up what has arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            h->stepFrames(1);
        }
        return true;
    }
    // Taps the link of the page shown whose address is href.
    void tapLink(eng::WebView* view, const std::string& href) {
        for (const auto& link : view->links()) {
            // The comparison is with the address as the page writes it, so a relative link is
            // looked up as "/toys", not as its full address. If several links match, the first is
            // tapped.
            if (link.href != href) continue;
            // Link boxes are in the view's own coordinates, while the harness taps in world
            // coordinates.
            const eng::Vec2 p = view->convertToWorldSpace({link.box.midX(), link.box.midY()});
            h->tap(p.x, p.y);
            return;
        }
        // This marks the test as failed but does not stop it, so the expectations after the call
        // still run.
        ADD_FAILURE() << "no link " << href;
    }
    // An address nobody answers at.
    static std::string deadAddress() {
        // Starting a server obtains a real port; stopping it leaves an address with no listener,
        // so the connection fails quickly. The address has to be read while the server is still
        // up.
        support::HttpServer gone;
        const std::string url = gone.url("");
        gone.stop();
        return url;
    }
};

TEST_F(WebPagesTest, MoreAppsShowsItsPageAndALinkOpensOutsideAndStartsOver) {
    server.route("/brand/kelvara",
                 support::HttpResponse::ok(pageWithLinks({{"/apps/one", "First app"}}), "text/html"));
    h->run(SceneMore::scene());
    auto* more = layer<SceneMore>();
    // The load cannot have finished yet, as no frame has been stepped since the scene started: the
    // spinner stands in for the view.
    EXPECT_TRUE(more->page.spinner->isVisible());
    EXPECT_FALSE(more->page.view->isVisible());
    ASSERT_TRUE(waitFor("webview_finish"));
    EXPECT_TRUE(more->page.view->isVisible());
    EXPECT_FALSE(more->page.spinner->isVisible());
    shot("more-id");

    // Removes the first load's finish event, so that the wait after the tap can only be met by the
    // fresh page's load.
    h->clearTrace();
    tapLink(more->page.view, "/apps/one");
    // The relative link has become a full address. The same tap leaves three marks: the address
    // opened outside, the view's refusal to load it, and a request for the same scene without a
    // fade.
    EXPECT_EQ(traced("url", "url"), std::vector<std::string>{server.url("/apps/one")});
    EXPECT_EQ(traced("webview_refused", "url"), std::vector<std::string>{server.url("/apps/one")});
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMore@0"});
    ASSERT_TRUE(waitFor("webview_finish"));
    // Opening outside is only recorded by the harness, so any request for this path would have
    // come from the view itself.
    EXPECT_EQ(server.requestCount("/apps/one"), 0u);
    auto* fresh = layer<SceneMore>();
    ASSERT_NE(fresh, nullptr);
    // The old pointer is only compared here, not followed: its scene has been replaced.
    EXPECT_NE(fresh, more);
    EXPECT_EQ(server.requestCount("/brand/kelvara"), 2u);
    EXPECT_EQ(traced("url", "url").size(), 1u);  // the fresh page's own load stays inside
}

TEST_F(WebPagesTest, MoreAppsInEnglishAsksForTheEnglishPage) {
    // The language has to be in place before the scene is made. It changes the path, the query and
    // the header picture.
    GlobalVar::language = Language::English;
    server.route("/brand/kelvara-family", support::HttpResponse::ok(pageWithLinks({}), "text/html"));
    h->run(SceneMore::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    const auto requests = server.requests();
    // Fatal on a mismatch, because the next line reads the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "lang=en");
    EXPECT_EQ(layer<SceneMore>()->page.header->frameName(), "SceneMore/ENHeader.png");
    shot("more-en");
}

TEST_F(WebPagesTest, MoreAppsReloadGoesBackToTheStartPage) {
    server.route("/brand/kelvara", support::HttpResponse::ok(pageWithLinks({}), "text/html"));
    h->run(SceneMore::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    auto* more = layer<SceneMore>();
    tapOn(more->page.reloadButton);
    // Checked straight after the tap, before the new load can arrive: reloading hides the old page
    // at once.
    EXPECT_FALSE(more->page.view->isVisible());
    // The trace was not cleared, so the first load's finish is still in it and the second has to
    // be waited for by number.
    ASSERT_TRUE(waitFor("webview_finish", 2));
    EXPECT_EQ(server.requestCount("/brand/kelvara"), 2u);
    EXPECT_TRUE(more->page.view->isVisible());
    // The layer is the same object: this page reloads in place, whereas the store's reload button
    // asks for its whole scene again.
    EXPECT_EQ(layer<SceneMore>(), more);
    EXPECT_TRUE(traced("url", "url").empty());
}

TEST_F(WebPagesTest, StoreKeepsItsOwnLinksAndSendsOthersOutside) {
    // The same server under another host name. The page would load if it were followed, so only
    // the domain rule keeps it out of the view.
    const std::string outside = "http://localhost:" + std::to_string(server.port()) + "/elsewhere";
    // The maker's domain appears only in the query; the host is example.invalid. A check that
    // searched the whole address for the domain would let it in.
    const std::string disguised = "http://example.invalid/?next=127.0.0.1";
    server.route(storePath,
                 support::HttpResponse::ok(
                     pageWithLinks({{"/toys", "Toys"}, {outside, "Elsewhere"}, {disguised, "Disguised"}}),
                     "text/html"));
    server.route("/toys", support::HttpResponse::ok(pageWithLinks({}), "text/html"));
    h->run(SceneTokoOrvik::scene());
    auto* store = layer<SceneTokoOrvik>();
    ASSERT_TRUE(waitFor("webview_finish"));
    shot("store-id");
    const std::string page = store->page.view->getURL();

    h->clearTrace();
    tapLink(store->page.view, outside);
    tapLink(store->page.view, disguised);
    // No frames are stepped by the test between the taps and this check: a link is refused and
    // passed outside while the tap is handled, in the order tapped.
    EXPECT_EQ(traced("url", "url"), (std::vector<std::string>{outside, disguised}));
    EXPECT_EQ(traced("webview_refused", "url"), (std::vector<std::string>{outside, disguised}));
    EXPECT_EQ(store->page.view->getURL(), page);
    EXPECT_TRUE(store->page.view->isVisible());

    // A relative link resolves against the store page's own host, so it stays inside the domain
    // and loads in the view.
    tapLink(store->page.view, "/toys");
    ASSERT_TRUE(waitFor("webview_finish"));
    EXPECT_EQ(server.requestCount("/toys"), 1u);
    // The trace still holds the two outside links from before, so a count of 2 means that the toys
    // page added none.
    EXPECT_EQ(traced("url", "url").size(), 2u);
    EXPECT_TRUE(scenesAsked().empty());

    GlobalVar::language = Language::English;
    open(1366, 768);
    h->run(SceneTokoOrvik::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    EXPECT_EQ(layer<SceneTokoOrvik>()->page.header->frameName(), "internal/store/EN_HeaderStore.png");
    shot("store-en");
}

// A maker's server turned hostile: both pages are 50 000 nested elements, and a store link inside
// the maker's domain redirects out of it. The pages appear (flattened), and the foreign page is
// neither fetched nor shown inside the store.
TEST_F(WebPagesTest, HostilePagesAppearFlattenedAndARedirectOutOfTheDomainStaysOutside) {
    const std::string outside = "http://localhost:" + std::to_string(server.port()) + "/elsewhere";
    std::string hostile = pageWithLinks({{"/go", "Go"}});
    std::string nested;
    for (int i = 0; i < 50000; ++i) nested += "<div>";
    // The elements are never closed, so the word "bottom" lies 50 000 levels deep; code that
    // recursed once per level would need as many stack frames. They go in after the link, which
    // keeps "/go" near the top where it can be tapped.
    hostile.insert(hostile.find("</body>"), nested + "bottom");
    support::HttpResponse away = support::HttpResponse::withStatus(302);
    away.headers = {{"Location", outside}};
    server.route("/go", away);
    // The target has a working route, so a redirect that was wrongly followed would succeed and
    // show up in the request count.
    server.route("/elsewhere", support::HttpResponse::ok(pageWithLinks({}), "text/html"));
    server.route("/brand/kelvara", support::HttpResponse::ok(hostile, "text/html"));
    server.route(storePath, support::HttpResponse::ok(hostile, "text/html"));

    open(1366, 768);
    h->run(SceneMore::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    EXPECT_TRUE(layer<SceneMore>()->page.view->isVisible());

    open(1366, 768);
    h->run(SceneTokoOrvik::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    auto* store = layer<SceneTokoOrvik>();
    const std::string page = store->page.view->getURL();
    EXPECT_TRUE(store->page.view->isVisible());
    EXPECT_FALSE(store->page.spinner->isVisible());

    h->clearTrace();
    tapLink(store->page.view, "/go");
    ASSERT_TRUE(waitFor("webview_redirect"));
    // A few more frames give a wrongly followed redirect the chance to show itself before the
    // counts are read.
    h->stepFrames(5);
    // The first hop is on the maker's host and is fetched as usual; only its Location leads out of
    // the domain.
    EXPECT_EQ(server.requestCount("/go"), 1u);
    EXPECT_EQ(server.requestCount("/elsewhere"), 0u) << "the hop out of the domain is never fetched";
    EXPECT_TRUE(traced("url", "url").empty()) << "nor opened outside: nobody tapped it";
    EXPECT_EQ(store->page.view->getURL(), page) << "the store page stays";
    EXPECT_TRUE(store->page.view->isVisible());
}

// An address whose text starts with the maker's domain but that libcurl would take to another
// host (after a backslash, as user info): never loaded inside the store, asked for or redirected to.
TEST_F(WebPagesTest, AnAddressThatOnlyLooksLikeTheMakersNeverLoadsInsideTheStore) {
    // A second server with its own request count, so any connection made to the disguised host can
    // be told from the store's own traffic.
    support::HttpServer other;
    other.route("/foreign", support::HttpResponse::ok(pageWithLinks({}), "text/html"));
    const std::string port = std::to_string(other.port());
    const std::string backslash = "http://127.0.0.1\\@localhost:" + port + "/foreign";
    support::HttpResponse away = support::HttpResponse::withStatus(302);
    away.headers = {{"Location", backslash}};
    server.route("/go", away);
    server.route(storePath, support::HttpResponse::ok(pageWithLinks({{"/go", "Go"}}), "text/html"));
    h->run(SceneTokoOrvik::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    auto* store = layer<SceneTokoOrvik>();
    const std::string page = store->page.view->getURL();

    h->clearTrace();
    // The first of two ways in: a direct load request, refused within the call. The second, below,
    // is a redirect from a link that is itself allowed.
    store->page.view->loadURL(backslash);
    EXPECT_EQ(traced("webview_refused", "url"), std::vector<std::string>{backslash});
    tapLink(store->page.view, "/go");
    ASSERT_TRUE(waitFor("webview_redirect"));
    h->stepFrames(5);
    // Both attempts are refused, but only the direct one is also passed outside, so two refusals
    // stand against one opened address.
    EXPECT_EQ(traced("webview_refused", "url").size(), 2u);
    EXPECT_EQ(traced("url", "url"), std::vector<std::string>{backslash})
        << "only the asked-for one opens outside";
    EXPECT_EQ(other.requestCount("/foreign"), 0u);
    EXPECT_EQ(store->page.view->getURL(), page);
    EXPECT_TRUE(store->page.view->isVisible());
}

TEST_F(WebPagesTest, StoreRefreshBuildsTheStorePageAfresh) {
    server.route(storePath, support::HttpResponse::ok(pageWithLinks({}), "text/html"));
    h->run(SceneTokoOrvik::scene());
    ASSERT_TRUE(waitFor("webview_finish"));
    h->clearTrace();
    tapOn(layer<SceneTokoOrvik>()->page.reloadButton);
    // The store refreshes by asking for its own scene again without a fade, so the second request
    // to the server comes from a new page.
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneTokoOrvik@0"});
    ASSERT_TRUE(waitFor("webview_finish"));
    EXPECT_EQ(server.requestCount(storePath), 2u);
}

TEST_F(WebPagesTest, OfflineBothPagesSayConnectionFailedAndKeepTheSpinnerTurning) {
    // Takes the place of the working addresses from SetUp, and must come before the scenes are
    // made. Each page gets its own dead address.
    ASSERT_TRUE(Settings::overrideFromJson("{\"apps_site_base\": \"" + deadAddress() +
                                           "\", \"store_site_base\": \"" + deadAddress() + "\"}"));
    for (auto make : {&SceneMore::scene, &SceneTokoOrvik::scene}) {
        open(1366, 768);
        h->run(make());
        ASSERT_TRUE(waitFor("webview_fail"));
        EXPECT_EQ(traced("message_box", "title"), std::vector<std::string>{word("web.failed_title")});
        EXPECT_EQ(traced("message_box", "text"),
                  std::vector<std::string>{"Could not connect to server.\nCheck your internet connection"});
        eng::Layer* screen = static_cast<eng::Layer*>(h->runningScene()->getChildByTag(1));
        // The layer's class tells which page is running. Both classes hold the same frame type, so
        // one reference serves for either and the checks below are shared.
        auto& page = dynamic_cast<SceneMore*>(screen) ? dynamic_cast<SceneMore*>(screen)->page
                                                      : dynamic_cast<SceneTokoOrvik*>(screen)->page;
        EXPECT_FALSE(page.view->isVisible());
        EXPECT_TRUE(page.spinner->isVisible());
        // The angle is compared across a stretch of time, since a spinner that is visible but
        // stopped would pass the visibility check.
        const float before = page.spinner->getRotation();
        h->advance(0.1);
        EXPECT_NE(page.spinner->getRotation(), before);
        shot(std::string("offline-") + (dynamic_cast<SceneMore*>(screen) ? "more" : "store"));
    }
}

TEST_F(WebPagesTest, ClosingTwiceLeavesOnce) {
    for (auto make : {&SceneMore::scene, &SceneTokoOrvik::scene}) {
        open(1366, 768);
        h->run(make());
        h->stepFrames(1);
        h->clearTrace();
        h->key(eng::KEY_BACK);
        // Sent with no time advanced in between, so the second press arrives while the first is
        // still being acted on. It must add neither a scene request nor a touch sound.
        h->key(eng::KEY_BACK);
        EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMenu@0.25"});
        EXPECT_EQ(touchSounds(), 1);
    }
}

TEST_F(WebPagesTest, OnAWideScreenCloseKeepsLeftAndReloadRight) {
    std::vector<float> closeLeft, reloadRight;
    for (int width : {1024, 1366}) {
        open(width, 768);
        h->run(SceneTokoOrvik::scene());
        h->stepFrames(1);
        auto& page = layer<SceneTokoOrvik>()->page;
        closeLeft.push_back(page.closeButton->getWorldBoundingBox().minX());
        // Measured from the right edge so that the two widths can be compared: a button ending at
        // 1004 on a 1024 screen is 20 from the edge, and on 1366 it would have to end at 1346.
        reloadRight.push_back(width - page.reloadButton->getWorldBoundingBox().maxX());
        // Unlike the buttons, which keep their distance from the edges, the view stretches over
        // the full width.
        EXPECT_FLOAT_EQ(page.view->getWorldBoundingBox().size.width, static_cast<float>(width));
    }
    EXPECT_NEAR(closeLeft[0], closeLeft[1], 0.01);
    EXPECT_NEAR(reloadRight[0], reloadRight[1], 0.01);
}

TEST(WebAddressTest, OnlyTheHostDecidesWhetherAnAddressIsTheMakers) {
    struct Case {
        const char* url;
        bool inside;
    };
    // The accepted cases are http or https with the domain itself or a subdomain as host; letter
    // case, a trailing dot and a port make no difference. The domain has to follow a dot, so
    // notorvikstudio.example is outside. User info or a backslash rules an address out even when
    // the host after it is the maker's.
    const Case cases[] = {
        {"https://orvikstudio.example/kelvara/android", true},
        {"http://shop.orvikstudio.example", true},
        {"HTTPS://Store.ORVIKSTUDIO.example./x", true},
        {"https://orvikstudio.example:8443/x?y=1#z", true},
        {"https://user:pw@orvikstudio.example/x", false},
        {"https://elsewhere.example/?next=orvikstudio.example", false},
        {"https://elsewhere.example/orvikstudio.example/page", false},
        {"https://elsewhere.example#orvikstudio.example", false},
        {"https://orvikstudio.example.elsewhere.example/", false},
        {"https://notorvikstudio.example/", false},
        {"https://orvikstudio.example@elsewhere.example/", false},
        {"http://elsewhere.example\\@orvikstudio.example/", false},
        {"http://orvikstudio.example\\@127.0.0.1:8080/", false},
        {"http://orvikstudio.example%2f@127.0.0.1/", false},
        {"ftp://orvikstudio.example/file", false},
        {"javascript:alert('orvikstudio.example')", false},
        {"orvikstudio.example/relative", false},
        {"https://example", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parents::isAddressInDomain(c.url, "orvikstudio.example"), c.inside) << c.url;
    // An empty domain matches nothing. A bare suffix comparison would accept every host here,
    // since every string ends with the empty one.
    EXPECT_FALSE(parents::isAddressInDomain("https://orvikstudio.example/", ""));
    // An IPv6 host keeps its brackets in the comparison, and the colons inside them are not
    // mistaken for the start of the port.
    EXPECT_TRUE(parents::isAddressInDomain("http://[::1]:8080/x", "[::1]"));
}

// "Connection Failed" in the game's own dialog: the game goes on under it (the spinner turns), it
// keeps touches from the page until "OK" closes it, and the page's reload then tries again.
TEST_F(WebPagesTest, ConnectionFailedIsAGameDialogThatNeverStopsTheFrames) {
    ASSERT_TRUE(Settings::overrideFromJson("{\"store_site_base\": \"" + deadAddress() + "\"}"));
    h->run(SceneTokoOrvik::scene());
    ASSERT_TRUE(waitFor("webview_fail"));
    h->stepFrames(1);
    eng::Node* dialog = MessageDialog::current();
    ASSERT_NE(dialog, nullptr);
    const auto texts = labelsUnder(dialog);
    // The full list is compared, so an extra label, a missing one or a changed order in the dialog
    // fails the test as well.
    EXPECT_EQ(texts, (std::vector<std::string>{"Connection Failed",
                                               "Could not connect to server.\nCheck your internet connection",
                                               "OK"}));

    shot("offline-dialog");

    // The game goes on under it.
    auto* screen = static_cast<SceneTokoOrvik*>(h->runningScene()->getChildByTag(1));
    const float before = screen->page.spinner->getRotation();
    h->advance(0.2);
    EXPECT_NE(screen->page.spinner->getRotation(), before);

    // A tap beside the button stays on the dialog; the page's reload button is not reached.
    h->clearTrace();
    tapNode(*h, screen->page.reloadButton);
    EXPECT_TRUE(scenesAsked().empty());
    EXPECT_NE(MessageDialog::current(), nullptr);

    h->tap(20, 20);  // on the shade, beside the panel
    EXPECT_NE(MessageDialog::current(), nullptr);
    eng::Node* ok = nullptr;
    // The button is looked for at a fixed depth: the dialog's children, then theirs, then the
    // child named "OK". If the dialog's nesting changes, nothing is found and the check below
    // stops the test before the tap.
    for (const auto& frame : dialog->getChildren())
        for (const auto& panel : frame->getChildren())
            if (auto* b = panel->getChildByName("OK")) ok = b;
    ASSERT_NE(ok, nullptr);
    tapNode(*h, ok);
    EXPECT_EQ(MessageDialog::current(), nullptr);
    h->advance(0.3);

    // With the dialog gone, the reload button works again.
    tapNode(*h, screen->page.reloadButton);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneTokoOrvik@0"});
}

}  // namespace

namespace {

// A page of the kind the maker serves: a title its first heading repeats, a lead paragraph, a
// second heading, the apps as links with a line each, and a closing line long enough to wrap.
std::string makersPage(const std::string& title) {
    return "<html><head><title>" + title + "</title></head><body><h1>" + title +
           "</h1><p>Games and stories for young children, made with care by the Kelvara team.</p>"
           "<h2>Our apps</h2>"
           "<p><a href=\"/apps/one\">Kelvara: Ramadan</a></p><p>Prayers, games and Eid cards.</p>"
           "<p><a href=\"/apps/two\">Kelvara: Letters</a></p><p>Tracing the letters with a friend.</p>"
           "<p>Every app works offline, carries no purchases inside and is checked by teachers before "
           "it is published, so that a child can play on their own while the grown-ups stay near.</p>"
           "</body></html>";
}

// Adds nothing to the fixture; the separate name lets the screenshot run be selected or left out
// by a test filter.
class WebPagesLookTest : public WebPagesTest {};

// Both pages at 4:3 and 16:9 in both languages, left as screenshots to look at: the page fills the
// view in the style's cream, the title stands once, and every line stays inside the margins.
TEST_F(WebPagesLookTest, TheMakersPagesReadInTheGamesStyleAtEveryShape) {
    // One row for each page. The lambdas capture nothing, so they convert to plain function
    // pointers, and each casts the layer to its own class to reach the frame.
    struct Screen {
        const char* name;
        eng::Ref<eng::Scene> (*make)();
        WebPageFrame& (*frame)(eng::Node* layer);
    };
    const Screen screens[] = {
        {"more", &SceneMore::scene,
         [](eng::Node* l) -> WebPageFrame& { return static_cast<SceneMore*>(l)->page; }},
        {"store", &SceneTokoOrvik::scene,
         [](eng::Node* l) -> WebPageFrame& { return static_cast<SceneTokoOrvik*>(l)->page; }},
    };
    // The more-apps page asks for a different path in each language, so both have to be served;
    // the store has a single path.
    for (const char* path : {"/brand/kelvara", "/brand/kelvara-family"})
        server.route(path, support::HttpResponse::ok(makersPage("Kelvara family"), "text/html"));
    server.route(storePath, support::HttpResponse::ok(makersPage("Kelvara shop"), "text/html"));
    for (const Screen& s : screens) {
        for (int width : {1024, 1366}) {
            // The values are cast to Language, 1 being English. Two pages, two widths and two
            // languages make eight pictures, named like "look-more-1024-id".
            for (int language : {0, 1}) {
                const std::string name =
                    std::string(s.name) + "-" + std::to_string(width) + "-" + (language ? "en" : "id");
                SCOPED_TRACE(name);
                GlobalVar::language = static_cast<Language>(language);
                open(width, 768);
                // Without this, a finish event left from an earlier round could end the wait
                // before this round's page has loaded.
                h->clearTrace();
                h->run(s.make());
                ASSERT_TRUE(waitFor("webview_finish"));
                h->stepFrames(2);
                eng::WebView* view = s.frame(h->runningScene()->getChildByTag(1)).view;
                shot("look-" + name);
                // The column: inside the margins and no wider than the style's cap.
                const eng::WebStyle& style = view->style();
                const float viewWidth = view->getContentSize().width;
                // A view wider than the cap centres its column; otherwise the margin decides. With
                // a cap of 900 and a margin of 40, a width of 1366 gives max(40, 233) = 233. On a
                // view narrower than the cap the difference is negative and the margin wins.
                const float left = std::max(style.margin, (viewWidth - style.maxColumnWidth) / 2);
                // With no links the loop below would check nothing and still pass.
                ASSERT_FALSE(view->links().empty());
                for (const auto& link : view->links()) {
                    EXPECT_GE(link.box.minX(), left - 0.5f) << link.href;
                    EXPECT_LE(link.box.maxX(), viewWidth - left + 0.5f) << link.href;
                }
                // The cream of the page under the header's lower corners, not the frame's white.
                const eng::Image image = h->shot();
                // Two mirrored columns, each with four pixels between it and its edge: in an image
                // 1024 wide, x is 4 and 1019.
                for (int x : {4, image.width - 5}) {
                    const int y = image.height - 80;  // 80 px above the bottom edge
                    // Rows are stored one after another from the top, four bytes to a pixel. For x
                    // = 4, y = 688 and a width of 1024 the offset is (688 * 1024 + 4) * 4 =
                    // 2818064. The cast makes the whole product size_t.
                    const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
                    EXPECT_EQ(eng::Color4B(p[0], p[1], p[2], p[3]), view->style().background) << x;
                }
            }
        }
    }
}

}  // namespace
