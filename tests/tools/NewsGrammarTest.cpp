// The newspaper's stories read right with a country of every grammatical class: each placeholder with a
// form letter comes out in that form ("in the Free Cities", "of Norland"), and every country name of the
// data set carries a class the grammar table knows. The diplomacy and trade screens' texts, with the data
// set's own wording, name a country with an article in the form each place needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/UViewMgr.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/DiplomacyPanels.h"
#include "screens/trade/TradeBook.h"
#include "tests/support/GameFixture.h"
#include "tools/DataSet.h"
#include "tools/NewsTables.h"
#include "world/industry/UCommodity.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TV_SOURCE_DIR) / "data";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The placeholders of a text that name a form: argument number and form letter ("[2d]" gives 2, 'd').
std::vector<std::pair<int, char>> FormPlaceholders(const std::string& text)
{
    std::vector<std::pair<int, char>> found;
    for (size_t i = 0; i + 3 < text.size(); ++i)
        if (text[i] == '[' && text[i + 1] >= '1' && text[i + 1] <= '4' && text[i + 2] >= 'a' &&
            text[i + 2] <= 'z' && text[i + 3] == ']')
            found.emplace_back(text[i + 1] - '0', text[i + 2]);
    return found;
}

class NewsGrammar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fGrammar.Load("preplut.eng", (kData / "grammar" / "").string()));
        ASSERT_GE(fGrammar.NumRows(), 2);
        gLanguageMgr = &fGrammar;
    }
    void TearDown() override { gLanguageMgr = nullptr; }

    TLanguageMgr fGrammar;
};

TEST_F(NewsGrammar, EveryStoryTakesACountryOfEachClassInItsForms)
{
    std::vector<tools::NewsStorySource> stories;
    std::string error;
    ASSERT_TRUE(tools::ParseNewsStories(ReadAll(kData / "news" / "stories.txt"), "stories.txt", stories, &error))
        << error;
    ASSERT_FALSE(stories.empty());
    for (int row = 0; row < fGrammar.NumRows(); ++row) {
        // A stored name: the class letter, then the name.
        const std::string stored = std::string(1, char(fGrammar.ClassOfRow(row))) + "Norland";
        int formsSeen = 0;
        for (const tools::NewsStorySource& story : stories) {
            // The arguments a story gives a form are countries; the others (goods, a province) a plain word.
            std::string arguments[4] = {"Elsewhere", "Elsewhere", "Elsewhere", "Elsewhere"};
            for (const std::string* text : {&story.fHeadline, &story.fBody})
                for (const auto& [argument, form] : FormPlaceholders(*text)) arguments[argument - 1] = stored;
            for (const std::string* text : {&story.fHeadline, &story.fBody}) {
                const std::unique_ptr<char[]> out = FormatGrammarText(
                    *text, {arguments[0], arguments[1], arguments[2], arguments[3]}, LanguageWordForms());
                ASSERT_TRUE(out) << story.fKey;
                const std::string written(out.get());
                const std::string where = "story " + std::to_string(story.fKey) + " class " + stored[0];
                EXPECT_EQ(written.find('['), std::string::npos) << where << ": " << written;
                EXPECT_EQ(written.find(stored), std::string::npos) << where << ": the stored form shows";
                for (const auto& [argument, form] : FormPlaceholders(*text)) {
                    const std::string expected = fGrammar.GetWordForm(stored, form);
                    EXPECT_NE(expected, stored) << where << ": the table has no form " << form;
                    EXPECT_NE(written.find(expected), std::string::npos)
                        << where << ": [" << argument << form << "] should read \"" << expected << "\" in "
                        << written;
                    ++formsSeen;
                }
            }
        }
        EXPECT_GT(formsSeen, 0);
    }
}

// The historical names are stored with their class letters; what follows the letter is the name shown.
TEST_F(NewsGrammar, EveryHistoricalCountryNameCarriesAClassTheTableKnows)
{
    std::ifstream in(kData / "strings" / "10005.txt");
    ASSERT_TRUE(in);
    int names = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        const std::string stored = line.substr(space + 1);
        ASSERT_GE(stored.size(), 2u) << line;
        EXPECT_GE(fGrammar.RowOfClass(uint8_t(stored[0])), 0) << line;
        EXPECT_LE(fGrammar.GetDisplayForm(stored).size(), 12u) << line;
        EXPECT_TRUE(stored[1] >= 'A' && stored[1] <= 'Z') << line;
        ++names;
    }
    EXPECT_EQ(names, 23);
}

// The texts that name nations on the diplomacy screen (its questions, the other powers' proposals, the
// notices of answered offers and wars) and in the trade round (the trade book's sellers, the deal book's
// ledger), each from the data set's own list: a name stored with the class that takes an article reads
// "The Free Cities" at the start of a sentence and "the Free Cities" in running text; one without, as it is.
TEST_F(NewsGrammar, TheDiplomacyAndTradeTextsNameACountryInTheFormItsPlaceNeeds)
{
    gametest::TGame game;
    std::map<int32_t, std::map<uint32_t, std::string>> lists;
    for (const int32_t list : {10001, 10011, 10025, 10048, 10058}) {
        std::string error;
        ASSERT_TRUE(tools::ParseNumberedTexts(ReadAll(kData / "strings" / (std::to_string(list) + ".txt")),
                                              "list", 99, lists[list], &error))
            << error;
    }
    const auto item = [&lists](int32_t list, int32_t index) {
        const auto& entries = lists[list];
        const auto found = entries.find(uint32_t(index + 1));
        return found == entries.end() ? std::string() : found->second;
    };
    GetViewMgrGameHooks().fListString = item;
    constexpr int kLow = 1, kWest = 2, kFree = 9; // two great powers and a minor nation
    gSimMgr->SetStoredCountryName(kLow, "nLow Countries");
    gSimMgr->SetStoredCountryName(kWest, "mWestmark");
    gSimMgr->SetStoredCountryName(kFree, "nFree Cities");
    gTradeMgr->fMarket[kCoal].fOrders[kFree] = 1;
    gTradeMgr->fMarket[kCoal].fPrice = 40;
    game.Power(0).fCommodityOffers[kCoal] = {{1, kFree, 5, 0, 40}, {2, kLow, 0, 0, -123456}};
    const auto deal = [](int16_t entry) {
        TDealLine line;
        line.Init(0, 0, Point{200, 20}, kCoal, 0, entry);
        return line.Text();
    };
    const auto notice = [&](int16_t code, int country) {
        std::string out;
        ShowDiplomacyNotices(out, DiplomacyNotice{code, int16_t(country)}, StoredCountryName(country), item,
                             LanguageWordForms());
        return out;
    };
    struct Case {
        std::string shown, expected;
    };
    const Case kCases[] = {
        {TOffersPanelView::QuestionText(0, kWest, kLow, 10),
         "The Low Countries has attacked Westmark. Will you declare war on the Low Countries?"},
        {TOffersPanelView::QuestionText(0, kFree, kWest, 11),
         "The Free Cities, attacked by Westmark, asks to join your empire. Will you take the Free Cities in? "
         "The Free Cities would become part of it."},
        {TOffersPanelView::QuestionText(0, kFree, kLow, 21),
         "The Low Countries is at war with the Free Cities. The Low Countries asks you to join its war against "
         "the Free Cities. Will you?"},
        {TOffersPanelView::OfferText(0, kLow, kActPeace), "The Low Countries offers peace."},
        {TOffersPanelView::OfferText(0, kWest, kActPeace), "Westmark offers peace."},
        {TOffersPanelView::OfferText(0, kFree, kActProtection),
         "The Free Cities asks to join your empire. Will you take the Free Cities in and fight its enemies?"},
        {TTradeOfferNationView::OfferText(kCoal, kFree), "The Free Cities offers 1 unit"},
        {deal(1), "Bought 5 coal from the Free Cities."},
        {deal(2), "From the Low Countries: lost to raiders."},
        {notice(305, kFree), "War! The Free Cities declares war on us!"},
        {notice(-302, kLow), "The Low Countries has rejected our offer of an alliance"},
        {notice(5, kFree), "Shortage of horses in the Free Cities."},
        {notice(1000, kWest), "Westmark grants us $1,000."},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.shown, c.expected);
    GetViewMgrGameHooks().fListString = nullptr;
}

} // namespace
