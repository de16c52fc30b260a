// The built-in political map: its text form, the bytes the data set writes, and the world the map's
// set-up makes of them (one province per country, capitals, land groups, coal and iron).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "oslayer/Fs.h"
#include "oslayer/MessageBox.h"
#include "platform/SeededRandom.h"
#include "platform/WAssetMgr.h"
#include "tools/DataSet.h"
#include "world/countries/UCountry.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

// The file is opened in binary so the converter sees its line ends as they are stored. A file that
// cannot be opened gives an empty string, which then fails in the conversion the callers assert
// on.
std::string ReadSource()
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/maps/political.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PoliticalMapTest, TheDefaultMapHoldsSevenPowersAndSixteenNations)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(tools::ConvertPoliticalMap(ReadSource(), "political.txt", bytes, &error)) << error;
    ASSERT_EQ(bytes.size(), size_t(kPoliticalMapSize));
    // Tiles counted per country: bytes 0 to 22 are the 7 powers and 16 nations, and a byte of 23
    // or more is sea. A country without a single tile gets no entry, so the size of 23 below
    // proves that each one has land.
    std::map<int, int> landOf;
    for (uint8_t b : bytes)
        if (b < 23) ++landOf[b];
    ASSERT_EQ(landOf.size(), 23u);
    for (const auto& [country, tiles] : landOf) {
        EXPECT_GE(tiles, 8) << country;
        // One province a country: it must fit the province's tile list.
        EXPECT_LE(tiles, kMaxProvinceTiles) << country;
    }
    // Sea in the top and bottom rows.
    for (int column = 0; column < kMapColumns; ++column) {
        // The first index walks the top row from the left, the second the bottom row from the
        // right end of the table backwards.
        EXPECT_GE(bytes[size_t(column)], 23);
        EXPECT_GE(bytes[size_t(kNumTiles - 1 - column)], 23);
    }
}

TEST(PoliticalMapTest, BadTextIsRefusedWithItsPlace)
{
    struct Case {
        std::string text;
        const char* mention;
    };
    // A full map is 60 rows of 108 letters, each row with its newline. The cases below each break
    // this good text in one way.
    const std::string row(108, 'a');
    std::string rows;
    for (int i = 0; i < 60; ++i) rows += row + "\n";
    std::string badChar = rows;
    badChar[5] = '#';
    const Case cases[] = {
        {rows.substr(0, rows.size() - 109), "59 rows"},
        {rows + row + "\n", "more than 60"},
        {std::string(107, 'a') + "\n" + rows, ":1: a row holds"},
        {badChar, "'#'"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(tools::ConvertPoliticalMap(c.text, "m", out, &error));
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
    std::vector<uint8_t> out;
    std::string error;
    std::string crlf;
    // The carriage return must not count as a 109th letter of the row. Case matters too: the small
    // b becomes sea byte 24, while the capital A in the last column becomes country 0.
    for (int i = 0; i < 60; ++i) crlf += std::string(107, 'b') + "A\r\n";
    ASSERT_TRUE(tools::ConvertPoliticalMap(crlf, "m", out, &error)) << error;
    EXPECT_EQ(out[0], 24);
    EXPECT_EQ(out[107], 0);
}

TEST(PoliticalMapTest, TheMapSetUpMakesOneProvinceACountry)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(tools::ConvertPoliticalMap(ReadSource(), "political.txt", bytes, &error)) << error;
    TMapMgr map;
    map.InitNew();
    map.fFlat = 0;
    // A fixed seed gives the same draws on each run, so a failure can be repeated.
    SeededRandom draws(1815);
    ASSERT_TRUE(MakeMap(map, MapSource::kPoliticalMap, "", bytes, draws, &error)) << error;
    EXPECT_EQ(map.fMapMade, 1);
    std::set<int> groups;
    for (int c = 0; c < 23; ++c) {
        // The first province of each country: powers stand 32 numbers apart and nations 8 apart,
        // following on from the powers. Country 6 has 6 * 32 = 192, country 7 has 7 * 8 + 168 =
        // 224 and country 22 has 344.
        const int province = c < 7 ? c * 32 : c * 8 + 168;
        const ProvinceRec& p = map.fProvinces[size_t(province)];
        EXPECT_EQ(p.fOwner, c);
        EXPECT_GT(p.fTileCount, 0) << c;
        // This must stop the test on failure, because the next lines use the capital's tile as an
        // index.
        ASSERT_TRUE(IsValidTile(p.fCapitalTile)) << c;
        EXPECT_EQ(map.fTiles[size_t(p.fCapitalTile)].fProvince, province);
        EXPECT_EQ(map.fTiles[size_t(p.fCapitalTile)].fFlags, 34);
        EXPECT_GE(p.fLandGroup, 0) << c;
        groups.insert(p.fLandGroup);
    }
    // Several continents and islands, not one land mass.
    EXPECT_GT(groups.size(), 3u);
    // The two sides of the change in numbering: 224 belongs to the first nation, 192 to the last
    // power.
    EXPECT_EQ(map.fProvinces[224].fOwner, 7);
    EXPECT_EQ(map.fProvinces[192].fOwner, 6);
    const TileRec* sea = map.GetTile(0);
    EXPECT_EQ(sea->fTerrain, kSeaTerrain);
    EXPECT_EQ(sea->fProvince, -1);
}

// The built-in map as the game reads it: the table "political.map" in a game folder, through the asset
// manager.
class BuiltInMapTest : public ::testing::Test {
protected:
    // Gives each test a game folder and an asset manager of its own, and keeps the old ones for
    // TearDown to put back. Leftovers of an earlier run are deleted first, and the message boxes
    // are cleared so that a test can count just its own.
    void SetUp() override
    {
        fFolder =
            std::filesystem::temp_directory_path() /
            ("tv_builtin_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
        fOldFolder = os::GameFolder();
        os::SetGameFolder(fFolder.string());
        fSavedAssets = gAssetMgr;
        gAssetMgr = &fAssets;
        os::ClearShownMessageBoxes();
        std::string error;
        ASSERT_TRUE(tools::ConvertPoliticalMap(ReadSource(), "political.txt", fBytes, &error)) << error;
    }
    // The globals outlive the fixture, so whatever a test left in them is freed and set to null
    // here. The hooks are reset as well, since a later test would otherwise still call into this
    // one's.
    void TearDown() override
    {
        FreeRunningGame();
        if (gOcean) gOcean->Free();
        gOcean = nullptr;
        if (gMapMgr) gMapMgr->Free();
        gMapMgr = nullptr;
        gTurnEngineHooks.fMakeSeaZones = nullptr;
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gTurnEngineHooks.fShowScreen = nullptr;
        gAssetMgr = fSavedAssets;
        os::SetGameFolder(fOldFolder);
        std::filesystem::remove_all(fFolder);
    }
    // Replaces the whole table, so a test can write one damaged version after another. The stream
    // is a temporary and closes at the end of the statement, so the file is complete before it is
    // read.
    void WriteTable(const std::vector<uint8_t>& bytes)
    {
        std::ofstream(fFolder / "political.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A report that was never written reads as an empty string, so a text that is not empty proves
    // the file is there.
    std::string Report() const
    {
        std::ifstream in(fFolder / "maperr.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path fFolder;
    std::string fOldFolder;
    TAssetMgr fAssets;
    TAssetMgr* fSavedAssets = nullptr;
    // The converted default map. Tests damage copies of it and compare what was read against it.
    std::vector<uint8_t> fBytes;
};

TEST_F(BuiltInMapTest, TheTableIsReadWholeAndEveryByteChecked)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* mention; // empty: read
    };
    // The whole table is 6480 bytes, so both a shorter and a longer file are refused. Byte 200
    // would be -56 as a signed number, but the message must give it as 200, and its place at tile
    // 6479 shows that the check reaches the last byte.
    const Case kCases[] = {
        {"the data set's map", [](std::vector<uint8_t>&) {}, ""},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, "6479 bytes"},
        {"one byte more", [](std::vector<uint8_t>& b) { b.push_back(23); }, "6481 bytes"},
        {"a zone past the last", [](std::vector<uint8_t>& b) { b[100] = 59; }, "tile 100 holds 59"},
        {"a byte that reads negative", [](std::vector<uint8_t>& b) { b[6479] = 200; }, "tile 6479 holds 200"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = fBytes;
        c.damage(bytes);
        WriteTable(bytes);
        std::vector<uint8_t> read;
        std::string error;
        const bool ok = ReadPoliticalMapTable(read, &error);
        if (*c.mention == 0) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(read, fBytes);
        } else {
            EXPECT_FALSE(ok);
            // A refused table must hand back no bytes at all, not the part that was read before
            // the fault.
            EXPECT_TRUE(read.empty());
            EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        }
    }
    std::filesystem::remove(fFolder / "political.map");
    std::vector<uint8_t> read;
    std::string error;
    EXPECT_FALSE(ReadPoliticalMapTable(read, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(BuiltInMapTest, LoadingMakesAFlatWorldWithItsSeasAndItsReport)
{
    WriteTable(fBytes);
    InstallGameMapMaker(true);
    TMapMgr map;
    map.InitNew();
    gMapMgr = &map;
    std::string error;
    ASSERT_TRUE(LoadBuiltInMap(map, &error)) << error;
    EXPECT_EQ(map.fMapMade, 1);
    EXPECT_EQ(map.fFlat, 1);
    EXPECT_EQ(map.fProvinces[224].fOwner, 7);
    ASSERT_NE(gOcean, nullptr);
    EXPECT_GT(gOcean->GetZoneCount(), 1);
    // A map without faults still gets a report, holding just the heading and the closing line.
    EXPECT_EQ(Report(), "Map verfication check\n\nEnd of verification check\n");

    // A world once made is kept: the table is not read again.
    std::filesystem::remove(fFolder / "political.map");
    // With the file gone a second reading would fail, so success together with an unchanged tile
    // shows that the load left the made world alone.
    const TileRec before = map.fTiles[500];
    EXPECT_TRUE(LoadBuiltInMap(map, &error));
    EXPECT_EQ(std::memcmp(&before, &map.fTiles[500], sizeof(TileRec)), 0);
    // TearDown frees whatever gMapMgr points to, and this map is a local that no longer exists by
    // then.
    gMapMgr = nullptr;
}

TEST_F(BuiltInMapTest, TheReportNamesEveryBadTileAndCrowdedProvince)
{
    TMapMgr map;
    map.InitNew();
    map.Reset();
    // Starts from open sea in zone 23 with no province, which the report has nothing to say about,
    // so each line expected below comes from a fault planted here.
    for (int i = 0; i < kNumTiles; ++i) {
        TileRec& t = map.fTiles[size_t(i)];
        t.fTerrain = kSeaTerrain;
        t.fOwner = 23;
        t.fProvince = -1;
    }
    // The owner is narrowed to a signed byte, which is how a country can come out negative in the
    // report.
    auto land = [&map](int tile, int owner, int province) {
        TileRec& t = map.fTiles[size_t(tile)];
        t.fTerrain = 0;
        t.fOwner = int8_t(owner);
        t.fProvince = int16_t(province);
    };
    map.fTiles[3].fTerrain = 9;  // bad terrain, then read as land of zone 23's byte
    map.fTiles[4].fOwner = 5;    // a sea tile of a country
    map.fTiles[5].fProvince = 7; // a sea tile in a province
    land(6, -56, 10);            // a byte of 200 read as a country
    land(7, 2, 400);             // a province past the last
    // Province 32 is country 1's own, so owner and province are both in order and the only fault
    // is the count of 33 tiles.
    for (int i = 0; i < 33; ++i) land(1000 + i, 1, 32);
    // Tile faults come first in tile order, then the provinces. Tile 3 gets three lines because
    // terrain 9 is not sea, so its owner 23 and province -1 are then judged as a land tile's. The
    // text is compared whole, including the space that ends each tile line.
    const std::string expected = "Map verfication check\n\n"
                                 "Tile 3 bad terrain: 9 \n"
                                 "Tile 3 bad country: 23 \n"
                                 "Tile 3 bad province: -1 \n"
                                 "Tile 4 bad seazone ID: 5 \n"
                                 "Tile 5 has province ID: 7 \n"
                                 "Tile 6 bad country: -56 \n"
                                 "Tile 7 bad province: 400 \n"
                                 "Province 32 has too many tiles: 33\n"
                                 "End of verification check\n";
    EXPECT_EQ(MakeMapReport(map), expected);
    // The result is true although the map is full of faults: it tells whether the report was
    // written, not whether the map is good.
    ASSERT_TRUE(VerifyMap(map, (fFolder / "maperr.txt").string()));
    EXPECT_EQ(Report(), expected);

    // A report that cannot be written: the warning, and no report.
    EXPECT_FALSE(VerifyMap(map, (fFolder / "no such folder" / "maperr.txt").string()));
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText, "Nil Pointer");
}

TEST_F(BuiltInMapTest, AGameStartedWithoutAWorldIsPlayedOnTheBuiltInMap)
{
    WriteTable(fBytes);
    InstallGameMapMaker(true);
    std::vector<int> screens;
    // The hook's lambda captures nothing, so it reaches the local list through a static pointer,
    // which is set before the hook can run and cleared at the end.
    static std::vector<int>* sScreens = nullptr;
    sScreens = &screens;
    gTurnEngineHooks.fShowScreen = [](int screen, int) { sScreens->push_back(screen); };
    gSimMgr = new TSimMgr;
    gSimMgr->ResetGameFields();
    for (int16_t& kind : gSimMgr->fStartBlock.fPlayerKind) kind = kPlayerComputer;
    gSimMgr->SetDifficulty(0);
    // The phase is set by hand to start in the middle of the game's sequence. The test makes no
    // map itself, so the one checked below has to come from the game.
    gSimMgr->fPhase = kPhCitySiteSelection;
    gSimMgr->Step();
    ASSERT_NE(gMapMgr, nullptr);
    EXPECT_EQ(gMapMgr->fMapMade, 1);
    EXPECT_EQ(gMapMgr->fFlat, 1);
    EXPECT_EQ(gMapMgr->fMapName, "political");
    ASSERT_NE(gCountries[0], nullptr);
    EXPECT_EQ(gMapMgr->fProvinces[0].fOwner, 0);
    EXPECT_FALSE(Report().empty());

    // The player's turn opens the strategic map of the world made.
    TMapMgr* made = gMapMgr;
    gSimMgr->fPhase = kPhStartMap;
    gSimMgr->Step();
    EXPECT_EQ(gMapMgr, made);
    // The list covers both steps, so this also shows that making the world opened no screen.
    EXPECT_EQ(screens, std::vector<int>{2013});
    sScreens = nullptr;
}

} // namespace
