// The saved game of a whole computer-only game: written, read and written again gives the same
// bytes at the start and after a hundred turns, and the loaded game plays on.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/McAppStream.h"
#include "tests/support/MarketOrders.h"
#include "tests/world/savedgame/SavedGameRoundTrip.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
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
    EXPECT_GT(gOcean->GetZoneCount(), 0); // a real world: seas, ports and countries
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

// Every unit of the game, military and civilian.
std::vector<const TUnit*> AllUnits()
{
    std::vector<const TUnit*> units;
    for (const TCountry* country : gCountries) {
        if (!country) continue;
        units.insert(units.end(), country->fUnits.begin(), country->fUnits.end());
        if (const auto* power = dynamic_cast<const TGreatPower*>(country))
            units.insert(units.end(), power->fCivilians.begin(), power->fCivilians.end());
    }
    return units;
}

// A game saved half-way and loaded plays on to the state of the game that was never saved; its
// units stand where they stood, and units placed after the load never repeat a serial.
TEST_F(SavedGameAutoPlayTest, AGameSavedHalfWayPlaysOnToTheSameState)
{
    AutoPlayOptions options;
    AutoPlayResult result;
    uint64_t straight = 0;
    {
        THeadlessGame game;
        ASSERT_TRUE(game.NewGame("Midway", 2));
        game.RunTurns(60, result, options);
        ASSERT_EQ(result.fTurnsPlayed, 60) << result.fError;
        straight = HashGameState();
        FreeRunningGame();
    }
    THeadlessGame game;
    ASSERT_TRUE(game.NewGame("Midway", 2));
    AutoPlayResult first;
    game.RunTurns(30, first, options);
    ASSERT_EQ(first.fTurnsPlayed, 30) << first.fError;
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    std::vector<std::pair<int32_t, int16_t>> placed;
    for (const TUnit* unit : AllUnits()) placed.emplace_back(unit->fSerial, unit->fLocation);
    ASSERT_FALSE(placed.empty());
    ASSERT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    std::vector<std::pair<int32_t, int16_t>> loaded;
    for (const TUnit* unit : AllUnits()) loaded.emplace_back(unit->fSerial, unit->fLocation);
    EXPECT_EQ(loaded, placed);
    // The chains hold exactly the units that stand in a province.
    size_t chained = 0;
    for (int p = 0; p < kNumProvinces; ++p) chained += gMapMgr->ListProvinceUnits(p).size();
    size_t standing = 0;
    for (const TCountry* country : gCountries)
        if (country)
            for (const TMilitaryUnit* unit : country->fUnits) standing += unit->fLocation != -1;
    EXPECT_EQ(chained, standing);

    AutoPlayResult second;
    game.RunTurns(30, second, options);
    EXPECT_EQ(second.fTurnsPlayed, 30) << second.fError;
    EXPECT_EQ(HashGameState(), straight);
    std::set<int32_t> serials;
    for (const TUnit* unit : AllUnits()) {
        if (unit->fSerial == 0) continue;
        EXPECT_TRUE(serials.insert(unit->fSerial).second) << unit->fSerial;
    }
    ASSERT_FALSE(serials.empty());
    EXPECT_GE(gSimMgr->fUnitSerial, *serials.rbegin());
}

// A game whose powers trade, saved right after a trade round (its deal lists standing) and again at a
// turn's start, plays on to the state of the game that was never saved; the market reads back whole.
TEST_F(SavedGameAutoPlayTest, ATradingGameSavedAfterItsRoundPlaysOnToTheSameState)
{
    auto newGame = [](THeadlessGame& game) {
        ASSERT_TRUE(game.NewGame("Traders", 2));
        markettest::GiveThePowersStandingOrders();
    };
    AutoPlayOptions options;
    uint64_t straight = 0;
    int64_t straightDeals = 0;
    {
        THeadlessGame game;
        newGame(game);
        AutoPlayResult result;
        game.RunTurns(12, result, options);
        ASSERT_EQ(result.fTurnsPlayed, 12) << result.fError;
        ASSERT_EQ(gSimMgr->GetTurn(), 12);
        straight = HashGameState();
        straightDeals = result.fTotals.fDeals;
        FreeRunningGame();
    }
    ASSERT_GT(straightDeals, 0);

    THeadlessGame game;
    newGame(game);
    AutoPlayResult first;
    game.RunTurns(4, first, options);
    // On into the fifth turn, to just after its trade round.
    AutoPlayOptions toCivilians;
    toCivilians.fAfterStep = [](int32_t ran) { return ran != kPhEverybodyDoTrade; };
    game.RunTurns(1, first, toCivilians);
    ASSERT_EQ(gSimMgr->fPhase, kPhEverybodyDoCivilians);
    const std::vector<uint8_t> market = [] {
        std::vector<uint8_t> bytes;
        THandleStream out;
        out.Init(&bytes, 0);
        gTradeMgr->Write(out);
        bytes.resize(size_t(out.GetPosition()));
        return bytes;
    }();
    // The newspaper is not part of the saved game: what it heard since its last pages goes with a load.
    gNewsMgr->PostStory(kNewsForEverybody, 2);
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    gNewsMgr->fEvents.clear();
    EXPECT_TRUE(MakeSavedGameBytes() == bytes);
    ASSERT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_TRUE(gNewsMgr->fEvents.empty());
    EXPECT_FALSE(gNewsMgr->fHasStoryUse);
    std::vector<uint8_t> marketRead;
    THandleStream out;
    out.Init(&marketRead, 0);
    gTradeMgr->Write(out);
    marketRead.resize(size_t(out.GetPosition()));
    EXPECT_EQ(marketRead, market);

    AutoPlayResult second;
    game.RunTurns(2, second, options);
    EXPECT_EQ(gSimMgr->GetTurn(), 7); // the fifth turn's end, then two more
    ExpectRoundTrip("at the start of a turn");
    AutoPlayResult third;
    game.RunTurns(5, third, options);
    EXPECT_EQ(gSimMgr->GetTurn(), 12);
    EXPECT_EQ(HashGameState(), straight);
}

} // namespace
