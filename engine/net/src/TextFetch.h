#pragma once
// The blocking text fetch's transfer: libcurl on Linux (src/native), the page's fetch in the
// browser (src/web). The caller has checked the address and offline mode.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace eng::net {

// The body of one GET within `ms` and `maxBytes` (after decompression), redirects guarded;
// nullopt on any failure, said in the log. `abandoned` is asked now and then: true gives up.
std::optional<std::string> fetchText(const std::string& url, long ms, size_t maxBytes,
                                     const std::function<bool()>& abandoned);

}  // namespace eng::net
