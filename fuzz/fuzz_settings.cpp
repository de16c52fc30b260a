// Fuzz target: the settings file's reader on arbitrary bytes, fed in pieces of a size the first byte
// chooses. Whatever it keeps is a name and a value the game can write back and read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "oslayer/MessageBox.h"
#include "oslayer/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    if (size == 0) return 0;
    const size_t piece = size_t(data[0]) + 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    os::SettingsParser parser;
    for (size_t at = 0; at < text.size(); at += piece) parser.Feed(text.substr(at, piece));
    const std::map<std::string, std::string> values = parser.Finish();
    if (values.size() > os::SettingsParser::kMaxNames) std::abort();
    std::string written;
    for (const auto& [name, value] : values) {
        if (name.empty() || name[0] == '#' || name.find_first_of("=\n") != std::string::npos) std::abort();
        if (name.size() + 1 + value.size() > os::SettingsParser::kMaxLine) std::abort();
        written += name + "=" + os::EscapeSettingValue(value) + "\n";
    }
    // Read back whole: every line that still fits gives its value again.
    os::SettingsParser again;
    again.Feed(written);
    const std::map<std::string, std::string> back = again.Finish();
    for (const auto& [name, value] : values) {
        const size_t line = name.size() + 1 + os::EscapeSettingValue(value).size();
        if (line > os::SettingsParser::kMaxLine) continue;
        const auto it = back.find(name);
        if (it == back.end() || it->second != value) std::abort();
    }
    return 0;
}
