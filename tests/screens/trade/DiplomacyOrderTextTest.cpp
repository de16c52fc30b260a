// The information bar's text over a country of the diplomacy map on the small world of the game fixture: for
// each tool, the order a click would give with its country and cost, the order it would withdraw, or why it
// would be refused. The string lists answer their own list and item, so the table reads which text is told
// with which arguments.
#include "screens/trade/DiplomacyOrderText.h"

#include <gtest/gtest.h>

#include "framework/UViewMgr.h"
#include "screens/trade/DiplomacyMapView.h"
#include "screens/trade/DiplomacyPanels.h"
#include "tests/support/GameFixture.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"

namespace {

class DiplomacyOrderTextTest : public ::testing::Test {
protected:
    gametest::TGame fGame;

    void SetUp() override
    {
        GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) {
            return std::to_string(list) + "#" + std::to_string(item) + " [1] [2]";
        };
        gGreatPowers[0]->fTreasury = 100000;
    }
    void TearDown() override { GetViewMgrGameHooks().fListString = nullptr; }
    TGreatPower& Own() { return *gGreatPowers[0]; }
};

std::string Told(int32_t item, int32_t country, const std::string& second = "")
{
    return "10094#" + std::to_string(item) + " " + CountryName(country) + " " + second;
}
std::string Refused(int32_t country, int32_t reason)
{
    return Told(21, country, "10068#" + std::to_string(reason - 1) + " [1] [2]");
}

TEST_F(DiplomacyOrderTextTest, EachToolTellsItsOrderTheCountryAndTheCostOrWhyNot)
{
    gDiplomacyMgr->SetEmbassyLevel(2, 0, 11);
    gDiplomacyMgr->SetEmbassyLevel(1, 0, 13);
    ASSERT_TRUE(Own().SetDiplomaticAction(10, kActConsulate));
    ASSERT_TRUE(Own().SetGrant(11, 1000));
    Own().SetTradePolicy(13, 75);
    Own().SetEmbargo(14, true);
    gCountries[15]->fStatus = int16_t(kStatusEmpireBase + 0);

    const struct {
        int32_t fTool;
        int16_t fIndex;
        int32_t fCountry;
        std::string fText;
    } kCases[] = {
        {kToolSelect, 0, 12, Told(1, 12)},
        {kToolOwnCountry, 0, 0, Told(2, 0)},
        {kToolConsulate, 0, 12, Told(8, 12, "$500")},
        {kToolConsulate, 0, 10, Told(18, 10, "$500")}, // ordered already: the click withdraws, refunded
        {kToolEmbassy, 0, 13, Told(9, 13, "$5,000")},
        {kToolEmbassy, 0, 12, Refused(12, 10)}, // no consulate yet
        {kToolWar, 0, 12, Told(7, 12)},
        {kToolAlliance, 0, 1, Told(4, 1)},
        {kToolAlliance, 0, 12, Refused(12, 3)}, // great powers only
        {kToolPeace, 0, 2, Refused(2, 5)},      // not at war
        {kToolGrant, 0, 11, Told(19, 11)},      // the same grant again withdraws it
        {kToolGrant, 2, 11, Told(10, 11, "$5,000")},
        {kToolRecurringGrant, 3, 11, Told(11, 11, "$10,000")},
        {kToolGrant, 0, 12, Refused(12, 1)},     // no embassy
        {kToolTradePolicy, 2, 13, Told(20, 13)}, // the value set already: the click ends it
        {kToolTradePolicy, 0, 13, Told(12, 13, "5%")},
        {kToolTradePolicy, 5, 13, Told(12, 13, "100%")},
        {kToolEmbargo, 6, 13, Told(13, 13)},
        {kToolTradePolicy, 0, 12, Refused(12, 7)}, // no mission
        {kToolEmpireEmbargo, 0, 14, Told(15, 14)}, // set: the click lifts it
        {kToolEmpireEmbargo, 0, 16, Told(14, 16)},
        {kToolEmpireEmbargo, 0, 15, Told(16, 15)}, // a nation of the own empire
        {kToolNone, 0, 12, ""},
        {kToolConsulate, 0, -1, ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(DiplomacyOrderText(0, c.fCountry, c.fTool, c.fIndex), c.fText)
            << "tool " << c.fTool << " index " << c.fIndex << " on " << c.fCountry;

    // A grant the treasury cannot pay for is refused before the click, for the reason the click gives.
    Own().fTreasury = 100;
    EXPECT_EQ(DiplomacyOrderText(0, 11, kToolGrant, 3), Refused(11, 23));
    // Telling records nothing.
    EXPECT_EQ(Own().fDiplomaticAction[12], -1);
    EXPECT_EQ(Own().fGrant[12], -1);
}

} // namespace
