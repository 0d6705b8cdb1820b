#include "app/profiles/Profiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "app/words/Words.h"
#include "eng/storage/Records.h"

namespace {

// Names are packed four characters to an integer record, after a length record.
constexpr int kCharsPerRecord = 4;
constexpr int kNameRecords = (Profiles::kMaxNameLength + kCharsPerRecord - 1) / kCharsPerRecord;

eng::Records& records() {
    return eng::Records::instance();
}

std::string profileKey(int n, const char* what) {
    char key[48];
    std::snprintf(key, sizeof key, "profile%d.%s", n, what);
    return key;
}

bool allowed(unsigned char c) {
    return std::isalnum(c) || c == ' ' || c == '-' || c == '.' || c == '\'';
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

void storeName(int n, const std::string& name) {
    // No length while the characters change, the new length last: a name cut off half-way reads
    // as no name (the child is shown as "Anak n"), never as a mixture of the old and the new.
    records().setIntegerForKey(profileKey(n, "nameLength"), 0);
    for (int r = 0; r < kNameRecords; ++r) {
        uint32_t packed = 0;
        for (int i = 0; i < kCharsPerRecord; ++i) {
            const size_t at = size_t(r * kCharsPerRecord + i);
            const uint32_t c = at < name.size() ? static_cast<unsigned char>(name[at]) : 0;
            packed |= c << (8 * i);
        }
        records().setIntegerForKey(profileKey(n, ("name" + std::to_string(r)).c_str()),
                                   static_cast<int>(packed));
    }
    records().setIntegerForKey(profileKey(n, "nameLength"), static_cast<int>(name.size()));
}

}  // namespace

std::string Profiles::key(std::string_view base, int profile) {
    if (profile <= 1) return std::string(base);
    return "p" + std::to_string(profile) + "." + std::string(base);
}

std::string Profiles::key(std::string_view base) {
    return key(base, current());
}

int Profiles::count() {
    return std::clamp(records().getIntegerForKey("profileCount", 1), 1, kMaxProfiles);
}

int Profiles::current() {
    const int n = records().getIntegerForKey("profileCurrent", 1);
    return n >= 1 && n <= count() ? n : 1;
}

bool Profiles::pick(int n) {
    if (n < 1 || n > count()) return false;
    if (n != current()) records().setIntegerForKey("profileCurrent", n);
    return true;
}

std::string Profiles::storedName(int n) {
    const int length = records().getIntegerForKey(profileKey(n, "nameLength"), 0);
    if (length <= 0 || length > kMaxNameLength) return {};
    std::string name;
    for (int r = 0; r < kNameRecords && int(name.size()) < length; ++r) {
        const auto packed = static_cast<uint32_t>(
            records().getIntegerForKey(profileKey(n, ("name" + std::to_string(r)).c_str()), 0));
        for (int i = 0; i < kCharsPerRecord && int(name.size()) < length; ++i)
            name.push_back(static_cast<char>((packed >> (8 * i)) & 0xFF));
    }
    // Whatever the store holds, only a name that checks is ever shown.
    auto checked = checkName(name);
    return checked && *checked == name ? name : std::string();
}

std::string Profiles::displayName(int n, Language language) {
    std::string name = storedName(n);
    if (!name.empty()) return name;
    char shown[64];
    std::snprintf(shown, sizeof shown, Words::text("child.default", language).c_str(), n);
    return shown;
}

int Profiles::avatar(int n) {
    return std::clamp(records().getIntegerForKey(profileKey(n, "avatar"), 1), 1, kAvatarCount);
}

void Profiles::setAvatar(int n, int avatar) {
    if (n < 1 || n > count()) return;
    records().setIntegerForKey(profileKey(n, "avatar"), std::clamp(avatar, 1, kAvatarCount));
}

int Profiles::find(std::string_view name) {
    auto checked = checkName(name);
    if (!checked) return 0;
    for (int n = 1; n <= count(); ++n) {
        const std::string stored = storedName(n);
        if (!stored.empty()) {
            if (sameName(stored, *checked)) return n;
            continue;
        }
        // A child without a name of their own answers to the name they are shown under, in any
        // language.
        for (int l = 0; l < Words::count(); ++l)
            if (sameName(displayName(n, static_cast<Language>(l)), *checked)) return n;
    }
    return 0;
}

std::optional<std::string> Profiles::checkName(std::string_view typed) {
    std::string name;
    for (unsigned char c : typed) {
        if (!allowed(c)) return std::nullopt;
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        name.push_back(static_cast<char>(c));
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || name.size() > size_t(kMaxNameLength)) return std::nullopt;
    return name;
}

int Profiles::add(std::string_view typed, int avatar) {
    auto name = checkName(typed);
    if (!name || find(*name) != 0) return 0;
    const int n = count() + 1;
    if (n > kMaxProfiles) return 0;
    storeName(n, *name);
    records().setIntegerForKey(profileKey(n, "avatar"), std::clamp(avatar, 1, kAvatarCount));
    // Counted last, so a profile only exists once its name is in.
    records().setIntegerForKey("profileCount", n);
    return n;
}

bool Profiles::rename(int n, std::string_view typed) {
    auto name = checkName(typed);
    if (!name || n < 1 || n > count()) return false;
    const int other = find(*name);
    if (other != 0 && other != n) return false;
    storeName(n, *name);
    return true;
}
