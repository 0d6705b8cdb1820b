/*
 * Runs the HTTP client against the fixture's server and checks both sides: what arrived there and
 * what the client traced or returned. The asynchronous `get` tests wait for the server to see the
 * request and then for the client to go idle before they count anything. The blocking fetch is
 * checked through its return value alone, and the address filter needs no server.
 */
#include "NetFixture.h"
#include "eng/core/Trace.h"
#include "eng/net/HttpClient.h"

using namespace eng;
using support::HttpResponse;

class HttpClientTest : public NetFixture {};

TEST_F(HttpClientTest, GetReachesTheServerAndIsTraced) {
    server.route("/view", HttpResponse::withStatus(204));
    TraceRecorder trace;
    HttpClient::get(server.url("/view?id=12&app=kelvara"));
    ASSERT_TRUE(server.waitForRequests(1, 5));
    // The server can see a request before the client has finished with it, so the client must go
    // idle too before the results are read.
    HttpClient::waitForIdle();
    auto req = server.requests().at(0);
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.path, "/view");
    EXPECT_EQ(req.query, "id=12&app=kelvara");
    auto ev = trace.events("http_get");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find(server.url("/view?id=12&app=kelvara")), std::string::npos);
}

TEST_F(HttpClientTest, GetOfAMissingOrNonHttpAddressIsHarmless) {
    HttpClient::get(server.url("/missing"));
    HttpClient::get("javascript:alert(1)");
    ASSERT_TRUE(server.waitForRequests(1, 5));
    HttpClient::waitForIdle();
    // Only /missing may arrive. Counting after the client is idle would also catch a request made
    // for the second address.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientTest, BlockingFetchReturnsTheBodyOrNothing) {
    server.route("/ad", HttpResponse::ok(R"({"items":[]})", "application/json"));
    server.route("/gone", HttpResponse::withStatus(404, "not here"));
    HttpResponse hang;
    hang.mode = HttpResponse::Mode::NeverAnswer;
    server.route("/hang", hang);

    EXPECT_EQ(HttpClient::httpGetText(server.url("/ad"), 5), std::optional<std::string>(R"({"items":[]})"));
    EXPECT_EQ(HttpClient::httpGetText(server.url("/gone"), 5), std::nullopt);
    // The server holds this request open, so only the 0.3 second timeout can end the call.
    EXPECT_EQ(HttpClient::httpGetText(server.url("/hang"), 0.3), std::nullopt);
    EXPECT_EQ(HttpClient::httpGetText("file:///etc/hostname", 1), std::nullopt);

    // A body past the limit is no answer at all, not the start of one.
    server.route("/huge", HttpResponse::ok(std::string(HttpClient::kMaxTextBytes + 1, 'x')));
    server.route("/small", HttpResponse::ok(std::string(100, 'x')));
    EXPECT_EQ(HttpClient::httpGetText(server.url("/huge"), 5), std::nullopt);
    // The limit is inclusive: 100 bytes against a limit of 99 give nothing, against 100 the whole
    // body.
    EXPECT_EQ(HttpClient::httpGetText(server.url("/small"), 5, 99), std::nullopt);
    EXPECT_EQ(HttpClient::httpGetText(server.url("/small"), 5, 100),
              std::optional<std::string>(std::string(100, 'x')));
}

TEST(HttpUrl, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://127.0.0.1:8080/x", true},
        {"HTTPS://example.org", true},
        {"https://", false},
        {"https:///x", false},
        {"file:///x", false},
        {"ftp://example.org", false},
        {"http://a b", false},
        {"", false},
        {"httpx://example.org", false},
    };
    for (auto& c : cases) EXPECT_EQ(HttpClient::isHttpUrl(c.url), c.ok) << c.url;
}
