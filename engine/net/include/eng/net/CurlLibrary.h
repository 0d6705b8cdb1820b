#pragma once
// libcurl, opened when the first request needs it rather than at start: it brings some two dozen
// libraries (TLS, Kerberos, LDAP...) that a start which never goes online would load for nothing.
// Only worker threads ask first (the network thread, the blocking fetch, the web view's fetches);
// the library's own header gives every function's type, so the table cannot drift from it.

#include <curl/curl.h>

#include <string>

namespace eng::net {

// Every libcurl function the engine calls, by its name after "curl_".
// clang-format off
#define ENG_CURL_FUNCTIONS(X)                                                                  \
    X(global_init) X(global_cleanup) X(version_info)                                           \
    X(easy_init) X(easy_setopt) X(easy_perform) X(easy_getinfo) X(easy_cleanup)                \
    X(easy_strerror)                                                                           \
    X(multi_init) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)                  \
    X(multi_info_read) X(multi_poll) X(multi_wakeup) X(multi_cleanup)                          \
    X(url) X(url_set) X(url_get) X(url_cleanup) X(free)
// clang-format on

struct Curl {
#define ENG_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
    ENG_CURL_FUNCTIONS(ENG_CURL_SLOT)
#undef ENG_CURL_SLOT
};

// The table, opened once and initialised by whichever thread asks first; nullptr when the
// library cannot be opened, lacks a function or does not initialise (said once in the log).
const Curl* curl();
// The library's global cleanup, once no thread uses it: the network thread's end calls it on the
// main thread at exit (eng/core/Threads.h). A later curl() initialises it again.
void endCurl();
// Why curl() is nullptr, naming the library: every request fails with this text.
const std::string& curlFailure();
// The library file to open (tests name one that is not there); before the first curl() only.
void setCurlLibraryFile(std::string file);

}  // namespace eng::net
