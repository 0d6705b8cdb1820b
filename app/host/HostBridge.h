#pragma once
// The bridge to the host application: static methods looked up by class path, method name and type
// signature, the way the host's native interface finds them. On the desktop the host is ours: a
// registry of local replacements (DesktopHost). A lookup that fails is logged and the call does
// nothing; a query then answers false or an empty text. Every call, found or not, is traced.
// Thread-safe: the native ads call the host from their timer thread.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An argument or a result: nothing (void), a boolean or a text.
using HostValue = std::variant<std::monostate, bool, std::string>;
using HostArgs = std::vector<HostValue>;
using HostMethod = std::function<HostValue(const HostArgs&)>;

enum class HostResult { Void, Bool, String };

class HostBridge {
public:
    // Prefix of every host class path.
    static constexpr const char* kPackagePath = "com/orvikstudio/";

    // "(" + "Ljava/lang/String;" per text argument or "Z" per boolean + ")" + "V", "Z" or
    // "Ljava/lang/String;".
    static std::string signature(const HostArgs& args, HostResult result);

    // Registry of the host's methods (the desktop host, or a test's recording host).
    static void registerMethod(std::string_view classPath, std::string_view method,
                               std::string_view signature, HostMethod fn);
    static void removeAllMethods();
    static bool hasMethod(std::string_view classPath, std::string_view method, std::string_view signature);

    // Calls; classPath is the full path ("com/orvikstudio/library/FirebaseWrapper").
    static void callVoid(std::string_view classPath, std::string_view method, const HostArgs& args = {});
    static bool callBool(std::string_view classPath, std::string_view method, const HostArgs& args = {});
    static std::string callString(std::string_view classPath, std::string_view method,
                                  const HostArgs& args = {});

private:
    static HostValue call(std::string_view classPath, std::string_view method, const HostArgs& args,
                          HostResult result);
};
