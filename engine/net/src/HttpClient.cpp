/*
 * Checks web addresses and sends simple GET requests. get() queues a transfer for the network
 * thread and only logs its outcome, while gInFlight counts such requests until done or dropped
 * lets waitForIdle() return. httpGetText() instead blocks its caller and gives up when
 * cancelBlockingFetches() changes the epoch it started with.
 */
#include "eng/net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "NetThread.h"
#include "TextFetch.h"
#include "eng/core/Log.h"
#include "eng/core/Program.h"
#include "eng/core/Trace.h"

namespace eng {

namespace {

std::mutex gIdleMutex;
std::condition_variable gIdleCv;
int gInFlight = 0;

void finishedOne() {
    std::lock_guard lock(gIdleMutex);
    --gInFlight;
    gIdleCv.notify_all();
}

// Bumped by cancelBlockingFetches: a fetch that began before gives up within a moment.
std::atomic<unsigned> gFetchEpoch{0};

}  // namespace

bool HttpClient::isHttpUrl(const std::string& url) {
    auto schemeIs = [&](const char* s) {
        size_t n = std::strlen(s);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        // A third slash would mean an empty host. The scheme itself is compared in lower case, so
        // "HTTP" passes too.
        return url[n] != '/';
    };
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return schemeIs("http://") || schemeIs("https://");
}

// Returns the bare host in lower case, or an empty string when any part of it is in doubt.
// "Example.com.:8443" after the scheme gives "example.com"; a user name before the host gives
// nothing, since '@' is not accepted as a host character.
std::string HttpClient::plainHost(const std::string& url) {
    if (!isHttpUrl(url) || url.find('\\') != std::string::npos) return {};
    const size_t start = url.find("://") + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string host = url.substr(start, end - start);
    std::string port;
    // A colon inside the brackets belongs to an IPv6 address: in "[::1]:80" the ']' is at 4 and
    // the last colon at 5, so a port follows.
    const size_t close = host.rfind(']');
    if (const size_t colon = host.rfind(':');
        colon != std::string::npos && (close == std::string::npos || colon > close)) {
        port = host.substr(colon + 1);
        host.resize(colon);
        // At most five digits, so stol cannot overflow before the range test.
        const bool digits =
            !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || std::stol(port) > 65535) return {};
    }
    if (host.empty()) return {};
    const bool bracketed = host.front() == '[';
    for (size_t i = 0; i < host.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(host[i]);
        const bool ok = bracketed ? (i == 0 || i + 1 == host.size())
                                        ? c == (i == 0 ? '[' : ']')
                                        : std::isxdigit(c) || c == ':' || c == '.'
                                  : std::isalnum(c) || c == '-' || c == '.';
        if (!ok) return {};
    }
    // "[" and "[]" pass the loop above but hold no address.
    if (bracketed && host.size() < 3) return {};
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host.back() == '.') host.pop_back();
    if (host.empty() || host.front() == '.' || host.find("..") != std::string::npos) return {};
    return host;
}

void HttpClient::get(const std::string& url) {
    Trace::event("http_get", {{"url", url}});
    if (!isHttpUrl(url)) {
        ENG_LOGW("not sent, not an http address: %s", url.c_str());
        return;
    }
    auto t = std::make_unique<net::Transfer>();
    t->url = url;
    t->timeouts = net::kReportTimeouts;
    t->done = [](net::Transfer& tr, const net::Outcome& o) {
        if (!o.transportOk || o.status >= 400)
            ENG_LOGD("GET %s: %s (status %ld)", tr.url.c_str(), o.error.c_str(), o.status);
        finishedOne();
    };
    t->dropped = [](net::Transfer&) { finishedOne(); };
    {
        // Counted before submit: the network thread could otherwise finish the transfer first and
        // take the count below zero.
        std::lock_guard lock(gIdleMutex);
        ++gInFlight;
    }
    net::submit(std::move(t));
}

// Waits for the requests of get() only; downloads and httpGetText() are not counted.
void HttpClient::waitForIdle() {
    std::unique_lock lock(gIdleMutex);
    gIdleCv.wait(lock, [] { return gInFlight == 0; });
}

std::optional<std::string> HttpClient::httpGetText(const std::string& url, double timeoutSeconds,
                                                   size_t maxBytes) {
    if (!isHttpUrl(url)) {
        ENG_LOGW("not fetched, not an http address: %s", url.c_str());
        return std::nullopt;
    }
    if (isOffline()) return std::nullopt;
    const unsigned epoch = gFetchEpoch.load();
    // With epoch 4 at the start, a cancel makes it 5 and this fetch gives up; one begun afterwards
    // reads 5 and carries on.
    return net::fetchText(url, static_cast<long>(timeoutSeconds * 1000), maxBytes,
                          [epoch] { return epoch != gFetchEpoch.load(); });
}

void HttpClient::cancelBlockingFetches() {
    ++gFetchEpoch;
}

}  // namespace eng
