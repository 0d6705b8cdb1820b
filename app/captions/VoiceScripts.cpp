/*
 * Turns the two voice script files into tables and answers which words belong to a played sound
 * path. The shared instance reads both files once, on the first call to `instance()`, and `load`
 * fills a table of single lines keyed by voice name and a list of lessons with their recitation
 * steps. `byPath` searches the steps before the lines and hands out pointers into those
 * containers, so a result must not be kept across another `load`, which clears both.
 */
#include "app/captions/VoiceScripts.h"

#include <rapidjson/document.h>

#include <sstream>

#include "eng/core/Files.h"
#include "eng/core/Log.h"

namespace {

// A value that is not an object, a missing member and a member that is not a string all give "",
// so callers can read optional fields without checks of their own.
std::string member(const rapidjson::Value& v, const char* name) {
    if (!v.IsObject()) return {};
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

VoiceScripts::Words bilingual(const rapidjson::Value& v, const char* name) {
    if (!v.IsObject() || !v.HasMember(name)) return {};
    return {member(v[name], "id"), member(v[name], "en")};
}

std::string_view stripPrefix(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix) ? s.substr(prefix.size()) : s;
}

}  // namespace

VoiceScripts& VoiceScripts::instance() {
    static VoiceScripts scripts = [] {
        VoiceScripts s;
        auto voices = eng::Files::readText("text/voices.tsv");
        auto prayers = eng::Files::readText("text/prayers.json");
        // The texts are dereferenced only after both are known to be present; with either missing,
        // `load` is not run and both tables stay empty.
        if (!voices || !prayers || !s.load(*voices, *prayers))
            ENG_LOGW("captions: the voice scripts do not read");
        return s;
    }();
    return scripts;
}

bool VoiceScripts::load(std::string_view voicesTsv, std::string_view prayersJson) {
    lines_.clear();
    lessons_.clear();
    loaded_ = false;
    std::istringstream in{std::string(voicesTsv)};
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream cellsIn(row);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        // name, kind, speaker, Indonesian, English
        if (cells.size() < 5 || cells[0].empty() || cells[3].empty() || cells[4].empty()) continue;
        // A name that occurs twice keeps the words of its later row.
        lines_[cells[0]] = {cells[3], cells[4]};
    }
    rapidjson::Document d;
    d.Parse(prayersJson.data(), prayersJson.size());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("lessons") || !d["lessons"].IsArray())
        return false;
    for (const auto& l : d["lessons"].GetArray()) {
        if (!l.IsObject() || !l.HasMember("number") || !l["number"].IsInt()) continue;
        Lesson lesson;
        lesson.number = l["number"].GetInt();
        const Words title = bilingual(l, "title");
        lesson.titleId = title.id;
        lesson.titleEn = title.en;
        if (l.HasMember("steps") && l["steps"].IsArray()) {
            for (const auto& s : l["steps"].GetArray()) {
                Step step{member(s, "sound"), member(s, "latin"), bilingual(s, "meaning"), lesson.number};
                // A step is found by its sound alone, so one without a sound is dropped.
                if (!step.sound.empty()) lesson.steps.push_back(std::move(step));
            }
        }
        lessons_.push_back(std::move(lesson));
    }
    loaded_ = !lines_.empty();
    return loaded_;
}

// Reduces the path to the bare voice name: "sfx/voices_id/true1.ogg" loses its ending, then
// "sfx/", then the language folder, leaving "true1". Steps are compared with "sfx/true1", lines
// with "true1", so both language folders lead to the same entry.
VoiceScripts::Found VoiceScripts::byPath(std::string_view path) const {
    if (!path.ends_with(".ogg")) return {};
    path.remove_suffix(4);
    std::string_view name = stripPrefix(path, "sfx/");
    name = stripPrefix(stripPrefix(name, "voices_id/"), "voices_en/");
    const std::string sound = "sfx/" + std::string(name);
    for (const auto& l : lessons_)
        for (const auto& s : l.steps)
            if (s.sound == sound) return {nullptr, &s};
    auto it = lines_.find(std::string(name));
    return it != lines_.end() ? Found{&it->second, nullptr} : Found{};
}

const VoiceScripts::Lesson* VoiceScripts::lesson(int number) const {
    for (const auto& l : lessons_)
        if (l.number == number) return &l;
    return nullptr;
}
