/*
 * Holds the settings in one map, filled from the built-in JSON on first use and then changed by
 * overrides. The built-in set decides which keys exist and what type each has, so it must be in
 * place before an override is parsed. Lookups never fail loudly: a missing key or a wrong type
 * gives an empty text, 0 or false.
 */
#include "app/settings/Settings.h"

#include <map>
#include <variant>

#include <rapidjson/document.h>

#include "eng/core/Files.h"
#include "eng/core/Log.h"

extern const char* const kBuiltInSettingsJson;  // generated from kelvara-settings.json

namespace {

using Value = std::variant<std::string, double, bool>;

std::map<std::string, Value, std::less<>>& values() {
    static std::map<std::string, Value, std::less<>> v;
    return v;
}

// Parses `json` into `out`. With `known` set, only keys already in it are taken, and only with the
// same type, so an override cannot turn a host into a number.
bool parse(std::string_view json, std::map<std::string, Value, std::less<>>& out, bool known) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    // Works on a copy that replaces `out` only at the end, so text that does not parse leaves the
    // settings as they were.
    auto parsed = out;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        Value v;
        if (it->value.IsString()) {
            v = std::string(it->value.GetString(), it->value.GetStringLength());
        } else if (it->value.IsBool()) {
            v = it->value.GetBool();
        } else if (it->value.IsNumber()) {
            // Whole numbers are stored as double too, so an override may replace 3 with 2.5 and
            // still match in type.
            v = it->value.GetDouble();
        } else {
            ENG_LOGW("settings: \"%s\" has an unsupported type, ignored", key.c_str());
            continue;
        }
        if (known) {
            auto found = parsed.find(key);
            if (found == parsed.end()) {
                ENG_LOGW("settings: unknown key \"%s\" ignored", key.c_str());
                continue;
            }
            // The index tells which of the three variant types is held.
            if (found->second.index() != v.index()) {
                ENG_LOGW("settings: \"%s\" has the wrong type, ignored", key.c_str());
                continue;
            }
        }
        parsed[key] = std::move(v);
    }
    out = std::move(parsed);
    return true;
}

void ensureLoaded() {
    // An empty map stands for "not loaded yet".
    if (values().empty()) Settings::reset();
}

// The pointer leads into the map and is good only until the next reset or override.
const Value* find(std::string_view key) {
    ensureLoaded();
    auto it = values().find(key);
    return it == values().end() ? nullptr : &it->second;
}

}  // namespace

// Drops earlier overrides as well, since the map is rebuilt from the built-in text alone.
void Settings::reset() {
    values().clear();
    if (!parse(kBuiltInSettingsJson, values(), false))
        ENG_LOGE("settings: the built-in settings do not parse");
}

// True means the text was a JSON object, even if every key in it was ignored.
bool Settings::overrideFromJson(std::string_view json) {
    ensureLoaded();
    return parse(json, values(), true);
}

bool Settings::overrideFromFile(const std::string& path) {
    auto text = eng::Files::readText(path);
    if (!text) {
        ENG_LOGE("settings: cannot read %s", path.c_str());
        return false;
    }
    if (!overrideFromJson(*text)) {
        ENG_LOGE("settings: %s is not a JSON object", path.c_str());
        return false;
    }
    return true;
}

// The reference points into the store, so copy the text if it must outlive a reset or override.
const std::string& Settings::text(std::string_view key) {
    static const std::string empty;
    const Value* v = find(key);
    if (v == nullptr || !std::holds_alternative<std::string>(*v)) return empty;
    return std::get<std::string>(*v);
}

double Settings::number(std::string_view key) {
    const Value* v = find(key);
    if (v == nullptr || !std::holds_alternative<double>(*v)) return 0;
    return std::get<double>(*v);
}

int Settings::integer(std::string_view key) {
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(number(key));
}

bool Settings::flag(std::string_view key) {
    const Value* v = find(key);
    return v != nullptr && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}
