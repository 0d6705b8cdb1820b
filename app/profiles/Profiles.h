#pragma once
// Several children on one computer: each profile keeps its own stars, opened games, language,
// first-run notice, card counter and lessons seen, under its own record keys. Children are shown
// by place (1..count()), and each place holds the id its records are kept under: the first id
// uses the plain keys the game has always used, so the records of an existing data folder simply
// are the first child. An id is never given twice, so a child removed or reset leaves nothing
// behind that a later child could find. Names are kept in the records too (never in a file or
// path name); a name is any text a person may be called by, in any script.

#include <optional>
#include <string>
#include <string_view>

#include "words/WordsTable.h"

class Profiles {
public:
    static constexpr int kMaxProfiles = 6;
    // Characters (Unicode code points), not bytes: "محمد" is four.
    static constexpr int kMaxNameLength = 24;
    static constexpr int kAvatarCount = 4;

    // The key of a per-child record for the current profile (or for the child at place n).
    static std::string key(std::string_view base);
    static std::string key(std::string_view base, int profile);

    // Profiles are numbered 1..count() by their place.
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

    // Why a typed name is not taken.
    enum class NameProblem { None, Empty, TooLong, Control, NotText };
    struct NameCheck {
        std::string name;  // tidied; empty unless problem is None
        NameProblem problem = NameProblem::None;
        explicit operator bool() const { return problem == NameProblem::None; }
    };
    // A name as typed, tidied (spaces at the ends dropped, runs of spaces made one, every kind of
    // space a plain one), or the reason it is refused: empty or only spaces, longer than
    // kMaxNameLength characters, holding a control character (a line break, a tab, a
    // direction override), or not UTF-8 text at all.
    static NameCheck checkName(std::string_view typed);
    // The number of characters in UTF-8 text.
    static int characters(std::string_view text);
    // Where the last character of UTF-8 text begins (backspace takes it whole); 0 when empty.
    static size_t lastCharacterAt(std::string_view text);

    // A new profile with this name and avatar: its place, or 0 when the name is not valid, is
    // taken already, or there are kMaxProfiles profiles. A new child takes the family's language
    // (the current child's) and is not shown the parents' first-run notice once a parent has
    // acknowledged it for any child.
    static int add(std::string_view name, int avatar);
    // False when the name is not valid or belongs to another profile.
    static bool rename(int n, std::string_view name);
    // Removes the child at place n with all their records; the children after move up a place.
    // False when there is no such child or it is the only one (there is always one child).
    static bool remove(int n);
    // The child at place n starts again: no stars, no games opened, no lessons seen. Their name,
    // avatar, language, first-run notice and card numbering stay. False when there is no such
    // child.
    static bool resetProgress(int n);
};
