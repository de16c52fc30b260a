// The scenario map file: a random world written and read back, its byte order, the checks that refuse a
// damaged file, and the scenario world made from it with its sea zones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "tests/support/RandomWorldFixture.h"
#include "world/map/MapSetup.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

// A game folder of its own for one test, with a Scenario/ folder.
class TempGameFolder {
public:
    // The folder in use is remembered before the switch, because the destructor puts it back.
    // Everything after SetGameFolder then works under fPath.
    TempGameFolder()
    {
        // mkdtemp writes the chosen letters over the X's, so the pattern has to be a writable
        // array and not a string literal. When it fails, fPath stays empty.
        char pattern[] = "/tmp/tv_scenario_XXXXXX";
        fPath = ::mkdtemp(pattern) ? pattern : "";
        fOld = os::GameFolder();
        os::SetGameFolder(fPath);
        os::MakeDirectories(fPath + "/Scenario");
    }
    // The old game folder comes back before the temporary one is deleted, so the setting never
    // names a removed folder. The test for an empty path keeps rm from running when no folder was
    // made.
    ~TempGameFolder()
    {
        os::SetGameFolder(fOld);
        if (!fPath.empty()) std::system(("rm -rf '" + fPath + "'").c_str());
    }
    // The loader finds a file by its number, so the name must match the number loaded afterwards:
    // "s3.map" goes with LoadScenarioMap(read, 3).
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return os::WriteWholeFile(fPath + "/Scenario/" + name, bytes);
    }
    std::string fPath;
    std::string fOld;
};

class ScenarioMapTest : public worldtest::RandomWorldFixture {
protected:
    void MakeFlat(const std::string& seed)
    {
        // The flag has to be set before Make, so that it already holds while the world is being
        // made.
        fMap.fFlat = 1;
        Make(seed);
    }
};

// What reading changes: column 0's sea tiles lose their coast bytes and variant.
TileRec AsRead(const TileRec& tile, int index)
{
    // Works on a copy, so the written map stays as it was for the later comparisons. Index %
    // kMapColumns is the column, so every row's first tile is affected, but only if it is sea.
    TileRec t = tile;
    if (index % kMapColumns == 0 && t.fTerrain == kSeaTerrain) {
        t.fCoastSides = 0;
        t.fReliefMask = 0;
        t.fArtVariant = 0;
    }
    return t;
}

TEST_F(ScenarioMapTest, ARandomWorldWrittenAsAScenarioReadsBackAsTheSameMap)
{
    MakeFlat("Concert of Europe");
    // A name of 31 characters fills the field with its NUL; a longer one is cut there.
    fMap.fProvinces[5].fName = std::string(31, 'n');
    // One character too many for the 32-byte field: it must come back as 31 letters, with the last
    // byte kept for the NUL.
    fMap.fProvinces[6].fName = std::string(32, 'm');
    // Sea at both edges with a variant and coast bytes: only column 0 loses them.
    for (const int column : {0, kMapColumns - 1}) {
        TileRec& sea = fMap.fTiles[size_t(MakeTileIndex(column, 10))];
        // The whole check rests on these two tiles being sea in this world. On land the coast rule
        // would not apply, so the test stops here instead of passing for the wrong reason.
        ASSERT_EQ(sea.fTerrain, kSeaTerrain);
        sea.fArtVariant = 3;
        sea.fCoastSides = 1;
        sea.fReliefMask = 2;
    }
    const std::vector<uint8_t> bytes = MakeScenarioMapBytes(fMap);
    ASSERT_EQ(bytes.size(), size_t(kScenarioMapSize));
    // The size is 6480 tiles of 36 bytes (233280) and 384 provinces of 198 bytes (76032), together
    // 309312.
    ASSERT_EQ(kScenarioMapSize, 309312);

    TempGameFolder folder;
    ASSERT_TRUE(folder.Write("s3.map", bytes));
    TMapMgr read;
    std::string error;
    ASSERT_TRUE(LoadScenarioMap(read, 3, &error)) << error;
    int columnZeroSea = 0;
    int lastColumnSeaKept = 0;
    for (int i = 0; i < kNumTiles; ++i) {
        // Whole records are compared, so any field lost or changed on the way fails here, apart
        // from the three that AsRead clears.
        ASSERT_EQ(read.fTiles[size_t(i)], AsRead(fMap.fTiles[size_t(i)], i)) << "tile " << i;
        const TileRec& t = fMap.fTiles[size_t(i)];
        if (t.fTerrain != kSeaTerrain) continue;
        // Counts in the written map, not the read one, the column 0 sea tiles that had something
        // to lose. Were there none, the comparison above would pass without testing the rule.
        if (i % kMapColumns == 0 && (t.fCoastSides || t.fReliefMask || t.fArtVariant)) ++columnZeroSea;
        if (i % kMapColumns == kMapColumns - 1 && t.fArtVariant != 0 &&
            read.fTiles[size_t(i)].fArtVariant == t.fArtVariant)
            ++lastColumnSeaKept;
    }
    EXPECT_GT(columnZeroSea, 0); // the rule had something to change
    EXPECT_GT(lastColumnSeaKept, 0);
    for (int p = 0; p < kNumProvinces; ++p) {
        ProvinceRec expected = fMap.fProvinces[size_t(p)];
        // Names of up to 31 characters pass through substr unchanged, so one expectation serves
        // every province.
        expected.fName = expected.fName.substr(0, 31);
        ASSERT_EQ(read.fProvinces[size_t(p)], expected) << "province " << p;
    }
    EXPECT_EQ(read.fProvinces[5].fName, std::string(31, 'n'));
    EXPECT_EQ(read.fProvinces[6].fName, std::string(31, 'm'));
    // Written again, the read map gives the file back but for what reading cleared.
    std::vector<uint8_t> again = MakeScenarioMapBytes(read);
    EXPECT_EQ(again.size(), bytes.size());
    // Only the provinces are compared, since column 0's tiles differ after reading. A cut name is
    // written the same way again: 32 letters and 31 letters both fill the field as 31 and a NUL.
    EXPECT_TRUE(
        std::equal(bytes.begin() + kScenarioTilesSize, bytes.end(), again.begin() + kScenarioTilesSize));
}

// The scenario world as a new game makes it: the map's records with tile lists, neighbours and land
// groups rebuilt from the tiles, and the sea zones from the tiles' zone codes.
TEST_F(ScenarioMapTest, TheScenarioWorldHasTheMapsProvincesAndItsSeaZones)
{
    MakeFlat("Concert of Europe");
    // Counted before the fixture's ocean is destroyed, since the scenario's ocean is compared with
    // this number at the end.
    const int zones = fOcean->GetZoneCount();
    const std::vector<uint8_t> bytes = MakeScenarioMapBytes(fMap);
    fOcean.reset();
    // The global does not follow the fixture's pointer, so it is cleared by hand. Otherwise the
    // later check that an ocean was made could pass on the old, freed one.
    gOcean = nullptr;
    ASSERT_EQ(gZoneList, nullptr);
    TempGameFolder folder;
    ASSERT_TRUE(folder.Write("s0.map", bytes));

    InstallGameMapMaker(true);
    TMapMgr world;
    world.fFlat = 1;
    std::string error;
    // A fixed seed keeps the draws the same on every run.
    SeededRandom draws(7);
    ASSERT_TRUE(MakeScenarioMap(world, 0, draws, &error)) << error;
    EXPECT_EQ(world.fMapMade, 1);
    for (int p = 0; p < kNumProvinces; ++p) {
        const ProvinceRec& a = fMap.fProvinces[size_t(p)];
        const ProvinceRec& b = world.fProvinces[size_t(p)];
        ASSERT_EQ(a.fTiles, b.fTiles) << p;
        ASSERT_EQ(a.fTileCount, b.fTileCount) << p;
        ASSERT_EQ(a.fNeighbours, b.fNeighbours) << p;
        ASSERT_EQ(a.fCapitalTile, b.fCapitalTile) << p;
        ASSERT_EQ(a.fLandGroup, b.fLandGroup) << p;
        ASSERT_EQ(a.fOwner, b.fOwner) << p;
    }
    ASSERT_NE(gOcean, nullptr);
    EXPECT_EQ(gOcean->GetZoneCount(), zones);
    gOcean->Free();
    gOcean = nullptr;
    // The globals outlive this test while world ends with it, so they are cleared here to keep a
    // later test from reaching a map or hooks left behind.
    gMapMgr = nullptr;
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    gTurnEngineHooks.fMakeSeaZones = nullptr;
}

TEST(ScenarioMapBytesTest, NumbersAreHighByteFirstAndTheRunTimePlacesAreCleared)
{
    std::vector<uint8_t> bytes(kScenarioMapSize, 0);
    // A buffer of zeros would not mean empty, since 0 is a valid index. The "none" value is -1,
    // stored as 0xFF or 0xFFFF, and has to be set in each tile.
    for (int i = 0; i < kNumTiles; ++i) {
        uint8_t* t = bytes.data() + size_t(i) * kScenarioTileRecSize;
        t[0] = 0;
        t[17] = t[18] = 0xFF;
        os::StoreU16BE(t + 20, 0xFFFF);
        std::memset(t + 32, 0xAB, 4); // civilians: meaningless in the file
    }
    uint8_t* tile = bytes.data() + 7 * kScenarioTileRecSize;
    // 300 is 0x012C, stored as 01 2C. Read low byte first it would be 0x2C01, or 11265, so a
    // missed swap shows. The two values below also have unequal bytes.
    os::StoreU16BE(tile + 20, 300);
    os::StoreU16BE(tile + 26, 0x1234);
    os::StoreU16BE(tile + 28, 0x0102);
    // The lists must be filled with -1 as well: 12 neighbours from offset 10, 12 more entries from
    // 34 and 32 tiles from 66. Province 9 is then overwritten with real values, so this loop has
    // to come first.
    for (int p = 0; p < kNumProvinces; ++p) {
        uint8_t* r = bytes.data() + kScenarioTilesSize + size_t(p) * kScenarioProvinceEntrySize;
        r[0] = 0xFF;
        for (int i = 0; i < 12; ++i) os::StoreU16BE(r + 10 + 2 * i, 0xFFFF);
        for (int i = 0; i < 12; ++i) os::StoreU16BE(r + 34 + 2 * i, 0xFFFF);
        for (int i = 0; i < 32; ++i) os::StoreU16BE(r + 66 + 2 * i, 0xFFFF);
        os::StoreU16BE(r + 4, 0xFFFF);
        os::StoreU16BE(r + 62, 0xFFFF);
        os::StoreU16BE(r + 64, 0xFFFF);
    }
    uint8_t* province = bytes.data() + kScenarioTilesSize + 9 * size_t(kScenarioProvinceEntrySize);
    province[0] = 3;
    os::StoreU16BE(province + 4, 4321);
    os::StoreU16BE(province + 6, 17);
    province[8] = 1;
    // 383 is the last province, the highest number a neighbour may have.
    os::StoreU16BE(province + 10, 383);
    province[58] = 1;
    os::StoreU16BE(province + 66, 7);
    // Entry 9 of the 16-bit development list that starts at 130, so it stands at offset 148.
    os::StoreU16BE(province + 130 + 2 * 9, 0x0203);
    os::StoreU32BE(province + 156, 0x01020304);
    // Filler in the four bytes before the evaluation. ByteSwapProvinces must turn them to zero,
    // which is checked below.
    std::memset(province + 152, 0xCD, 4);
    province[164] = 0x55; // the two bytes before the name are never used
    province[165] = 0x66;
    // Eight bytes: the seven letters and the NUL that ends the name.
    std::memcpy(province + 166, "Ostmark", 8);

    std::vector<TileRec> tiles;
    std::vector<ProvinceRec> provinces;
    std::string error;
    ASSERT_TRUE(ParseScenarioMap(bytes, tiles, provinces, &error)) << error;
    EXPECT_EQ(tiles[7].fProvince, 300);
    EXPECT_EQ(tiles[7].fZonePresence, 0x1234);
    EXPECT_EQ(tiles[7].fFlags, 0x0102);
    const ProvinceRec& r = provinces[9];
    EXPECT_EQ(r.fOwner, 3);
    EXPECT_EQ(r.fCapitalTile, 4321);
    EXPECT_EQ(r.fTurnReached, 17);
    EXPECT_EQ(r.fNeighbours[0], 383);
    EXPECT_EQ(r.fTiles[0], 7);
    EXPECT_EQ(r.fDevelopment[9], 0x0203);
    EXPECT_EQ(r.fEvaluation, 0x01020304);
    EXPECT_EQ(r.fName, "Ostmark");

    // The swaps are their own inverse and clear the run-time places.
    std::vector<uint8_t> record(bytes.begin() + 7 * kScenarioTileRecSize,
                                bytes.begin() + 8 * kScenarioTileRecSize);
    // The swap works in place on a copy of tile 7's record. Its numbers then stand low byte first,
    // hence the LE loads, and the 0xAB filler at offset 32 has become zero.
    ByteSwapTiles(record);
    EXPECT_EQ(os::LoadU16LE(record.data() + 20), 300);
    EXPECT_EQ(os::LoadU32LE(record.data() + 32), 0u);
    std::vector<uint8_t> block(province, province + kProvinceBlockSize);
    ByteSwapProvinces(block);
    EXPECT_EQ(os::LoadU32LE(block.data() + 156), 0x01020304u);
    EXPECT_EQ(os::LoadU32LE(block.data() + 152), 0u);
    EXPECT_EQ(os::LoadU16LE(block.data() + 4), 4321);
}

// A damaged file is refused with its reason and the map stays as it was.
TEST_F(ScenarioMapTest, ADamagedMapIsRefusedWithItsReason)
{
    MakeFlat("Concert of Europe");
    const std::vector<uint8_t> good = MakeScenarioMapBytes(fMap);
    auto tileAt = [](std::vector<uint8_t>& b, int tile) {
        return b.data() + size_t(tile) * kScenarioTileRecSize;
    };
    auto provinceAt = [](std::vector<uint8_t>& b, int p) {
        return b.data() + kScenarioTilesSize + size_t(p) * kScenarioProvinceEntrySize;
    };
    // Each case spoils one thing in a copy of the good file, and reason is only a part of the
    // expected message. Many values are the first one past a limit: province 384 of 0 to 383, 13
    // neighbours where 12 fit, 33 tiles where 32 fit, tile 6480 of 0 to 6479. 0xFFFE reads as -2,
    // just below the -1 that means none, and a count of 0xFF reads as -1.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    } kCases[] = {
        {"short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, "309311 bytes, not 309312"},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "0 bytes"},
        {"tile province", [&](std::vector<uint8_t>& b) { os::StoreU16BE(tileAt(b, 100) + 20, 384); },
         "tile 100 names province 384"},
        {"tile province below", [&](std::vector<uint8_t>& b) { os::StoreU16BE(tileAt(b, 5) + 20, 0xFFFE); },
         "province -2"},
        {"terrain", [&](std::vector<uint8_t>& b) { tileAt(b, 9)[0] = 8; }, "terrain 8"},
        {"resource", [&](std::vector<uint8_t>& b) { tileAt(b, 9)[18] = 23; }, "no commodity"},
        {"neighbour count", [&](std::vector<uint8_t>& b) { provinceAt(b, 4)[8] = 13; },
         "counts 13 neighbours"},
        {"tile count", [&](std::vector<uint8_t>& b) { provinceAt(b, 4)[58] = 33; }, "counts 33 tiles"},
        {"negative tile count", [&](std::vector<uint8_t>& b) { provinceAt(b, 4)[58] = 0xFF; },
         "counts -1 tiles"},
        {"province tile", [&](std::vector<uint8_t>& b) { os::StoreU16BE(provinceAt(b, 4) + 66 + 4, 6480); },
         "province 4 names a tile"},
        {"capital tile", [&](std::vector<uint8_t>& b) { os::StoreU16BE(provinceAt(b, 4) + 4, 7000); },
         "province 4 names a tile"},
        {"neighbour", [&](std::vector<uint8_t>& b) { os::StoreU16BE(provinceAt(b, 383) + 10, 400); },
         "province 383 names"},
        {"owner", [&](std::vector<uint8_t>& b) { provinceAt(b, 2)[0] = 23; }, "owner 23"},
    };
    TempGameFolder folder;
    for (const auto& c : kCases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        std::vector<TileRec> tiles;
        std::vector<ProvinceRec> provinces;
        std::string error;
        EXPECT_FALSE(ParseScenarioMap(bytes, tiles, provinces, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The same damaged bytes go through the file loader too, each case overwriting the last
        // one's s1.map.
        ASSERT_TRUE(folder.Write("s1.map", bytes));
        TMapMgr map;
        map.Reset();
        // A mark to recognise the map by: a loader that filled the map before checking the file
        // would overwrite it. Reset comes first so that there is a tile 0 to mark.
        map.fTiles[0].fTerrain = 3;
        EXPECT_FALSE(LoadScenarioMap(map, 1, &error)) << c.what;
        // The parser is never given a file name, so finding the path here shows that the loader
        // wrote its own message into error.
        EXPECT_NE(error.find("Scenario/s1.map"), std::string::npos) << error;
        EXPECT_EQ(map.fTiles[0].fTerrain, 3) << c.what;
    }
    // A longer file is read up to the map's size.
    std::vector<uint8_t> longer = good;
    // The 100 extra bytes hold 0xEE, and the parser must ignore them. The call below also leaves
    // out the error string, which is optional.
    longer.resize(longer.size() + 100, 0xEE);
    std::vector<TileRec> tiles;
    std::vector<ProvinceRec> provinces;
    EXPECT_TRUE(ParseScenarioMap(longer, tiles, provinces));
    // No file: false and nothing changes.
    TMapMgr map;
    std::string error;
    EXPECT_FALSE(LoadScenarioMap(map, 12, &error));
    EXPECT_NE(error.find("Scenario/s12.map"), std::string::npos) << error;
    // This map was never reset, so it has no tiles yet, and a failed load must not allocate them.
    EXPECT_FALSE(map.IsAllocated());
}

} // namespace
