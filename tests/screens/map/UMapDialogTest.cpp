// The strategic map view: pointer to tile, tile to pixel, scrolling on wrapped and flat maps, edge steps,
// and the tile cache's bookkeeping and composition.
#include "screens/map/UMapDialog.h"

#include <gtest/gtest.h>

#include "framework/DisplayMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "world/map/UMap.h"

namespace {

class MapDialogTest : public ::testing::Test {
protected:
    TMapMgr fMap;
    TMapDialog* fView = nullptr;
    GWorldPtr fScreenWorld = nullptr;

    void SetUp() override
    {
        fMap.Reset();
        for (TileRec& t : fMap.fTiles) {
            t.fTerrain = 0;
            t.fTerrainClass = 1;
        }
        gMapMgr = &fMap;
        TMapDialog::sHalfRow = 0;
        TMapDialog::sHalfColumn = 0;
        NewGWorld(&fScreenWorld, 8, Rect{-64, -64, 640, 544});
        gScreenWorld = fScreenWorld;
        fView = new TMapDialog();
        fView->fSize = Point{kMapViewWidth, kMapViewHeight};
        fView->PostCreate(0);
    }
    void TearDown() override
    {
        fView->Free();
        gScreenWorld = nullptr;
        DisposeGWorld(fScreenWorld);
        gMapMgr = nullptr;
        TMapDialog::sHalfRow = 0;
        TMapDialog::sHalfColumn = 0;
    }
    void SetOrigin(int32_t column, int32_t row)
    {
        fView->fOriginX = 64 * column;
        fView->fOriginY = 64 * row;
    }
    int32_t LeftColumn() const { return fView->fOriginX / 64; }
    int32_t TopRow() const { return fView->fOriginY / 64; }
    void DrawAll() { fView->Draw(Rect{0, 0, kMapViewWidth, kMapViewHeight}); }
    // Every tile's slot byte names an entry that names the tile, and every entry names a tile whose byte is
    // it.
    void ExpectCacheConsistent()
    {
        for (int32_t t = 0; t < kNumTiles; ++t) {
            const int32_t slot = TileCacheSlot(t);
            if (slot >= 0) EXPECT_EQ(fView->fTileCache[size_t(slot)].fTile, t) << "tile " << t;
        }
        for (int32_t k = 0; k < kTileCacheSlots; ++k) {
            const int32_t tile = fView->fTileCache[size_t(k)].fTile;
            if (tile >= 0) EXPECT_EQ(TileCacheSlot(tile), k) << "slot " << k;
        }
    }
};

struct PointCase {
    int32_t originColumn, originRow;
    Point point;
    int32_t column, row, quadrant;
};

TEST_F(MapDialogTest, PointToTileFollowsTheShiftedRowsAndTheWrap)
{
    const PointCase kCases[] = {
        {0, 0, {0, 0}, 0, 0, kQuadrantUpperLeft},
        {0, 0, {100, 40}, 1, 0, kQuadrantLowerRight},
        {0, 0, {31, 31}, 0, 0, kQuadrantUpperLeft},
        {0, 0, {32, 32}, 0, 0, kQuadrantLowerRight},
        {0, 0, {10, 70}, 107, 1, kQuadrantUpperRight}, // left 32 pixels of an odd row: the previous column
        {0, 0, {31, 127}, 107, 1, kQuadrantLowerRight},
        {0, 0, {32, 64}, 0, 1, kQuadrantUpperLeft},
        {0, 0, {95, 127}, 0, 1, kQuadrantLowerRight},
        {0, 0, {63, 127}, 0, 1, kQuadrantLowerLeft},
        {0, 0, {96, 64}, 1, 1, kQuadrantUpperLeft},
        {107, 0, {100, 0}, 0, 0, kQuadrantUpperRight}, // past the east end: column 0 again
        {107, 1, {0, 0}, 106, 1, kQuadrantUpperRight},
        {50, 53, {10, 447}, 49, 59, kQuadrantLowerRight},
        {50, 53, {10, 500}, 50, 59, kQuadrantLowerLeft}, // below the last row: held to row 59
    };
    for (const PointCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.originColumn << "," << c.originRow << " point "
                                        << c.point.h << "," << c.point.v);
        SetOrigin(c.originColumn, c.originRow);
        int32_t column = -9;
        int32_t row = -9;
        int32_t quadrant = -9;
        fView->PointToTile(c.point, column, row, quadrant);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(quadrant, c.quadrant);
    }
}

struct ViewPointCase {
    int32_t tile;
    Point origin;
    int32_t scale;
    int32_t x, y;
};

TEST_F(MapDialogTest, TileToViewPointWrapsAroundTheWorld)
{
    const ViewPointCase kCases[] = {
        {0, {0, 0}, 1, 0, 0},
        {1, {0, 0}, 1, 64, 0},
        {108, {0, 0}, 1, 32, 64},
        {215, {0, 0}, 1, -32, 64}, // an odd row's last column hangs half into the view's left edge
        {107, {0, 0}, 1, 6848, 0}, // an even row's last column lies wholly outside
        {0, {6848, 0}, 1, 64, 0},  // seen from the east end, column 0 follows column 107
        {108, {6848, 0}, 1, 96, 64},
        {109, {6848, 64}, 1, 160, 0},
        {2, {0, 0}, 2, 64, 0},
        {MakeTileIndex(10, 20), {640, 1280}, 1, 0, 0},
    };
    for (const ViewPointCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " origin " << c.origin.h);
        int32_t x = 0;
        int32_t y = 0;
        fView->TileToViewPoint(c.tile, c.origin, y, x, c.scale);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // The hit test and the placing agree: the pixel a tile is drawn at is the tile under the pointer.
    for (int32_t tile : {0, 1, 108, 215, 5000, 6479}) {
        SetOrigin(0, std::min(tile / kMapColumns, kLastTopRow));
        int32_t x = 0;
        int32_t y = 0;
        fView->TileToViewPoint(tile, Point{fView->fOriginX, fView->fOriginY}, y, x, 1);
        int32_t column = 0;
        int32_t row = 0;
        int32_t quadrant = 0;
        fView->PointToTile(Point{x + 40, y + 10}, column, row, quadrant);
        EXPECT_EQ(MakeTileIndex(column, row), tile);
    }
}

struct ScrollCase {
    bool flat;
    int32_t column, row;
    int32_t leftColumn, topRow;
};

TEST_F(MapDialogTest, ScrollToWrapsOrHoldsTheColumnAndHoldsTheRow)
{
    const ScrollCase kCases[] = {
        {false, -1, 70, 107, 53}, {true, -1, 70, 1, 53},   {false, 108, 5, 0, 5},   {false, 107, 0, 107, 0},
        {true, 0, 0, 1, 0},       {true, 101, 0, 101, 0},  {true, 102, -4, 101, 0}, {true, 150, 60, 101, 53},
        {false, 50, 53, 50, 53},  {false, 50, 54, 50, 53},
    };
    for (const ScrollCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.flat ? "flat " : "wrapped ") << c.column << "," << c.row);
        fMap.fFlat = c.flat ? 1 : 0;
        fView->ScrollTo(c.column, c.row, 0);
        EXPECT_EQ(LeftColumn(), c.leftColumn);
        EXPECT_EQ(TopRow(), c.topRow);
        // The next map screen opens at the same place.
        EXPECT_EQ(fMap.fViewOrigin, MakeTileIndex(c.leftColumn, c.topRow));
    }
}

struct CentreCase {
    bool flat;
    int32_t column, row;
    int32_t leftColumn, topRow;
};

TEST_F(MapDialogTest, CenterOnTilePutsTheTileFourColumnsInAndThreeRowsDown)
{
    const CentreCase kCases[] = {
        {false, 50, 0, 46, 0},   // row -3 holds at 0
        {false, 2, 10, 106, 7},  // column -2 wraps
        {true, 2, 10, 1, 7},     // ... but not on a flat map
        {false, 50, 59, 46, 53}, // the last rows hold the top at 53
    };
    for (const CentreCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        fMap.fFlat = c.flat ? 1 : 0;
        fView->CenterOnTile(MakeTileIndex(c.column, c.row));
        EXPECT_EQ(LeftColumn(), c.leftColumn);
        EXPECT_EQ(TopRow(), c.topRow);
    }
    // The centre read back lies one row lower than the one centring sets.
    fMap.fFlat = 0;
    fView->CenterOnTile(MakeTileIndex(30, 20));
    EXPECT_EQ(fView->GetCenterTile(), MakeTileIndex(30, 21));
    SetOrigin(105, 55);
    EXPECT_EQ(fView->GetCenterTile(), MakeTileIndex(1, 59));
}

TEST_F(MapDialogTest, EdgeStepsMoveHalfATileAtATime)
{
    SetOrigin(10, 10);
    fView->ScrollStep(kEdgeRight);
    EXPECT_EQ(LeftColumn(), 10) << "one press shifts the picture by 32 pixels only";
    EXPECT_EQ(TMapDialog::sHalfColumn, 1);
    fView->ScrollStep(kEdgeRight);
    EXPECT_EQ(LeftColumn(), 11) << "two presses move the origin one tile";
    EXPECT_EQ(TMapDialog::sHalfColumn, 0);
    fView->ScrollStep(kEdgeBottom | kEdgeLeft);
    EXPECT_EQ(TopRow(), 10);
    EXPECT_EQ(TMapDialog::sHalfRow, 1);
    EXPECT_EQ(LeftColumn(), 10);
    EXPECT_EQ(TMapDialog::sHalfColumn, 1);
    fView->ScrollStep(kEdgeTop | kEdgeBottom); // top wins
    EXPECT_EQ(TopRow(), 10);
    EXPECT_EQ(TMapDialog::sHalfRow, 0);
}

TEST_F(MapDialogTest, ResetAndUncacheFreeSlotsAndARefreshOutsideTheViewOnlyFreesItsSlot)
{
    SetOrigin(20, 20);
    DrawAll();
    ExpectCacheConsistent();
    const int32_t visible = MakeTileIndex(22, 22);
    ASSERT_GE(TileCacheSlot(visible), 0);
    const int32_t slot = TileCacheSlot(visible);
    fView->UncacheTile(visible);
    EXPECT_EQ(TileCacheSlot(visible), -1);
    EXPECT_EQ(fView->fTileCache[size_t(slot)].fTile, -1);
    EXPECT_EQ(fView->fTileCache[size_t(slot)].fInUse, 0);

    // A tile far from the view keeps no slot after a refresh, and nothing else changes.
    const int32_t far = MakeTileIndex(80, 40);
    fMap.fTiles[size_t(far)].fSiteMarker = int8_t(slot);
    fView->fTileCache[size_t(slot)] = {1, 40, 80, int16_t(far)};
    fView->RefreshTile(far);
    EXPECT_EQ(TileCacheSlot(far), -1);
    EXPECT_EQ(fView->fTileCache[size_t(slot)].fTile, -1);

    fView->ResetTileCache();
    for (int32_t t = 0; t < kNumTiles; ++t) ASSERT_EQ(TileCacheSlot(t), -1) << t;
    for (const TileCacheEntry& e : fView->fTileCache) EXPECT_EQ(e.fTile, -1);
}

TEST_F(MapDialogTest, ATileIsRenderedOnceUntilItIsUncachedAndScrollingRendersOneLine)
{
    SetOrigin(20, 20);
    DrawAll();
    const int32_t first = fView->fRenderCount;
    EXPECT_GT(first, 60);
    EXPECT_LE(first, 80);
    DrawAll();
    EXPECT_EQ(fView->fRenderCount, first) << "a second draw renders nothing";
    fView->UncacheTile(MakeTileIndex(23, 22));
    DrawAll();
    EXPECT_EQ(fView->fRenderCount, first + 1);
    ExpectCacheConsistent();

    // One column east: the new column's rows; one row south: the new row's columns.
    int32_t before = fView->fRenderCount;
    fView->ScrollTo(21, 20, 0);
    DrawAll();
    EXPECT_LE(fView->fRenderCount - before, 8);
    EXPECT_GT(fView->fRenderCount - before, 0);
    before = fView->fRenderCount;
    fView->ScrollTo(21, 21, 0);
    DrawAll();
    EXPECT_LE(fView->fRenderCount - before, 10);
    EXPECT_GT(fView->fRenderCount - before, 0);
    ExpectCacheConsistent();
    // Across the seam too.
    fView->ScrollTo(104, 21, 0);
    DrawAll();
    before = fView->fRenderCount;
    fView->ScrollTo(105, 21, 0);
    DrawAll();
    EXPECT_LE(fView->fRenderCount - before, 8);
    ExpectCacheConsistent();
}

TEST_F(MapDialogTest, ATilesPictureIsItsBaseWithEachEdgeCutIntoItsTriangle)
{
    auto* mgr = new TMacViewMgr();
    gMacViewMgr = mgr;
    NewGWorld(&mgr->fTerrainStrip, 8, Rect{0, 0, kTerrainStripWidth, 64});
    // Cell c of the art is filled with the value c + 1.
    os::Image& art = *mgr->fTerrainStrip->fImage;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < kTerrainStripWidth; ++x) art.SetPixel(x, y, uint8_t(x / 64 + 1));
    // Hills (class 2: base cell 8, edge cell 10) joined to the east and the south-west.
    const int32_t tile = MakeTileIndex(22, 22);
    TileRec& t = fMap.fTiles[size_t(tile)];
    t.fTerrainClass = 2;
    t.fSameClassLinks = DirectionBit(kDirEast) | DirectionBit(kDirSouthWest);
    SetOrigin(20, 20);
    DrawAll();
    const int32_t slot = TileCacheSlot(tile);
    ASSERT_GE(slot, 0);
    const os::Image& strip = *fView->fTileStrip->fImage;
    int32_t base = 0;
    int32_t edge = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t v = strip.GetPixel(64 * slot + x, y);
            const bool inEdge =
                HexRegionHolds(HexRegion::kEastEdge, x, y) || HexRegionHolds(HexRegion::kSouthWestEdge, x, y);
            EXPECT_EQ(v, inEdge ? 11 : 9) << x << "," << y;
            (v == 11 ? edge : base) += 1;
        }
    EXPECT_EQ(edge, 992 + 528);
    EXPECT_EQ(base, 4096 - 992 - 528);

    // The composed map shows the cached picture at the tile's place (view point + 64 in the shared world).
    int32_t x = 0;
    int32_t y = 0;
    fView->TileToViewPoint(tile, Point{fView->fOriginX, fView->fOriginY}, y, x, 1);
    const os::Image& drawing = *gScreenWorld->fImage;
    for (int32_t py = 0; py < 64; py += 7)
        for (int32_t px = 0; px < 64; px += 7)
            EXPECT_EQ(drawing.GetPixel(x + 64 + px, y + 64 + py), strip.GetPixel(64 * slot + px, py));
    mgr->Free();
    EXPECT_EQ(gMacViewMgr, nullptr);
}

} // namespace
