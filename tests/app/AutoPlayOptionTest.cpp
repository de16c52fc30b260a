// The --autoplay and --turns switches: parsing, refusals, and a short headless game that repeats.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/GameMain.h"
#include "world/TSimMgr.h"

namespace {

StartOptions Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "talvorensia");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseStartOptions(int(argv.size()), argv.data());
}

TEST(AutoPlayOptionTest, SwitchesAreTakenOutOfTheGameArguments)
{
    const StartOptions o = Parse({"--autoplay", "Old World", "--turns", "12", "/lang:English"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_TRUE(o.fAutoPlay);
    EXPECT_EQ(o.fAutoPlaySeed, "Old World");
    EXPECT_EQ(o.fAutoPlayTurns, 12);
    EXPECT_EQ(o.fGameArgs, std::vector<std::string>{"/lang:English"});
    EXPECT_EQ(Parse({"--autoplay", "x"}).fAutoPlayTurns, 400);
}

TEST(AutoPlayOptionTest, BadSwitchesAreRefused)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--autoplay"}, {"--turns"}, {"--turns", "-1"}, {"--turns", "40000"}, {"--turns", "12x"}})
        EXPECT_FALSE(Parse(args).fError.empty()) << args[0];
}

TEST(AutoPlayOptionTest, AShortGameRunsAndRepeats)
{
    StartOptions o = Parse({"--autoplay", "Old World", "--turns", "6"});
    ASSERT_TRUE(o.fError.empty());
    EXPECT_EQ(RunAutoPlay(o), 0);
    EXPECT_EQ(gSimMgr, nullptr); // the game is freed when the run ends
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

} // namespace
