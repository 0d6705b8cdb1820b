#pragma once
// A host for tests: every method of the given classes answers from a table and records its call.

#include <map>
#include <string>
#include <vector>

#include "app/host/HostBridge.h"

struct HostCall {
    std::string cls;  // without the package prefix, e.g. "library/AdMobBannerWrapper"
    std::string method;
    HostArgs args;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost {
public:
    RecordingHost() { HostBridge::removeAllMethods(); }
    ~RecordingHost() { HostBridge::removeAllMethods(); }

    // Registers `method` of `cls` (relative to the package path) with the signature of `args` and
    // `result`; a boolean method answers `answer`.
    void add(const std::string& cls, const std::string& method, const HostArgs& argsShape = {},
             HostResult result = HostResult::Void, bool answer = false) {
        const std::string full = std::string(HostBridge::kPackagePath) + cls;
        HostBridge::registerMethod(full, method, HostBridge::signature(argsShape, result),
                                   [this, cls, method, result, answer](const HostArgs& a) -> HostValue {
                                       calls.push_back({cls, method, a});
                                       if (result == HostResult::Bool) return answer;
                                       if (result == HostResult::String) return std::string("answer");
                                       return {};
                                   });
    }

    std::vector<HostCall> calls;
};
