// The map set-up of a new world: resources by terrain, coal and iron for every power, province
// records with capitals and sites, edge masks and river piece codes.
#include <gtest/gtest.h>

#include "platform/SeededRandom.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"

namespace {

// Sea everywhere; the given tiles become land of one country and province.
TMapMgr MakeSea()
{
    TMapMgr map;
    map.InitNew();
    map.Reset();
    for (TileRec& t : map.fTiles) {
        t.fTerrain = kSeaTerrain;
        t.fOwner = t.fFirstOwner = 23;
        t.fProvince = -1;
    }
    return map;
}

void MakeLand(TMapMgr& map, int tile, int country, int province, int terrain = 0)
{
    TileRec& t = map.fTiles[size_t(tile)];
    t.fTerrain = uint8_t(terrain);
    t.fOwner = t.fFirstOwner = int8_t(country);
    t.fProvince = int16_t(province);
    t.fTerrainClass = int8_t(map.ComputeTerrainClass(tile));
}

TEST(MapSetupTest, PoliticalBytesBecomeCountriesAndZones)
{
    TMapMgr map = MakeSea();
    std::vector<uint8_t> bytes(kPoliticalMapSize, 23);
    bytes[500] = 7;
    bytes[501] = 6;
    bytes[502] = 0;
    bytes[503] = 30;
    ASSERT_TRUE(ImportPoliticalMap(map, bytes));
    EXPECT_EQ(map.fTiles[500].fProvince, 224);
    EXPECT_EQ(map.fTiles[501].fProvince, 192);
    EXPECT_EQ(map.fTiles[502].fProvince, 0);
    EXPECT_EQ(map.fTiles[502].fTerrain, 0);
    EXPECT_EQ(map.fTiles[503].fTerrain, kSeaTerrain);
    EXPECT_EQ(uint8_t(map.fTiles[503].fOwner), 30);
    EXPECT_EQ(map.fTiles[0].fOwner, 23); // zone 0
    bytes.pop_back();
    EXPECT_FALSE(ImportPoliticalMap(map, bytes));
}

TEST(MapSetupTest, PoliticalBytesAboveTheSignedOwnerRangeRefuseTheMapUntouched)
{
    struct Case {
        uint8_t byte;
        bool taken;
    };
    const Case kCases[] = {{22, true}, {23, true}, {127, true}, {128, false}, {200, false}, {255, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.byte));
        TMapMgr map = MakeSea();
        map.fTiles[0].fTerrain = 0; // land, which the table's first byte would make sea
        map.fTiles[0].fOwner = 5;
        const TileRec before = map.fTiles[0];
        std::vector<uint8_t> bytes(kPoliticalMapSize, 23);
        bytes[6000] = c.byte;
        std::string error;
        EXPECT_EQ(ImportPoliticalMap(map, bytes, &error), c.taken);
        if (c.taken) {
            EXPECT_GE(map.fTiles[6000].fOwner, 0); // a country or a sea zone, never a negative owner
            EXPECT_EQ(uint8_t(map.fTiles[6000].fOwner), c.byte);
        } else {
            EXPECT_NE(error.find("6000"), std::string::npos) << error;
            EXPECT_EQ(map.fTiles[0].fOwner, before.fOwner); // checked whole before any tile changed
            EXPECT_EQ(map.fTiles[0].fTerrain, before.fTerrain);
            SeededRandom draws(1);
            EXPECT_FALSE(MakeMap(map, MapSource::kPoliticalMap, "", bytes, draws, &error));
        }
    }
}

TEST(MapSetupTest, ResourcesFollowTheTerrain)
{
    TMapMgr map = MakeSea();
    // A row of forest and one sea tile beside the land; fish only next to land.
    for (int column = 10; column < 20; ++column) MakeLand(map, MakeTileIndex(column, 20), 1, 5, 1);
    SeededRandom draws(7);
    for (int column = 10; column < 20; ++column) {
        const int tile = MakeTileIndex(column, 20);
        PlaceResources(map, tile, draws);
        EXPECT_EQ(map.fTiles[size_t(tile)].fResource[0], 2) << column; // timber
    }
    PlaceResources(map, MakeTileIndex(9, 20), draws);
    EXPECT_EQ(map.fTiles[size_t(MakeTileIndex(9, 20))].fResource[0], 19); // fish
    PlaceResources(map, MakeTileIndex(60, 40), draws);
    EXPECT_EQ(map.fTiles[size_t(MakeTileIndex(60, 40))].fResource[0], -1); // open sea
}

TEST(MapSetupTest, EveryPowerWithLandGetsCoalAndIron)
{
    TMapMgr map = MakeSea();
    for (int column = 10; column < 16; ++column) MakeLand(map, MakeTileIndex(column, 20), 2, 64, 1);
    for (int column = 30; column < 34; ++column) MakeLand(map, MakeTileIndex(column, 30), 9, 240, 0);
    SeededRandom draws(3);
    BuildProvinceRecords(map, draws);
    EnsureCoalAndIron(map, draws);
    bool coal = false, iron = false;
    for (int i = 0; i < map.fProvinces[64].fTileCount; ++i) {
        const TileRec& t = map.fTiles[size_t(map.fProvinces[64].fTiles[size_t(i)])];
        coal = coal || t.fResource[0] == 3;
        iron = iron || t.fResource[0] == 4;
    }
    EXPECT_TRUE(coal);
    EXPECT_TRUE(iron);
    // The minor nation gets none.
    for (int i = 0; i < map.fProvinces[240].fTileCount; ++i) {
        const TileRec& t = map.fTiles[size_t(map.fProvinces[240].fTiles[size_t(i)])];
        EXPECT_NE(t.fResource[0], 3);
        EXPECT_NE(t.fResource[0], 4);
    }
}

TEST(MapSetupTest, ProvinceRecordsListNeighboursAndCapitals)
{
    TMapMgr map = MakeSea();
    // Two provinces side by side on one row, and a one-tile island province.
    for (int column = 10; column < 14; ++column) MakeLand(map, MakeTileIndex(column, 20), 0, 0);
    for (int column = 14; column < 18; ++column) MakeLand(map, MakeTileIndex(column, 20), 8, 176);
    const int island = MakeTileIndex(50, 40);
    MakeLand(map, island, 3, 96, 2);
    SeededRandom draws(11);
    BuildProvinceRecords(map, draws);
    const ProvinceRec& a = map.fProvinces[0];
    EXPECT_EQ(a.fTileCount, 4);
    EXPECT_EQ(a.fOwner, 0);
    EXPECT_EQ(a.fNeighbourCount, 1);
    EXPECT_EQ(a.fNeighbours[0], 176);
    EXPECT_EQ(a.fBorderTiles[0], MakeTileIndex(14, 20));
    ASSERT_TRUE(IsValidTile(a.fCapitalTile));
    EXPECT_EQ(map.fTiles[size_t(a.fCapitalTile)].fProvince, 0);
    EXPECT_EQ(map.fTiles[size_t(a.fCapitalTile)].fFlags, 34);
    const ProvinceRec& i = map.fProvinces[96];
    EXPECT_EQ(i.fCapitalTile, island);
    EXPECT_EQ(i.fFirstSite, -1);
    EXPECT_EQ(i.fNeighbourCount, 0);
    // The capital of the island was made open land with grain.
    EXPECT_EQ(map.fTiles[size_t(island)].fTerrain, 0);
    EXPECT_EQ(map.fTiles[size_t(island)].fResource[0], 17);

    SpreadProvinceGroup(map, 0, 4);
    EXPECT_EQ(map.fProvinces[0].fLandGroup, 4);
    EXPECT_EQ(map.fProvinces[176].fLandGroup, 4);
    EXPECT_EQ(map.fProvinces[96].fLandGroup, -1);
}

TEST(MapSetupTest, EdgeMasksMarkCoastsBordersAndProvinces)
{
    TMapMgr map = MakeSea();
    const int west = MakeTileIndex(20, 20), east = MakeTileIndex(21, 20);
    MakeLand(map, west, 0, 0);
    MakeLand(map, east, 8, 176);
    ComputeEdgeMasks(map, west, 0);
    const TileRec& t = map.fTiles[size_t(west)];
    EXPECT_TRUE(t.fCountryEdges & DirectionBit(kDirEast));
    EXPECT_TRUE(t.fProvinceEdges & DirectionBit(kDirEast));
    EXPECT_TRUE(t.fCoastSides & DirectionBit(kDirWest));
    EXPECT_FALSE(t.fCoastSides & DirectionBit(kDirEast));
    // Mode 2 leaves the province edges alone.
    TileRec& e = map.fTiles[size_t(east)];
    e.fProvinceEdges = 0;
    ComputeEdgeMasks(map, east, 2);
    EXPECT_EQ(e.fProvinceEdges, 0);
    EXPECT_TRUE(e.fCountryEdges & DirectionBit(kDirWest));
}

TEST(MapSetupTest, RiverPieceCodes)
{
    struct Case {
        int mask;
        bool sea;
        int code;
    };
    const Case cases[] = {
        {0, false, 0},   {0, true, 0},     {18, false, 11}, {33, false, 26}, {1, false, 50}, {2, false, 43},
        {64, false, 49}, {128, false, 48}, {1, true, 58},   {2, true, 51},   {3, true, -1},  {3, false, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetRiverPieceCode(c.mask, c.sea), c.code) << c.mask << " " << c.sea;
}

TEST(MapSetupTest, NoWorldWithoutAMapMaker)
{
    TMapMgr map;
    map.InitNew();
    SeededRandom draws(1);
    std::string error;
    EXPECT_FALSE(MakeMap(map, MapSource::kRandom, "x", {}, draws, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(MakeMap(map, MapSource::kPoliticalMap, "", std::vector<uint8_t>(10, 0), draws, &error));
}

// One name makes a random world, the name the world keeps (which a joining machine hears and a saved game
// holds): a seed text longer than a world's name makes the world of its first letters, a fitting text the
// world of the whole text, and a generated name longer than a name holds is kept cut as well; a cut that lands
// after a blank keeps no blank. (A longer text made the world of the whole text and kept only its first
// letters; a cut after a blank kept it.)
TEST(MapSetupTest, TheWorldIsMadeFromTheNameItKeeps)
{
    // A maker that notes the text it was given and gives up.
    struct NotingMaker : TWorldMapMaker {
        std::string fMadeName = std::string(40, 'g');
        std::string fGiven;
        void MakeName(std::string& out) override { out = fMadeName; }
        bool GenerateMap(TMapMgr&, const std::string& seedText, std::string* error) override
        {
            fGiven = seedText;
            if (error) *error = "noted";
            return false;
        }
        void BuildOceanZones() override {}
    };
    const std::string name32 = "Abendrunde \xfc" "ber den D\xe4" "chern Wien"; // the game's bytes, one a letter
    ASSERT_EQ(name32.size(), size_t(kMaxMapNameLength));
    struct Row {
        const char* what;
        std::string seed, made;
    };
    const Row rows[] = {
        {"a text that fits", "+Evening Turns@^>MH", "+Evening Turns@^>MH"},
        {"a text of as many letters as a name holds", name32, name32},
        {"a longer text", name32 + "s", name32},
        {"no text: a generated name", "", std::string(size_t(kMaxMapNameLength), 'g')},
        // The cut comes first, then the blanks at the end of what is kept go: no world is named (and made)
        // with a blank at its end.
        {"a longer text cut after a blank", name32.substr(0, 31) + " Wien", name32.substr(0, 31)},
        {"a longer text cut after two blanks", name32.substr(0, 30) + "  Wien", name32.substr(0, 30)},
        {"a longer text cut after a no-break space", name32.substr(0, 31) + "\xa0Wien", name32.substr(0, 31)},
        {"a text of blanks up to the cut: a generated name", std::string(40, ' ') + "Wien",
         std::string(size_t(kMaxMapNameLength), 'g')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TMapMgr map;
        map.InitNew();
        SeededRandom draws(1);
        NotingMaker maker;
        std::string error;
        EXPECT_FALSE(MakeMap(map, MapSource::kRandom, row.seed, {}, draws, &error, &maker));
        EXPECT_EQ(error, "noted");
        EXPECT_EQ(maker.fGiven, row.made);
        EXPECT_EQ(map.fMapName, row.made);
    }
}

} // namespace

namespace {

TEST(MapSetupTest, PiecePicturesMatchTheWestAndTheSeam)
{
    struct Case {
        int column;
        int piece, west, wrap;
        int code;
    };
    const Case cases[] = {
        {5, 1, 0, 0, 11},     {5, 3, 15, 0, 13},    {5, 3, 16, 0, 14},    {5, 7, 17, 0, 23},
        {5, 7, 18, 0, 24},    {107, 4, 0, 13, 15},  {107, 4, 0, 14, 16},  {107, 5, 15, 13, 17},
        {107, 5, 16, 14, 20}, {107, 6, 0, 17, 21},  {107, 11, 0, 14, 45}, {5, 14, 19, 0, 48},
        {5, 17, 20, 0, 57},   {107, 20, 0, 23, 52}, {5, 21, 0, 0, 54},    {5, 99, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TMapMgr map = MakeSea();
        const int tile = MakeTileIndex(c.column, 10);
        map.fTiles[size_t(tile)].fPiece = uint8_t(c.piece);
        map.fTiles[size_t(tile - 1)].fPiece = uint8_t(c.west);
        if (c.column == kMapColumns - 1) map.fTiles[size_t(tile - 107)].fPiece = uint8_t(c.wrap);
        SeededRandom draws(5);
        EXPECT_EQ(ChoosePieceArt(map, tile, draws), c.code) << c.piece << " at column " << c.column;
    }
}

TEST(MapSetupTest, TileArtLinksLandAndMarksCoasts)
{
    TMapMgr map = MakeSea();
    const int hill = MakeTileIndex(30, 20), mountain = MakeTileIndex(31, 20), sea = MakeTileIndex(29, 20);
    MakeLand(map, hill, 0, 0, 2);
    MakeLand(map, mountain, 0, 0, 3);
    SeededRandom draws(9);
    ChooseTileArt(map, hill, draws);
    EXPECT_TRUE(map.fTiles[size_t(hill)].fReliefMask & DirectionBit(kDirEast));
    ChooseTileArt(map, sea, draws);
    EXPECT_EQ(map.fTiles[size_t(sea)].fReliefMask, DirectionBit(kDirEast));
    EXPECT_EQ(map.fTiles[size_t(sea)].fArtVariant & ~DirectionBit(kDirEast), 0);
    // A stored piece with bit 7 set is already final.
    map.fTiles[size_t(hill)].fPiece = 0x80 | 12;
    ChooseTileArt(map, hill, draws);
    EXPECT_EQ(map.fTiles[size_t(hill)].fPiece, 12);
    // Open sea: a run of waves starts somewhere in a long stretch, and the first start is remembered.
    for (int i = MakeTileIndex(0, 40); i < MakeTileIndex(0, 50); ++i) ChooseTileArt(map, i, draws);
    EXPECT_NE(map.fSpecialSeaTile, -1);
}

} // namespace
