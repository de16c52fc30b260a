// The developer tools' options, read by the game's own rule: an option's value is the word after it, or follows
// its '=' in the same word ("--turns=3"). A value left out, an empty one (an unset shell variable), an option in
// its place ("--seed --frames" would run on the seed "--frames"), a number that is no whole number or lies
// outside its range, an option given twice, an option the tool does not know and a value given to an option
// that takes none are refused with words (the tool prints them and ends with 2).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace tools {

class OptionWords {
public:
    OptionWords(int argc, const char* const* argv) : fArgc(argc), fArgv(argv) {}

    // Moves to the next word; false past the last one, or once something was refused.
    bool Next();
    // The option's name: the word up to its '='.
    std::string_view Name() const { return fName; }

    // An option that takes no value: one written after its '=' is refused.
    bool Flag();
    // The option's value; `needs` says what it is ("a seed text").
    bool Value(std::string_view needs, std::string& value);
    // A whole number from `lowest` to `highest` as the option's value.
    bool Number(std::string_view needs, int32_t lowest, int32_t highest, int32_t& value);
    // The word is no option the tool knows.
    void Unknown();
    // Refuses the command line with the words "TOOL: ..." the tool prints.
    void Refuse(std::string why);

    // Why the command line was refused; empty while nothing was.
    const std::string& Error() const { return fError; }

private:
    bool RefuseValue(std::string_view needs, const std::string& why);

    int fArgc;
    const char* const* fArgv;
    int fAt = 0;
    std::string_view fWord, fName;
    bool fAttached = false;
    std::string_view fAttachedValue;
    std::set<std::string, std::less<>> fGiven;
    std::string fError;
};

// Whether a word is written as an option is ("--turns", "--turns=3").
bool IsOptionWord(std::string_view word);

} // namespace tools
