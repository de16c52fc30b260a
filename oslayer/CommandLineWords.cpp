// The command line's words read by one rule: values after the option or its '=', every fault refused with
// words.
#include "oslayer/CommandLineWords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace os {
namespace {

// Walks the argument array one word at a time. Next splits a word into name and attached value,
// and the caller then answers it with Flag, Value, Number, MoreValues or Unknown. They share fAt,
// the index of the last word taken: a method that takes a following word moves it on, so Next
// resumes behind the value. Refusals end up in fError, and once that is set Next returns false.
std::string AsGiven(std::string_view word)
{
    return std::string(word);
}

// A word shown in quotes, its control bytes as their two hex digits.
std::string QuotedAsGiven(std::string_view text)
{
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = uint8_t(c);
        // Tested as an unsigned byte, so the bytes of UTF-8 letters (0xC3 and the like) are shown
        // as they are; a tab becomes 09.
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

const CommandLineQuotes kQuotesAsGiven = {AsGiven, QuotedAsGiven};

bool IsOptionWord(std::string_view word)
{
    return word.size() > 2 && word.starts_with("--");
}

bool CommandLineWords::Next()
{
    // fAt starts at 0 and is raised before the test, so the program's own name is never read as a
    // word.
    if (!fError.empty() || ++fAt >= fArgc) return false;
    fWord = fArgv[fAt];
    // Only an option is split, and at its first '=': "--report=a=b" has the value "a=b", while a
    // plain "a=b" stays whole.
    const size_t equals = IsOptionWord(fWord) ? fWord.find('=') : std::string_view::npos;
    fName = fWord.substr(0, equals);
    fAttached = equals != std::string_view::npos;
    fAttachedValue = fAttached ? fWord.substr(equals + 1) : std::string_view();
    if (std::find(fOptions.begin(), fOptions.end(), fName) != fOptions.end()) {
        // Names are compared without their values, so "--seed=1" and "--seed 2" count as the same
        // option.
        if (std::find(fGiven.begin(), fGiven.end(), fName) != fGiven.end()) {
            Refuse(std::string(fName) + " is given twice: give it once");
            return false;
        }
        fGiven.push_back(fName);
    }
    return true;
}

bool CommandLineWords::Flag()
{
    if (fAttached) Refuse(std::string(fName) + " takes no value");
    return !fAttached;
}

bool CommandLineWords::Value(std::string_view needs, std::string& value)
{
    std::string_view text;
    if (fAttached) {
        text = fAttachedValue;
    } else if (fAt + 1 >= fArgc) {
        return RefuseValue(needs, "");
    } else if (IsOptionWord(fArgv[fAt + 1])) {
        return RefuseValue(needs, ", and " + fQuotes.fOption(fArgv[fAt + 1]) +
                                      " after it is an option (a value that starts with \"--\" is written " +
                                      std::string(fName) + "=VALUE)");
    } else {
        // Taking the word here keeps Next from reading the value as a word of its own.
        text = fArgv[++fAt];
    }
    if (text.empty()) return RefuseValue(needs, ", and the value given is empty");
    value = text;
    return true;
}

bool CommandLineWords::Number(std::string_view needs, int32_t lowest, int32_t highest, int32_t& value)
{
    std::string text;
    if (!Value(needs, text)) return false;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // No digits at all leave end at the start, and "12x" leaves it on the 'x'. A number too long
    // for strtoll comes back as its largest or smallest value, which fails the int32_t range.
    if (end == text.c_str() || *end != '\0' || number < lowest || number > highest)
        return RefuseValue(needs, ", not " + fQuotes.fQuoted(text));
    value = int32_t(number);
    return true;
}

bool CommandLineWords::MoreValues(std::string_view needs, std::vector<std::string>& values)
{
    while (fAt + 1 < fArgc && !IsOptionWord(fArgv[fAt + 1])) {
        // Values added before the empty one stay in the list.
        if (*fArgv[fAt + 1] == '\0') return RefuseValue(needs, ", and the value given is empty");
        values.emplace_back(fArgv[++fAt]);
    }
    return true;
}

void CommandLineWords::Unknown()
{
    const std::string what = IsOptionWord(fName) ? "unknown option " + fQuotes.fQuoted(fName)
                                                 : "unknown argument " + fQuotes.fQuoted(fWord);
    Refuse(what + " (--help lists the options)");
}

bool CommandLineWords::RefuseValue(std::string_view needs, const std::string& why)
{
    Refuse(std::string(fName) + " needs " + std::string(needs) + why);
    return false;
}

void CommandLineWords::Refuse(std::string why)
{
    if (fError.empty()) fError = std::move(why);
}

} // namespace os
