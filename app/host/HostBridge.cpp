/*
 * Finds a host method by class path, method name and type signature in one table shared by the
 * whole process, and runs it. Callers don't pass the signature: it is built from the argument
 * types and the expected result, so it has to equal the registered text character for character.
 * The typed entry points go through the private call, which looks up under the mutex, traces, and
 * then runs the method unlocked. They turn the variant that comes back into a plain value.
 */
#include "app/host/HostBridge.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "eng/core/Log.h"
#include "eng/core/Trace.h"

namespace {

constexpr const char* kStringCode = "Ljava/lang/String;";

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::mutex mutex;
    // Shared ownership lets call keep a method alive after the lock is released, even if another
    // thread replaces or clears the entry while it runs.
    std::map<Key, std::shared_ptr<HostMethod>> methods;
};

// Built on first use, so methods can be registered during static initialisation of other code.
Registry& registry() {
    static Registry r;
    return r;
}

Key keyOf(std::string_view c, std::string_view m, std::string_view s) {
    return {std::string(c), std::string(m), std::string(s)};
}

std::string argsJson(const HostArgs& args) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartArray();
    for (const auto& a : args) {
        if (const auto* s = std::get_if<std::string>(&a)) {
            // The length is passed along, so a zero byte inside the text is escaped and does not
            // cut it short.
            w.String(s->c_str(), static_cast<rapidjson::SizeType>(s->size()));
        } else if (const auto* b = std::get_if<bool>(&a)) {
            w.Bool(*b);
        } else {
            w.Null();
        }
    }
    w.EndArray();
    return buf.GetString();
}

}  // namespace

std::string HostBridge::signature(const HostArgs& args, HostResult result) {
    std::string sig = "(";
    // A text and a boolean with a Void result give "(Ljava/lang/String;Z)V". Whatever is not a
    // boolean is coded as a text.
    for (const auto& a : args) sig += std::holds_alternative<bool>(a) ? "Z" : kStringCode;
    sig += ")";
    switch (result) {
        case HostResult::Void:
            sig += "V";
            break;
        case HostResult::Bool:
            sig += "Z";
            break;
        case HostResult::String:
            sig += kStringCode;
            break;
    }
    return sig;
}

void HostBridge::registerMethod(std::string_view classPath, std::string_view method, std::string_view sig,
                                HostMethod fn) {
    std::lock_guard lock(registry().mutex);
    // Registering the same class, method and signature again replaces the earlier entry.
    registry().methods[keyOf(classPath, method, sig)] = std::make_shared<HostMethod>(std::move(fn));
}

void HostBridge::removeAllMethods() {
    std::lock_guard lock(registry().mutex);
    registry().methods.clear();
}

bool HostBridge::hasMethod(std::string_view classPath, std::string_view method, std::string_view sig) {
    std::lock_guard lock(registry().mutex);
    return registry().methods.count(keyOf(classPath, method, sig)) > 0;
}

HostValue HostBridge::call(std::string_view classPath, std::string_view method, const HostArgs& args,
                           HostResult result) {
    const std::string sig = signature(args, result);
    std::shared_ptr<HostMethod> fn;
    {
        std::lock_guard lock(registry().mutex);
        // The match is exact: the same method registered with another result type or argument list
        // is not found.
        auto it = registry().methods.find(keyOf(classPath, method, sig));
        if (it != registry().methods.end()) fn = it->second;
    }
    // Traced before the method runs, so events of nested calls come after this one.
    eng::Trace::event("host", {{"class", classPath},
                               {"method", method},
                               {"signature", sig},
                               {"args", eng::TraceJson{argsJson(args)}},
                               {"found", fn != nullptr}});
    if (!fn) {
        // A string_view need not end in a zero byte, hence the explicit lengths.
        ENG_LOGW("host: no method %.*s.%.*s %s", static_cast<int>(classPath.size()), classPath.data(),
                 static_cast<int>(method.size()), method.data(), sig.c_str());
        return {};
    }
    // Called outside the lock: a host method may call back into the bridge.
    return (*fn)(args);
}

void HostBridge::callVoid(std::string_view classPath, std::string_view method, const HostArgs& args) {
    call(classPath, method, args, HostResult::Void);
}

bool HostBridge::callBool(std::string_view classPath, std::string_view method, const HostArgs& args) {
    HostValue v = call(classPath, method, args, HostResult::Bool);
    const bool* b = std::get_if<bool>(&v);
    // A method that answers with another type than boolean counts as false, just like a missing
    // one.
    return b != nullptr && *b;
}

std::string HostBridge::callString(std::string_view classPath, std::string_view method,
                                   const HostArgs& args) {
    HostValue v = call(classPath, method, args, HostResult::String);
    const std::string* s = std::get_if<std::string>(&v);
    return s != nullptr ? *s : std::string();
}
