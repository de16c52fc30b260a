// The command line read by the rule of the game and its tools: values after the option or its '=', and every
// value left out, empty, replaced by an option, not a whole number, out of range, an option given twice, an
// unknown option and a value given to an option that takes none refused with words, in the program's quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oslayer/CommandLineWords.h"

namespace {

constexpr std::string_view kToolOptions[] = {"--seed", "--turns", "--quiet"};

// The options of a small tool: --seed TEXT, --turns 0-99, --quiet; what it read, or why it was refused.
std::string Read(std::vector<const char*> args)
{
    args.insert(args.begin(), "tool");
    os::CommandLineWords words(int(args.size()), args.data(), kToolOptions);
    std::string seed = "-", read;
    int32_t turns = -1;
    bool quiet = false;
    while (words.Next()) {
        if (words.Name() == "--seed")
            words.Value("a seed text", seed);
        else if (words.Name() == "--turns")
            words.Number("a number of turns from 0 to 99", 0, 99, turns);
        else if (words.Name() == "--quiet")
            quiet = words.Flag();
        else
            words.Unknown();
    }
    if (!words.Error().empty()) return "refused: " + words.Error();
    return seed + " " + std::to_string(turns) + (quiet ? " quiet" : "");
}

TEST(CommandLineWordsTest, ValuesAreReadAndEveryFaultIsRefusedWithWords)
{
    struct Case {
        std::vector<const char*> args;
        std::string read;
    };
    const Case kCases[] = {
        {{}, "- -1"},
        {{"--seed", "Zoë", "--turns", "12", "--quiet"}, "Zoë 12 quiet"},
        {{"--seed=--frames", "--turns=0"}, "--frames 0"},
        {{"--seed", "-x"}, "-x -1"}, // a value that starts with one '-' is no option
        {{"--turns", "099"}, "- 99"},
        {{"--seed"}, "refused: --seed needs a seed text"},
        {{"--seed", ""}, "refused: --seed needs a seed text, and the value given is empty"},
        {{"--seed="}, "refused: --seed needs a seed text, and the value given is empty"},
        {{"--seed", "--frames"},
         "refused: --seed needs a seed text, and --frames after it is an option (a value that starts with \"--\" "
         "is written --seed=VALUE)"},
        {{"--turns", "abc"}, "refused: --turns needs a number of turns from 0 to 99, not \"abc\""},
        {{"--turns", "1x"}, "refused: --turns needs a number of turns from 0 to 99, not \"1x\""},
        {{"--turns", "0x10"}, "refused: --turns needs a number of turns from 0 to 99, not \"0x10\""},
        {{"--turns", "-1"}, "refused: --turns needs a number of turns from 0 to 99, not \"-1\""},
        {{"--turns", "100"}, "refused: --turns needs a number of turns from 0 to 99, not \"100\""},
        {{"--turns", "99999999999"}, "refused: --turns needs a number of turns from 0 to 99, not \"99999999999\""},
        {{"--turns", "9\n"}, "refused: --turns needs a number of turns from 0 to 99, not \"90A\""},
        {{"--turns", "1", "--turns", "2"}, "refused: --turns is given twice: give it once"},
        {{"--quiet=yes"}, "refused: --quiet takes no value"},
        {{"--turn", "2"}, "refused: unknown option \"--turn\" (--help lists the options)"},
        {{"stray"}, "refused: unknown argument \"stray\" (--help lists the options)"},
        // The first fault is the one told.
        {{"--turns", "abc", "--seed"}, "refused: --turns needs a number of turns from 0 to 99, not \"abc\""},
    };
    for (const Case& c : kCases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(" ") + a;
        EXPECT_EQ(Read(c.args), c.read) << shown;
    }
}

// A program that shows the words as it likes (the game, as its message boxes quote them), takes several
// values after one option and words that are none of its options (the game's switches and saved games, which
// may be given twice): what it read, or why it was refused.
std::string ReadAsTheGame(std::vector<const char*> args)
{
    args.insert(args.begin(), "game");
    constexpr std::string_view kOptions[] = {"--saves", "--turns"};
    constexpr os::CommandLineQuotes kQuotes = {
        [](std::string_view word) { return "<" + std::string(word) + ">"; },
        [](std::string_view word) { return "[" + std::string(word) + "]"; },
    };
    os::CommandLineWords words(int(args.size()), args.data(), kOptions, kQuotes);
    std::vector<std::string> saves, others;
    int32_t turns = -1;
    while (words.Next()) {
        std::string value;
        if (words.Name() == "--saves") {
            if (words.Value("saved games", value)) saves.push_back(value);
            words.MoreValues("saved games", saves);
        } else if (words.Name() == "--turns") {
            words.Number("a number of turns", 0, 9, turns);
        } else {
            others.emplace_back(words.Word());
        }
    }
    if (!words.Error().empty()) return "refused: " + words.Error();
    std::string read = std::to_string(turns);
    for (const std::string& save : saves) read += " save:" + save;
    for (const std::string& other : others) read += " " + other;
    return read;
}

TEST(CommandLineWordsTest, TheProgramsQuotesMoreValuesAndWordsOfItsOwn)
{
    struct Case {
        std::vector<const char*> args;
        std::string read;
    };
    const Case kCases[] = {
        {{"--saves", "a", "b", "c", "--turns", "3"}, "3 save:a save:b save:c"},
        {{"--saves=a", "b", "/x"}, "-1 save:a save:b save:/x"},
        {{"--saves", "a", "", "b"}, "refused: --saves needs saved games, and the value given is empty"},
        {{"--old.tlv", "--old.tlv", "/C"}, "-1 --old.tlv --old.tlv /C"}, // no option of the program's
        {{"--saves", "a", "--saves", "b"}, "refused: --saves is given twice: give it once"},
        {{"--turns", "--saves"},
         "refused: --turns needs a number of turns, and <--saves> after it is an option (a value that starts "
         "with \"--\" is written --turns=VALUE)"},
        {{"--turns", "10"}, "refused: --turns needs a number of turns, not [10]"},
    };
    for (const Case& c : kCases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(" ") + a;
        EXPECT_EQ(ReadAsTheGame(c.args), c.read) << shown;
    }
}

} // namespace
