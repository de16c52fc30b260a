// Civilians' finished jobs change the map through the running game: an engineer ordered by a click on
// the strategic map builds a depot, then a port on the same tile, as the turns run off; a saved game
// holds the town and the tiles it serves to the same bytes.
#include <gtest/gtest.h>

#include "oslayer/Bytes.h"
#include "tests/support/GameFixture.h"
#include "world/map/TTown.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

constexpr int kPerson = 0;
const int kSite = MakeTileIndex(22, 2); // the person's coastal tile east of its capital

class TEngineerScreens : public TCivScreenHooks {
public:
    uint32_t fBuilding = 0;
    uint32_t RunEngineerDialog(int) override { return fBuilding; }
};

class CivilianWorksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
        InstallCivScreenHooks(&fScreens);
    }
    void TearDown() override
    {
        InstallCivScreenHooks(nullptr);
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gReadVersion = -1;
    }
    // The engineer on the site is given the building by a click on its own tile.
    bool Order(TCivUnit* engineer, uint32_t building)
    {
        fScreens.fBuilding = building;
        gCivMgr->SelectUnit(engineer, false);
        return gCivMgr->HandleMapClick(kSite, 0);
    }
    void RunTurns(int turns)
    {
        AutoPlayResult result;
        AutoPlayOptions options;
        options.fTurns = turns;
        fGame.RunTurns(turns, result, options);
        ASSERT_TRUE(result.fOk) << result.fError;
    }

    TEngineerScreens fScreens;
    THeadlessGame fGame;
};

TEST_F(CivilianWorksTest, AnEngineersDepotAndPortBecomeOneTownAsTheTurnsRunOff)
{
    std::string error;
    ASSERT_TRUE(fGame.NewGame("small", 2, &error, kPerson)) << error;
    TGreatPower& person = *gGreatPowers[kPerson];
    gSimMgr->fCurrentPower = kPerson;
    person.fTreasury = 100000;
    // The sea east of the site: the engineer's dialog offers a port only on a coast.
    gMapMgr->fTiles[size_t(kSite + 1)].fTerrain = kSeaTerrain;
    auto* engineer = new TCivUnit;
    engineer->Init(kCivEngineer, kSite, &person);
    const size_t towns = person.fTowns.size();

    ASSERT_TRUE(Order(engineer, os::MakeFourCC("rail")));
    EXPECT_EQ(engineer->fOrder, kCivBuildDepot);
    EXPECT_EQ(gMapMgr->FindTownOnTile(kSite), nullptr) << "nothing stands there before the job is done";
    RunTurns(4);
    ASSERT_EQ(person.fTowns.size(), towns + 1);
    TTown* town = gMapMgr->FindTownOnTile(kSite);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->fHasDepot, 1);
    EXPECT_EQ(town->fHasPort, 0);
    const int32_t served = gMapMgr->GetServiceNumber(kSite);
    EXPECT_NE(served, -1);
    EXPECT_EQ(engineer->fOrder, kCivIdle);

    ASSERT_TRUE(Order(engineer, os::MakeFourCC("port")));
    RunTurns(4);
    EXPECT_EQ(person.fTowns.size(), towns + 1) << "the port joins the depot's town";
    EXPECT_EQ(gMapMgr->FindTownOnTile(kSite), town);
    EXPECT_EQ(town->fHasPort, 1);
    EXPECT_EQ(gMapMgr->GetServiceNumber(kSite), served);
    EXPECT_EQ(gMapMgr->fTiles[size_t(kSite)].fFlags & (kTilePort | kTileDepot), kTilePort | kTileDepot);
    // The depot is linked to the capital by the rail the towns' connection rule follows.
    gMapMgr->SetRailLink(MakeTileIndex(20, 2), MakeTileIndex(21, 2));
    gMapMgr->SetRailLink(MakeTileIndex(21, 2), kSite);
    person.MarkConnectedTowns(nullptr);
    EXPECT_EQ(town->fConnected, 1);

    // Saved and loaded, the town and the tiles it serves come back to the same bytes.
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    ASSERT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_EQ(MakeSavedGameBytes(), bytes);
    const TTown* loaded = gMapMgr->FindTownOnTile(kSite);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->fHasPort + loaded->fHasDepot, 2);
    EXPECT_EQ(gMapMgr->GetServiceNumber(kSite), served);
}

} // namespace
