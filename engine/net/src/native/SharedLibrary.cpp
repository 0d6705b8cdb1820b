/*
 * Wraps the system's dynamic loader, handing back the reason for a failed open as text.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

namespace eng::net {

void* openSharedLibrary(const std::string& file, std::string& why) {
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror may return null, which must not be assigned to a string.
        const char* error = dlerror();
        why = error ? error : "unknown error";
    }
    return lib;
}

void* findInSharedLibrary(void* library, const char* name) {
    return dlsym(library, name);
}

void closeSharedLibrary(void* library) {
    dlclose(library);
}

}  // namespace eng::net
