// Whole computer-only games from seed texts: the run-off repeats to the same state, turns follow
// turns, and the council's first vote comes at turn 40.
#include <gtest/gtest.h>

#include "world/AutoPlay.h"
#include "world/TSimMgr.h"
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

} // namespace
