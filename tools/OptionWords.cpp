/*
 * Walks the command line one word at a time. Next splits an option at its '=', and the caller then
 * tests the name and calls Flag, Value, Number or Unknown for that word. Value may move the shared
 * position fAt on by one, so it is called once per word. The first refusal stays in fError and
 * ends the walk, so the caller reads Error after the loop.
 */
#include "tools/OptionWords.h"

#include <cstdio>
#include <cstdlib>

namespace tools {
namespace {

// A word shown in quotes, its control bytes as their two hex digits.
std::string Quoted(std::string_view text)
{
    std::string shown = "\"";
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up (UTF-8 text) pass through unchanged where char is
        // signed; a tab becomes 09.
        const auto byte = uint8_t(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", unsigned(byte));
            shown += hex;
        }
    }
    return shown + "\"";
}

} // namespace

bool IsOptionWord(std::string_view word)
{
    return word.size() > 2 && word.starts_with("--");
}

bool OptionWords::Next()
{
    if (!fError.empty() || ++fAt >= fArgc) return false;
    fWord = fArgv[fAt];
    // Only option words are split: a plain "a=b" keeps its '=' and is its own name.
    const size_t equals = IsOptionWord(fWord) ? fWord.find('=') : std::string_view::npos;
    fName = fWord.substr(0, equals);
    fAttached = equals != std::string_view::npos;
    fAttachedValue = fAttached ? fWord.substr(equals + 1) : std::string_view();
    if (IsOptionWord(fName) && !fGiven.emplace(fName).second) {
        Refuse(std::string(fName) + " is given twice: give it once");
        return false;
    }
    return true;
}

bool OptionWords::Flag()
{
    if (fAttached) Refuse(std::string(fName) + " takes no value");
    return !fAttached;
}

bool OptionWords::Value(std::string_view needs, std::string& value)
{
    std::string_view text;
    if (fAttached) {
        text = fAttachedValue;
    } else if (fAt + 1 >= fArgc) {
        return RefuseValue(needs, "");
    } else if (IsOptionWord(fArgv[fAt + 1])) {
        return RefuseValue(needs, ", and " + std::string(fArgv[fAt + 1]) +
                                      " after it is an option (a value that starts with \"--\" is written " +
                                      std::string(fName) + "=VALUE)");
    } else {
        // Taking the word here keeps the following Next from reading it as an argument. A value
        // such as "-5" gets this far, since only "--" marks an option.
        text = fArgv[++fAt];
    }
    if (text.empty()) return RefuseValue(needs, ", and the value given is empty");
    value = text;
    return true;
}

bool OptionWords::Number(std::string_view needs, int32_t lowest, int32_t highest, int32_t& value)
{
    std::string text;
    if (!Value(needs, text)) return false;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // strtoll clamps an overflow to the long long limits, which lie outside any int32_t range, so
    // the range test refuses it too.
    if (end == text.c_str() || *end != '\0' || number < lowest || number > highest)
        return RefuseValue(needs, ", not " + Quoted(text));
    value = int32_t(number);
    return true;
}

void OptionWords::Unknown()
{
    Refuse(IsOptionWord(fName) ? "unknown option " + Quoted(fName) + " (--help lists the options)"
                               : "unknown argument " + Quoted(fWord) + " (--help lists the options)");
}

void OptionWords::Refuse(std::string why)
{
    if (fError.empty()) fError = std::move(why);
}

bool OptionWords::RefuseValue(std::string_view needs, const std::string& why)
{
    Refuse(std::string(fName) + " needs " + std::string(needs) + why);
    return false;
}

} // namespace tools
