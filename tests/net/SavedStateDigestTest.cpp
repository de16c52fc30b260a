// What every machine of a network game must hold alike (the state digest) survives a save and a load: a
// computer-only game saved and loaded holds the digest it had, and plays on to the digest of the game that
// was never saved. A navy read back, from a saved game or a navy stream, keeps each task force's ships in
// their order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "net/StateDigest.h"
#include "platform/McAppStream.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

// Where two state blocks first part, for the failure's message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "none";
    char text[96];
    std::snprintf(text, sizeof text, "at byte %zu of %zu / %zu", i, a.size(), b.size());
    return text;
}

// Saved and loaded in this process: the state digest is the one the game held.
void ExpectDigestKeptByALoad(const char* when)
{
    const std::vector<uint8_t> before = NetworkStateBytes();
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded) << when;
    const std::vector<uint8_t> after = NetworkStateBytes();
    EXPECT_TRUE(before == after) << when << ": " << FirstDifference(before, after);
}

class SavedStateDigestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the game's computer-only play has it: land combat, the computer players and the fleets.
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
    }
    void TearDown() override
    {
        FreeRunningGame();
        RemoveNavy();
        InstallComputerPlayers(false);
        RemoveArmyManager();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

// Saved at turn 60 and at turn 120, each time loaded back in the same process: the digest at each is the one of
// the game never saved, on worlds not picked for it.
TEST_F(SavedStateDigestTest, AComputerGameSavedAndLoadedKeepsTheDigestOfTheUnsavedGame)
{
    for (const char* seed : {"Harbour Lights", "Quiet Frontier"}) {
        SCOPED_TRACE(seed);
        AutoPlayOptions options;
        std::string straight60, straight120;
        {
            THeadlessGame game;
            ASSERT_TRUE(game.NewGame(seed, 2));
            AutoPlayResult result;
            game.RunTurns(60, result, options);
            ASSERT_EQ(result.fTurnsPlayed, 60) << result.fError;
            straight60 = NetworkStateDigest();
            game.RunTurns(60, result, options);
            ASSERT_EQ(result.fTurnsPlayed, 120) << result.fError;
            straight120 = NetworkStateDigest();
            FreeRunningGame();
        }
        THeadlessGame game;
        ASSERT_TRUE(game.NewGame(seed, 2));
        AutoPlayResult result;
        game.RunTurns(60, result, options);
        ASSERT_EQ(result.fTurnsPlayed, 60) << result.fError;
        ExpectDigestKeptByALoad("turn 60");
        EXPECT_EQ(NetworkStateDigest(), straight60);
        game.RunTurns(60, result, options);
        ASSERT_EQ(result.fTurnsPlayed, 120) << result.fError;
        EXPECT_EQ(NetworkStateDigest(), straight120);
        ExpectDigestKeptByALoad("turn 120");
        EXPECT_EQ(NetworkStateDigest(), straight120);
        FreeRunningGame();
    }
}

} // namespace
