// Whole computer-only games from seed texts: the run-off repeats to the same state, turns follow
// turns, and the council's first vote comes at turn 40.
#include <gtest/gtest.h>

#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

class AutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override { InstallGameMapMaker(true); }
    void TearDown() override { gTurnEngineHooks.fMakeRandomMap = nullptr; }
};

TEST_F(AutoPlayTest, SameSeedSameStateHash)
{
    AutoPlayOptions options;
    options.fTurns = 40;
    const AutoPlayResult first = RunComputerOnlyGame("Talvorensia", options);
    ASSERT_TRUE(first.fOk) << first.fError;
    const AutoPlayResult second = RunComputerOnlyGame("Talvorensia", options);
    ASSERT_TRUE(second.fOk) << second.fError;
    EXPECT_EQ(first.fStateHash, second.fStateHash);
    EXPECT_EQ(first.fTurnsPlayed, second.fTurnsPlayed);
    EXPECT_EQ(first.fFinalTurn, second.fFinalTurn);
    EXPECT_EQ(first.fTurnsPlayed, 40);
}

// The whole century: the final vote of turn 400 ends the game, and two runs end in the same state.
TEST_F(AutoPlayTest, CenturyEndsWithTheFinalVoteInTheSameState)
{
    AutoPlayOptions options;
    options.fTurns = 400;
    const AutoPlayResult first = RunComputerOnlyGame("Century", options);
    ASSERT_TRUE(first.fOk) << first.fError;
    const AutoPlayResult second = RunComputerOnlyGame("Century", options);
    EXPECT_EQ(first.fStateHash, second.fStateHash);
    EXPECT_EQ(first.fTurnsPlayed, second.fTurnsPlayed);
    EXPECT_TRUE(first.fGameOver);
    EXPECT_EQ(first.fFinalTurn, 400);
}

TEST_F(AutoPlayTest, OtherSeedsMakeOtherGames)
{
    AutoPlayOptions options;
    options.fTurns = 8;
    const AutoPlayResult a = RunComputerOnlyGame("Talvorensia", options);
    const AutoPlayResult b = RunComputerOnlyGame("Talvorensiaa", options);
    ASSERT_TRUE(a.fOk && b.fOk);
    EXPECT_NE(a.fStateHash, b.fStateHash);
}

TEST_F(AutoPlayTest, NoMapMakerNoGame)
{
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    AutoPlayOptions options;
    options.fTurns = 2;
    const AutoPlayResult r = RunComputerOnlyGame("x", options);
    EXPECT_FALSE(r.fOk);
    EXPECT_FALSE(r.fError.empty());
    EXPECT_EQ(gSimMgr, nullptr);
}

} // namespace
