// The data set's scenarios from their text sources: the world of a seed text with its capitals marked, the
// script compiled (its texts in the game's code page) and checked against that world, the description, and
// the sources refused with their reasons.
#include <gtest/gtest.h>

#include <string>

#include "tools/ScenarioSources.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"

namespace {

const std::string kWorld =
    "# a comment\nseed Concert of Europe\ncapital 0 2175\ncapital 1 585\ncapital 2 4050\n"
    "capital 3 3965\ncapital 4 4710\ncapital 5 630\ncapital 6 560\n";

TEST(ScenarioSourcesTest, AScenarioIsBuiltFromItsSources)
{
    tools::ScenarioFiles files;
    std::string error;
    ASSERT_TRUE(tools::BuildScenario(kWorld, "cnam 2 K\xC3\xA9stria\nport 2062\n", "Title\n#Caf\xC3\xA9#",
                                     "s9", files, &error))
        << error;
    ASSERT_EQ(files.fMap.size(), size_t(kScenarioMapSize));
    std::vector<TileRec> tiles;
    std::vector<ProvinceRec> provinces;
    ASSERT_TRUE(ParseScenarioMap(files.fMap, tiles, provinces, &error)) << error;
    for (const int capital : {2175, 585, 4050, 3965, 4710, 630, 560})
        EXPECT_TRUE(tiles[size_t(capital)].fFlags & kTileNationalCapital) << capital;
    EXPECT_EQ(files.fInfo, "Title\n#Caf\xE9#");
    const std::string script(files.fScript.begin(), files.fScript.end());
    EXPECT_EQ(script.substr(0, 8), std::string("cnam\0\0\0\2", 8));
    EXPECT_EQ(script.substr(8, 7), "K\xE9stria");
    EXPECT_EQ(script.substr(script.size() - 4), "TERM");
}

TEST(ScenarioSourcesTest, SourcesThatDoNotFitAreRefusedWithTheirReasons)
{
    const struct {
        std::string world;
        std::string script;
        std::string info;
        const char* reason;
    } kCases[] = {
        {"capital 0 1\n", "", "", "no seed text"},
        {"seed x\nplace 1 2\n", "", "", "line 2"},
        {kWorld + "capital 3 3965\n", "", "", "a second capital for great power 3"},
        {"seed Concert of Europe\ncapital 0 2175\n", "", "", "no capital for great power 1"},
        {"seed Concert of Europe\ncapital 0 585\ncapital 1 2175\ncapital 2 4050\ncapital 3 3965\ncapital 4 "
         "4710\ncapital 5 630\ncapital 6 560\n",
         "", "", "the capital of great power 0, tile 585, is not its land"},
        {kWorld, "rail 0\n", "", "record 1 (rail): tile 0 is no land of a great power"},
        {kWorld, "civi 1 848\n", "", "tile 848 is no land of a great power"}, // a minor nation's coast
        {kWorld, "army 383 1 1\n", "", "province 383 holds no land"},
        {kWorld, "ship 0 3 99 1\n", "", "there is no sea zone 99"},
        {kWorld, "cash 0\n", "", "script.txt, line 1: cash needs 2 numbers"},
        {kWorld, "cnam 0 \xE2\x82\xAC\xE2\x80\xA6 \xE4\xB8\xAD\n", "", "Windows-1252 does not have"},
        {kWorld, "", "\xE4\xB8\xAD", "info.txt holds a character"},
    };
    for (const auto& c : kCases) {
        tools::ScenarioFiles files;
        std::string error;
        EXPECT_FALSE(tools::BuildScenario(c.world, c.script, c.info, "s9", files, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << ": " << error;
    }
}

} // namespace
