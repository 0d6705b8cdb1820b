/*
 * Resolves the language of the prompts from an option held in memory for this run and a number in
 * the records. setting() picks between them, language() turns the result into a table language,
 * and the path, picture and word lookups ask language() anew, so a changed choice counts from
 * their next call.
 */
#include "app/audio/Voices.h"

#include "app/GlobalVar.h"
#include "app/words/Words.h"
#include "eng/storage/Records.h"

namespace {

constexpr std::string_view kFollowName = "follow";

std::optional<int> runOption;

bool valid(int setting) {
    return setting == Voices::kFollow || (setting >= 0 && setting < Words::count());
}

}  // namespace

int Voices::choiceCount() {
    return Words::count() + 1;
}

// Every index outside the table gives kFollow: with two languages, 0 and 1 stand for themselves
// and 2 follows the screen.
int Voices::choice(int index) {
    return index >= 0 && index < Words::count() ? index : kFollow;
}

int Voices::indexOf(int setting) {
    return setting == kFollow ? Words::count() : setting;
}

int Voices::setting() {
    if (runOption && valid(*runOption)) return *runOption;
    // A stored number the table does not have (a language since removed) means the first.
    const int stored = eng::Records::instance().getIntegerForKey(kRecordKey, 0);
    return valid(stored) ? stored : 0;
}

void Voices::choose(int setting) {
    // Without this, setting() would keep answering with a valid option instead of the new choice.
    runOption.reset();
    eng::Records::instance().setIntegerForKey(kRecordKey, valid(setting) ? setting : 0);
}

void Voices::forRun(std::optional<int> setting) {
    // Kept unchecked: setting() passes over a number the table lacks and reads the records
    // instead.
    runOption = setting;
}

std::optional<int> Voices::parse(std::string_view name) {
    if (name == kFollowName) return kFollow;
    for (int l = 0; l < Words::count(); ++l)
        if (name == Words::code(static_cast<Language>(l))) return l;
    return std::nullopt;
}

std::string Voices::name(int setting) {
    // valid() accepts kFollow too, so it is tested apart to keep -1 from being cast to a Language.
    return setting == kFollow || !valid(setting) ? std::string(kFollowName)
                                                 : Words::code(static_cast<Language>(setting));
}

std::string Voices::names() {
    std::string out;
    for (int i = 0; i < choiceCount(); ++i) out += (i ? "|" : "") + name(choice(i));
    return out;
}

Language Voices::language() {
    const int s = setting();
    return s == kFollow ? GlobalVar::language : Words::of(s);
}

std::string Voices::promptPath(std::string_view name) {
    return Words::voiceFolder(language()) + "/" + std::string(name);
}

std::string Voices::picture(std::string_view name) {
    return Words::picture(name, language());
}

const std::string& Voices::word(words::Key key) {
    return Words::text(key, language());
}
