/*
 * Answers the game's host calls on the desktop with local code. install() registers a function for
 * each method under a class name, a method name and a signature; calls made through HostBridge
 * then arrive as a list of HostArgs, which arg() reads. The functions write the analytics record,
 * copy cards, open links or read Settings, while the ad methods do nothing and report no ad ready.
 * The folder helpers work out where the user's pictures are from the environment first, then the
 * user-dirs.dirs file, then a fallback under the home folder.
 */
#include "app/host/DesktopHost.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/ads/OrvikAds.h"
#include "app/cards/CardStore.h"
#include "app/host/HostBridge.h"
#include "app/host/HostMethods.h"
#include "app/host/MessageDialog.h"
#include "app/settings/Settings.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/Program.h"
#include "eng/net/HttpClient.h"
#include "eng/platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// Filled during static initialisation, so host::creativeClass() must not depend on globals of
// other source files, whose order is not fixed.
const std::string kCreative = host::creativeClass();

// An index past the end and a value that is not a string both read as empty, so the registered
// functions need no checks of their own. The reference may point into args and must not outlive
// it.
const std::string& arg(const HostArgs& args, size_t i) {
    static const std::string empty;
    if (i >= args.size()) return empty;
    const auto* s = std::get_if<std::string>(&args[i]);
    return s ? *s : empty;
}

// The values in shape are samples that go into the signature together with the result kind; fn
// never sees them.
void add(const std::string& cls, const char* method, const HostArgs& shape, HostResult result,
         HostMethod fn) {
    HostBridge::registerMethod(cls, method, HostBridge::signature(shape, result), std::move(fn));
}

HostValue nothing(const HostArgs&) {
    return {};
}

// Adds one JSON object per line: a logged screen "SceneMap" gives
// {"time":100,"kind":"screen","values":["SceneMap"]}, with time in seconds.
void appendAnalytics(const char* kind, const HostArgs& args) {
    if (eng::isOffline()) return;  // the privacy mode keeps no record of play either
    static std::mutex mutex;
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("time");
    w.Int64(static_cast<int64_t>(std::time(nullptr)));
    w.Key("kind");
    w.String(kind);
    w.Key("values");
    w.StartArray();
    for (size_t i = 0; i < args.size(); ++i) w.String(arg(args, i).c_str());
    w.EndArray();
    w.EndObject();
    // The lock covers the size check, the rename and the write together. Otherwise two threads
    // could both find the file full, and the second rename would replace the full record with a
    // nearly empty one.
    std::lock_guard lock(mutex);
    // Kept bounded: past its size the record moves to ".1" (replacing the one before) and a new one
    // starts, so at most twice the size is ever kept.
    const std::string path = DesktopHost::analyticsPath();
    std::error_code ec;
    // When the file does not exist yet, file_size sets ec and returns the largest value, which
    // would pass the size test; !ec keeps that case from renaming. A failed rename is ignored, and
    // the line then goes to the old file.
    if (std::filesystem::file_size(path, ec) >= DesktopHost::kMaxAnalyticsBytes && !ec)
        std::filesystem::rename(path, path + ".1", ec);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        ENG_LOGW("analytics: cannot write %s", path.c_str());
        return;
    }
    out << buf.GetString() << '\n';
}

// Package ids from a server reach a web address: only the characters a package id may have.
bool isPackageId(const std::string& id) {
    // "com.example.app" passes; "a/b", "a?b" and an empty id do not. The ranges are spelled out in
    // ASCII so the locale has no say in what counts as a letter.
    if (id.empty() || id.size() > 255) return false;
    for (char ch : id) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '.' || ch == '_';
        if (!ok) return false;
    }
    return true;
}

std::string mailLink() {
    std::string subject;
    for (char ch : Settings::text("mail_subject"))
        subject += ch == ' ' ? std::string("%20") : std::string(1, ch);
    return "mailto:" + Settings::text("mail_address") + "?subject=" + subject;
}

}  // namespace

std::string DesktopHost::analyticsPath() {
    return eng::Files::statePath() + "/analytics.jsonl";
}

std::string DesktopHost::picturesFolder() {
    return userFolder("PICTURES", "Pictures") + "/Kelvara";
}

std::string DesktopHost::userFolder(const std::string& name, const std::string& fallback) {
    const char* homeVar = std::getenv("HOME");
    // An empty HOME counts as unset, and the current folder stands in for it.
    const std::string home = homeVar && *homeVar ? homeVar : ".";
    if (const char* dir = std::getenv(("XDG_" + name + "_DIR").c_str()); dir && *dir) return dir;
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of ~/.config. With HOME=/home/u and
    // nothing else set, /home/u/.config/user-dirs.dirs is read, and without a usable line there
    // the answer for pictures is /home/u/Pictures.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs =
        (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    const std::string named = userDirFromFile(dirs, home, name);
    return named.empty() ? home + "/" + fallback : named;
}

std::string DesktopHost::picturesFromUserDirs(const std::string& file, const std::string& home) {
    return userDirFromFile(file, home, "PICTURES");
}

std::string DesktopHost::userDirFromFile(const std::string& file, const std::string& home,
                                         const std::string& name) {
    // Lines such as XDG_PICTURES_DIR="$HOME/Gambar", as xdg-user-dirs writes them: a quoted path,
    // absolute or starting with $HOME. The last such line wins, as it does for xdg-user-dir.
    std::ifstream in(file);
    std::string line, found;
    // The key ends with the opening quote, so the path begins right after it. With home /home/u,
    // the line XDG_PICTURES_DIR="$HOME/Gambar/" has its path at 18; "$HOME" gives way to home and
    // the last slash is dropped, leaving /home/u/Gambar.
    const std::string key = "XDG_" + name + "_DIR=\"";
    while (std::getline(in, line)) {
        const size_t at = line.find_first_not_of(" \t");
        // The key must be the first thing after the blanks, so a line commented out with # does
        // not match.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        const size_t start = at + key.size(), end = line.find('"', start);
        if (end == std::string::npos) continue;
        std::string path = line.substr(start, end - start);
        if (path.starts_with("$HOME"))
            path = home + path.substr(5);
        else if (!path.starts_with("/"))
            continue;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // A folder set to the home folder itself means "none" to xdg-user-dirs.
        found = path == home ? std::string() : path;
    }
    // Empty when the file cannot be opened, when no line fits, or when the last fitting line names
    // the home folder, even if an earlier one named another. userFolder() then uses its fallback.
    return found;
}

std::string DesktopHost::copyToPictures(const std::string& source, const std::string& name) {
    // Only a plain file name: a name with a folder in it could write outside the pictures folder.
    const fs::path base = fs::path(name).filename();
    // filename() drops any folder, so "a/b.png" differs from its base "b.png" and is refused
    // rather than shortened. "." and ".." are their own filename and have to be named here.
    if (base.empty() || base != fs::path(name) || name == "." || name == "..") {
        ENG_LOGE("copy to pictures: refused name \"%s\"", name.c_str());
        return "";
    }
    // Read before the folder is made, so an unreadable source does not leave a new empty folder
    // behind.
    const auto data = eng::Files::readText(source);
    if (!data) {
        ENG_LOGE("copy to pictures: cannot read %s", source.c_str());
        return "";
    }
    const std::string folder = card_store::folder();
    if (!eng::Files::createDirectories(folder)) {
        ENG_LOGE("copy to pictures: cannot make the folder %s", folder.c_str());
        return "";
    }
    // A name another copy of the game (another child's data folder) cannot take at the same time.
    const std::string stem = base.stem().string(), ext = base.extension().string();
    // The lambda gives the name for try n: "card.png" for 1, "card (2).png" for 2, "card (3).png"
    // for 3.
    const std::string written = eng::Files::writeNewFileDurably(
        folder, [&](int n) { return n == 1 ? base.string() : stem + " (" + std::to_string(n) + ")" + ext; },
        1, *data);
    // The name recorded as last saved comes from the path written, not from name, because a number
    // may have been added.
    if (written.empty())
        ENG_LOGE("copy to pictures: %s could not be written into %s", name.c_str(), folder.c_str());
    else
        card_store::setLastSaved(fs::path(written).filename().string());
    return written;
}

std::string DesktopHost::countryFromLocale(const std::string& locale) {
    // "ll_TT.encoding@modifier": the territory is the two letters after the underscore.
    const size_t us = locale.find('_');
    // "id_ID" has its underscore at 2 and 5 characters, so 2 + 3 just fits; "id_I" is too short.
    // npos is tested first because adding 3 to it would wrap round to 2 and pass.
    if (us == std::string::npos || us + 3 > locale.size()) return "";
    const std::string t = locale.substr(us + 1, 2);
    static const std::pair<const char*, const char*> names[] = {
        {"ID", "Indonesia"},
        {"MY", "Malaysia"},
        {"SG", "Singapore"},
        {"BN", "Brunei"},
        {"US", "United States"},
        {"GB", "United Kingdom"},
        {"AU", "Australia"},
        {"CA", "Canada"},
        {"NL", "Netherlands"},
        {"DE", "Germany"},
        {"FR", "France"},
        {"SA", "Saudi Arabia"},
        {"AE", "United Arab Emirates"},
        {"EG", "Egypt"},
        {"TR", "Turkey"},
        {"IN", "India"},
        {"PK", "Pakistan"},
        {"TH", "Thailand"},
        {"PH", "Philippines"},
        {"JP", "Japan"},
    };
    // The comparison is exact, so a territory in lower case finds nothing, and neither does one
    // outside the table.
    for (const auto& [code, name] : names)
        if (t == code) return name;
    return "";
}

// Must run before the game makes its first host call. The settings below are read inside the
// functions, at the time of each call, not when they are registered.
void DesktopHost::install() {
    // Messages appear in the game's own dialog, never in a box that stops the game.
    MessageDialog::install();

    // Analytics, kept on this machine.
    add(host::libraryClass(host::kAnalytics), host::method::kLogScreen, {std::string()}, HostResult::Void,
        [](const HostArgs& a) {
            appendAnalytics("screen", a);
            return HostValue{};
        });
    add(host::libraryClass(host::kAnalytics), host::method::kLogEvent, {std::string(), std::string()},
        HostResult::Void, [](const HostArgs& a) {
            appendAnalytics("event", a);
            return HostValue{};
        });

    add(kCreative, host::method::kCopyFileToSD, {std::string(), std::string()}, HostResult::Bool,
        [](const HostArgs& a) {
            // Where the platform offers downloads, the card is handed over as one and the pictures
            // folder is not touched. Either way the first argument is the file to read and the
            // second the name to give it.
            if (eng::Platform::offersDownloads())
                return HostValue{eng::Platform::offerDownload(arg(a, 0), arg(a, 1))};
            const std::string written = copyToPictures(arg(a, 0), arg(a, 1));
            if (!written.empty()) ENG_LOGI("card copied to %s", written.c_str());
            return HostValue{!written.empty()};
        });
    add(kCreative, host::method::kShowRate, {}, HostResult::Void, [](const HostArgs&) {
        eng::Platform::openUrl(Settings::text("rate_url"));
        return HostValue{};
    });
    add(kCreative, host::method::kShowMail, {}, HostResult::Void, [](const HostArgs&) {
        eng::Platform::openUrl(mailLink());
        return HostValue{};
    });
    add(kCreative, host::method::kOpenOtherApp, {std::string()}, HostResult::Void, [](const HostArgs& a) {
        // The id is joined to the address as it stands, so it is checked first; a refused one is
        // logged and no page opens.
        if (isPackageId(arg(a, 0))) {
            eng::Platform::openUrl(Settings::text("other_app_url") + arg(a, 0));
        } else {
            ENG_LOGW("openOtherApp: refused package id \"%s\"", arg(a, 0).c_str());
        }
        return HostValue{};
    });
    add(kCreative, host::method::kIsTablet, {}, HostResult::Bool,
        [](const HostArgs&) { return HostValue{Settings::flag("is_tablet")}; });
    add(kCreative, host::method::kGetPackageName, {}, HostResult::String,
        [](const HostArgs&) { return HostValue{Settings::text("package_name")}; });
    add(kCreative, host::method::kGetCountry, {}, HostResult::String, [](const HostArgs&) {
        // The first variable that is not empty decides, even when it names no country: LC_ALL=C
        // gives an empty answer although LANG may be id_ID.UTF-8.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* v = std::getenv(var); v && *v) return HostValue{countryFromLocale(v)};
        }
        return HostValue{std::string()};
    });
    add(kCreative, host::method::kGetStringFromURL, {std::string()}, HostResult::String,
        [](const HostArgs& a) {
            // A failed fetch and an empty page both come back as an empty string, so the caller
            // cannot tell them apart.
            auto body = eng::HttpClient::httpGetText(arg(a, 0), Settings::number("host_fetch_timeout_s"));
            return HostValue{body.value_or(std::string())};
        });

    // The ad networks' wrappers: present, silent.
    for (const char* w : OrvikAds::kWrapperClasses) {
        // Each wrapper class gets the same set of methods, so a call to any of them finds
        // something registered.
        const std::string cls = host::libraryClass(w);
        for (const char* m : {host::method::kShowBanner, host::method::kHideBanner,
                              host::method::kChangeBannerToTop, host::method::kChangeBannerToBottom,
                              host::method::kShowInterstitial, host::method::kShowInterstitialVideo,
                              host::method::kShowTriggeredAds, host::method::kShowCrossInterstitial})
            add(cls, m, {}, HostResult::Void, nothing);
        // The true here only marks a bool argument in the signature.
        add(cls, host::method::kSetBackdropVisibility, {true}, HostResult::Void, nothing);
        add(cls, host::method::kShowInterstitialAds, {true}, HostResult::Void, nothing);
        // Answering false tells the game there is no ad to wait for or show.
        for (const char* q :
             {host::method::kIsBannerReady, host::method::kIsInterstitialReady,
              host::method::kIsInterstitialVideoAvailable, host::method::kIsTriggeredAdsReady})
            add(cls, q, {}, HostResult::Bool, [](const HostArgs&) { return HostValue{false}; });
    }
}
