// The army manager in a whole computer-only game: the turn engine runs its combat phase each turn for a
// century, the reports save and load to the same bytes with the game, and older files hold no army record.
#include <gtest/gtest.h>

#include "military/UArmyMgr.h"
#include "platform/McAppStream.h"
#include "world/hooks/ArmyHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

class ArmyGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        InstallArmyManager();
    }
    void TearDown() override
    {
        FreeRunningGame();
        RemoveArmyManager();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

BattleReportRec SomeReport()
{
    BattleReportRec report;
    report.fSideCountry = {0, 9};
    report.fKind = kReportTakenUnopposed;
    report.fPlace = 17;
    CopyToField(report.fTitle[0], "Attackers");
    CopyToField(report.fSummary[0], "2 Hussars");
    BattleUnitLineRec line;
    line.fKind = 4;
    line.fStrength = 480;
    line.fTag = os::MakeFourCC("army");
    CopyToField(line.fName, "1st Hussars");
    report.fLines[0] = {line, line};
    return report;
}

TEST_F(ArmyGameTest, AComputerOnlyGameRunsItsCombatPhasesForACentury)
{
    int combats = 0;
    static int* counter = nullptr;
    counter = &combats;
    AutoPlayOptions options;
    options.fTurns = 100;
    options.fAfterStep = [](int32_t phase) {
        if (phase == kPhCombat) ++*counter;
        return true;
    };
    const AutoPlayResult result = RunComputerOnlyGame("Talvorensia", options);
    ASSERT_TRUE(result.fOk) << result.fError;
    EXPECT_EQ(result.fTurnsPlayed, 100);
    EXPECT_EQ(combats, 100) << "one combat phase a turn, each ending with its next step";
    ASSERT_NE(gArmyMgr, nullptr);
    EXPECT_EQ(gArmyMgr->fPendingBattle, nullptr);
}

TEST_F(ArmyGameTest, TheReportsSaveAndLoadWithTheGame)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
    ASSERT_NE(gArmyMgr, nullptr) << "a new world makes its army manager";
    BattleReportRec report = SomeReport();
    gArmyMgr->AddBattleReport(report);
    const std::vector<uint8_t> first = MakeSavedGameBytes();
    gArmyMgr->ClearBattleReports();
    ASSERT_EQ(LoadGameFromBytes(first), LoadResult::kLoaded);
    ASSERT_NE(gArmyMgr, nullptr);
    ASSERT_EQ(gArmyMgr->fReports.size(), 1u);
    EXPECT_TRUE(gArmyMgr->fReports[0].SameRecord(SomeReport()));
    EXPECT_TRUE(gArmyMgr->HasBattleReports());
    EXPECT_EQ(MakeSavedGameBytes(), first);
}

TEST_F(ArmyGameTest, OlderFilesHoldNoArmyRecordAndADamagedOneIsRefused)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
    BattleReportRec report = SomeReport();
    gArmyMgr->AddBattleReport(report);
    const SavedGamePartHooks part = gSavedGameParts[kPartArmy];
    ASSERT_NE(part.fRead, nullptr);

    // A file of the version before the army record reads nothing here, and the commit empties the reports.
    std::vector<uint8_t> none;
    THandleStream older;
    older.Init(&none, 1);
    {
        TReadVersionScope scope(kVersionArmyRecord - 1);
        part.fRead(older);
    }
    EXPECT_FALSE(older.Failed());
    part.fCommit();
    EXPECT_TRUE(gArmyMgr->fReports.empty());

    // A current file's record must be there; a count that runs past its bytes is damage, and the discard
    // leaves the running reports alone.
    gArmyMgr->AddBattleReport(report);
    std::vector<uint8_t> cut = {3, 0, 1};
    THandleStream current;
    current.Init(&cut, 1);
    {
        TReadVersionScope scope(kSavedGameVersion);
        part.fRead(current);
    }
    EXPECT_TRUE(current.Failed());
    part.fDiscard();
    EXPECT_EQ(gArmyMgr->fReports.size(), 1u);
}

} // namespace
