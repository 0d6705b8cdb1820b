/*
 * Fetches a text over HTTP with libcurl, blocking the caller until the transfer ends. One Body on
 * the stack serves both curl callbacks: one gathers the bytes, the other asks whether to give up.
 * Failed transfers and statuses from 400 up come back as nullopt.
 */
#include "TextFetch.h"

#include "eng/core/Log.h"
#include "eng/net/CurlLibrary.h"
#include "eng/net/Request.h"

namespace eng::net {

namespace {

struct Body {
    std::string text;
    size_t limit;
    const std::function<bool()>* abandoned;
};

// A non-zero return makes curl end the transfer with an error, so an abandoned fetch gives
// nullopt.
int abandonWhenAsked(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return (*static_cast<Body*>(user)->abandoned)() ? 1 : 0;
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    // With a limit of 100 and 90 bytes held, a chunk of 10 is kept; one of 11 returns 0, which
    // curl takes as a write error.
    if (body->text.size() + size * count > body->limit) return 0;  // too large: the fetch fails
    body->text.append(data, size * count);
    return size * count;
}

}  // namespace

std::optional<std::string> fetchText(const std::string& url, long ms, size_t maxBytes,
                                     const std::function<bool()>& abandoned) {
    const Curl* c = curl();
    if (!c) {
        ENG_LOGW("fetch of %s failed: %s", url.c_str(), curlFailure().c_str());
        return std::nullopt;
    }
    CURL* easy = c->easy_init();
    if (!easy) return std::nullopt;
    Body body{{}, maxBytes, &abandoned};
    char errbuf[CURL_ERROR_SIZE] = {0};
    RedirectGuard guard;
    setUpRequest(*c, easy, {url, {ms, ms}, true, 5, &guard});
    c->easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    c->easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    c->easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
    // Curl calls the progress function only while NOPROGRESS is off.
    c->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    c->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, abandonWhenAsked);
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

}  // namespace eng::net
