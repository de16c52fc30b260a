// The built-in political map: its text form, the bytes the data set writes, and the world the map's
// set-up makes of them (one province per country, capitals, land groups, coal and iron).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/SeededRandom.h"
#include "tools/DataSet.h"
#include "world/MapSetup.h"
#include "world/UMap.h"

namespace {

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
    SeededRandom draws(1815);
    ASSERT_TRUE(MakeMap(map, MapSource::kPoliticalMap, "", bytes, draws, &error)) << error;
    EXPECT_EQ(map.fMapMade, 1);
    std::set<int> groups;
    for (int c = 0; c < 23; ++c) {
        const int province = c < 7 ? c * 32 : c * 8 + 168;
        const ProvinceRec& p = map.fProvinces[size_t(province)];
        EXPECT_EQ(p.fOwner, c);
        EXPECT_GT(p.fTileCount, 0) << c;
        ASSERT_TRUE(IsValidTile(p.fCapitalTile)) << c;
        EXPECT_EQ(map.fTiles[size_t(p.fCapitalTile)].fProvince, province);
        EXPECT_EQ(map.fTiles[size_t(p.fCapitalTile)].fFlags, 34);
        EXPECT_GE(p.fLandGroup, 0) << c;
        groups.insert(p.fLandGroup);
    }
    // Several continents and islands, not one land mass.
    EXPECT_GT(groups.size(), 3u);
    EXPECT_EQ(map.fProvinces[224].fOwner, 7);
    EXPECT_EQ(map.fProvinces[192].fOwner, 6);
    const TileRec* sea = map.GetTile(0);
    EXPECT_EQ(sea->fTerrain, kSeaTerrain);
    EXPECT_EQ(sea->fProvince, -1);
}

} // namespace
