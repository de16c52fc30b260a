// Notice tests: raising and settling the event notices, what is shown and in which order, the
// rewards of the city phase, the last turn's report, the advisors' checks and the reports.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "world/industry/UProductionOrders.h"
#include "world/map/TTown.h"
#include "world/map/UOcean.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

using gametest::TGame;

// Checks how a great power's notices travel from being raised to being settled, working on public
// fields and the global managers of a game fixture. SetAlert stores an argument and puts a kind in
// state 50, pending; ShowPendingNotices sends the pending ones to the recorded prompts, and
// MarkNoticesShown then moves them to a settled state or back to 0. GrantNoticeRewards belongs to
// the city phase: it turns notices into units and ships, and can raise one itself. The later tests
// cover reports and advice drawn from history, treaties, sea zones and transport.
TEST(Notices, SetAlertMarksPendingExceptDuringAStartStateScript)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    gReadVersion = -3;
    power.SetAlert(8, 4);
    EXPECT_EQ(power.GetNoticeState(8), 0);
    gReadVersion = -1;
    power.SetAlert(8, 4);
    EXPECT_EQ(power.GetNoticeState(8), 50);
    EXPECT_EQ(power.fNoticeArg[8], 4);
    // Nothing is expected after these two calls: the test only requires that a kind outside the
    // range is tolerated.
    power.SetAlert(13, 1);   // no such kind
    power.SetAlert(-1, 1);
}

TEST(Notices, MarkingShownMovesEachKindToItsState)
{
    struct Case {
        int kind, argument;
        int after, argumentAfter;
    };
    // Kind 7 depends on its argument: 2 settles at 51 and is kept, while 3 settles at 52 and is
    // reset to -1. Kinds 3 and 4 fall back to 0, the state of a notice not raised, though their
    // argument stays.
    const Case cases[] = {
        {2, -1, 51, -1}, {6, 9, 51, 9},  {8, 0, 51, 0},  {12, 0, 51, 0}, {7, 2, 51, 2},
        {7, 3, 52, -1},  {0, 4, 55, 4},  {1, 2, 53, 2},  {3, 1, 0, 1},   {4, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // A new game per case keeps states apart; kind 7 occurs twice in the table and must start
        // unraised both times.
        TGame game;
        TGreatPower& power = game.Power(0);
        power.SetAlert(c.kind, c.argument);
        power.MarkNoticesShown();
        EXPECT_EQ(power.GetNoticeState(c.kind), c.after) << "kind " << c.kind << " argument " << c.argument;
        EXPECT_EQ(power.fNoticeArg[size_t(c.kind)], c.argumentAfter) << "kind " << c.kind;
    }
    // Notice 5 settles once technology 15 is owned, raised or not.
    TGame game;
    TGreatPower& power = game.Power(1);
    power.MarkNoticesShown();
    EXPECT_EQ(power.GetNoticeState(5), 0);
    gTechMgr->fStatus[1][15] = kTechOwned;
    power.MarkNoticesShown();
    EXPECT_EQ(power.GetNoticeState(5), 51);
}

TEST(Notices, PendingNoticesAreShownInTheirOrder)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    // Owning technology 15 is enough to put notice 5 at the head of the list, although SetAlert is
    // not called for it.
    gTechMgr->fStatus[0][15] = kTechOwned;
    // Kind 0 is raised with argument 0 but shown with 9, so its argument comes from this field at
    // the time of showing.
    gTechMgr->fNewestHeavyWarship = 9;
    // The kinds are raised out of order on purpose, so the expected sequence can only come from
    // ShowPendingNotices.
    for (int kind : {4, 1, 0, 12, 8, 7, 6}) power.SetAlert(kind, kind * 10);
    power.SetAlert(7, 3);
    const int16_t paper = power.fCity->Stock(10);
    power.ShowPendingNotices();
    std::vector<std::pair<int, int>> shown;
    for (const auto& n : game.fPrompts.fNotices) shown.push_back({n.kind, n.argument});
    const std::vector<std::pair<int, int>> expected = {{5, -1}, {6, 60}, {7, -1}, {8, 80}, {12, 120},
                                                       {0, 9},  {1, 10}, {4, 40}};
    EXPECT_EQ(shown, expected);
    // Showing has a side effect: this batch adds ten units to stock 10, so it is more than a
    // display step.
    EXPECT_EQ(power.fCity->Stock(10), paper + 10);
    power.MarkNoticesShown();
    EXPECT_EQ(power.GetNoticeState(7), 52);
    EXPECT_EQ(power.GetNoticeState(5), 51);
}

TEST(Notices, CityPhaseRewardsFollowThePendingNotices)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    gSimMgr->fTurn = 5;
    // The unit granted below is of this kind, 8, which ties the reward to the power's newest unit
    // kind.
    gTechMgr->fNewestUnitKind[0][0] = 8;
    const size_t units = power.fUnits.size();
    const int16_t merchants = power.fCity->fShipCounts[6];
    power.SetAlert(1, 0);
    power.SetAlert(10, 12);
    power.GrantNoticeRewards();
    ASSERT_EQ(power.fUnits.size(), units + 1);
    EXPECT_EQ(power.fUnits.back()->fKind, 8);
    EXPECT_EQ(power.fCity->fShipCounts[6], merchants + 2);
    ASSERT_GE(power.fHistory.size(), 2u);
    // The records mirror the rewards: kind 3 holds the unit kind 8, and kind 1 holds ship class 6
    // with the count 2 as its argument.
    EXPECT_EQ(power.fHistory[0].fKind, 3);
    EXPECT_EQ(power.fHistory[0].fValue, 8);
    EXPECT_EQ(power.fHistory[1].fKind, 1);
    EXPECT_EQ(power.fHistory[1].fValue, 6);
    EXPECT_EQ(power.fHistory[1].fArgument, 2);
    EXPECT_EQ(power.fHistory[1].fTurn, 5);
}

// Once the veterans' notice has been shown, the units the industry raises start with experience.
TEST(Notices, UnitsRaisedAfterTheVeteransNoticeAreVeterans)
{
    TGame game;
    TGreatPower& power = game.Power(2);
    auto* order = dynamic_cast<TUnitOrder*>(power.fCity->GetOrder(kSlotFirstMilitary));
    ASSERT_NE(order, nullptr);
    // State 50 is raised but not yet shown and gives experience 0; only 51 gives 100. The state is
    // written directly, without going through SetAlert.
    for (int state : {50, 51}) {
        power.fNoticeState[6] = uint8_t(state);
        order->fQuantity = 1;
        const size_t before = power.fUnits.size();
        order->Produce();
        ASSERT_EQ(power.fUnits.size(), before + 1) << state;
        EXPECT_EQ(power.fUnits.back()->fExperience, state == 51 ? 100 : 0) << state;
    }
}

TEST(Notices, ADiplomatArrivesOnceForAFriendlyNation)
{
    TGame game;
    TGreatPower& power = game.Power(2);
    // A relation of 100 with the minor nations is too low to bring a diplomat; the 170 set below
    // is enough.
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->fRelation[2][size_t(m)] = 100;
    power.GrantNoticeRewards();
    EXPECT_FALSE(power.HasCivilianKind7());
    gDiplomacyMgr->fRelation[2][12] = 170;
    power.GrantNoticeRewards();
    EXPECT_TRUE(power.HasCivilianKind7());
    // The grant raised notice 2 itself, and that pending state is what holds back a second
    // diplomat in the next call.
    EXPECT_EQ(power.GetNoticeState(2), 50);
    const size_t civilians = power.fCivilians.size();
    power.GrantNoticeRewards();   // still waiting to be shown: no second diplomat
    EXPECT_EQ(power.fCivilians.size(), civilians);
    // A friendly nation this power conquered does not call for one.
    TGreatPower& other = game.Power(3);
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->fRelation[3][size_t(m)] = 100;
    gDiplomacyMgr->fRelation[3][9] = 200;
    // The status encodes the conqueror as base plus power number, here power 3. Relation 200 would
    // otherwise qualify, since 170 did above.
    game.Minor(9).fStatus = kStatusConqueredBase + 3;
    other.GrantNoticeRewards();
    EXPECT_FALSE(other.HasCivilianKind7());
}

TEST(Notices, LastTurnReportListsThePreviousTurnOnly)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    TSimMgr& sim = *gSimMgr;
    sim.fStringLists[10057] = std::vector<std::string>(10, "");
    sim.fStringLists[10057][9] = "Last turn:";
    // The two lists hold singular and plural names under the same index: a count of 1 gives
    // "Cotton", a count of 3 gives "Wools".
    sim.fStringLists[10006] = {"Cotton", "Wool"};
    sim.fStringLists[10010] = {"Cottons", "Wools"};
    sim.fStringLists[10052] = {"Fleet", "x", "Admiral"};
    sim.fStringLists[10041] = {"", "Cargo [1]"};
    gSimMgr->fTurn = 4;
    power.RecordHistory(0, 1, 3);
    power.ShowLastTurnReport();
    EXPECT_TRUE(game.fPrompts.fMessages.empty());   // nothing from the previous turn
    EXPECT_TRUE(game.fPrompts.fSounds.empty());
    gSimMgr->fTurn = 5;
    power.RecordHistory(0, 0, 1);
    power.ShowLastTurnReport();
    ASSERT_EQ(game.fPrompts.fMessages.size(), 1u);
    EXPECT_EQ(game.fPrompts.fMessages[0], "Last turn:\r      3 Wools");
    // One sound after two calls: the silent report on turn 4 played none.
    EXPECT_EQ(game.fPrompts.fSounds, std::vector<int>{3019});
    gSimMgr->fTurn = 6;
    power.ShowLastTurnReport();
    EXPECT_EQ(game.fPrompts.fMessages.back(), "Last turn:\r      1 Cotton");
}

TEST(Notices, CutOffPortsAndHostileZonesOnlyInWar)
{
    TGame game;
    TGreatPower& power = game.Power(1);
    auto* town = new TTown;
    town->Init("Port", MakeTileIndex(22, 4), true, 1);
    power.fTowns.push_back(town);
    std::string text;
    EXPECT_FALSE(power.ListCutOffPorts(text));   // at peace
    EXPECT_TRUE(text.empty());
    // State 6 is war, and it is set in both directions so that either side's entry agrees.
    gDiplomacyMgr->SetTreatyStateFully(1, 3, 6);
    gDiplomacyMgr->SetTreatyStateFully(3, 1, 6);
    EXPECT_TRUE(power.ListCutOffPorts(text));
    // The report names the province, not the town, which was called "Port".
    EXPECT_EQ(text, "\n     Province 1");
    town->fConnected = 1;
    text.clear();
    EXPECT_FALSE(power.ListCutOffPorts(text));
    EXPECT_FALSE(power.ListHostileZones(text));   // no ocean

    // The zones where only the enemy's ships sail and that touch the power's coast.
    TOcean ocean;
    gOcean = &ocean;
    struct ZoneCase {
        const char* name;
        uint16_t presence;
        std::vector<int16_t> coast;
    };
    // Presence is a bit mask by country number: bit 3 is the enemy, bit 1 the power itself, bit 2
    // a country at peace. Enemy Bay passes because its coast includes province 1, the power's own.
    const ZoneCase zones[] = {
        {"Enemy Bay", 1u << 3, {0, 1}},           // listed
        {"Shared Sound", (1u << 3) | (1u << 1), {1}}, // the power's own ships there too
        {"Far Sea", 1u << 3, {5}},                // off another coast
        {"Quiet Strait", 1u << 2, {1}},           // a power at peace
    };
    for (const ZoneCase& z : zones) {
        ocean.fZones.push_back(std::make_unique<TZone>());
        ocean.fZones.back()->fName = z.name;
        ocean.fZones.back()->fPresence = z.presence;
        ocean.fZones.back()->fCoastalProvinces = z.coast;
    }
    text.clear();
    EXPECT_TRUE(power.ListHostileZones(text));
    EXPECT_EQ(text, "\n     Enemy Bay");
    ocean.fZones.front()->fPresence = 1u << 2;
    text.clear();
    EXPECT_FALSE(power.ListHostileZones(text));
    EXPECT_TRUE(text.empty());
    // The ocean is a local object, so the global pointer must be cleared before it is destroyed,
    // or the fixture's teardown and later tests would see a dangling pointer.
    gOcean = nullptr;
}

TEST(Notices, AdvisorChecks)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    power.fTransportCapacity = 10;
    power.fTransportUsed = 10;
    power.fSupply[3] = 5;
    EXPECT_FALSE(power.IsTransportIdle());   // all capacity used
    power.fTransportUsed = 6;
    power.fTransport[3] = 5;
    EXPECT_FALSE(power.IsTransportIdle());   // everything supplied is carried
    // Idle needs both conditions: free capacity, 10 - 6 = 4, and goods left behind, 5 - 4 = 1.
    power.fTransport[3] = 4;
    EXPECT_TRUE(power.IsTransportIdle());

    gSimMgr->fTurn = 3;
    EXPECT_EQ(power.GetEconomyAdvice(), 37);
    // Having seen diplomacy on turn 2, the turn before the current one, is recent enough to
    // silence advice 37.
    gDiplomacyMgr->fDiplomacySeenTurn = 2;
    EXPECT_EQ(power.GetEconomyAdvice(), 0);

    power.fCity->fPopulation->fFreeLabour = 1;
    EXPECT_FALSE(power.CanRaiseProduction());
    EXPECT_FALSE(power.CheckThreat(0));   // no armies to measure
    EXPECT_FALSE(power.CheckThreat(1));
}

TEST(Notices, ReportsWaitForTheSecondYear)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    gSimMgr->fTurn = 3;
    power.ShowHomeReport("home");
    power.ShowMilitaryReport("army");
    power.ShowForeignReport("abroad");
    EXPECT_TRUE(game.fPrompts.fMessages.empty());
    // Four turns make a year, so turn 3 is the last silent one and turn 4 opens the second year.
    gSimMgr->fTurn = 4;
    power.ShowHomeReport("home");
    power.ShowForeignReport("abroad");
    EXPECT_EQ(game.fPrompts.fMessages, (std::vector<std::string>{"home", "abroad"}));
}
