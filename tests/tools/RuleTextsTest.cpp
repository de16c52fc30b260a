// Texts of the default data set that state a rule of the game say what the rule does: the trade-subsidy
// help texts give the figures the price rule applies, and the commodity names put into running text are
// the names of the commodities in lower case; and every text spells a word one way.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "screens/trade/DiplomacyMapView.h"
#include "tests/support/GameFixture.h"
#include "tools/DataSet.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStrings = fs::path(TV_SOURCE_DIR) / "data" / "strings";

std::map<uint32_t, std::string> ReadList(int32_t list)
{
    std::ifstream in(kStrings / (std::to_string(list) + ".txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<uint32_t, std::string> entries;
    std::string error;
    EXPECT_TRUE(tools::ParseNumberedTexts(text, std::to_string(list), 99, entries, &error)) << error;
    return entries;
}

std::string Percent(int32_t price, int32_t base)
{
    return std::to_string(price * 100 / base) + "%";
}

// The help of each subsidy button of the trade panel (list 10035, entry 71 + the button) names what the
// nation pays for the power's goods and what the power pays a minor nation for its own, as the price rule
// has it.
TEST(RuleTexts, EachSubsidyHelpGivesThePricesTheRuleMakes)
{
    gametest::TGame game;
    constexpr int kPower = 2;
    constexpr int kNation = 8;
    constexpr int32_t kPrice = 1000;
    for (int a : {kPower, kNation})
        for (int b : {kPower, kNation})
            if (a != b) gDiplomacyMgr->fTreatyState[size_t(a)][size_t(b)] = kTreatyNormal;
    const std::map<uint32_t, std::string> help = ReadList(10035);
    for (int16_t button = 0; button <= 5; ++button) {
        const int16_t policy = ToolPolicyValue(button);
        gCountries[kPower]->fTradePolicy[size_t(kNation)] = policy;
        const int32_t sells = gTradeMgr->PriceForPair(kNation, kPower, kPrice, kPrice);
        const int32_t buys = gTradeMgr->PriceForPair(kPower, kNation, kPrice, kPrice);
        ASSERT_TRUE(help.contains(uint32_t(71 + button))) << "button " << button;
        const std::string& text = help.at(uint32_t(71 + button));
        EXPECT_NE(text.find("sell at " + Percent(sells, kPrice) + " to the nation"), std::string::npos)
            << "policy " << policy << ": " << text;
        EXPECT_NE(text.find("buy at " + Percent(buys, kPrice) + " from a minor"), std::string::npos)
            << "policy " << policy << ": " << text;
    }
}

// The names in running text (list 10011) stand for the same commodities as the labels (list 10001).
// The terrain window's facts name each kind of land by the terrain class the map maker gives it (entry
// class + 1 of list 10069, its explanation the same entry of list 10070), and so do the civilian panel's
// counts: the swamps (terrain 4, class 10) were named "Desert", dry land that gives little, and the deserts
// (class 11) "Swamp".
TEST(RuleTexts, EachKindOfLandIsNamedAsTheMapMakerMakesIt)
{
    const std::map<uint32_t, std::string> names = ReadList(10069);
    const std::map<uint32_t, std::string> explanations = ReadList(10070);
    struct LandCase {
        uint8_t fTerrain;
        int fRow;
        const char* fName;
        const char* fExplained; // a word of its explanation
    };
    const LandCase kCases[] = {
        {2, 30, "Hills", "coal"},   {3, 30, "Mountains", "gold"}, {4, 30, "Swamp", "Wet"},
        {6, 30, "Desert", "Dry"},   {6, 5, "Tundra", "Cold"},     {1, 30, "Forest", "timber"},
    };
    for (const LandCase& c : kCases) {
        TileRec tile;
        tile.fTerrain = c.fTerrain;
        const int terrainClass = ComputeTerrainClass(tile, c.fRow);
        SCOPED_TRACE(c.fName);
        ASSERT_GE(terrainClass, 0);
        const uint32_t entry = uint32_t(terrainClass + 1);
        ASSERT_TRUE(names.contains(entry) && explanations.contains(entry));
        EXPECT_EQ(names.at(entry), c.fName);
        EXPECT_NE(explanations.at(entry).find(c.fExplained), std::string::npos) << explanations.at(entry);
    }
}

TEST(RuleTexts, EveryCommodityHasItsNameForRunningText)
{
    const std::map<uint32_t, std::string> labels = ReadList(10001);
    const std::map<uint32_t, std::string> running = ReadList(10011);
    for (uint32_t c = 0; c < uint32_t(kNumCommodities); ++c) {
        ASSERT_TRUE(labels.contains(c + 1) && running.contains(c + 1)) << "commodity " << c;
        std::string lower = labels.at(c + 1);
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(running.at(c + 1), lower) << "commodity " << c;
    }
}

// The game's texts spell a word one way: "labour" as the industry screen's "Labour Force" spells it, not
// "labor" beside it. Every text file of the data set (string lists, stories, pictures' labels, scenarios)
// is read for the spellings the game does not use.
TEST(RuleTexts, EveryTextSpellsAWordOneWay)
{
    struct Spelling {
        const char* fNot;
        const char* fBut;
    };
    const Spelling kSpellings[] = {{"labor", "labour"}};
    const fs::path data = fs::path(TV_SOURCE_DIR) / "data";
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string lower = line;
            for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            for (const Spelling& s : kSpellings)
                for (size_t at = lower.find(s.fNot); at != std::string::npos; at = lower.find(s.fNot, at + 1)) {
                    const size_t end = at + std::string_view(s.fNot).size();
                    // "labor" alone or at a word's start ("laborious" would be a word of its own).
                    const bool wordStart = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
                    const bool wordEnd = end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end])) ||
                                         lower.compare(end, 1, "s") == 0;
                    if (wordStart && wordEnd)
                        ADD_FAILURE() << fs::relative(entry.path(), data).string() << ":" << number << " spells \""
                                      << line.substr(at, end - at) << "\", the game spells \"" << s.fBut
                                      << "\": " << line;
                }
        }
    }
    EXPECT_GT(files, 100u) << "the data set's texts were not found";
}

} // namespace
