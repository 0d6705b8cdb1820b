#pragma once
// Opening a shared library at run time: dlopen on Linux (src/native); the browser build links no
// libraries at run time (src/web), so there every open fails with the reason.

#include <string>

namespace eng::net {

// The library's handle, or nullptr with why set.
void* openSharedLibrary(const std::string& file, std::string& why);
// The named function of an open library, or nullptr.
void* findInSharedLibrary(void* library, const char* name);
void closeSharedLibrary(void* library);

}  // namespace eng::net
