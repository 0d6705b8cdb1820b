#pragma once
// Several children on one computer: each profile keeps its own stars, opened games, language,
// first-run notice, card counter and lessons seen, under its own record keys. Profile 1 uses the
// plain keys the game has always used, so the records of an existing data folder simply are the
// first profile. Names are kept in the records too (never in a file or path name).

#include <optional>
#include <string>
#include <string_view>

#include "words/WordsTable.h"

class Profiles {
public:
    static constexpr int kMaxProfiles = 6;
    static constexpr int kMaxNameLength = 12;
    static constexpr int kAvatarCount = 4;

    // The key of a per-child record for the current profile (or for profile n).
    static std::string key(std::string_view base);
    static std::string key(std::string_view base, int profile);

    // Profiles are numbered 1..count().
    static int count();
    static int current();
    // Makes profile n the current one (stored); false when there is no such profile.
    static bool pick(int n);

    // The stored name, or "" when none was given (profile 1 of an old data folder).
    static std::string storedName(int n);
    // The name to show: the stored one, or "Anak n" / "Child n".
    static std::string displayName(int n, Language language);
    // 1..kAvatarCount.
    static int avatar(int n);
    static void setAvatar(int n, int avatar);
    // The profile with this name (letter case aside; "Anak 2" or "Child 2" for one without a name
    // of its own), or 0.
    static int find(std::string_view name);

    // A name as typed, tidied (spaces at the ends dropped, runs of spaces made one), or nullopt
    // when it is empty, longer than kMaxNameLength or holds anything but letters, digits, spaces,
    // '-', '.' and '\''.
    static std::optional<std::string> checkName(std::string_view typed);

    // A new profile with this name and avatar: its number, or 0 when the name is not valid, is
    // taken already, or there are kMaxProfiles profiles.
    static int add(std::string_view name, int avatar);
    // False when the name is not valid or belongs to another profile.
    static bool rename(int n, std::string_view name);
};
