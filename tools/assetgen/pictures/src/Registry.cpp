/*
 * Collects the pictures and text files to generate as lists of recipes; nothing is drawn here.
 * Groups are added first, then build() runs them, and each calls back into the registry to append
 * its entries. Entries carry the name of the group that was running.
 */
#include "Registry.h"

#include <algorithm>

namespace pic {

std::string pictureName(const std::string& name, Language language) {
    const std::string_view prefix = words::kPictures[static_cast<int>(language)];
    // A prefix of "-" means the language leaves names unchanged.
    if (prefix == "-") return name;
    auto slash = name.rfind('/');
    if (slash == std::string::npos) return std::string(prefix) + name;
    return name.substr(0, slash + 1) + std::string(prefix) + name.substr(slash + 1);
}

Registry& Registry::instance() {
    // Created on first use, so GroupRegistrar objects can register during static initialisation,
    // whichever source file comes first.
    static Registry r;
    return r;
}

void Registry::frame(const std::string& name, int w, int h, DrawFn fn) {
    pictures_.push_back({name, w, h, std::move(fn), "", false, current_});
}

void Registry::frameText(const std::string& name, int w, int h, TextDrawFn fn) {
    for (int i = 0; i < words::kLanguageCount; ++i) {
        const auto l = static_cast<Language>(i);
        // fn and l are captured by value because the drawing runs after this call has returned.
        frame(pictureName(name, l), w, h, [fn, l](cairo_t* cr, int pw, int ph) { fn(cr, pw, ph, l); });
    }
}

void Registry::splash(const std::string& name, int w, int h, DrawFn fn) {
    pictures_.push_back({name, w, h, std::move(fn), "SceneSplash", false, current_});
}

void Registry::file(const std::string& path, int w, int h, DrawFn fn) {
    pictures_.push_back({path, w, h, std::move(fn), "", true, current_});
}

void Registry::fileText(const std::string& path, int w, int h, TextDrawFn fn) {
    for (int i = 0; i < words::kLanguageCount; ++i) {
        const auto l = static_cast<Language>(i);
        file(pictureName(path, l), w, h, [fn, l](cairo_t* cr, int pw, int ph) { fn(cr, pw, ph, l); });
    }
}

void Registry::text(const std::string& path, std::function<std::string()> make) {
    texts_.push_back({path, std::move(make), current_});
}

void Registry::addGroup(const char* name, GroupFn fn) {
    groups_.emplace_back(name, fn);
}

void Registry::build() {
    if (built_) return;
    // Set before the groups run, so a repeated call, even from inside a group, returns at once.
    built_ = true;
    std::sort(groups_.begin(), groups_.end());
    for (auto& [name, fn] : groups_) {
        current_ = name;
        fn(*this);
    }
    current_.clear();
}

}  // namespace pic
