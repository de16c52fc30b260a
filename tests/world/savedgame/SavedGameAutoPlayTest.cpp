// The saved game of a whole computer-only game: written, read and written again gives the same
// bytes at the start and after a hundred turns, and the loaded game plays on.
#include <gtest/gtest.h>

#include "tests/world/savedgame/SavedGameRoundTrip.h"
#include "world/map/TOcean.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

using savedtest::ExpectRoundTrip;

class SavedGameAutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override { InstallGameMapMaker(true); }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

TEST_F(SavedGameAutoPlayTest, AComputerOnlyGameRoundTripsAtTheStartAndAfter100Turns)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
    ExpectRoundTrip("start");

    AutoPlayOptions options;
    AutoPlayResult result;
    game.RunTurns(100, result, options);
    EXPECT_EQ(result.fTurnsPlayed, 100) << result.fError;
    ASSERT_NE(gSimMgr, nullptr);
    EXPECT_GE(gSimMgr->GetTurn(), 100);
    ASSERT_NE(gOcean, nullptr);
    EXPECT_GT(gOcean->GetZoneCount(), 0);   // a real world: seas, ports and countries
    ExpectRoundTrip("after 100 turns");
    EXPECT_GE(gSimMgr->GetTurn(), 100);

    // The loaded game plays on, and a cut copy of it is refused without touching it.
    AutoPlayResult more;
    game.RunTurns(2, more, options);
    EXPECT_EQ(more.fTurnsPlayed, 2) << more.fError;
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_EQ(LoadGameFromBytes(cut), LoadResult::kDamaged);
    EXPECT_TRUE(MakeSavedGameBytes() == bytes);
    ExpectRoundTrip("after 102 turns");
}

} // namespace
