#include "eng/net/CurlLibrary.h"

#include <mutex>

#include "SharedLibrary.h"
#include "eng/core/Log.h"

namespace eng::net {

namespace {

std::once_flag gOnce;
std::string gFile = "libcurl.so.4";
Curl gCurl;
const Curl* gReady = nullptr;
std::string gFailure;

// Fills gCurl, or says in gFailure why not.
void load() {
    std::string why;
    void* lib = openSharedLibrary(gFile, why);
    if (!lib) {
        gFailure = "cannot open " + gFile + ": " + why;
        return;
    }
    Curl c;
    // The cast from the library's object pointer to a function pointer is what POSIX promises works.
#define ENG_CURL_FIND(name)                                                               \
    c.name = reinterpret_cast<decltype(c.name)>(findInSharedLibrary(lib, "curl_" #name)); \
    if (!c.name) {                                                                        \
        gFailure = gFile + " has no curl_" #name;                                         \
        closeSharedLibrary(lib);                                                          \
        return;                                                                           \
    }
    ENG_CURL_FUNCTIONS(ENG_CURL_FIND)
#undef ENG_CURL_FIND
    if (CURLcode rc = c.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        gFailure = gFile + " does not initialise: " + c.easy_strerror(rc);
        closeSharedLibrary(lib);
        return;
    }
    // Never closed: handles and the library's own threads may outlive any owner we could name.
    gCurl = c;
    gReady = &gCurl;
}

}  // namespace

const Curl* curl() {
    std::call_once(gOnce, [] {
        load();
        if (!gReady) ENG_LOGW("network unavailable, every request fails: %s", gFailure.c_str());
    });
    return gReady;
}

const std::string& curlFailure() {
    return gFailure;
}

void setCurlLibraryFile(std::string file) {
    gFile = std::move(file);
}

}  // namespace eng::net
