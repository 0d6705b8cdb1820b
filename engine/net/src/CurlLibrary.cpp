#include "eng/net/CurlLibrary.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "SharedLibrary.h"
#include "eng/core/Log.h"
#include "eng/core/Threads.h"

namespace eng::net {

namespace {

std::mutex gMutex;
bool gTried = false;        // the library was looked for (once a run)
bool gInitialised = false;  // global_init done, global_cleanup not yet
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
    // Global init is safe from any thread only where the library says so (Debian's does); then the
    // worker that opens it may initialise it while other threads run.
    if (!(c.version_info(CURLVERSION_NOW)->features & CURL_VERSION_THREADSAFE))
        ENG_LOGW("%s is not built thread-safe; the network is started from a worker all the same",
                 gFile.c_str());
    // Never closed: unloading would take libcrypto's exit handler with it.
    gCurl = c;
}

// With gMutex held: the library initialised, or the reason in gFailure.
const Curl* ready() {
    if (!gTried) {
        gTried = true;
        load();
        if (!gCurl.global_init) ENG_LOGW("network unavailable, every request fails: %s", gFailure.c_str());
    }
    if (!gCurl.global_init || gInitialised) return gReady;
    if (CURLcode rc = gCurl.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        gFailure = gFile + " does not initialise: " + gCurl.easy_strerror(rc);
        ENG_LOGW("network unavailable, every request fails: %s", gFailure.c_str());
        gCurl = {};
        gReady = nullptr;
        return nullptr;
    }
    gInitialised = true;
    gReady = &gCurl;
    // The TLS library registered its own cleanup with atexit during that init. A program that
    // calls exit() without ending its threads first (a test's child process, a fatal path) has
    // them ended by this handler, registered later and so run before that cleanup.
    static bool registered = false;
    if (!std::exchange(registered, true)) std::atexit([] { threads::endAll(); });
    return gReady;
}

}  // namespace

const Curl* curl() {
    std::lock_guard lock(gMutex);
    return ready();
}

void endCurl() {
    std::lock_guard lock(gMutex);
    if (!gInitialised) return;
    gCurl.global_cleanup();
    gInitialised = false;
    gReady = nullptr;
}

const std::string& curlFailure() {
    std::lock_guard lock(gMutex);
    return gFailure;
}

void setCurlLibraryFile(std::string file) {
    gFile = std::move(file);
}

}  // namespace eng::net
