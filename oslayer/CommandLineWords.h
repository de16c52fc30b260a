// A program's command line read word by word, by the one rule of the game and its developer tools: an
// option's value is the word after it, or follows its '=' in the same word ("--report=r.json"). A value left
// out, an empty one (an unset shell variable), an option in its place ("--autoplay --turns 2" would play the
// seed "--turns"), a number that is no whole number or lies outside its range, an option of the program's
// given twice (the last would be taken and the first passed over) and a value given to an option that takes
// none are refused with words, which the program prints; a value that starts with "--" is written after the
// '='. The first refusal ends the reading.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Whether a word is written as an option is ("--load", "--report=r.json"). After an option that takes a
// value, such a word is an option in the value's place ("--load --players 1"): the value was left out.
bool IsOptionWord(std::string_view word);

// How a refusal shows the words of the command line it names.
struct CommandLineQuotes {
    // An option that stands where a value belongs ("--seed needs a seed text, and WORD after it is an
    // option").
    std::string (*fOption)(std::string_view word);
    // A word refused as it is, in its quotes: a value that is no number in range ("--turns needs ..., not
    // "abc""), an unknown option or argument.
    std::string (*fQuoted)(std::string_view word);
};

// The words as they were given, a quoted word's control bytes as their two hex digits: a terminal's line.
extern const CommandLineQuotes kQuotesAsGiven;

class CommandLineWords {
public:
    // `options`: the program's options, each of which may be given once (they must outlive the reader).
    CommandLineWords(int argc, const char* const* argv, std::span<const std::string_view> options,
                     CommandLineQuotes quotes = kQuotesAsGiven)
        : fArgc(argc), fArgv(argv), fOptions(options), fQuotes(quotes)
    {
    }

    // Moves to the next word; false past the last one, or once something was refused.
    bool Next();
    std::string_view Word() const { return fWord; }
    // The option's name: the word up to its '='.
    std::string_view Name() const { return fName; }

    // An option that takes no value: one written after its '=' is refused.
    bool Flag();
    // The option's value; `needs` says what it is ("a seed text").
    bool Value(std::string_view needs, std::string& value);
    // A whole number from `lowest` to `highest` as the option's value.
    bool Number(std::string_view needs, int32_t lowest, int32_t highest, int32_t& value);
    // The words after the value that are no option, each one more value (--compare-saves SAVE SAVE...).
    bool MoreValues(std::string_view needs, std::vector<std::string>& values);

    // The word is no option the program knows: refused as an unknown option, or an unknown argument.
    void Unknown();
    // Refuses the option's value: "NAME needs NEEDS" and `why`.
    bool RefuseValue(std::string_view needs, const std::string& why);
    // Refuses the command line with the words the program prints after its name; the first refusal stays.
    void Refuse(std::string why);

    // Why the command line was refused; empty while nothing was.
    const std::string& Error() const { return fError; }

private:
    int fArgc;
    const char* const* fArgv;
    std::span<const std::string_view> fOptions;
    CommandLineQuotes fQuotes;
    int fAt = 0;
    std::string_view fWord, fName;
    bool fAttached = false;         // the word holds its value after an '='
    std::string_view fAttachedValue;
    std::vector<std::string_view> fGiven; // the program's options given so far
    std::string fError;
};

} // namespace os
