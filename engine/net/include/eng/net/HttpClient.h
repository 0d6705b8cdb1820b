#pragma once
// HTTP requests whose answer is not read (reports, impressions), and a blocking text fetch.

#include <cstddef>
#include <optional>
#include <string>

namespace eng {

class HttpClient {
public:
    // Sends a GET on the network thread and forgets the answer. Trace http_get {url}.
    // Only http and https addresses are sent; others are logged and dropped.
    static void get(const std::string& url);
    // Blocks the calling thread until the body arrives; nullopt on any failure (including HTTP
    // statuses >= 400, non-http(s) addresses and bodies of more than maxBytes after
    // decompression). Any thread but a frame's.
    static constexpr size_t kMaxTextBytes = 1024 * 1024;
    static std::optional<std::string> httpGetText(const std::string& url, double timeoutSeconds = 10,
                                                  size_t maxBytes = kMaxTextBytes);
    // Is the address http:// or https:// (case-insensitive scheme) with a host?
    static bool isHttpUrl(const std::string& url);
    // The host of an http(s) address in lower case without a final dot, only when the address is
    // in the plain form every reader (libcurl, which fetches it, and browsers) splits alike: a
    // host of letters, digits, '-' and '.' (or an IPv6 literal in brackets), an optional port,
    // then the end, '/', '?' or '#'. Empty for anything else: user info, a backslash anywhere,
    // percent signs or other characters in the host, spaces, other schemes.
    static std::string plainHost(const std::string& url);
    // Blocks until every request started through get() has ended (tests, shutdown).
    static void waitForIdle();
    // Makes every httpGetText under way give up within a moment (nullopt), so that the thread
    // waiting in it can be ended; fetches begun afterwards are not affected.
    static void cancelBlockingFetches();
};

}  // namespace eng
