#include "eng/net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "NetThread.h"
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

// Bumped by cancelBlockingFetches: a fetch that began before gives up at its next progress call.
std::atomic<unsigned> gFetchEpoch{0};

struct Body {
    std::string text;
    size_t limit;
    unsigned epoch;
};

int abandonWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Body*>(user)->epoch != gFetchEpoch.load() ? 1 : 0;
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    if (body->text.size() + size * count > body->limit) return 0;  // too large: the fetch fails
    body->text.append(data, size * count);
    return size * count;
}

}  // namespace

bool HttpClient::isHttpUrl(const std::string& url) {
    auto schemeIs = [&](const char* s) {
        size_t n = std::strlen(s);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return url[n] != '/';
    };
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return schemeIs("http://") || schemeIs("https://");
}

std::string HttpClient::plainHost(const std::string& url) {
    if (!isHttpUrl(url) || url.find('\\') != std::string::npos) return {};
    const size_t start = url.find("://") + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string host = url.substr(start, end - start);
    std::string port;
    const size_t close = host.rfind(']');
    if (const size_t colon = host.rfind(':');
        colon != std::string::npos && (close == std::string::npos || colon > close)) {
        port = host.substr(colon + 1);
        host.resize(colon);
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
        std::lock_guard lock(gIdleMutex);
        ++gInFlight;
    }
    net::submit(std::move(t));
}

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
    const net::Curl* c = net::curl();
    if (!c) {
        ENG_LOGW("fetch of %s failed: %s", url.c_str(), net::curlFailure().c_str());
        return std::nullopt;
    }
    CURL* easy = c->easy_init();
    if (!easy) return std::nullopt;
    long ms = static_cast<long>(timeoutSeconds * 1000);
    Body body{{}, maxBytes, gFetchEpoch.load()};
    char errbuf[CURL_ERROR_SIZE] = {0};
    net::RedirectGuard guard;
    net::setUpRequest(*c, easy, {url, {ms, ms}, true, 5, &guard});
    c->easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    c->easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    c->easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
    c->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    c->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, abandonWhenCancelled);
    c->easy_setopt(easy, CURLOPT_XFERINFODATA, &body);
    CURLcode rc = c->easy_perform(easy);
    long status = 0;
    c->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    c->easy_cleanup(easy);
    if (rc != CURLE_OK) {
        ENG_LOGW("fetch of %s failed: %s", url.c_str(), errbuf[0] ? errbuf : c->easy_strerror(rc));
        return std::nullopt;
    }
    if (status >= 400) {
        ENG_LOGW("fetch of %s failed: HTTP status %ld", url.c_str(), status);
        return std::nullopt;
    }
    return std::move(body.text);
}

void HttpClient::cancelBlockingFetches() {
    ++gFetchEpoch;
}

}  // namespace eng
