// The map view manager's political map on a small hand-made map: the province regions' squares, bridges and
// lost coastal corners, country regions, provinces not in use, the overview picture's colours and borders,
// the cell placing and the small icons' transparent copies.
#include "screens/map/UMacViewMgr.h"

#include <gtest/gtest.h>

#include "framework/UViewMgr.h"
#include "world/map/UMap.h"

namespace {

// The top-left corner of a tile's five-pixel square on the political map.
Point RegionCorner(int32_t tile)
{
    int32_t x = 0;
    int32_t y = 0;
    TileToCellOrigin(tile, 16, 0, 0, x, y);
    return Point{49 - int32_t(-0.3125f * float(x)), 45 - int32_t(-0.3125f * float(y))};
}

class MacViewMgrTest : public ::testing::Test {
protected:
    TMapMgr fMap;
    TMacViewMgr* fMgr = nullptr;

    void SetUp() override
    {
        fMap.Reset();
        for (TileRec& t : fMap.fTiles) {
            t.fTerrain = kSeaTerrain;
            t.fOwner = 30; // a sea zone
        }
        gMapMgr = &fMap;
        fMgr = new TMacViewMgr();
        gMacViewMgr = fMgr;
    }
    void TearDown() override
    {
        fMgr->Free();
        gMapMgr = nullptr;
    }
    void AddLand(int32_t province, int32_t country, std::initializer_list<int32_t> tiles)
    {
        ProvinceRec& p = fMap.fProvinces[size_t(province)];
        p.fOwner = int8_t(country);
        for (int32_t tile : tiles) {
            TileRec& t = fMap.fTiles[size_t(tile)];
            t.fTerrain = 0;
            t.fProvince = int16_t(province);
            t.fOwner = int8_t(country);
            p.fTiles[size_t(p.fTileCount++)] = int16_t(tile);
        }
    }
    bool In(Point p, int32_t region) const { return fMgr->PointInRegion(p, region); }
};

struct CellCase {
    int32_t tile, cell, originColumn, originRow;
    int32_t x, y;
};

TEST_F(MacViewMgrTest, TileToCellOriginPlacesEvenRowsHalfACellLeft)
{
    const CellCase kCases[] = {
        {0, 16, 0, 0, -8, 0},
        {1, 16, 0, 0, 8, 0},
        {108, 16, 0, 0, 0, 16},
        {215, 16, 0, 0, 1712, 16},
        {5, 32, 4, 0, 16, 0},
        {3, 32, 4, 0, 3408, 0}, // columns left of the origin wrap
        {MakeTileIndex(7, 9), 20, 0, 5, 140, 80},
    };
    for (const CellCase& c : kCases) {
        int32_t x = 0;
        int32_t y = 0;
        TileToCellOrigin(c.tile, c.cell, c.originColumn, c.originRow, x, y);
        EXPECT_EQ(x, c.x) << c.tile;
        EXPECT_EQ(y, c.y) << c.tile;
    }
}

TEST_F(MacViewMgrTest, ProvinceRegionsJoinTheirTilesAndLoseCornersBetweenTwoSeas)
{
    const int32_t a = MakeTileIndex(10, 10); // even row
    int16_t n[kNumDirections];
    fMap.GetTileNeighbors(a, n);
    const int32_t b = n[kDirSouthEast]; // the next row, touching a
    AddLand(0, 3, {a, b});
    AddLand(1, 4, {MakeTileIndex(40, 20)});
    fMgr->BuildProvinceRegions();

    const Point pa = RegionCorner(a);
    const Point pb = RegionCorner(b);
    // Each tile's square, its corners between two sea neighbours cut away.
    EXPECT_TRUE(In(Point{pa.h + 2, pa.v + 2}, kProvinceRegionBase + 0));
    EXPECT_TRUE(In(Point{pb.h + 2, pb.v + 2}, kProvinceRegionBase + 0));
    EXPECT_FALSE(In(pa, kProvinceRegionBase + 0)) << "west and north-west of a are sea";
    EXPECT_TRUE(In(Point{pa.h + 1, pa.v}, kProvinceRegionBase + 0));
    EXPECT_FALSE(In(Point{pa.h + 4, pa.v}, kProvinceRegionBase + 0)) << "east and north-east of a are sea";
    // The one-pixel bridges between the two rows: a's toward its south-east neighbour, b's toward its
    // north-west one.
    EXPECT_TRUE(In(Point{pa.h + 5, pa.v + 4}, kProvinceRegionBase + 0));
    EXPECT_TRUE(In(Point{pb.h - 1, pb.v}, kProvinceRegionBase + 0));
    // The country regions are their provinces'; a country without provinces gets an empty one.
    EXPECT_TRUE(In(Point{pa.h + 2, pa.v + 2}, 3));
    EXPECT_FALSE(In(Point{pa.h + 2, pa.v + 2}, 4));
    EXPECT_FALSE(In(RegionCorner(MakeTileIndex(40, 20)), 4)) << "a lone tile loses its corners";
    EXPECT_TRUE(
        In(Point{RegionCorner(MakeTileIndex(40, 20)).h + 2, RegionCorner(MakeTileIndex(40, 20)).v + 2}, 4));
    ASSERT_NE(fMgr->GetRegion(5), nullptr);
    EXPECT_TRUE(EmptyRgn(fMgr->GetRegion(5)));
    EXPECT_EQ(fMgr->GetRegion(kProvinceRegionBase + 2), nullptr) << "a province not in use has none";
    EXPECT_FALSE(In(Point{0, 0}, kProvinceRegionBase + 2));

    // A province whose owner byte is -1 keeps its region and is part of no country's.
    fMap.fProvinces[0].fOwner = -1;
    fMgr->BuildProvinceRegions();
    EXPECT_TRUE(In(Point{pa.h + 2, pa.v + 2}, kProvinceRegionBase + 0));
    EXPECT_FALSE(In(Point{pa.h + 2, pa.v + 2}, 3));
}

TEST_F(MacViewMgrTest, TheOverviewPaintsTwoPixelsATileAndMarksBorders)
{
    AddLand(0, 3, {MakeTileIndex(10, 10), MakeTileIndex(11, 10)});
    AddLand(1, 5, {MakeTileIndex(12, 10), MakeTileIndex(12, 11)});
    AddLand(2, 0, {MakeTileIndex(49, 30), MakeTileIndex(50, 30), MakeTileIndex(51, 30)});
    fMgr->BuildProvinceRegions(); // also the country regions and the overview
    ASSERT_NE(fMgr->fOverviewMap, nullptr);
    const os::Image& o = *fMgr->fOverviewMap->fImage;
    const uint8_t sea = uint8_t(TViewMgr::GetPaletteIndex(50));
    const uint8_t c3 = uint8_t(TViewMgr::GetPaletteIndex(3));
    const uint8_t c5 = uint8_t(TViewMgr::GetPaletteIndex(5));
    EXPECT_EQ(o.GetPixel(0, 0), sea);
    EXPECT_EQ(o.GetPixel(21, 21), c3);
    // Country 0's land takes colour code 62; an odd row lies one pixel further right.
    EXPECT_EQ(o.GetPixel(100, 60), uint8_t(TViewMgr::GetPaletteIndex(62)));
    EXPECT_EQ(o.GetPixel(25, 22), c5);
    // A pixel whose upper or lower neighbour differs takes its left neighbour's colour where that differs,
    // else its right neighbour's: (24, 20) has sea above and country 3 to its left; (25, 23) sea below and
    // to its left; (26, 23) sea below, country 5 to its left and sea to its right.
    EXPECT_EQ(o.GetPixel(24, 20), c3);
    EXPECT_EQ(o.GetPixel(25, 23), sea);
    EXPECT_EQ(o.GetPixel(26, 23), sea);
    EXPECT_EQ(fMap.fMinimapReady, 1);
}

TEST_F(MacViewMgrTest, SmallIconsSkipTheTransparentIndex)
{
    NewGWorld(&fMgr->fCommodityIconStrip, 8, Rect{0, 0, 736, 24});
    os::Image& strip = *fMgr->fCommodityIconStrip->fImage;
    strip.Fill(16);
    for (int32_t x = 0; x < 32; ++x) strip.SetPixel(64 + x, 5, 7); // one row of icon 2
    os::Image destination(100, 50);
    destination.Fill(3);
    fMgr->DrawCommodityIcon(destination, 2, 10, 4);
    int32_t changed = 0;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if (destination.GetPixel(x, y) != 3) ++changed;
    EXPECT_EQ(changed, 32);
    // Nothing for a resource without a picture or a level of 0.
    destination.Fill(3);
    fMgr->DrawResourceIcon(destination, 5, 2, 0, 0);
    fMgr->DrawResourceIcon(destination, 2, 0, 0, 0);
    EXPECT_EQ(destination.Hash(), [] {
        os::Image plain(100, 50);
        plain.Fill(3);
        return plain.Hash();
    }());
    EXPECT_EQ(ResourceIconBaseColumn(22), 456);
    EXPECT_EQ(ResourceIconBaseColumn(19), -1);
}

} // namespace
