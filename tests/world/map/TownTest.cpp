// Towns: the tallies of the area a town serves on a fixture coast, its workshops' growth by age, its
// name, and its saved form (same bytes back, the depot flag of old files, damaged records refused).
#include <gtest/gtest.h>

#include <vector>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/map/TTown.h"
#include "world/savedgame/ReadVersion.h"

namespace {

// Power 1 (the computer's) holds a port town at the site; around it: sea to the west with fish, its own
// served land with grain and coal (a river through one tile), land of its own served by another town,
// foreign land, and the province city of province 30 to the north-west.
const int kSite = MakeTileIndex(50, 31);
constexpr int kOwner = 1;

class TownTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TTown fTown;

    TileRec& Tile(int tile) { return gMapMgr->fTiles[size_t(tile)]; }
    int At(int d) const { return GetNeighborTile(kSite, d); }
    TileRec& Land(int tile, int owner, int first, int second, uint8_t levels)
    {
        TileRec& t = Tile(tile);
        t.fTerrain = 0;
        t.fTerrainClass = 2;
        t.fOwner = int8_t(owner);
        t.fProvince = 30;
        t.fResource[0] = int8_t(first);
        t.fResource[1] = int8_t(second);
        t.fResourceLevels = levels;
        return t;
    }
    void SetUp() override
    {
        Land(kSite, kOwner, kGrain, -1, 0x01);                     // grain 2
        Land(At(kDirNorthEast), kOwner, kGrain, kCoal, 0x10);      // grain 1, coal 2
        Land(At(kDirEast), kOwner, kTimber, -1, 0x02).fPiece = 12; // timber 3; a river
        Land(At(kDirSouthEast), kOwner, kWool, -1, 0x00);          // served by another town
        Land(At(kDirSouthWest), 2, kCotton, -1, 0x03);             // foreign
        Land(At(kDirNorthWest), kOwner, kIron, -1, 0x00);          // iron unopened; the province city
        TileRec& sea = Tile(At(kDirWest));
        sea.fTerrain = kSeaTerrain;
        sea.fTerrainClass = 0;
        sea.fOwner = int8_t(kFirstSeaZoneOwner);
        sea.fProvince = -1;
        sea.fResource[0] = kFish;
        sea.fResource[1] = kCoal; // what the sea yields counts for a town of any kind
        sea.fResourceLevels = 0x11;
        ProvinceRec& p = gMapMgr->fProvinces[30];
        p.fCapitalTile = int16_t(At(kDirNorthWest));
        p.fDevelopment[kSteel - kCannedFood] = 3;
        gMapMgr->MarkServedTiles(kSite, kOwner);
        gMapMgr->SetServiceNumber(At(kDirSouthEast), 0x0301);
        fTown.Init("", kSite, true, kOwner);
    }
};

TEST_F(TownTest, TalliesFollowTheAreaTheTownServes)
{
    struct Case {
        int commodity;
        int port, inland; // TallyOutput of a port town and of a depot town
        int potential;    // TallyPotentialOutput (port)
    };
    const Case kCases[] = {
        {kGrain, 3, 3, 3},                    // the site's 2 and the north-east's 1
        {kCoal, 4, 4, 2},                     // land 2 and sea 2; the potential counts no sea
        {kTimber, 3, 3, 3}, {kFish, 3, 0, 0}, // the sea's 2 and the river's 1, for a port only
        {kIron, 0, 0, 2},                     // unopened iron yields only as a potential, at the first level
        {kWool, 0, 0, 0},                     // served by another town
        {kCotton, 0, 0, 0},                   // foreign land
        {kSteel, 3, 3, 3},                    // the province city's works
    };
    TTown inland;
    inland.Init("", kSite, false, kOwner);
    fTown.TallyOutput();
    inland.TallyOutput();
    EXPECT_EQ(fTown.fNearCity, 1);
    const std::vector<uint8_t> levelsBefore = [] {
        std::vector<uint8_t> v;
        for (const TileRec& t : gMapMgr->fTiles) v.push_back(t.fResourceLevels);
        return v;
    }();
    TTown potential;
    potential.Init("", kSite, true, kOwner);
    potential.TallyPotentialOutput();
    std::vector<uint8_t> levelsAfter;
    for (const TileRec& t : gMapMgr->fTiles) levelsAfter.push_back(t.fResourceLevels);
    EXPECT_EQ(levelsAfter, levelsBefore) << "the potential leaves every mineral level as it found it";
    TTown maximum;
    maximum.Init("", kSite, true, kOwner);
    maximum.TallyMaximumOutput();
    EXPECT_EQ(maximum.fNearCity, 0) << "the maximum does not look for the city";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.commodity);
        EXPECT_EQ(fTown.fTallies[size_t(c.commodity)], c.port);
        EXPECT_EQ(inland.fTallies[size_t(c.commodity)], c.inland);
        EXPECT_EQ(potential.fTallies[size_t(c.commodity)], c.potential);
    }
    // At the owner's allowed levels every developable resource of the area yields its capped output.
    for (int j = 0; j < kTownTallies; ++j) {
        int expected = 0;
        for (int d = 0; d <= kNumDirections; ++d) {
            const int tile = d < kNumDirections ? At(d) : kSite;
            const TileRec& t = Tile(tile);
            if (!IsSeaTile(t) && t.fOwner != kOwner) continue;
            const int v = gMapMgr->GetOutputOfResource(tile, j);
            expected += (v != 0 && IsDevelopableTerrainClass(t.fTerrainClass))
                            ? ResourceOutputAtLevel(j, gTechMgr->GetResourceLevelCap(kOwner, j))
                            : v;
        }
        if (j == kFish) expected += 1; // the river of a port town
        EXPECT_EQ(maximum.fTallies[size_t(j)], expected) << j;
    }
}

TEST_F(TownTest, LocalIndustryGrowsByAgeOneStepAtATime)
{
    TCity& city = *fGame.Power(kOwner).fCity;
    city.fPopulation->SetWorkers(3, 3, 3);
    struct Case {
        int age;
        std::vector<int> grown;
    };
    const Case kCases[] = {
        {3, {}}, {4, {}},
        {5, {}}, {6, {kFabric, kLumber, kSteel, kFuel}},
        {7, {}}, {8, {kFabric, kLumber, kSteel, kFuel}},
        {9, {}}, {11, {kClothing, kFurniture, kHardware}},
    };
    gTechMgr->fStatus[kOwner][20] = kTechOwned;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.age);
        fTown.fTallies.fill(0);
        fTown.fTallies[kCotton] = 6;
        fTown.fTallies[kTimber] = 6;
        fTown.fTallies[kCoal] = 6;
        fTown.fTallies[kIron] = 8;
        fTown.fTallies[kOil] = 6;
        fTown.fTallies[kFabric] = fTown.fTallies[kLumber] = fTown.fTallies[kSteel] = 2;
        const auto before = fTown.fTallies;
        fTown.fFoundedTurn = int16_t(gSimMgr->GetTurn() - c.age);
        city.fCapacity.fill(40);
        fTown.GrowLocalIndustry();
        for (int j = 0; j < kTownTallies; ++j) {
            const bool grows = std::find(c.grown.begin(), c.grown.end(), j) != c.grown.end();
            EXPECT_EQ(fTown.fTallies[size_t(j)], before[size_t(j)] + (grows ? 1 : 0)) << j;
        }
    }
    // Limits: the factories' capacity, half the raw material, the workers and refining.
    fTown.fFoundedTurn = int16_t(gSimMgr->GetTurn() - 6);
    fTown.fTallies.fill(0);
    fTown.fTallies[kCotton] = 2; // fabric only below 1
    fTown.fTallies[kFabric] = 1;
    fTown.fTallies[kTimber] = 20;
    fTown.fTallies[kLumber] = 10; // below 10 (a quarter of 40) no more
    fTown.fTallies[kOil] = 4;
    gTechMgr->fStatus[kOwner][20] = kTechNotOwned;
    fTown.GrowLocalIndustry();
    EXPECT_EQ(fTown.fTallies[kFabric], 1);
    EXPECT_EQ(fTown.fTallies[kLumber], 10);
    EXPECT_EQ(fTown.fTallies[kFuel], 0);
    fTown.fFoundedTurn = int16_t(gSimMgr->GetTurn() - 11);
    fTown.fTallies[kFabric] = 40;
    fTown.fTallies[kClothing] = 9; // the workers: 9
    fTown.GrowLocalIndustry();
    EXPECT_EQ(fTown.fTallies[kClothing], 9);
}

TEST_F(TownTest, NamesHoldFifteenCharacters)
{
    EXPECT_EQ(fTown.SetName("Fifteen chars!!"), 16);
    EXPECT_EQ(fTown.fName, "Fifteen chars!!");
    EXPECT_EQ(fTown.SetName("Sixteen chars!!!"), 0);
    EXPECT_EQ(fTown.fName, "Fifteen chars!!");
    TTown cut;
    cut.Init("A name much longer than fifteen", 3, false, 0);
    EXPECT_EQ(cut.fName, "A name much lon");
    EXPECT_EQ(cut.fHasDepot, 1);
    EXPECT_EQ(cut.fHasPort, 0);
}

std::vector<uint8_t> TownBytes(const TTown& town)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 256);
    town.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

bool ReadTown(TTown& town, std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream s;
    s.Init(&bytes, 1);
    TReadVersionScope scope(version);
    town.Read(s);
    return !s.Failed();
}

TEST_F(TownTest, TheSavedFormKeepsItsLayoutAndReadsBackToTheSameBytes)
{
    fTown.SetName("Harbour");
    fTown.TallyOutput();
    fTown.fSpareA = 7;
    fTown.fSpareB = -2;
    fTown.fConnected = 1;
    const std::vector<uint8_t> bytes = TownBytes(fTown);
    ASSERT_EQ(bytes.size(), 16u + 10u + 46u + 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Harbour");
    EXPECT_EQ(os::LoadI16LE(bytes.data() + 16), kSite);
    EXPECT_EQ(os::LoadI16LE(bytes.data() + 18), 7);
    EXPECT_EQ(os::LoadI16LE(bytes.data() + 24), kOwner);
    EXPECT_EQ(os::LoadI16BE(bytes.data() + 26 + 2 * kGrain), fTown.fTallies[kGrain]); // tallies big-endian
    EXPECT_EQ(bytes[72], 1);                                                          // connected
    EXPECT_EQ(bytes[73], 1);                                                          // port
    EXPECT_EQ(bytes[74], 1);                                                          // near the city
    EXPECT_EQ(bytes[75], 0);                                                          // no depot

    TTown copy;
    ASSERT_TRUE(ReadTown(copy, bytes, kSavedGameVersion));
    EXPECT_EQ(TownBytes(copy), bytes);

    // Files before version 10 hold no depot flag: every town has a depot.
    TTown old;
    ASSERT_TRUE(ReadTown(old, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), 9));
    EXPECT_EQ(old.fHasDepot, 1);
    EXPECT_EQ(old.fName, "Harbour");

    // Damaged towns are refused and leave the town as it was.
    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Damage kDamages[] = {{"name without its end", 15, 'x'},
                               {"tile beyond the map", 17, 0x7F},
                               {"owner beyond the countries", 24, 40}};
    for (const Damage& d : kDamages) {
        std::vector<uint8_t> bad = bytes;
        if (d.at == 15) std::fill(bad.begin() + 7, bad.begin() + 16, uint8_t('x'));
        bad[d.at] = d.value;
        TTown target;
        target.Init("Kept", 5, false, 2);
        EXPECT_FALSE(ReadTown(target, bad, kSavedGameVersion)) << d.what;
        EXPECT_EQ(target.fName, "Kept") << d.what;
        EXPECT_EQ(target.fTile, 5) << d.what;
    }
    TTown cut;
    EXPECT_FALSE(ReadTown(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), kSavedGameVersion));
}

} // namespace
