#pragma once
// The game's build settings: package id, version, the hosts of the maker's servers and sites, the
// offline ad, the promotion code and prices. Built in from app/settings/kelvara-settings.json; a
// JSON file given with --settings overrides any key it names (tests point every host at 127.0.0.1).

#include <string>
#include <string_view>

class Settings {
public:
    // Back to the built-in values.
    static void reset();
    // Applies the keys of a JSON object file over the current values. False (and nothing changed)
    // when the file cannot be read or is not a JSON object; unknown keys are logged and ignored.
    static bool overrideFromFile(const std::string& path);
    // The same from JSON text.
    static bool overrideFromJson(std::string_view json);

    // A text setting; empty if the key is unknown.
    static const std::string& text(std::string_view key);
    static int integer(std::string_view key);
    static double number(std::string_view key);
    static bool flag(std::string_view key);
};
