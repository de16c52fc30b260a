// The map maker: its options, whole worlds checked by the verifier over many seed texts, the terrain
// budgets the options give, themes, sea-zone borders and merging, worlds that repeat byte for byte, and the
// draw that names a capital's port alone and in a network game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tests/support/RandomWorldFixture.h"
#include "world/map/HexStep.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"
#include "worldgen/UMapper.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"

namespace {

using worldtest::FixedClock;

// A random world made for one test and torn down after it.
class RandomWorldTest : public worldtest::RandomWorldFixture {
protected:
    int CountTerrain(int terrain) const
    {
        return int(std::count_if(fMap.fTiles.begin(), fMap.fTiles.end(),
                                 [&](const TileRec& t) { return t.fTerrain == terrain; }));
    }
    int CountLand() const
    {
        return int(std::count_if(fMap.fTiles.begin(), fMap.fTiles.end(),
                                 [](const TileRec& t) { return t.fTerrain != kSeaTerrain; }));
    }
};

// --- Options -------------------------------------------------------------------------------------

struct OptionCase {
    const char* seed;
    MapMakerOptions expected; // after scaling
};

MapMakerOptions Options(int desert, int mountains, int hills, int forest, int swamp, int rivers = 10,
                        int columns = 14, int rows = 8, int total = 1000)
{
    MapMakerOptions o;
    o.fDesert = desert;
    o.fMountains = mountains;
    o.fHills = hills;
    o.fForest = forest;
    o.fSwamp = swamp;
    o.fRivers = rivers;
    o.fZoneColumns = columns;
    o.fZoneRows = rows;
    o.fTotal = total;
    return o;
}

TEST(MapMakerOptionsTest, MarkerLettersAndScaling)
{
    const OptionCase kCases[] = {
        {"Plain MMM RRR", Options(200, 150, 250, 250, 150)}, // no marker: defaults
        {"", Options(200, 150, 250, 250, 150)},
        {"x @^>P", Options(150, 112, 187, 187, 112, 10, 14, 8, 750)}, // 1000 scaled to 750
        {"x @^>p", Options(300, 225, 375, 375, 225, 10, 14, 8, 1500)},
        // Mountains 300 before scaling: the sum 1150 is brought back to 1000.
        {"Kansas @^>MMM", Options(1000 * 200 / 1150, 1000 * 300 / 1150, 1000 * 250 / 1150, 1000 * 250 / 1150,
                                  1000 * 150 / 1150)},
        // A later letter overrides: M then m leaves mountains at 100 (sum 950).
        {"@^>Mm",
         Options(1000 * 200 / 950, 1000 * 100 / 950, 1000 * 250 / 950, 1000 * 250 / 950, 1000 * 150 / 950)},
        {"@^>R c", Options(200, 150, 250, 250, 150, 20, 18, 10)},
        {"@^>rC", Options(200, 150, 250, 250, 150, 5, 10, 6)},
        {"@^>Dd zZ!",
         Options(1000 * 100 / 900, 1000 * 150 / 900, 1000 * 250 / 900, 1000 * 250 / 900, 1000 * 150 / 900)},
        // A failed match does not look again at the characters it examined: "@@^>" holds no marker.
        {"@@^>M", Options(200, 150, 250, 250, 150)},
        {"@^@^>M", Options(200, 150, 250, 250, 150)},
        {"ab@^>HFS", Options(1000 * 200 / 1650, 1000 * 150 / 1650, 1000 * 500 / 1650, 1000 * 500 / 1650,
                             1000 * 300 / 1650)},
        {"@^", Options(200, 150, 250, 250, 150)},
    };
    for (const OptionCase& c : kCases) {
        const MapMakerOptions got = ParseMapMakerOptions(c.seed);
        EXPECT_EQ(got, c.expected) << "seed \"" << c.seed << "\": desert " << got.fDesert << " mountains "
                                   << got.fMountains << " hills " << got.fHills << " forest " << got.fForest
                                   << " swamp " << got.fSwamp << " rivers " << got.fRivers;
    }
}

TEST(MapMakerOptionsTest, ThemeNames)
{
    const struct {
        const char* seed;
        MapTheme theme;
    } kCases[] = {
        {"Dune", kThemeDune},
        {"Dune and more", kThemeDune},
        {"Dunes", kThemeNone},
        {"dune", kThemeNone},
        {" Dune", kThemeNone},
        {"Siberia", kThemeYucatan},
        {"Kansas @^>MMM", kThemeKansas},
        {"Kansas@^>MMM", kThemeNone},
        {"Eclectia x", kThemeEclectia},
        {"Everglades", kThemeEverglades},
        {"Eden", kThemeEden},
        {"", kThemeNone},
    };
    for (const auto& c : kCases) EXPECT_EQ(FindMapTheme(c.seed), c.theme) << c.seed;
}

// --- Whole worlds ----------------------------------------------------------------------------------

TEST_F(RandomWorldTest, VerifierPassesOnManySeedTexts)
{
    for (int i = 0; i < 50; ++i) {
        std::string seed = "World " + std::to_string(i * 7919);
        // Every fifth world takes options, so the other seed grids are checked too.
        if (i % 5 == 1) seed += " @^>c";
        if (i % 5 == 2) seed += " @^>CR";
        if (i % 5 == 3) seed += " @^>Pr";
        Make(seed);
        const WorldFindings f = VerifyWorld(fReport.fOptions);
        EXPECT_TRUE(f.Ok()) << seed << ":\n" << DescribeWorld(fMap, *fOcean, &f);
        EXPECT_EQ(f.fProvinces, kRandomWorldProvinces) << seed;
        EXPECT_LE(f.fZones, f.fZoneLimit) << seed;
        EXPECT_EQ(f.fPorts, kMakerCountries) << seed;
        EXPECT_GT(f.fRivers, 0) << seed;
        EXPECT_EQ(f.fRivers, fReport.fRiversMade) << seed;
        if (seed.find('@') == std::string::npos) {
            EXPECT_LE(f.fZones, 70) << seed;
        }
    }
}

TEST_F(RandomWorldTest, FlatMapsToo)
{
    // Without the east-west wrap the seam has nothing to join, but every other rule holds: every zone
    // reaches every other, though borders now end at the map's sides too. "Chunk" is the flat world a
    // new-map start makes; about one flat world in three had zones that no border linked.
    fMap.fFlat = 1;
    std::vector<std::string> seeds = {"Chunk", "Flat one", "Flat two @^>c", "Flat three @^>C"};
    for (int i = 0; i < 24; ++i) seeds.push_back("R" + std::to_string(i));
    for (const std::string& seed : seeds) {
        Make(seed);
        const WorldFindings f = VerifyWorld(fReport.fOptions);
        EXPECT_TRUE(f.Ok()) << seed << ": " << (f.fProblems.empty() ? "" : f.fProblems.front());
    }
}

TEST_F(RandomWorldTest, SameSeedTextSameBytes)
{
    Make("Talvorensia");
    const uint64_t first = HashWorldBytes(fMap, *fOcean);
    const std::vector<TileRec> tiles = fMap.fTiles;
    // Other draws in between must not matter: the world seeds every generator it uses.
    for (int i = 0; i < 17; ++i) (void)RunTimeRand();
    gNameSeed.Next();
    gMapSeed.Next();
    Make("Talvorensia");
    EXPECT_EQ(HashWorldBytes(fMap, *fOcean), first);
    EXPECT_TRUE(fMap.fTiles == tiles);
    Make("Talvorensia @^>M"); // option letters change the seed, so the world differs
    EXPECT_NE(HashWorldBytes(fMap, *fOcean), first);
}

// The draw a capital's port takes its name pattern from. Alone, the running name draw, as ever (a seed's world and
// its names stay what they were). In a network game, a draw of the port's own from the game's identifier and the
// capital's tile: each machine founds the capitals in its own order, and each names every port alike.
TEST_F(RandomWorldTest, APortsNameDrawIsTheRunningOneAloneAndItsOwnInANetworkGame)
{
    Make("Harbour Draws"); // the game's naming installed
    ASSERT_NE(gSeaNamingHooks.fPortNameDraw, nullptr);
    const int tiles[] = {1200, 1201, 3333, 4100, 5000, 6479};
    // Alone: the next value of the running draw, which moves on.
    gNameSeed.SetState(77);
    SeededRandom running(77);
    for (int tile : tiles) EXPECT_EQ(gSeaNamingHooks.fPortNameDraw(tile), running.Next()) << tile;
    EXPECT_EQ(gNameSeed.GetState(), running.GetState());

    TSimMgr sim;
    sim.fNetworkRole = 2; // a joining machine
    gSimMgr = &sim;
    const int32_t keptId = gMultiplayerGameId;
    gMultiplayerGameId = 0x5eed;
    std::vector<int> patterns;
    for (int tile : tiles) {
        gNameSeed.SetState(1);
        const int first = gSeaNamingHooks.fPortNameDraw(tile);
        gNameSeed.SetState(987654);
        EXPECT_EQ(gSeaNamingHooks.fPortNameDraw(tile), first) << "whatever the running draw stood at: " << tile;
        EXPECT_EQ(gNameSeed.GetState(), 987654u) << "the running draw is left alone";
        patterns.push_back(first & 3);
    }
    // The tiles' ports do not all take one pattern.
    EXPECT_GT(std::set<int>(patterns.begin(), patterns.end()).size(), 1u);
    // A game without its identifier (none yet) draws as a game alone does.
    gMultiplayerGameId = 0;
    gNameSeed.SetState(77);
    EXPECT_EQ(gSeaNamingHooks.fPortNameDraw(tiles[0]), SeededRandom(77).Next());
    gMultiplayerGameId = keptId;
    gSimMgr = nullptr;
}

// A network game's host may make its world under other naming settings than the game is played with (its set-up
// screen makes the world before its person picks historical names), the joining machines under the game's. The
// provinces and seas named again, the seas' patterns drawn anew, as a network game's countries are made, hold one
// pattern and one name each on both; named again keeping the patterns the world was made with, they parted ("Okhotsk Basin"
// on the host, "Sea of Okhotsk" on the others).
TEST_F(RandomWorldTest, SeasNamedAgainWithTheirPatternsDrawnAnewAreAlikeWhateverTheWorldWasMadeUnder)
{
    const auto zones = [] {
        std::vector<std::pair<int, std::string>> named;
        for (const TZone* z = gZoneList; z; z = z->fNext) named.emplace_back(z->fNamePattern, z->fName);
        return named;
    };
    const auto madeAndNamed = [&](bool madeHistorical, bool drawPatternsAgain) {
        gPlaceNameContext.fHistoricalNames = madeHistorical;
        Make("Quillon Reach");
        // The game's setting, under which its countries are made: the provinces named, then the seas.
        gPlaceNameContext.fHistoricalNames = true;
        NameAllProvinces(fMap);
        NameAllZones(drawPatternsAgain);
        return zones();
    };
    const auto host = madeAndNamed(false, true);
    ASSERT_GT(host.size(), 20u);
    EXPECT_EQ(madeAndNamed(true, true), host);
    EXPECT_NE(madeAndNamed(false, false), madeAndNamed(true, false));
    gPlaceNameContext = PlaceNameContext{};
}

TEST_F(RandomWorldTest, AnEarlierOceanMustBeGone)
{
    Make("First");
    TMapMgr other;
    RandomWorldReport report;
    EXPECT_EQ(MakeRandomWorld(other, "Second", &report), nullptr);
    EXPECT_FALSE(report.fError.empty());
    gMapMgr = &fMap;
    fOcean.reset();
    gOcean = nullptr;
    EXPECT_NE(MakeRandomWorld(other, "Second", &report), nullptr) << report.fError;
}

TEST_F(RandomWorldTest, PinnedWorldBytes)
{
    // One world's bytes, as any build on any machine makes them. A change here changes every
    // random world players have shared by seed text. This value is the world of the map set-up's
    // whole sequence: resources, capitals, coal and iron drawn on from the maker's generator, then the
    // tile art with its piece pictures (WorldCreationTest follows the stages by hand and checks the
    // pictures against their table), and the zones named a second time once the provinces have
    // names (WorldCreationTest works out the first zone's name from the map name's seed).
    Make("Talvorensia");
    EXPECT_EQ(fReport.fLayoutAttempts, 10);
    EXPECT_EQ(fOcean->GetZoneCount(), 62);
    EXPECT_EQ(HashWorldBytes(fMap, *fOcean), 0xb3bb1ce51ef85e8aull);
}

TEST_F(RandomWorldTest, JoinedContinentsAreMadeAgain)
{
    // The first world of this seed text closes a strait between two continents with its rough
    // coasts; it is thrown away and the next one, drawn on from the same generator, kept.
    Make("c10 @^>c");
    EXPECT_EQ(fReport.fWorldAttempts, 2);
    const WorldFindings f = VerifyWorld(fReport.fOptions);
    EXPECT_TRUE(f.Ok()) << (f.fProblems.empty() ? "" : f.fProblems.front());
}

// What tools/print-world prints of a world: its maps row by row, its zones and the checker's findings, which
// name a broken rule by the tile that breaks it.
TEST_F(RandomWorldTest, TheDescriptionShowsTheMapsAndTheFaultsTheCheckerNames)
{
    Make("Described");
    WorldFindings f = VerifyWorld(fReport.fOptions);
    ASSERT_TRUE(f.Ok()) << (f.fProblems.empty() ? "" : f.fProblems.front());
    std::string text = DescribeWorld(fMap, *fOcean, &f);
    for (const char* heading : {"Terrain (", "Countries (", "Provinces (", "Sea zones (", "Zones: "})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 * (kMapRows + 2) + 1 + fOcean->GetZoneCount() + 3);
    EXPECT_NE(text.find("Every check passed."), std::string::npos);

    // Land raised in the top row, without a province: two rules broken on one tile.
    TileRec& tile = fMap.fTiles[5];
    tile.fTerrain = 0;
    tile.fProvince = -1;
    f = VerifyWorld(fReport.fOptions);
    EXPECT_FALSE(f.Ok());
    for (const char* problem :
         {"land in the edge row at tile 5 (row 0, column 5)", "land without province at tile 5 (row 0, column 5)"})
        EXPECT_NE(std::find(f.fProblems.begin(), f.fProblems.end(), problem), f.fProblems.end()) << problem;
    text = DescribeWorld(fMap, *fOcean, &f);
    EXPECT_NE(text.find("PROBLEM: land in the edge row at tile 5 (row 0, column 5)\n"), std::string::npos);
    EXPECT_EQ(text.find("Every check passed."), std::string::npos);
}

TEST_F(RandomWorldTest, OptionsScaleTheTerrainBudgets)
{
    // Mountain ranges stop once the budget is spent, so they pass it by less than one range; swamp
    // tiles are placed one at a time; forest patches overshoot by less than one patch.
    // The maker's own terrain: the map set-up after it makes each province's capital open land.
    const char* kSeeds[] = {"Budget",      "Budget @^>M",   "Budget @^>m",  "Budget @^>P",
                            "Budget @^>p", "Budget @^>HFS", "Budget @^>hfs"};
    for (const char* seed : kSeeds) {
        TMapMaker maker;
        fMap.Reset();
        gMapMgr = &fMap;
        ASSERT_TRUE(maker.GenerateMap(fMap, seed)) << maker.fError;
        const MapMakerOptions o = ParseMapMakerOptions(seed);
        EXPECT_GE(CountTerrain(3), o.fMountains) << seed;
        EXPECT_LT(CountTerrain(3), o.fMountains + 15) << seed;
        EXPECT_EQ(CountTerrain(4), o.fSwamp) << seed;
        EXPECT_GE(CountTerrain(1), o.fForest) << seed;
        EXPECT_LT(CountTerrain(1), o.fForest + 7) << seed;
        EXPECT_GE(CountTerrain(2), o.fHills) << seed;
    }
}

TEST_F(RandomWorldTest, ThemesRecastTheLand)
{
    const struct {
        const char* seed;
        int terrain;
        int percent; // share of the land that takes the theme's terrain, at least
    } kCases[] = {
        {"Dune", 6, 85},    {"Kansas @^>MMM", 0, 85}, {"Eden", 7, 85},  {"Everglades", 4, 75},
        {"Nepal x", 3, 75}, {"Scotland", 2, 75},      {"Congo", 1, 85}, {"Antarctica", 6, 85},
    };
    for (const auto& c : kCases) {
        Make(c.seed);
        EXPECT_GE(CountTerrain(c.terrain) * 100, CountLand() * c.percent) << c.seed;
        const WorldFindings f = VerifyWorld(fReport.fOptions, FindMapTheme(c.seed));
        EXPECT_TRUE(f.Ok()) << c.seed << ": " << (f.fProblems.empty() ? "" : f.fProblems.front());
    }
    // Without the space the name is no theme: the land keeps its mix.
    Make("Kansas@^>MMM");
    EXPECT_LT(CountTerrain(0) * 100, CountLand() * 60);
}

TEST_F(RandomWorldTest, LayoutKeepsContinentsApartAndSmall)
{
    TMapMaker maker;
    fMap.Reset();
    gMapMgr = &fMap;
    ASSERT_TRUE(maker.GenerateMap(fMap, "Continents"));
    for (int block = 0; block < kBlockCount; ++block) {
        const int row = block / kBlockColumns;
        if (row == 0 || row == kBlockRows - 1) {
            EXPECT_EQ(maker.fBlocks[size_t(block)], kBlockSea) << block;
        }
        const int owner = maker.fBlocks[size_t(block)];
        if (owner >= kMakerCountries) continue;
        for (int d = 0; d < 6; ++d) {
            const int n = maker.BlockNeighbour(block, d);
            if (n < 0 || maker.fBlocks[size_t(n)] >= kMakerCountries) continue;
            EXPECT_EQ(maker.fContinent[size_t(owner)], maker.fContinent[size_t(maker.fBlocks[size_t(n)])]);
        }
    }
    // Each country holds its budget of blocks, and each group its great powers.
    for (int c = 0; c < kMakerCountries; ++c) {
        const int blocks = int(std::count(maker.fBlocks.begin(), maker.fBlocks.end(), uint8_t(c)));
        EXPECT_EQ(blocks, c < kMakerGreatPowers ? kGreatPowerBlocks : kMinorBlocks) << c;
        EXPECT_GE(maker.fContinent[size_t(c)], 0);
    }
    for (int g = 0; g < kMakerGreatPowers; ++g) {
        const int continent = maker.fContinent[size_t(g)];
        int together = 0;
        for (int h = 0; h < kMakerGreatPowers; ++h) together += maker.fContinent[size_t(h)] == continent;
        EXPECT_LE(together, kGreatPowersPerContinent);
    }
    // Provinces are numbered in block order from the north-west: the first land block is province 0.
    for (int p = 0; p < kRandomWorldProvinces; ++p) EXPECT_GE(fMap.fProvinces[size_t(p)].fOwner, 0) << p;
    const int firstLand = int(std::find_if(maker.fBlocks.begin(), maker.fBlocks.end(),
                                           [](uint8_t b) { return b < kMakerCountries; }) -
                              maker.fBlocks.begin());
    EXPECT_EQ(fMap.fProvinces[0].fOwner, maker.fBlocks[size_t(firstLand)]);
    EXPECT_EQ(fMap.fProvinces[size_t(kRandomWorldProvinces)].fOwner, -1);
}

// A maker whose layouts never pass: the bounded retries end in a report, not a hang.
class NeverLaidOut : public TMapMaker {
public:
    int fCalls = 0;
    bool LayOutCountries() override
    {
        ++fCalls;
        return false;
    }
};

TEST_F(RandomWorldTest, ALayoutThatNeverPassesIsReported)
{
    NeverLaidOut maker;
    fMap.Reset();
    gMapMgr = &fMap;
    EXPECT_FALSE(maker.GenerateMap(fMap, "Impossible"));
    EXPECT_EQ(maker.fCalls, kMaxLayoutAttempts);
    EXPECT_EQ(maker.fLayoutAttempts, kMaxLayoutAttempts);
    EXPECT_NE(maker.fError.find("layout"), std::string::npos) << maker.fError;
}

TEST(MapMakerBlocksTest, BlockNeighboursAndOrigins)
{
    TMapMaker maker;
    // Block columns wrap; rows do not.
    EXPECT_EQ(maker.BlockNeighbour(0, kHexWest), 26);
    EXPECT_EQ(maker.BlockNeighbour(26, kHexEast), 0);
    EXPECT_EQ(maker.BlockNeighbour(5, kHexNorthEast), -1);
    EXPECT_EQ(maker.BlockNeighbour(14 * 27 + 3, kHexSouthWest), -1);
    // Even rows lean east, odd rows west.
    EXPECT_EQ(maker.BlockNeighbour(2 * 27 + 5, kHexSouthEast), 3 * 27 + 6);
    EXPECT_EQ(maker.BlockNeighbour(2 * 27 + 5, kHexSouthWest), 3 * 27 + 5);
    EXPECT_EQ(maker.BlockNeighbour(3 * 27 + 5, kHexSouthEast), 4 * 27 + 5);
    EXPECT_EQ(maker.BlockNeighbour(3 * 27 + 5, kHexSouthWest), 4 * 27 + 4);
    for (int b = 0; b < kBlockCount; ++b)
        for (int d = 0; d < 6; ++d) {
            const int n = maker.BlockNeighbour(b, d);
            if (n >= 0) {
                EXPECT_EQ(maker.BlockNeighbour(n, (d + 3) % 6), b);
            }
        }
    // Block column 0 of an odd row covers tile columns 106, 107, 0 and 1.
    EXPECT_EQ(maker.BlockOrigin(27), 4 * 108 + 106);
    EXPECT_EQ(maker.BlockOrigin(2 * 27 + 3), 8 * 108 + 12);
}

// --- Sea zones on small hand-made seas ---------------------------------------------------------------

class SeaZoneTest : public testing::Test {
protected:
    TMapMgr fMap;
    TMapMaker fMaker;
    std::unique_ptr<TOcean> fOcean;

    void SetUp() override
    {
        fMap.Reset();
        gMapMgr = &fMap;
        fMaker.fMap = &fMap;
        for (TileRec& t : fMap.fTiles) {
            t.fTerrain = kSeaTerrain;
            t.fOwner = int8_t(kFirstZoneCode);
        }
    }
    void TearDown() override
    {
        fOcean.reset();
        gOcean = nullptr;
        gMapMgr = nullptr;
    }
    void SetZone(int tile, int zone) { fMap.fTiles[size_t(tile)].fOwner = int8_t(zone + kFirstZoneCode); }
};

TEST_F(SeaZoneTest, TwoHalvesMeetAlongTwoBorders)
{
    for (int i = 0; i < kNumTiles; ++i)
        if (i % kMapColumns >= 54) SetZone(i, 1);
    fMaker.BuildSeaZones(true);
    EXPECT_EQ(fMaker.fZoneCount, 2);
    // One border at column 54 and one at the seam, each from the top edge to the bottom edge.
    std::vector<ZoneSegmentRec> kept;
    for (const ZoneSegmentRec& s : fMaker.fSegments)
        if (s.fZoneA >= 0) kept.push_back(s);
    ASSERT_EQ(kept.size(), 2u);
    for (const ZoneSegmentRec& s : kept) {
        EXPECT_EQ(s.fY1, 0);
        EXPECT_EQ(s.fY2, 60);
        EXPECT_EQ(s.fZoneA, 0);
        EXPECT_EQ(s.fZoneB, 1);
    }
    EXPECT_EQ(kept[0].fX1, 0);
    EXPECT_EQ(kept[0].fX2, 1);
    EXPECT_EQ(kept[1].fX1, 108);
    EXPECT_EQ(kept[1].fX2, 109);

    ResetZoneNumbering();
    fOcean = std::make_unique<TOcean>();
    gOcean = fOcean.get();
    fMaker.BuildOceanZones();
    ASSERT_EQ(fOcean->GetZoneCount(), 2);
    EXPECT_EQ(fOcean->GetSegmentCount(), 2);
    EXPECT_EQ(fOcean->GetZone(0)->fNeighbours, std::vector<TZone*>{fOcean->GetZone(1)});
    EXPECT_EQ(ZoneDistance(fOcean->GetZone(0), fOcean->GetZone(1)), 1);
}

// On a flat map a border that runs from the west side to the east side ends at both sides, as one
// ends at the top or bottom: it becomes a segment and its zones neighbours.
TEST_F(SeaZoneTest, OnAFlatMapABorderEndsAtTheSides)
{
    fMap.fFlat = 1;
    for (int i = 30 * kMapColumns; i < kNumTiles; ++i) SetZone(i, 1);
    fMaker.BuildSeaZones(true);
    ASSERT_EQ(fMaker.fZoneCount, 2);
    std::vector<ZoneSegmentRec> kept;
    for (const ZoneSegmentRec& s : fMaker.fSegments)
        if (s.fZoneA >= 0) kept.push_back(s);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].fY1, 30);
    EXPECT_EQ(kept[0].fY2, 30);
    ResetZoneNumbering();
    fOcean = std::make_unique<TOcean>();
    gOcean = fOcean.get();
    fMaker.BuildOceanZones();
    ASSERT_EQ(fOcean->GetZoneCount(), 2);
    EXPECT_EQ(ZoneDistance(fOcean->GetZone(0), fOcean->GetZone(1)), 1);
}

TEST_F(SeaZoneTest, SmallZonesMergeAndIndicesCloseUp)
{
    // Zone 1: three tiles inside zone 0 that no border touches; zone 2: a large half; zone 3: a
    // ten-tile patch inside zone 2 that no border touches either.
    for (int i = 0; i < kNumTiles; ++i)
        if (i % kMapColumns >= 54) SetZone(i, 2);
    for (int tile : {20 * 108 + 10, 20 * 108 + 11, 20 * 108 + 12}) SetZone(tile, 1);
    for (int k = 0; k < 10; ++k) SetZone(30 * 108 + 70 + k, 3);
    fMaker.RenumberSeaZones();
    ASSERT_EQ(fMaker.fZoneCount, 4);
    fMaker.FindZoneCorners();
    fMaker.JoinZoneCorners();
    fMaker.MergeSmallZones();
    // The tiny zone merged into its surroundings; the last zone took its index; the ten-tile zone
    // without border stayed.
    EXPECT_EQ(fMaker.fZoneCount, 3);
    EXPECT_EQ(uint8_t(fMap.fTiles[size_t(20 * 108 + 11)].fOwner), kFirstZoneCode + 0);
    int codes[4] = {};
    for (const TileRec& t : fMap.fTiles) ++codes[uint8_t(t.fOwner) - kFirstZoneCode];
    EXPECT_EQ(codes[3], 0);
    EXPECT_EQ(codes[1] + codes[2], kNumTiles / 2);
    EXPECT_TRUE(codes[1] == 10 || codes[2] == 10);
}

TEST_F(SeaZoneTest, SeedsFloodTheSeaWithinTheGrid)
{
    for (TileRec& t : fMap.fTiles) t.fOwner = int8_t(255);
    fMaker.fOptions = MapMakerOptions{};
    gMapSeed.SetState(99);
    fMaker.SeedSeaZones();
    // Only grid rows 0 to 4 reach the map: at most 14 x 5 seeds.
    EXPECT_EQ(fMaker.fZoneCount, 70);
    for (const TileRec& t : fMap.fTiles) {
        EXPECT_GE(uint8_t(t.fOwner), kFirstZoneCode);
        EXPECT_LT(uint8_t(t.fOwner), kFirstZoneCode + 70);
    }
}

} // namespace
