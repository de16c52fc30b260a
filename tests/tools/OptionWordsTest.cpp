// The developer tools' options read by the game's rule: values after the option or its '=', and every value
// left out, empty, replaced by an option, not a whole number, out of range, an option given twice, an unknown
// option and a value given to an option that takes none refused with words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/OptionWords.h"

namespace {

// The options of a small tool: --seed TEXT, --turns 0-99, --quiet; what it read, or why it was refused.
std::string Read(std::vector<const char*> args)
{
    args.insert(args.begin(), "tool");
    tools::OptionWords words(int(args.size()), args.data());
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

TEST(OptionWordsTest, ValuesAreReadAndEveryFaultIsRefusedWithWords)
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

} // namespace
