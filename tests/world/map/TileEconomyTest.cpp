// The map's tile economy: which resources count as minerals, the highest level a power may develop, the
// terrain its rails may cross, service numbers (whole, never "unserved", never shared, saved and loaded),
// depots and ports that share one town and what they cost, and the tiles a new town serves.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/map/TTown.h"
#include "world/savedgame/ReadVersion.h"
#include "world/units/TCivUnit.h"

namespace {

// Power 0 owns the three tiles of row 2 (the fixture's small map); tile A is the first.
const int kA = MakeTileIndex(20, 2);
const int kB = MakeTileIndex(21, 2);

// A fixture coast on rows 30-32, away from the small map: a site of power 1 (played by the computer)
// with, around it, sea to the west, foreign land (power 2) to the east, land of its own already served
// to the north-east, and its own unserved land elsewhere.
const int kSite = MakeTileIndex(50, 31);

class TileEconomyTest : public ::testing::Test {
protected:
    gametest::TGame fGame;

    TileRec& Tile(int tile) { return gMapMgr->fTiles[size_t(tile)]; }
    int At(int direction) const { return GetNeighborTile(kSite, direction); }
    void SetResources(int tile, int first, int second, uint8_t levels = 0)
    {
        Tile(tile).fResource[0] = int8_t(first);
        Tile(tile).fResource[1] = int8_t(second);
        Tile(tile).fResourceLevels = levels;
    }
    TileRec& Land(int tile, int owner, int province = 30)
    {
        TileRec& t = Tile(tile);
        t.fTerrain = 0;
        t.fTerrainClass = 2;
        t.fOwner = int8_t(owner);
        t.fProvince = int16_t(province);
        return t;
    }
    void BuildCoast()
    {
        Land(kSite, 1);
        for (int d = 0; d < kNumDirections; ++d) Land(At(d), 1);
        TileRec& sea = Tile(At(kDirWest));
        sea.fTerrain = kSeaTerrain;
        sea.fTerrainClass = 0;
        sea.fOwner = int8_t(kFirstSeaZoneOwner);
        sea.fProvince = -1;
        Land(At(kDirEast), 2, 31);
        gMapMgr->SetServiceNumber(At(kDirNorthEast), 7);
    }
    TCivUnit* AddUnit(int kind, int tile)
    {
        auto* unit = new TCivUnit;
        unit->Init(kind, tile, gGreatPowers[0]);
        return unit;
    }
};

TEST_F(TileEconomyTest, OilIsAMineralOnceItExistsAndCottonFirstMeansNone)
{
    struct Case {
        int first, second;
        bool oilKnown, mineral;
    };
    const Case kCases[] = {
        {kCoal, -1, false, true},      {kGrain, kGold, false, true}, {kCotton, kCoal, false, false},
        {kOil, -1, false, false},      {kOil, -1, true, true},       {-1, kGems, false, true},
        {kTimber, kWool, true, false}, {-1, -1, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.oilKnown);
        SetResources(kA, c.first, c.second);
        gTechMgr->fWorldHasTech[kTechOil] = c.oilKnown ? 1 : 0;
        EXPECT_EQ(gMapMgr->HasMineralResource(kA), c.mineral);
    }
    EXPECT_FALSE(gMapMgr->HasMineralResource(-1));
}

TEST_F(TileEconomyTest, TheBestAllowedLevelIsTheHighestCapOfTheCategory)
{
    SetResources(kA, kCotton, kCoal);
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 0, 0), 0); // cotton needs technology 3
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 1, 0), 1);
    gTechMgr->GrantTechnology(3, 0);
    gTechMgr->GrantTechnology(5, 0);
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 0, 0), 1);
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 1, 0), 2);
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 1, 1), 1); // another power's caps
    SetResources(kA, kGrain, -1);
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 1, 0), 0); // no mineral on the tile
    EXPECT_EQ(gMapMgr->GetBestAllowedLevel(kA, 0, 0), 1);
}

TEST_F(TileEconomyTest, RailsCrossSwampsHillsAndMountainsWithTheirTechnologies)
{
    struct Case {
        int terrain, tech;
    };
    const Case kCases[] = {{4, kTechSwampRails}, {2, kTechHillRails}, {3, kTechMountainRails}};
    for (int terrain : {0, 1, 6, 7}) EXPECT_TRUE(IsRailTerrain(terrain, 2)) << terrain;
    EXPECT_FALSE(IsRailTerrain(kSeaTerrain, 2));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.terrain);
        EXPECT_FALSE(IsRailTerrain(c.terrain, 2));
        gTechMgr->GrantTechnology(c.tech, 2);
        EXPECT_TRUE(IsRailTerrain(c.terrain, 2));
        EXPECT_FALSE(IsRailTerrain(c.terrain, 3));
    }
}

TEST_F(TileEconomyTest, ProspectorsReachTheDesertsAndIceWithOil)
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
        gMapMgr->MaskProspecting(*prospector);
        EXPECT_EQ(Tile(kB).fHighlight == 0, c.withoutOil);
        gTechMgr->fStatus[0][kTechOil] = kTechOwned;
        gMapMgr->MaskProspecting(*prospector);
        EXPECT_EQ(Tile(kB).fHighlight == 0, c.withOil);
    }
}

TEST_F(TileEconomyTest, ResourcesAreDevelopedUpToThePowersLevel)
{
    TCivUnit* farmer = AddUnit(2, kA);
    Tile(kB).fTerrainClass = 5;
    SetResources(kB, kGrain, -1, 0x01);
    gMapMgr->MaskFarming(*farmer);
    EXPECT_EQ(Tile(kB).fHighlight, 1); // grain at level 1, as far as the first technologies go
    gTechMgr->GrantTechnology(10, 0);
    gMapMgr->MaskFarming(*farmer);
    EXPECT_EQ(Tile(kB).fHighlight, 0);

    TCivUnit* miner = AddUnit(0, kA);
    SetResources(kB, -1, kIron, 0x10);
    Tile(kB).fProspected = 1;
    gMapMgr->MaskMining(*miner);
    EXPECT_EQ(Tile(kB).fHighlight, 1);
    gTechMgr->GrantTechnology(5, 0);
    gMapMgr->MaskMining(*miner);
    EXPECT_EQ(Tile(kB).fHighlight, 0);
}

TEST_F(TileEconomyTest, OutputFollowsTheTableAndTheHalfOfTheCategory)
{
    struct Case {
        int first, second;
        uint8_t levels;
        int slot0, slot1;
    };
    const Case kCases[] = {
        {kGrain, kCoal, 0x21, 2, 4}, // grain at surface level 1, coal at mineral level 2
        {kCoal, kGrain, 0x03, 0, 4}, // coal unopened yields nothing
        {kHorses, -1, 0x33, 1, 0},   // horses yield 1 at any level; an empty slot nothing
        {kGems, kFish, 0x32, 3, 3},  // gems at 3; fish at surface level 2
        {kArms, kOil, 0x13, 0, 2},   // manufactured goods are never found
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        SetResources(kA, c.first, c.second, c.levels);
        EXPECT_EQ(gMapMgr->GetResourceOutput(kA, 0), c.slot0);
        EXPECT_EQ(gMapMgr->GetResourceOutput(kA, 1), c.slot1);
        EXPECT_EQ(gMapMgr->GetOutputOfResource(kA, c.first), c.slot0);
    }
    SetResources(kA, kTimber, kTimber, 0x02);
    EXPECT_EQ(gMapMgr->GetOutputOfResource(kA, kTimber), 3); // the first slot that holds it
    EXPECT_EQ(gMapMgr->GetOutputOfResource(kA, kWool), 0);

    // A mineral level above 0 with reveal makes the tile known to all; level 0 or no reveal does not.
    Tile(kA).fProspected = 4;
    gMapMgr->SetResourceLevel(kA, true, 0, true);
    EXPECT_EQ(Tile(kA).fProspected, 4);
    gMapMgr->SetResourceLevel(kA, true, 2, false);
    EXPECT_EQ(Tile(kA).fProspected, 4);
    gMapMgr->SetResourceLevel(kA, true, 3, true);
    EXPECT_EQ(Tile(kA).fProspected, 127);
    EXPECT_EQ(Tile(kA).fResourceLevels, 0x32);
}

// --- Service numbers, depots and ports --------------------------------------------------------------

TEST(TileEconomy, APortThenADepotMakeOneTownWithBothFlags)
{
    struct Case {
        const char* name;
        int power; // 0 played by a person, 1 by the computer
        bool portFirst;
        int32_t paid; // 3000 for the port and 2000 for the depot, by a computer power only
    };
    const Case kCases[] = {{"person, port first", 0, true, 0},
                           {"person, depot first", 0, false, 0},
                           {"computer, port first", 1, true, 5000},
                           {"computer, depot first", 1, false, 5000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gametest::TGame game;
        TileRec& site = gMapMgr->fTiles[size_t(kSite)];
        site.fTerrain = 0;
        site.fTerrainClass = 2;
        site.fOwner = int8_t(c.power);
        site.fProvince = 30;
        TGreatPower& power = game.Power(c.power);
        const size_t towns = power.fTowns.size();
        const int32_t treasury = power.fTreasury;
        const int32_t number = gMapMgr->fNextServiceNumber;
        if (c.portFirst)
            gMapMgr->BuildPort(kSite, c.power);
        else
            EXPECT_TRUE(gMapMgr->BuildDepot(kSite, c.power));
        const int32_t afterFirst = gMapMgr->fNextServiceNumber;
        if (c.portFirst)
            EXPECT_TRUE(gMapMgr->BuildDepot(kSite, c.power));
        else
            gMapMgr->BuildPort(kSite, c.power);
        ASSERT_EQ(power.fTowns.size(), towns + 1);
        const TTown* town = power.fTowns.back();
        EXPECT_EQ(gMapMgr->FindTownOnTile(kSite), town);
        EXPECT_EQ(town->fHasPort, 1);
        EXPECT_EQ(town->fHasDepot, 1);
        EXPECT_EQ(town->fName, "");
        EXPECT_EQ(town->fOwner, c.power);
        EXPECT_EQ(town->fTile, kSite);
        EXPECT_EQ(site.fFlags & (kTilePort | kTileDepot), kTilePort | kTileDepot);
        // One new service number: the second building reuses the town and its number.
        EXPECT_EQ(gMapMgr->GetServiceNumber(kSite), number);
        EXPECT_NE(afterFirst, number);
        EXPECT_EQ(gMapMgr->fNextServiceNumber, afterFirst);
        EXPECT_EQ(treasury - power.fTreasury, c.paid);
    }
}

TEST_F(TileEconomyTest, ServedTilesNeverIncludeSeaForeignOrAlreadyServedTiles)
{
    BuildCoast();
    const int32_t n = gMapMgr->fNextServiceNumber;
    gMapMgr->MarkServedTiles(kSite, 1);
    EXPECT_EQ(gMapMgr->GetServiceNumber(kSite), n);
    EXPECT_EQ(gMapMgr->GetServiceNumber(At(kDirWest)), -1);     // sea
    EXPECT_EQ(gMapMgr->GetServiceNumber(At(kDirEast)), -1);     // foreign land
    EXPECT_EQ(gMapMgr->GetServiceNumber(At(kDirNorthEast)), 7); // served by another town already
    for (int d : {kDirSouthEast, kDirSouthWest, kDirNorthWest})
        EXPECT_EQ(gMapMgr->GetServiceNumber(At(d)), n) << d;
    EXPECT_NE(gMapMgr->fNextServiceNumber, n);
}

TEST_F(TileEconomyTest, ServiceNumbersNeverReadAsUnservedAndAreNeverShared)
{
    // Far more towns than a byte can number: each gets a number of its own, none reads as unserved.
    std::set<int32_t> seen;
    for (int i = 0; i < 700; ++i) {
        const int tile = MakeTileIndex(i % kMapColumns, 40 + i / kMapColumns);
        gMapMgr->MarkServedTiles(tile, 99);
        const int32_t number = gMapMgr->GetServiceNumber(tile);
        ASSERT_NE(number, -1) << i;
        ASSERT_NE(Tile(tile).fServedBy, -1) << i;
        ASSERT_TRUE(seen.insert(number).second) << number;
    }
    // The counter passes over every number whose low byte would read as unserved.
    gMapMgr->fNextServiceNumber = 0x1FE;
    gMapMgr->MarkServedTiles(kA, 99);
    EXPECT_EQ(gMapMgr->GetServiceNumber(kA), 0x1FE);
    EXPECT_EQ(gMapMgr->fNextServiceNumber, 0x200);
    // After the last number the counter starts again at 1 (0xFFFF's low byte is 255: passed over).
    gMapMgr->fNextServiceNumber = 0xFFFE;
    gMapMgr->MarkServedTiles(kB, 99);
    EXPECT_EQ(gMapMgr->GetServiceNumber(kB), 0xFFFE);
    EXPECT_EQ(gMapMgr->fNextServiceNumber, 1);
}

std::vector<uint8_t> MapBytes(const TMapMgr& map)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1 << 16);
    map.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

bool ReadMap(TMapMgr& map, std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream s;
    s.Init(&bytes, 1);
    TReadVersionScope scope(version);
    map.Read(s);
    return !s.Failed();
}

TEST_F(TileEconomyTest, ServiceNumbersAndTheCounterSurviveASaveAndALoad)
{
    gMapMgr->SetServiceNumber(kA, 0x0305);
    gMapMgr->SetServiceNumber(kB, 0x0005);
    gMapMgr->fNextServiceNumber = 0x0400;
    const std::vector<uint8_t> bytes = MapBytes(*gMapMgr);
    TMapMgr copy;
    ASSERT_TRUE(ReadMap(copy, bytes, kSavedGameVersion));
    EXPECT_EQ(copy.GetServiceNumber(kA), 0x0305);
    EXPECT_EQ(copy.GetServiceNumber(kB), 0x0005); // the same low byte, another town
    EXPECT_EQ(copy.fNextServiceNumber, 0x0400);
    EXPECT_EQ(MapBytes(copy), bytes);
    // The tile records keep the low bytes where they always stood.
    EXPECT_EQ(copy.fTiles[size_t(kA)].fServedBy, 5);

    // A file of the previous version holds only the low bytes; the counter goes on after them.
    std::vector<uint8_t> old(bytes.begin(), bytes.end() - (4 + 3 + kNumProvinces));
    TMapMgr older;
    ASSERT_TRUE(ReadMap(older, old, kVersionServiceNumbers - 1));
    EXPECT_EQ(older.GetServiceNumber(kA), 5);
    EXPECT_GT(older.fNextServiceNumber, 5);

    // Damaged records are refused and leave the map as it was (a file of the version before the
    // development markers, so the service numbers' record ends it).
    const std::vector<uint8_t> unmarked(bytes.begin(), bytes.end() - kNumProvinces);
    struct Damage {
        const char* what;
        size_t offset; // from the end of the file
        uint8_t value;
    };
    const Damage kDamages[] = {
        {"next number 0", 7, 0},
        {"next number's low byte 255", 7, 0xFF},
        {"count beyond the map", 4, 0x7F},
        {"tile outside the map", 2, 0x7F},
        {"high byte 0", 1, 0},
    };
    for (const Damage& d : kDamages) {
        std::vector<uint8_t> bad = unmarked;
        if (d.offset == 7) {
            bad[bad.size() - 7] = d.value;
            bad[bad.size() - 6] = 0;
        } else {
            bad[bad.size() - d.offset] = d.value;
        }
        TMapMgr target;
        target.Reset();
        target.fViewOrigin = 55;
        EXPECT_FALSE(ReadMap(target, bad, kVersionDevelopmentMarkers - 1)) << d.what;
        EXPECT_EQ(target.fViewOrigin, 55) << d.what;
    }
    // Unserving a tile clears both bytes.
    gMapMgr->SetServiceNumber(kA, -1);
    EXPECT_EQ(gMapMgr->GetServiceNumber(kA), -1);
    EXPECT_EQ(Tile(kA).fServedBy, -1);
}

TEST_F(TileEconomyTest, FortsStopAtTheThirdLevel)
{
    for (int i = 0; i < 5; ++i) gMapMgr->AddFortLevel(2);
    EXPECT_EQ(gMapMgr->fProvinces[2].fFortLevel, 3);
    EXPECT_TRUE(Tile(gMapMgr->fProvinces[2].fCapitalTile).fFlags & kTileFort);
}

TEST_F(TileEconomyTest, SeaAccessLooksAtTheFirstSeaNeighbourOnly)
{
    BuildCoast();
    // Without an ocean no zone is blockaded: the coast reaches the sea, an inland tile does not.
    EXPECT_TRUE(gMapMgr->HasOpenSeaAccess(kSite));
    EXPECT_FALSE(gMapMgr->HasOpenSeaAccess(At(kDirEast)));
    EXPECT_TRUE(gMapMgr->CanHavePort(kSite));
    Tile(kSite).fTerrain = 2; // hills take a port only at a river that reaches the sea
    EXPECT_FALSE(gMapMgr->CanHavePort(kSite));
    EXPECT_FALSE(gMapMgr->CanHaveOwnWatersPort(kSite));
    Tile(kSite).fTerrain = 0;
    EXPECT_TRUE(gMapMgr->CanHaveOwnWatersPort(kSite));
    Tile(MakeTileIndex(48, 31)).fTerrain = 0; // the waters touch another country's shore
    Tile(MakeTileIndex(48, 31)).fOwner = 3;
    EXPECT_FALSE(gMapMgr->CanHaveOwnWatersPort(kSite));
    EXPECT_TRUE(gMapMgr->CanHavePort(kSite));

    EXPECT_FALSE(gMapMgr->ProvinceHasPort(30));
    gMapMgr->fProvinces[30].fTiles[0] = int16_t(kSite);
    gMapMgr->fProvinces[30].fTileCount = 1;
    Tile(kSite).fFlags |= kTilePort;
    EXPECT_TRUE(gMapMgr->ProvinceHasPort(30));
    EXPECT_TRUE(gMapMgr->ProvinceHasOpenPort(30));
}

} // namespace
