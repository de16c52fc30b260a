// The turn engine's phases that belong to the army manager, with the manager installed: the military phase
// clears last turn's reports, the combat phase is the manager's and posts its next step once, the step after
// it frees the ended battle, and the battle-report phase shows its screen only when there are reports for a
// power in play.
#include <gtest/gtest.h>

#include "tests/military/ArmyTestSupport.h"
#include "world/turn/TSimMgr.h"

using namespace armytest;

namespace {

int gScreenShown = 0;

class ArmyPhasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallArmyManager();
        gArmyMgr = fWorld.fManager;
        fSavedHooks = gTurnEngineHooks;
        gScreenShown = 0;
        gTurnEngineHooks.fShowScreen = [](int screen, int) { gScreenShown = screen; };
        fWorld.fWorld.fSim.SetCurrentPower(kA);
    }
    void TearDown() override
    {
        gTurnEngineHooks = fSavedHooks;
        // The world frees its manager; the hooks go without freeing it again.
        gArmyMgr = nullptr;
        RemoveArmyManager();
        gArmyMgr = fWorld.fManager;
    }
    void AddReport()
    {
        BattleReportRec report;
        report.fSideCountry = {kA, kB};
        fWorld.fManager->AddBattleReport(report);
    }

    ArmyWorld fWorld;
    TurnEngineHooks fSavedHooks;
};

TEST_F(ArmyPhasesTest, TheBattleReportScreenShowsOnlyWithReportsForAPowerInPlay)
{
    struct Case {
        const char* what;
        bool report;
        bool inPlay;
        bool shown;
    };
    const Case cases[] = {
        {"reports for a power in play", true, true, true},
        {"no reports", false, true, false},
        {"the power at the controls out of play", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fWorld.fManager->ClearBattleReports();
        if (c.report) AddReport();
        fWorld.fWorld.fSim.fActiveCountries[kA] = c.inPlay ? 1 : 0;
        gCountries[kA]->fStatus = c.inPlay ? kStatusIndependent : int16_t(kStatusConqueredBase + kB);
        gScreenShown = 0;
        fWorld.fPosts = 0;
        fWorld.fWorld.fSim.fPhase = kPhStratBatReport;
        fWorld.fWorld.fSim.Step();
        EXPECT_EQ(gScreenShown == kScreenBattleReport, c.shown);
        EXPECT_EQ(fWorld.fPosts, c.shown ? 0 : 1) << "the screen posts when closed";
        EXPECT_EQ(fWorld.fWorld.fSim.fPhase, kPhCheckForLosses);
    }
}

TEST_F(ArmyPhasesTest, TheCombatPhaseIsTheManagersAndItsBattleIsFreedAtTheNextStep)
{
    FixedBattles attackerWins(true);
    fWorld.War(kA, kB);
    fWorld.Order(fWorld.Place(kA, kInfantry, 1), 3);
    fWorld.Place(kB, kInfantry, 3);
    fWorld.fWorld.fSim.fPhase = kPhCombat;
    fWorld.fWorld.fSim.Step();
    EXPECT_EQ(fWorld.fManager->fReports.size(), 1u);
    EXPECT_EQ(fWorld.fPosts, 1) << "posted once, by the manager after its last stack";
    EXPECT_EQ(fWorld.fWorld.fSim.fPhase, kPhFinishMilitary);
    EXPECT_EQ(fWorld.fManager->fEndedBattles.size(), 1u);
    fWorld.fWorld.fSim.Step();
    EXPECT_TRUE(fWorld.fManager->fEndedBattles.empty());
    EXPECT_TRUE(fWorld.fManager->fEndedStacks.empty());
}

TEST_F(ArmyPhasesTest, TheMilitaryPhaseClearsLastTurnsReports)
{
    AddReport();
    fWorld.fWorld.fSim.fPhase = kPhEverybodyDoMilitary;
    fWorld.fWorld.fSim.Step();
    EXPECT_TRUE(fWorld.fManager->fReports.empty());
    EXPECT_FALSE(fWorld.fManager->HasBattleReports());
}

} // namespace
