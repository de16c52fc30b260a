// What the civilians' map work asks of technology: which resources count as minerals, the highest level a
// power may develop, the terrain its rails may cross, and the ranges of prospectors, farmers and miners.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "world/map/CivMapWork.h"
#include "world/units/TCivUnit.h"

namespace {

// Power 0 owns the three tiles of row 2 (the fixture's small map); tile A is the first.
const int kA = MakeTileIndex(20, 2);
// The range tests stand the unit on A and read the highlight here, one column east in the same
// row.
const int kB = MakeTileIndex(21, 2);

// GoogleTest builds a new fixture object for each test, so fGame is constructed afresh each time.
class CivMapWorkTest : public ::testing::Test {
protected:
    gametest::TGame fGame;

    TileRec& Tile(int tile) { return gMapMgr->fTiles[size_t(tile)]; }
    // A slot given -1 holds no resource. Leaving out levels writes 0, which clears whatever an
    // earlier call left on the tile.
    void SetResources(int tile, int first, int second, uint8_t levels = 0)
    {
        Tile(tile).fResource[0] = int8_t(first);
        Tile(tile).fResource[1] = int8_t(second);
        Tile(tile).fResourceLevels = levels;
    }
    // Each unit belongs to power 0, so the range tests change that power's technologies to move
    // the limits.
    TCivUnit* AddUnit(int kind, int tile)
    {
        auto* unit = new TCivUnit;
        unit->Init(kind, tile, gGreatPowers[0]);
        return unit;
    }
};

TEST_F(CivMapWorkTest, OilIsAMineralOnceItExistsAndCottonFirstMeansNone)
{
    struct Case {
        int first, second;
        bool oilKnown, mineral;
    };
    // The order of the slots matters: grain before gold still counts as a mineral tile, but cotton
    // before coal does not.
    const Case kCases[] = {
        {kCoal, -1, false, true},      {kGrain, kGold, false, true}, {kCotton, kCoal, false, false},
        {kOil, -1, false, false},      {kOil, -1, true, true},       {-1, kGems, false, true},
        {kTimber, kWool, true, false}, {-1, -1, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.oilKnown);
        SetResources(kA, c.first, c.second);
        // This is the world's flag, not one power's status. It is written for each case, so no
        // case depends on the one before.
        gTechMgr->fWorldHasTech[kTechOil] = c.oilKnown ? 1 : 0;
        EXPECT_EQ(HasMineralResource(*gMapMgr, kA), c.mineral);
    }
    EXPECT_FALSE(HasMineralResource(*gMapMgr, -1));
}

TEST_F(CivMapWorkTest, TheBestAllowedLevelIsTheHighestCapOfTheCategory)
{
    // With cotton and coal, category 0 starts at 0 and category 1 at 1. Technologies 3 and 5 raise
    // them to 1 and 2 for power 0 alone.
    SetResources(kA, kCotton, kCoal);
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 0, 0), 0); // cotton needs technology 3
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 1, 0), 1);
    gTechMgr->GrantTechnology(3, 0);
    gTechMgr->GrantTechnology(5, 0);
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 0, 0), 1);
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 1, 0), 2);
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 1, 1), 1); // another power's caps
    // The technologies granted above still hold, so category 1 drops from 2 to 0 purely because
    // the coal is gone.
    SetResources(kA, kGrain, -1);
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 1, 0), 0); // no mineral on the tile
    EXPECT_EQ(GetBestAllowedLevel(*gMapMgr, kA, 0, 0), 1);
}

TEST_F(CivMapWorkTest, RailsCrossSwampsHillsAndMountainsWithTheirTechnologies)
{
    struct Case {
        int terrain, tech;
    };
    const Case kCases[] = {{4, kTechSwampRails}, {2, kTechHillRails}, {3, kTechMountainRails}};
    for (int terrain : {0, 1, 6, 7}) EXPECT_TRUE(IsRailTerrain(terrain, 2)) << terrain;
    EXPECT_FALSE(IsRailTerrain(kSeaTerrain, 2));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.terrain);
        // Power 2 keeps the grants of earlier passes, so this also shows that swamp rails do not
        // open hills, nor either of them mountains.
        EXPECT_FALSE(IsRailTerrain(c.terrain, 2));
        gTechMgr->GrantTechnology(c.tech, 2);
        EXPECT_TRUE(IsRailTerrain(c.terrain, 2));
        EXPECT_FALSE(IsRailTerrain(c.terrain, 3));
    }
}

TEST_F(CivMapWorkTest, ProspectorsReachTheDesertsAndIceWithOil)
{
    TCivUnit* prospector = AddUnit(1, kA);
    struct Case {
        int terrainClass;
        bool withoutOil, withOil;
    };
    const Case kCases[] = {{8, true, true},   {9, true, true},    {10, false, true}, {11, false, true},
                           {12, false, true}, {13, false, false}, {2, false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.terrainClass);
        Tile(kB).fTerrainClass = int8_t(c.terrainClass);
        gTechMgr->fStatus[0][kTechOil] = kTechNotOwned;
        HighlightProspectTiles(*gMapMgr, *prospector);
        // A highlight of 0 marks a tile the unit may work. Class 10 goes from nonzero to 0 once
        // oil is owned, so each call must rewrite the old mark.
        EXPECT_EQ(Tile(kB).fHighlight == 0, c.withoutOil);
        gTechMgr->fStatus[0][kTechOil] = kTechOwned;
        HighlightProspectTiles(*gMapMgr, *prospector);
        EXPECT_EQ(Tile(kB).fHighlight == 0, c.withOil);
    }
}

TEST_F(CivMapWorkTest, ResourcesAreDevelopedUpToThePowersLevel)
{
    TCivUnit* farmer = AddUnit(2, kA);
    // The low four bits hold the first slot's level: 0x01 is grain at level 1.
    SetResources(kB, kGrain, -1, 0x01);
    HighlightResourceTiles(*gMapMgr, *farmer);
    EXPECT_EQ(Tile(kB).fHighlight, 1); // grain at level 1, as far as the first technologies go
    gTechMgr->GrantTechnology(10, 0);
    HighlightResourceTiles(*gMapMgr, *farmer);
    EXPECT_EQ(Tile(kB).fHighlight, 0);

    TCivUnit* miner = AddUnit(0, kA);
    // The second slot's level sits in the high four bits, so 0x10 is iron at level 1.
    SetResources(kB, -1, kIron, 0x10);
    // The miner's range comes from HighlightFarmTiles, the farmer's from HighlightResourceTiles.
    HighlightFarmTiles(*gMapMgr, *miner);
    EXPECT_EQ(Tile(kB).fHighlight, 1);
    // Technology 5 lifts the mineral cap from 1 to 2, leaving level 1 iron room to grow.
    gTechMgr->GrantTechnology(5, 0);
    HighlightFarmTiles(*gMapMgr, *miner);
    EXPECT_EQ(Tile(kB).fHighlight, 0);
}

} // namespace
