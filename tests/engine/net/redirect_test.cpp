// Where a redirect may lead: any server on the internet, back to the very server the caller's
// address reached, and nowhere else inside this machine or its local networks, for every kind of
// request. And which addresses have a host that every reader splits alike.

#include <optional>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "eng/net/CurlLibrary.h"
#include "eng/net/Downloader.h"
#include "eng/net/HttpClient.h"
#include "eng/net/Request.h"

using namespace eng;
using support::HttpResponse;

namespace {

// The location may be a bare path, as /same uses, or a full address naming another host or port.
HttpResponse redirectTo(const std::string& location) {
    HttpResponse r = HttpResponse::withStatus(302);
    r.headers.push_back({"Location", location});
    return r;
}

}  // namespace

TEST(PublicAddress, TheMachineAndLocalNetworksAreNotTheInternet) {
    for (const char* inward : {"127.0.0.1",
                               "127.8.9.10",
                               "10.1.2.3",
                               "172.16.0.1",
                               "172.31.255.255",
                               "192.168.1.1",
                               "169.254.169.254",
                               "100.64.0.1",
                               "0.0.0.0",
                               "224.0.0.1",
                               "255.255.255.255",
                               "::1",
                               "::",
                               "fd00::1",
                               "fc12::9",
                               "fe80::1",
                               "::ffff:127.0.0.1",
                               "::ffff:10.0.0.1",
                               "64:ff9b::a00:1",
                               "ff02::1",
                               "not an address",
                               ""})
        EXPECT_FALSE(net::isPublicAddress(inward)) << inward;
    for (const char* outside : {"93.184.216.34", "8.8.8.8", "172.32.0.1", "100.128.0.1", "192.169.0.1",
                                "2606:4700::1111", "::ffff:93.184.216.34"})
        EXPECT_TRUE(net::isPublicAddress(outside)) << outside;
}

// Runs two servers on one machine, so the redirect's target can differ from the first server by
// port alone. That is what separates "back to the same server" from "somewhere else inside".
class RedirectTest : public NetFixture {
protected:
    support::HttpServer inside;  // another server of this machine, on another port

    void SetUp() override {
        inside.route("/secret", HttpResponse::ok("secret"));
        server.route("/landed", HttpResponse::ok("landed"));
        server.route("/same", redirectTo("/landed"));
        server.route("/port", redirectTo(inside.url("/secret")));
        // The target is given by name here, so a check that looked only for literal addresses
        // would let it through.
        server.route("/named", redirectTo("http://localhost:" + std::to_string(inside.port()) + "/secret"));
        // No server of the test listens at this address or the IPv6 one below; what is expected is
        // the refusal message, not a failed connection.
        server.route("/private", redirectTo("http://10.11.12.13:" + std::to_string(inside.port()) + "/x"));
        server.route("/private6", redirectTo("http://[fd00::1]:" + std::to_string(inside.port()) + "/x"));
    }
    void TearDown() override {
        // This override replaces the fixture's own, so the base version has to be called as well
        // or the first server would not be stopped here.
        inside.stop();
        NetFixture::TearDown();
    }

    // A download's outcome: its body, or the error's text.
    std::pair<bool, std::string> download(const std::string& path) {
        Downloader d;
        // Empty means no callback has come yet, which keeps a timeout apart from a download that
        // ended in an error.
        std::optional<std::pair<bool, std::string>> got;
        d.onTaskSuccess = [&](const DownloadTask& t) { got = {true, read(t.storagePath)}; };
        d.onTaskError = [&](const DownloadTask&, int, const std::string& m) { got = {false, m}; };
        // The callbacks are set before the task is created, so its outcome cannot come before
        // there is someone to receive it.
        d.createDownloadFileTask(server.url(path), dir + "/got");
        EXPECT_TRUE(pump([&] { return got.has_value(); }, 30)) << path;
        // After a timeout the test has already been marked as failed; the substitute pair lets the
        // caller carry on without reading an empty optional.
        return got.value_or(std::pair{false, std::string("no outcome")});
    }
};

TEST_F(RedirectTest, EveryKindFollowsARedirectOnItsOwnServer) {
    EXPECT_EQ(download("/same"), (std::pair{true, std::string("landed")}));
    EXPECT_EQ(HttpClient::httpGetText(server.url("/same"), 5), std::optional<std::string>("landed"));
    HttpClient::get(server.url("/same"));
    // get() hands back no result that is checked here, so its request must have ended before the
    // server's count is read.
    HttpClient::waitForIdle();
    // One landing for each kind of request: the download, the blocking fetch and the queued get.
    EXPECT_EQ(server.requestCount("/landed"), 3u);
}

TEST_F(RedirectTest, EveryKindRefusesARedirectIntoThisMachineOrALocalNetwork) {
    for (const char* path : {"/port", "/named", "/private", "/private6"}) {
        const auto [ok, message] = download(path);
        EXPECT_FALSE(ok) << path;
        // The text is checked as well as the failure, since a private address that merely did not
        // answer would also fail the download.
        EXPECT_NE(message.find("redirected into this machine or a local network"), std::string::npos)
            << path << ": " << message;
        EXPECT_EQ(HttpClient::httpGetText(server.url(path), 5), std::nullopt) << path;
        HttpClient::get(server.url(path));
    }
    // One wait covers the four queued gets of the loop; counting earlier could miss a request
    // still on its way to the other server.
    HttpClient::waitForIdle();
    EXPECT_EQ(inside.requestCount("/secret"), 0u) << "the other server was never reached";
    // Three requests, one of each kind, did reach the first server, so the refusal concerns the
    // redirect and not the original address.
    EXPECT_EQ(server.requestCount("/port"), 3u);
    // The same server is still a first target for anyone.
    EXPECT_EQ(HttpClient::httpGetText(inside.url("/secret"), 5), std::optional<std::string>("secret"));
}

// The host a plain address names is the host libcurl connects to; an address two readers could
// split differently has none, so no domain check can be fooled by it.
TEST(HttpUrl, APlainHostIsTheOneLibcurlConnectsToAndOtherFormsHaveNone) {
    struct Case {
        const char* url;
        const char* host;  // "" when the form is refused
    };
    const Case cases[] = {
        {"https://Orvikstudio.Example./kelvara/android", "orvikstudio.example"},
        {"http://shop.orvikstudio.example:8080?x=1", "shop.orvikstudio.example"},
        {"http://127.0.0.1:8080/x#y", "127.0.0.1"},
        {"http://[::1]:8080/x", "[::1]"},
        {"http://orvikstudio.example\\@127.0.0.1:8080/", ""},
        {"http://127.0.0.1:8080\\.orvikstudio.example/", ""},
        {"https://user:pw@orvikstudio.example/x", ""},
        {"https://orvikstudio.example@elsewhere.example/", ""},
        {"https://orvik%73tudio.example/", ""},
        {"https://orvikstudio.example:99999/", ""},
        {"https://orvikstudio.example:/", ""},
        {"https://orvikstudio..example/", ""},
        {"https:///orvikstudio.example", ""},
        {"https://orvikstudio.example /", ""},
        {"ftp://orvikstudio.example/", ""},
    };
    // Asking for the table opens libcurl if nothing has done so yet, and a null result ends the
    // test before the table is used.
    const net::Curl* c = net::curl();
    ASSERT_NE(c, nullptr) << net::curlFailure();
    for (const Case& k : cases) {
        EXPECT_EQ(HttpClient::plainHost(k.url), k.host) << k.url;
        // Refused forms stop here: libcurl may still find a host in them, so there is nothing to
        // compare.
        if (!*k.host) continue;
        CURLU* u = c->url();
        char* host = nullptr;
        ASSERT_EQ(c->url_set(u, CURLUPART_URL, k.url, 0), CURLUE_OK) << k.url;
        ASSERT_EQ(c->url_get(u, CURLUPART_HOST, &host, 0), CURLUE_OK) << k.url;
        std::string h = host;
        // Hosts are compared in lower case, as plainHost gives them: "Orvikstudio.Example" has to
        // equal "orvikstudio.example". The cast to unsigned char is needed because tolower is
        // undefined for negative values.
        for (char& ch : h) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!h.empty() && h.back() == '.') h.pop_back();
        EXPECT_EQ(h, k.host) << k.url;
        // The host string is a separate allocation owned by the caller, so it is released with
        // libcurl's own free, apart from the handle.
        c->free(host);
        c->url_cleanup(u);
    }
    // Why the backslash form is refused: libcurl connects to the address after it.
    CURLU* u = c->url();
    char* host = nullptr;
    ASSERT_EQ(c->url_set(u, CURLUPART_URL, "http://orvikstudio.example\\@127.0.0.1:8080/", 0), CURLUE_OK);
    ASSERT_EQ(c->url_get(u, CURLUPART_HOST, &host, 0), CURLUE_OK);
    EXPECT_STREQ(host, "127.0.0.1");
    c->free(host);
    c->url_cleanup(u);
}
