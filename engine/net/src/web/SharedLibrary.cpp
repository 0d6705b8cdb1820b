/*
 * Stands in for the dynamic loader in the browser, where each open fails with a reason.
 */
#include "SharedLibrary.h"

namespace eng::net {

void* openSharedLibrary(const std::string&, std::string& why) {
    why = "the browser build opens no libraries";
    return nullptr;
}

void* findInSharedLibrary(void*, const char*) {
    return nullptr;
}

void closeSharedLibrary(void*) {}

}  // namespace eng::net
