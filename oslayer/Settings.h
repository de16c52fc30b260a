// The game's settings key (the registry's Software\<company>\<application>\Settings) as a small text file
// under the user's config folder: one "name=value" line per value, written through at every change.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace os {

// Where the keys live: "$XDG_CONFIG_HOME", else "$HOME/.config"; a test points it elsewhere with
// SetSettingsRoot (empty goes back to the environment's).
void SetSettingsRoot(std::string folder);
std::string SettingsRoot();

// Reads the text of a settings file in pieces of any size, so a file of any length is read in bounded
// memory and nothing in it that can be a setting is lost: one "name=value" line each; lines without '=',
// with an empty name or starting with '#' are skipped; a later line of a name (in any case) wins and
// gives the name its case. A line longer than kMaxLine holds no value the game writes and is passed over;
// once kMaxNames names are held, new names are passed over while those held still take later lines.
class SettingsParser {
public:
    static constexpr size_t kMaxLine = 4096;
    static constexpr size_t kMaxNames = 4096;

    void Feed(std::string_view text);
    // Takes a last line without a line break, and hands the values over.
    std::map<std::string, std::string> Finish();

private:
    void TakeLine(std::string_view line);

    std::string fLine;                                    // the line read so far
    bool fSkipping = false;                               // the line is over kMaxLine: up to its end
    std::map<std::string, std::string> fValues;           // by name as last given
    std::unordered_map<std::string, std::string> fByFold; // lower-case name -> its key in fValues
};

// One application's "Settings" key: <root>/<company>/<application>/Settings.
class SettingsKey {
public:
    // A settings file past this size is no file the game wrote: it is not read (that would stall the
    // start), and is kept as one that cannot be read.
    static constexpr int64_t kMaxFileBytes = int64_t(16) << 20;

    std::string fCompany;                       // "Orvane"
    std::string fApplication;                   // "Talvorensia"
    std::map<std::string, std::string> fValues; // by name as given (names compare case-insensitively)
    bool fLoaded = false;                       // fValues holds the file's contents
    bool fKeepFile = false; // the file is there but could not be read whole, or is too large: it is never
                            // written over

    SettingsKey() = default;
    SettingsKey(std::string company, std::string application);

    std::string FilePath() const;

    int32_t GetInt(std::string_view name, int32_t defaultValue);
    std::string GetString(std::string_view name, std::string_view defaultValue);
    // Both write the file at once; false when it could not be written, or when a file that could not be
    // read is there (its settings would be lost): the value is kept in memory either way.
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
