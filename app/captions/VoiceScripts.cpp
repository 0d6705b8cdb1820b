/*
 * Turns the path of a played sound into what it says. The prayer texts are parsed once, on the
 * first instance() call, into lessons and their steps; byPath() then strips the path to a bare
 * name and looks for it among the steps first and in the table of words second. If the prayer
 * texts fail to load, the table of words still answers.
 */
#include "app/captions/VoiceScripts.h"

#include <rapidjson/document.h>

#include <sstream>

#include "app/words/Words.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"

namespace {

std::string member(const rapidjson::Value& v, const char* name) {
    if (!v.IsObject()) return {};
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

// One member per language of the table, by its code.
VoiceScripts::Text inEachLanguage(const rapidjson::Value& v, const char* name) {
    VoiceScripts::Text t;
    if (!v.IsObject() || !v.HasMember(name)) return t;
    // A missing translation is stored as an empty string to hold its place, because Text::in()
    // uses the language's number as the index.
    for (int l = 0; l < Words::count(); ++l)
        t.byLanguage.push_back(member(v[name], Words::code(static_cast<Language>(l)).c_str()));
    return t;
}

std::string_view stripPrefix(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix) ? s.substr(prefix.size()) : s;
}

}  // namespace

const std::string& VoiceScripts::Text::in(Language language) const {
    static const auto* none = new std::string();  // never destroyed: no work at exit
    const size_t i = static_cast<size_t>(language);
    // An empty translation falls back to the first language just as a missing one does.
    if (i < byLanguage.size() && !byLanguage[i].empty()) return byLanguage[i];
    return byLanguage.empty() ? *none : byLanguage.front();
}

VoiceScripts& VoiceScripts::instance() {
    static VoiceScripts scripts = [] {
        VoiceScripts s;
        auto prayers = eng::Files::readText("text/prayers.json");
        if (!prayers || !s.load(*prayers)) ENG_LOGW("captions: the prayer texts do not read");
        return s;
    }();
    return scripts;
}

bool VoiceScripts::load(std::string_view prayersJson) {
    // Frees every Step and Lesson, so pointers taken from byPath() or lesson() must not be kept
    // across a load.
    lessons_.clear();
    loaded_ = false;
    rapidjson::Document d;
    d.Parse(prayersJson.data(), prayersJson.size());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("lessons") || !d["lessons"].IsArray())
        return false;
    for (const auto& l : d["lessons"].GetArray()) {
        // An entry without a whole number is skipped alone and the rest still load; one without
        // steps is kept for its title.
        if (!l.IsObject() || !l.HasMember("number") || !l["number"].IsInt()) continue;
        Lesson lesson;
        lesson.number = l["number"].GetInt();
        lesson.title = inEachLanguage(l, "title");
        if (l.HasMember("steps") && l["steps"].IsArray()) {
            for (const auto& s : l["steps"].GetArray()) {
                Step step{member(s, "sound"), member(s, "latin"), inEachLanguage(s, "meaning"),
                          lesson.number};
                // byPath() finds a step by its sound alone, so one without a sound could never be
                // reached.
                if (!step.sound.empty()) lesson.steps.push_back(std::move(step));
            }
        }
        lessons_.push_back(std::move(lesson));
    }
    loaded_ = true;
    return loaded_;
}

// With "sfx/voices_id" as a language's folder, "sfx/voices_id/true1.ogg" becomes
// "voices_id/true1", then "true1" with that language as spoken; it is sought as step "sfx/true1",
// then as line "voice.true1".
VoiceScripts::Found VoiceScripts::byPath(std::string_view path) const {
    if (!path.ends_with(".ogg")) return {};
    path.remove_suffix(4);
    std::string_view name = stripPrefix(path, "sfx/");
    std::optional<Language> spoken;
    for (int l = 0; l < Words::count(); ++l) {
        // The closing slash makes the whole folder name match, so "voices_id" does not claim a
        // path in "voices_id2".
        const std::string folder =
            std::string(stripPrefix(Words::voiceFolder(static_cast<Language>(l)), "sfx/")) + "/";
        if (name.starts_with(folder)) {
            name.remove_prefix(folder.size());
            spoken = static_cast<Language>(l);
            break;
        }
    }
    const std::string sound = "sfx/" + std::string(name);
    for (const auto& l : lessons_)
        for (const auto& s : l.steps)
            if (s.sound == sound) return {{}, &s, spoken};
    std::string line = "voice." + std::string(name);
    // The first language decides whether a line exists; a line found only in another language
    // gives an empty Found.
    return Words::find(line, static_cast<Language>(0)) ? Found{std::move(line), nullptr, spoken} : Found{};
}

const VoiceScripts::Lesson* VoiceScripts::lesson(int number) const {
    for (const auto& l : lessons_)
        if (l.number == number) return &l;
    return nullptr;
}
