#include "app/profiles/Profiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/storage/Records.h"

namespace {

// Names are packed four bytes to an integer record, after a length record (in bytes).
constexpr int kBytesPerRecord = 4;
constexpr int kMaxNameBytes = Profiles::kMaxNameLength * 4;
constexpr int kNameRecords = kMaxNameBytes / kBytesPerRecord;

eng::Records& records() {
    return eng::Records::instance();
}

std::string idKey(int id, const char* what) {
    char key[48];
    std::snprintf(key, sizeof key, "profile%d.%s", id, what);
    return key;
}

std::string slotKey(int place) {
    return "profileSlot" + std::to_string(place);
}

int storedCount() {
    return std::clamp(records().getIntegerForKey("profileCount", 1), 1, Profiles::kMaxProfiles);
}

// Far more ids than a family ever uses (one for each child added or reset); a record beyond it
// was not written by the game.
constexpr int kMaxId = 1 << 20;

// The id of the child at a place: the place itself until the children were ever removed or reset.
int idAt(int place) {
    const int id = records().getIntegerForKey(slotKey(place), place);
    return id >= 1 && id <= kMaxId ? id : place;
}

int placeOf(int id) {
    for (int n = 1; n <= storedCount(); ++n)
        if (idAt(n) == id) return n;
    return 0;
}

// Ids are never given twice: the next one lies beyond every id in use and every one given before.
int takeNextId() {
    int next = std::clamp(records().getIntegerForKey("profileNextId", 0), 0, kMaxId);
    for (int n = 1; n <= storedCount(); ++n) next = std::max(next, idAt(n) + 1);
    records().setIntegerForKey("profileNextId", next + 1);
    return next;
}

std::string prefixed(std::string_view base, int id) {
    if (id <= 1) return std::string(base);
    return "p" + std::to_string(id) + "." + std::string(base);
}

// One code point of UTF-8 text at `at`: its value and length, or a length of 0 when the bytes are
// not UTF-8 (a stray continuation byte, an overlong or cut-off sequence, a surrogate).
struct CodePoint {
    char32_t value = 0;
    size_t length = 0;
};
CodePoint decode(std::string_view s, size_t at) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char lead = b(0);
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || at + length > s.size()) return {};
    char32_t v = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) return {};
        v = (v << 6) | (b(i) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kLeast[length] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return {};
    return {v, length};
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isSpace(char32_t c) {
    return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// What must never be in a label: line breaks, tabs and the other C0 and C1 controls, and the
// marks that turn the direction of the text around it (a name could reverse a whole line).
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
}

// Letter case aside, as parents would see it: ASCII, Latin-1 and Latin Extended-A.
char32_t folded(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c != 0x130) return c | 1;
    if (c >= 0x139 && c <= 0x148) return c + (c & 1);
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return c + (c & 1);
    return c;
}

bool sameName(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const CodePoint x = decode(a, i), y = decode(b, j);
        if (x.length == 0 || y.length == 0) return a == b;
        if (folded(x.value) != folded(y.value)) return false;
        i += x.length;
        j += y.length;
    }
    return i == a.size() && j == b.size();
}

void storeName(int id, const std::string& name) {
    for (int r = 0; r < kNameRecords; ++r) {
        uint32_t packed = 0;
        for (int i = 0; i < kBytesPerRecord; ++i) {
            const size_t at = size_t(r * kBytesPerRecord + i);
            const uint32_t c = at < name.size() ? static_cast<unsigned char>(name[at]) : 0;
            packed |= c << (8 * i);
        }
        records().setIntegerForKey(idKey(id, ("name" + std::to_string(r)).c_str()), static_cast<int>(packed));
    }
    records().setIntegerForKey(idKey(id, "nameLength"), static_cast<int>(name.size()));
}

}  // namespace

std::string Profiles::key(std::string_view base, int profile) {
    return prefixed(base, profile >= 1 && profile <= count() ? idAt(profile) : profile);
}

std::string Profiles::key(std::string_view base) {
    return key(base, current());
}

int Profiles::count() {
    return storedCount();
}

int Profiles::current() {
    const int n = placeOf(records().getIntegerForKey("profileCurrent", 1));
    return n >= 1 ? n : 1;
}

bool Profiles::pick(int n) {
    if (n < 1 || n > count()) return false;
    if (n != current()) records().setIntegerForKey("profileCurrent", idAt(n));
    return true;
}

std::string Profiles::storedName(int n) {
    if (n < 1 || n > count()) return {};
    const int id = idAt(n);
    const int length = records().getIntegerForKey(idKey(id, "nameLength"), 0);
    if (length <= 0 || length > kMaxNameBytes) return {};
    std::string name;
    for (int r = 0; r < kNameRecords && int(name.size()) < length; ++r) {
        const auto packed = static_cast<uint32_t>(
            records().getIntegerForKey(idKey(id, ("name" + std::to_string(r)).c_str()), 0));
        for (int i = 0; i < kBytesPerRecord && int(name.size()) < length; ++i)
            name.push_back(static_cast<char>((packed >> (8 * i)) & 0xFF));
    }
    // Whatever the store holds, only a name that checks is ever shown.
    auto checked = checkName(name);
    return checked && checked.name == name ? name : std::string();
}

std::string Profiles::displayName(int n, Language language) {
    std::string name = storedName(n);
    if (!name.empty()) return name;
    char shown[64];
    std::snprintf(shown, sizeof shown, Words::text("child.default", language).c_str(), n);
    return shown;
}

int Profiles::avatar(int n) {
    return std::clamp(records().getIntegerForKey(idKey(idAt(n), "avatar"), 1), 1, kAvatarCount);
}

void Profiles::setAvatar(int n, int avatar) {
    if (n < 1 || n > count()) return;
    records().setIntegerForKey(idKey(idAt(n), "avatar"), std::clamp(avatar, 1, kAvatarCount));
}

int Profiles::find(std::string_view name) {
    auto checked = checkName(name);
    if (!checked) return 0;
    for (int n = 1; n <= count(); ++n) {
        const std::string stored = storedName(n);
        if (!stored.empty()) {
            if (sameName(stored, checked.name)) return n;
            continue;
        }
        // A child without a name of their own answers to the name they are shown under, in any
        // language.
        for (int l = 0; l < Words::count(); ++l)
            if (sameName(displayName(n, static_cast<Language>(l)), checked.name)) return n;
    }
    return 0;
}

Profiles::NameCheck Profiles::checkName(std::string_view typed) {
    std::string name;
    int length = 0;
    for (size_t at = 0; at < typed.size();) {
        const CodePoint c = decode(typed, at);
        if (c.length == 0) return {{}, NameProblem::NotText};
        at += c.length;
        if (isControl(c.value)) return {{}, NameProblem::Control};
        if (isSpace(c.value)) {
            if (name.empty() || name.back() == ' ') continue;
            name.push_back(' ');
        } else {
            encode(c.value, name);
        }
        ++length;
    }
    if (!name.empty() && name.back() == ' ') {
        name.pop_back();
        --length;
    }
    if (name.empty()) return {{}, NameProblem::Empty};
    if (length > kMaxNameLength) return {{}, NameProblem::TooLong};
    return {name, NameProblem::None};
}

int Profiles::characters(std::string_view text) {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

size_t Profiles::lastCharacterAt(std::string_view text) {
    size_t at = text.size();
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
    }
    return at;
}

int Profiles::add(std::string_view typed, int avatar) {
    auto name = checkName(typed);
    if (!name || find(name.name) != 0) return 0;
    const int n = count() + 1;
    if (n > kMaxProfiles) return 0;
    auto& r = records();
    // The family's language and whether a parent has read the notice, before the new child counts.
    const std::string language = key(keys::kLanguage);
    const bool hasLanguage = r.hasKey(language);
    const int familyLanguage = r.getIntegerForKey(language, 0);
    bool noticeRead = false;
    for (int p = 1; p < n; ++p)
        noticeRead = noticeRead || !r.getBoolForKey(key(keys::kFirstRunNotice, p), true);

    eng::Records::Batch together(r);
    const int id = takeNextId();
    storeName(id, name.name);
    r.setIntegerForKey(idKey(id, "avatar"), std::clamp(avatar, 1, kAvatarCount));
    if (hasLanguage) r.setIntegerForKey(prefixed(keys::kLanguage, id), familyLanguage);
    if (noticeRead) r.setBoolForKey(prefixed(keys::kFirstRunNotice, id), false);
    r.setIntegerForKey(slotKey(n), id);
    r.setIntegerForKey("profileCount", n);
    return n;
}

bool Profiles::rename(int n, std::string_view typed) {
    auto name = checkName(typed);
    if (!name || n < 1 || n > count()) return false;
    const int other = find(name.name);
    if (other != 0 && other != n) return false;
    eng::Records::Batch together(records());
    storeName(idAt(n), name.name);
    return true;
}

bool Profiles::remove(int n) {
    const int total = count();
    if (n < 1 || n > total || total == 1) return false;
    auto& r = records();
    const int gone = idAt(n), currentId = idAt(current());
    std::vector<int> ids;
    for (int p = 1; p <= total; ++p)
        if (p != n) ids.push_back(idAt(p));
    eng::Records::Batch together(r);
    // Its id is never given again; its name goes from the records now.
    takeNextId();
    storeName(gone, "");
    for (size_t p = 0; p < ids.size(); ++p) r.setIntegerForKey(slotKey(int(p) + 1), ids[p]);
    r.setIntegerForKey("profileCount", total - 1);
    r.setIntegerForKey("profileCurrent", currentId == gone ? ids.front() : currentId);
    return true;
}

bool Profiles::resetProgress(int n) {
    if (n < 1 || n > count()) return false;
    auto& r = records();
    const int old = idAt(n);
    eng::Records::Batch together(r);
    // A fresh id: every record of the old one (however many kinds of progress there are) is left
    // behind at once, and only what is the child's own comes along.
    const int id = takeNextId();
    storeName(id, storedName(n));
    r.setIntegerForKey(idKey(id, "avatar"), avatar(n));
    for (const char* kept : keys::kKeptOnReset) {
        const std::string from = prefixed(kept, old);
        if (r.hasKey(from)) r.setIntegerForKey(prefixed(kept, id), r.getIntegerForKey(from, 0));
    }
    const bool wasCurrent = idAt(current()) == old;
    r.setIntegerForKey(slotKey(n), id);
    if (wasCurrent) r.setIntegerForKey("profileCurrent", id);
    storeName(old, "");
    return true;
}
