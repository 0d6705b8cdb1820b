/*
 * Answers every request for a text or a language's facts from one table in memory, built from the
 * compiled-in rows or parsed from tab-separated text. Both forms share the row order of
 * words::kRows, so a key's index fits whichever table is in use. A new table is parsed and checked
 * completely before it replaces the old one, and a language number outside the table falls back to
 * the first language.
 */
#include "app/words/Words.h"

#include <charconv>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "app/GlobalVar.h"

namespace {

struct LanguageFacts {
    std::string code, pictures, voices, settings;
    int exitAd = 0;
    std::string button, promo, siteHeader, sitePath;
};

struct Table {
    std::vector<LanguageFacts> languages;
    std::vector<std::vector<std::string>> texts;  // [row of the built-in table][language]
};

// A lone "-" stands for an empty value, since parse refuses cells that are really empty.
std::string plain(std::string_view cell) {
    return cell == "-" ? std::string() : std::string(cell);
}

// Text that does not start with a number gives 0, because from_chars then leaves n alone.
int number(std::string_view cell) {
    int n = 0;
    std::from_chars(cell.data(), cell.data() + cell.size(), n);
    return n;
}

// Held for the whole run and never destroyed: nothing runs in a static destructor.
const std::unordered_map<std::string_view, int>& builtInIndex() {
    static const auto* index = [] {
        auto* m = new std::unordered_map<std::string_view, int>;
        // The map's keys are views into words::kRows, so no key text is copied.
        for (int i = 0; i < words::kRowCount; ++i) m->emplace(words::kRows[i].key, i);
        return m;
    }();
    return *index;
}

Table builtIn() {
    Table t;
    for (int l = 0; l < words::kLanguageCount; ++l)
        t.languages.push_back({std::string(words::kCode[l]), plain(words::kPictures[l]),
                               std::string(words::kVoices[l]), plain(words::kSettings[l]),
                               number(words::kExitAd[l]), std::string(words::kButton[l]),
                               std::string(words::kPromo[l]), std::string(words::kSiteHeader[l]),
                               std::string(words::kSitePath[l])});
    for (const auto& row : words::kRows) t.texts.emplace_back(std::begin(row.text), std::end(row.text));
    return t;
}

// The table in use, main thread only; replaced whole, never destroyed at exit.
Table*& inUse() {
    static Table* table = new Table(builtIn());
    return table;
}

// Takes ownership of next. References and pointers handed out by text, find, code and the like
// belong to the old table and end with it, so they must not be kept across a change of table.
void replace(Table* next) {
    delete inUse();
    inUse() = next;
}

const Table& table() {
    return *inUse();
}

// A language kept from a larger table stays usable: number 2 in a table of two languages gives
// slot 0.
size_t slot(Language language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < Words::count() ? size_t(i) : 0;
}

// A cell as the table writes it: "\n" is a line break.
std::string unescaped(std::string cell) {
    // Each pass turns two characters into one line break and so removes a backslash, which is why
    // the loop ends.
    for (size_t at; (at = cell.find("\\n")) != std::string::npos;) cell.replace(at, 2, "\n");
    return cell;
}

std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(unescaped(row.substr(start, tab - start)));
    // The rest after the last tab is a cell too, even when empty: a row ending in a tab yields an
    // empty last cell, which parse refuses.
    cells.push_back(unescaped(row.substr(start)));
    return cells;
}

// The same form as the built-in table's source; nullptr when anything is amiss.
std::unique_ptr<Table> parse(std::string_view tsv) {
    auto t = std::make_unique<Table>();
    t->texts.resize(size_t(words::kRowCount));
    std::istringstream in{std::string(tsv)};
    // Stays 0 until the header row is read, so it also tells whether the header is still awaited.
    size_t languages = 0;
    std::vector<bool> seen(size_t(words::kRowCount), false);
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        auto cells = cellsOf(row);
        if (languages == 0) {
            if (cells.size() < 2 || cells[0] != "key") return nullptr;
            // The header's first cell is "key" and each further cell is a language: three cells
            // mean two languages, and every later row must then have three cells as well.
            languages = cells.size() - 1;
            t->languages.resize(languages);
            continue;
        }
        if (cells.size() != languages + 1) return nullptr;
        for (const auto& c : cells)
            if (c.empty()) return nullptr;
        const std::string& key = cells[0];
        // Reading key[0] relies on the check above that no cell is empty. Rows starting with "@"
        // hold facts of the languages, the others texts.
        if (key[0] == '@') {
            for (size_t l = 0; l < languages; ++l) {
                LanguageFacts& f = t->languages[l];
                const std::string& c = cells[l + 1];
                if (key == "@code")
                    f.code = c;
                else if (key == "@pictures")
                    f.pictures = plain(c);
                else if (key == "@voices")
                    f.voices = c;
                else if (key == "@settings")
                    f.settings = plain(c);
                else if (key == "@exit_ad")
                    f.exitAd = number(c);
                else if (key == "@button")
                    f.button = c;
                else if (key == "@promo")
                    f.promo = c;
                else if (key == "@site_header")
                    f.siteHeader = c;
                else if (key == "@site_path")
                    f.sitePath = c;
                else
                    return nullptr;
            }
            continue;
        }
        auto it = builtInIndex().find(key);
        // A key the built-in table lacks, or one met twice, refuses the whole text.
        if (it == builtInIndex().end() || seen[size_t(it->second)]) return nullptr;
        seen[size_t(it->second)] = true;
        t->texts[size_t(it->second)].assign(cells.begin() + 1, cells.end());
    }
    // Every built-in key must have had its row; otherwise some texts entry would have no cells and
    // a lookup would index past its end.
    for (bool s : seen)
        if (!s) return nullptr;
    // Pictures, settings and exitAd are not checked, as an empty string or 0 is a valid value
    // there.
    for (const auto& f : t->languages)
        if (f.code.empty() || f.voices.empty() || f.button.empty() || f.promo.empty() ||
            f.siteHeader.empty() || f.sitePath.empty())
            return nullptr;
    return t;
}

}  // namespace

int Words::count() {
    return static_cast<int>(table().languages.size());
}

Language Words::of(int stored) {
    return stored >= 0 && stored < count() ? static_cast<Language>(stored) : static_cast<Language>(0);
}

Language Words::next(Language language) {
    // Wraps round at the end: with two languages, 0 leads to 1 and 1 back to 0.
    return static_cast<Language>((slot(language) + 1) % size_t(count()));
}

const std::string& Words::code(Language language) {
    return table().languages[slot(language)].code;
}

const std::string& Words::voiceFolder(Language language) {
    return table().languages[slot(language)].voices;
}

std::string Words::picture(std::string_view name, Language language) {
    std::string s(name);
    const std::string& prefix = table().languages[slot(language)].pictures;
    if (prefix.empty()) return s;
    const size_t slash = s.rfind('/');
    // The prefix goes right after the last slash, or to the front when there is none:
    // "menu/play.png" with "EN_" becomes "menu/EN_play.png".
    s.insert(slash == std::string::npos ? 0 : slash + 1, prefix);
    return s;
}

// The language's ending is added to the key; an empty ending leaves the key as it is.
std::string Words::setting(std::string_view key, Language language) {
    return std::string(key) + table().languages[slot(language)].settings;
}

int Words::exitAd(Language language) {
    return table().languages[slot(language)].exitAd;
}

const std::string& Words::button(Language language) {
    return table().languages[slot(language)].button;
}

const std::string& Words::promoAnimation(Language language) {
    return table().languages[slot(language)].promo;
}

const std::string& Words::siteHeader(Language language) {
    return table().languages[slot(language)].siteHeader;
}

const std::string& Words::sitePath(Language language) {
    return table().languages[slot(language)].sitePath;
}

const std::string& Words::text(words::Key key, Language language) {
    return table().texts[size_t(key.index)][slot(language)];
}

// The key is looked up by name in the built-in index, which holds for a replaced table too because
// its rows keep the same order; an unknown key gives nullptr.
const std::string* Words::find(std::string_view key, Language language) {
    auto it = builtInIndex().find(key);
    return it == builtInIndex().end() ? nullptr : &table().texts[size_t(it->second)][slot(language)];
}

bool Words::use(std::string_view tsv) {
    auto t = parse(tsv);
    // A refused text leaves the table in use untouched.
    if (!t) return false;
    replace(t.release());
    return true;
}

void Words::useBuiltIn() {
    replace(new Table(builtIn()));
}

const std::string& word(words::Key key) {
    return Words::text(key, GlobalVar::language);
}

std::string word(words::Key key, const std::string& value) {
    std::string text = word(key);
    // Only the first "%s" is filled, and a text without one comes back unchanged: "Stars: %s" with
    // "12" gives "Stars: 12".
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}
