// The game's settings key (the registry's Software\<company>\<application>\Settings) as a small text file
// under the user's config folder: one "name=value" line per value, written through at every change.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace os {

// Where the keys live: "$XDG_CONFIG_HOME", else "$HOME/.config"; a test points it elsewhere with
// SetSettingsRoot (empty goes back to the environment's).
void SetSettingsRoot(std::string folder);
std::string SettingsRoot();

// One application's "Settings" key: <root>/<company>/<application>/Settings.
class SettingsKey {
public:
    std::string fCompany;                       // "Orvane"
    std::string fApplication;                   // "Talvorensia"
    std::map<std::string, std::string> fValues; // by name as given (names compare case-insensitively)
    bool fLoaded = false;                       // fValues holds the file's contents

    SettingsKey() = default;
    SettingsKey(std::string company, std::string application);

    std::string FilePath() const;

    int32_t GetInt(std::string_view name, int32_t defaultValue);
    std::string GetString(std::string_view name, std::string_view defaultValue);
    // Both write the file at once; false when it could not be written (the value is kept in memory).
    bool SetInt(std::string_view name, int32_t value);
    bool SetString(std::string_view name, std::string_view value);

    // Deletes the "Settings" key alone (the company's and application's folders stay). Nothing happens when
    // the company or application folder is missing. Forgets the values in memory either way.
    void DeleteSettings();

private:
    void Load();
    bool Save() const;
    std::map<std::string, std::string>::iterator Find(std::string_view name);
};

// The line form of a value: backslash, newline and carriage return escaped, so any text survives a round
// trip; Unescape is its inverse (an unknown escape keeps the character after the backslash).
std::string EscapeSettingValue(std::string_view value);
std::string UnescapeSettingValue(std::string_view text);

} // namespace os
