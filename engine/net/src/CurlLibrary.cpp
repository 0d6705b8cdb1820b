#include "eng/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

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
    void* lib = dlopen(gFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        gFailure = "cannot open " + gFile + ": " + (why ? why : "unknown error");
        return;
    }
    Curl c;
    // The cast from dlsym's object pointer to a function pointer is what POSIX promises works.
#define ENG_CURL_FIND(name)                                                 \
    c.name = reinterpret_cast<decltype(c.name)>(dlsym(lib, "curl_" #name)); \
    if (!c.name) {                                                          \
        gFailure = gFile + " has no curl_" #name;                           \
        dlclose(lib);                                                       \
        return;                                                             \
    }
    ENG_CURL_FUNCTIONS(ENG_CURL_FIND)
#undef ENG_CURL_FIND
    if (CURLcode rc = c.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        gFailure = gFile + " does not initialise: " + c.easy_strerror(rc);
        dlclose(lib);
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
