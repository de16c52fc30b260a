// The data set's scenarios from their text sources: the world of a seed text with its capitals marked, the
// script compiled (its texts in the game's code page) and checked against that world, the description, and
// the sources refused with their reasons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/ScenarioSources.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"

namespace {

const std::string kWorld =
    "# a comment\nseed Concert of Europe\ncapital 0 2176\ncapital 1 585\ncapital 2 4051\n"
    "capital 3 3857\ncapital 4 4387\ncapital 5 631\ncapital 6 453\n";

// Every great power's engineer (on its capital) and prospector (beside it): the least a script holds.
const std::string kCivilians = "civi 4 2176\ncivi 1 2067\ncivi 4 585\ncivi 1 478\ncivi 4 4051\ncivi 1 3943\n"
                               "civi 4 3857\ncivi 1 3965\ncivi 4 4387\ncivi 1 4388\ncivi 4 631\ncivi 1 523\n"
                               "civi 4 453\ncivi 1 560\n";

// A data set that makes picture sets 0 and 1 and names its countries in the classes m and n.
tools::ScenarioSetting Setting(int number = -1)
{
    tools::ScenarioSetting setting;
    setting.fNumber = number;
    setting.fPictureSets = {0, 1};
    setting.fClassLetters = "mn";
    return setting;
}

TEST(ScenarioSourcesTest, AScenarioIsBuiltFromItsSources)
{
    tools::ScenarioFiles files;
    std::string error;
    ASSERT_TRUE(tools::BuildScenario(kWorld, "cnam 2 mK\xC3\xA9stria\nport 2062\n" + kCivilians,
                                     "Title\n#Caf\xC3\xA9#", Setting(), "s9", files, &error))
        << error;
    ASSERT_EQ(files.fMap.size(), size_t(kScenarioMapSize));
    std::vector<TileRec> tiles;
    std::vector<ProvinceRec> provinces;
    ASSERT_TRUE(ParseScenarioMap(files.fMap, tiles, provinces, &error)) << error;
    for (const int capital : {2176, 585, 4051, 3857, 4387, 631, 453})
        EXPECT_TRUE(tiles[size_t(capital)].fFlags & kTileNationalCapital) << capital;
    EXPECT_EQ(files.fInfo, "Title\n#Caf\xE9#");
    const std::string script(files.fScript.begin(), files.fScript.end());
    EXPECT_EQ(script.substr(0, 8), std::string("cnam\0\0\0\2", 8));
    EXPECT_EQ(script.substr(8, 8), "mK\xE9stria");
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
        {kWorld + "capital 3 3857\n", "", "", "a second capital for great power 3"},
        {"seed Concert of Europe\ncapital 0 2176\n", "", "", "no capital for great power 1"},
        {"seed Concert of Europe\ncapital 0 585\ncapital 1 2176\ncapital 2 4051\ncapital 3 3857\ncapital 4 "
         "4387\ncapital 5 631\ncapital 6 453\n",
         "", "", "the capital of great power 0, tile 585, is not its land"},
        // Inland, beside the capital site: its port would open onto no waters of its own.
        {"seed Concert of Europe\ncapital 0 2175\ncapital 1 585\ncapital 2 4051\ncapital 3 3857\ncapital 4 "
         "4387\ncapital 5 631\ncapital 6 453\n",
         "", "", "the capital of great power 0, tile 2175, is no capital site"},
        {kWorld, "rail 0\n", "", "script.txt line 1 (rail): tile 0 is no land of a great power"},
        {kWorld, "civi 1 848\n", "", "tile 848 is no land of a great power"}, // a minor nation's coast
        {kWorld, "army 383 1 1\n", "", "province 383 holds no land"},
        {kWorld, "ship 0 3 99 1\n", "", "there is no sea zone 99"},
        {kWorld, "cash 0\n", "", "script.txt, line 1: cash needs 2 numbers"},
        {kWorld, "cnam 0 \xE2\x82\xAC\xE2\x80\xA6 \xE4\xB8\xAD\n", "", "Windows-1252 does not have"},
        {kWorld, "", "\xE4\xB8\xAD", "info.txt holds a character"},
        // A technology whose years lie before the start never comes unless given or re-dated past it.
        {kWorld, kCivilians + "year 15\n", "", "line 15 (year): the game starts in 1830, but technology 3"},
        {kWorld, kCivilians + "year 15\ntech 0 3\ntech 0 4\ntech 0 5\ntech 0 6\ntech 0 7\ntech 0 8\n", "",
         "technology 9 is invented in 1826-1830"},
        {kWorld, kCivilians + "year 2\ntyer 3 0\n", "", "line 16 (tyer): technology 3 is re-dated to 1816"},
        // Every great power has an engineer and a prospector on its own land.
        {kWorld, kCivilians.substr(0, kCivilians.rfind("civi 4")), "", "great power 6 has no engineer"},
        {kWorld, "civi 4 2176\n", "", "great power 0 has no prospector"},
        // No council before the year the description names.
        {kWorld, kCivilians, "T\n#The council meets in 1845.#",
         "(the default calendar): the council meets in 1825"},
        {kWorld, kCivilians + "coun 1 0\ncoun 2 0\ncoun 4 0\ncoun 3 1\n", "T\n#The Council of 1855.#",
         "line 18 (coun): the council meets in 1845, before 1855"},
        // A count of years the description gives ends at the council's final vote.
        {kWorld, kCivilians, "T\n#Whoever leads in the next seventy years wins.#",
         "info.txt counts 70 years from 1815, but the council decides the game in 1915"},
        {kWorld, kCivilians + "coun 10 1\n", "T\n#The next 100 years.#", "no council decides the game"},
        // Country names begin with their class.
        {kWorld, kCivilians + "cnam 0 Westmark\n", "",
         "line 15 (cnam): the name \"Westmark\" does not begin"},
        {kWorld, kCivilians + "cnam 9 The Free Cities\n", "", "one of mn"},
        {kWorld, kCivilians + "cnam 9 n\n", "", "the name \"n\""},
        // The picture sets the scenario is drawn in are made.
        {kWorld, kCivilians + "flag 2\n", "",
         "line 15 (flag): picture set 2 is not made by the data set (it "
         "makes 0, 1)"},
    };
    for (const auto& c : kCases) {
        tools::ScenarioFiles files;
        std::string error;
        EXPECT_FALSE(tools::BuildScenario(c.world, c.script, c.info, Setting(), "s9", files, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << ": " << error;
    }
}

// The scenario chooser opens a picture set of its own for each of the first scenarios; the script's set
// must be that one, and the data set must make it.
TEST(ScenarioSourcesTest, AScenarioIsDrawnInAPictureSetTheDataSetMakes)
{
    const struct {
        int number;
        std::string script;
        const char* reason; // nullptr: built
    } kCases[] = {
        {0, kCivilians + "flag 1\n", nullptr},
        {9, kCivilians + "flag 0\n", nullptr},
        {20, kCivilians + "flag 1\n", nullptr}, // no set of the chooser's own
        {0, kCivilians + "flag 0\n", "picture set 0, but the scenario chooser opens set 1"},
        {1, kCivilians, "the scenario chooser draws scenario 1 in picture set 3, which the data set does not make"},
    };
    for (const auto& c : kCases) {
        tools::ScenarioFiles files;
        std::string error;
        const bool built = tools::BuildScenario(kWorld, c.script, "", Setting(c.number), "s", files, &error);
        EXPECT_EQ(built, c.reason == nullptr) << c.number << ": " << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(ScenarioSourcesTest, TheCouncilYearIsTheFirstYearAfterTheWordCouncil)
{
    EXPECT_EQ(tools::CouncilYearOfDescription("T 1900\n#In 1830 the Council will meet in 1845 and in 1905.#x"),
              1845);
    EXPECT_EQ(tools::CouncilYearOfDescription("T\n#No vote.#The council in 1850#"), 0); // only the general part
    EXPECT_EQ(tools::CouncilYearOfDescription("T\n#the council of 12345 and 1700, then 1880#"), 1880);
    EXPECT_EQ(tools::CouncilYearOfDescription("no hash"), 0);
}

TEST(ScenarioSourcesTest, TheSpansOfYearsAreTheCountsAfterTheWordNext)
{
    const struct {
        const char* info;
        std::vector<int> spans;
    } kCases[] = {
        {"T\n#In the next seventy-five years, and the next 20 years.#The next ten years#", {75, 20}},
        {"T\n#The Next Hundred Years; the next eleven years; the next forty years#", {100, 11, 40}},
        {"T\n#the next few years, the next seventy-many years, the next 12345 years#", {}},
        {"T\n#Seventy years, the next year#", {}},
        {"no hash, the next ten years", {}},
    };
    for (const auto& c : kCases) EXPECT_EQ(tools::YearSpansOfDescription(c.info), c.spans) << c.info;
}

// The setting a data set's sources give: the picture sets of pictures/PictWv<n>.txt and the classes every
// grammar table knows.
TEST(ScenarioSourcesTest, TheSettingComesFromTheSources)
{
    const std::string data = std::string(TV_SOURCE_DIR) + "/data";
    const tools::ScenarioSetting setting = tools::ReadScenarioSetting(data, 0);
    EXPECT_EQ(setting.fNumber, 0);
    EXPECT_EQ(setting.fPictureSets, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(setting.fClassLetters, "mn");
}

// With several languages a country name's class must be one every grammar table knows; a table's second
// range of classes counts too.
TEST(ScenarioSourcesTest, TheClassesAreThoseEveryGrammarTableKnows)
{
    namespace fs = std::filesystem;
    const fs::path sources = fs::temp_directory_path() / ("tv_scenario_setting_" + std::to_string(::getpid()));
    fs::create_directories(sources / "grammar");
    fs::create_directories(sources / "pictures");
    std::ofstream(sources / "grammar" / "preplut.aaa") << "table one\n%[a e m q,x z\n";
    std::ofstream(sources / "grammar" / "preplut.bbb") << "%[a c n p,y \x7f\n";
    std::ofstream(sources / "pictures" / "PictWv2.txt") << "";
    std::ofstream(sources / "pictures" / "PictWvx.txt") << "";
    std::ofstream(sources / "pictures" / "PictUniv.txt") << "";
    const tools::ScenarioSetting setting = tools::ReadScenarioSetting(sources.string(), 3);
    EXPECT_EQ(setting.fClassLetters, "nopyz");
    EXPECT_EQ(setting.fPictureSets, (std::set<int>{2}));
    fs::remove_all(sources);
}

// Every scenario of the data set's sources passes the builder's checks.
TEST(ScenarioSourcesTest, EveryScenarioOfTheDataSetIsBuilt)
{
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("tv_scenario_sources_" + std::to_string(::getpid()));
    fs::create_directories(out / "Scenario");
    std::vector<std::string> written;
    std::string error;
    EXPECT_TRUE(tools::BuildScenarios(std::string(TV_SOURCE_DIR) + "/data", out.string(), &written, &error))
        << error;
    int scenarios = 0;
    for (const auto& entry : fs::directory_iterator(std::string(TV_SOURCE_DIR) + "/data/scenarios"))
        scenarios += entry.is_directory() ? 1 : 0;
    EXPECT_GE(scenarios, 1);
    EXPECT_EQ(written.size(), size_t(3 * scenarios));
    fs::remove_all(out);
}

} // namespace
