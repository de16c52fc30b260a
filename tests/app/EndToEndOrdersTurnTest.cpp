// The turn's end and diplomacy played by clicks: the end-turn bar through the advisers' warnings at the
// turn's end, and the information bar over a country of the diplomacy map telling what a click there orders
// before the click carries it out.
#include "EndToEndOrders.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t kAdviserTexts = 10067;
constexpr int32_t kIdleMillsText = 71;
constexpr int32_t kNoDiplomacyYetText = 37;

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The scenario's power buys cotton, wool and timber on the board, so that in the next season its textile and
// lumber mills could work them; that season the person ends the turn without visiting the industry.
TEST_F(EndToEndOrdersTest, AfterTheIdleMillsWarningTheEndTurnBarIsDrawnAndOneClickEndsTheTurn)
{
    ASSERT_TRUE(StartWatched());
    const int16_t power = PlayTheFirstScenario();
    ASSERT_GE(power, 0);
    EXPECT_GE(BidOnTheBoard({"rs0 ", "rs1 ", "rs2 "}), 1) << "a bid was placed";
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gGreatPowers[size_t(power)]->CanRaiseProduction()) << "the mills could work more";

    const std::vector<std::string> warnings = EndTurnPastWarnings();
    EXPECT_TRUE(Has(warnings, ListText(kAdviserTexts, kIdleMillsText))) << "the Idle Mills warning";
    EXPECT_GE(warnings.size(), 2u) << "and another warning";
}

// In a random world at Normal the first warning comes in the third turn: nobody has been sent to the other
// nations yet.
TEST_F(EndToEndOrdersTest, AfterAWarningInARandomWorldTheEndTurnBarIsDrawnAndOneClickEndsTheTurn)
{
    ASSERT_GE(StartAtNormal(), 0);
    ASSERT_EQ(EndTurns(2), 2);
    ASSERT_EQ(gSimMgr->GetTurn(), 3);
    const std::vector<std::string> warnings = EndTurnPastWarnings();
    EXPECT_TRUE(Has(warnings, ListText(kAdviserTexts, kNoDiplomacyYetText)));
}

} // namespace
