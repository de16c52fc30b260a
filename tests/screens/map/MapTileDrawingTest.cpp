// A tile's layers above its terrain on the strategic map view: capitals show no resources, the start-site
// choice shows no towns, a flat map's far edge is off the map, a country border is drawn in both countries'
// colours, and a sea-zone boundary across the east-west seam is drawn unfolded.
#include <gtest/gtest.h>

#include "framework/DisplayMgr.h"
#include "framework/UViewMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "tests/screens/map/StubMapFrame.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"

namespace {

constexpr uint8_t kObjectValue = 55;   // every pixel of the unit and object strip
constexpr uint8_t kResourceValue = 77; // every pixel of the resource icons
constexpr uint8_t kOffMapValue = 255;

// A superview that answers as the map frame in a mode.
class StubFrame : public TView, public TStubMapFrame {
public:
    int32_t fMode = kMapModeNone;
    int32_t GetMapMode() const override { return fMode; }
};

class MapTileDrawingTest : public ::testing::Test {
protected:
    TMapMgr fMap;
    TMapDialog* fView = nullptr;
    GWorldPtr fScreenWorld = nullptr;
    TMacViewMgr* fArt = nullptr;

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
        fArt = new TMacViewMgr();
        gMacViewMgr = fArt;
        NewGWorld(&fArt->fOverlayStrip, 8, Rect{0, 0, kOverlayStripWidth, 64});
        fArt->fOverlayStrip->fImage->Fill(kObjectValue);
        NewGWorld(&fArt->fResourceIconStrip, 8, Rect{0, 0, 2000, kResourceIconHeight});
        fArt->fResourceIconStrip->fImage->Fill(kResourceValue);
        fView = new TMapDialog();
        fView->fSize = Point{kMapViewWidth, kMapViewHeight};
        fView->PostCreate(0);
        SetOrigin(20, 20);
    }
    void TearDown() override
    {
        fView->fSuperView = nullptr;
        fView->Free();
        fArt->Free();
        gOcean = nullptr;
        gScreenWorld = nullptr;
        DisposeGWorld(fScreenWorld);
        gMapMgr = nullptr;
    }
    void SetOrigin(int32_t column, int32_t row)
    {
        fView->fOriginX = 64 * column;
        fView->fOriginY = 64 * row;
    }
    void DrawAll() { fView->Draw(Rect{0, 0, kMapViewWidth, kMapViewHeight}); }
    // How many pixels of the tile's cached picture have the value (the picture rendered anew).
    int32_t Count(int32_t tile, uint8_t value)
    {
        fView->UncacheTile(tile);
        DrawAll();
        const int32_t slot = TileCacheSlot(tile);
        EXPECT_GE(slot, 0) << tile;
        if (slot < 0) return -1;
        const os::Image& strip = *fView->fTileStrip->fImage;
        int32_t n = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) n += strip.GetPixel(64 * slot + x, y) == value;
        return n;
    }
    TileRec& Tile(int32_t tile) { return fMap.fTiles[size_t(tile)]; }
};

TEST_F(MapTileDrawingTest, ACapitalShowsNoResourcesAndTheStartSiteChoiceShowsNoTowns)
{
    const int32_t tile = MakeTileIndex(22, 22);
    TileRec& t = Tile(tile);
    t.fResource[0] = 1;
    t.fResourceLevels = 2; // surface level 2: the levelled icon
    EXPECT_GT(Count(tile, kResourceValue), 0);
    EXPECT_EQ(Count(tile, kObjectValue), 0);

    t.fFlags = kTileNationalCapital | kTileSettlementDrawn;
    t.fFirstOwner = 0;
    EXPECT_EQ(Count(tile, kResourceValue), 0) << "a capital never shows resources";
    EXPECT_GT(Count(tile, kObjectValue), 0) << "the capital's picture";

    // A port: its town picture, but not while the start site is chosen.
    t.fFlags = kTilePort;
    EXPECT_GT(Count(tile, kObjectValue), 0);
    StubFrame frame;
    frame.fMode = kMapModeStartSite;
    fView->fSuperView = &frame;
    EXPECT_EQ(Count(tile, kObjectValue), 0);
    frame.fMode = kMapModeNone;
    EXPECT_GT(Count(tile, kObjectValue), 0);
    fView->fSuperView = nullptr;
}

// A capital copies its picture and its fort's from the cells the map manager names, transparently: each cell
// here has its own value (towns on the left, forts on the right), the rest of the strip is transparent.
TEST_F(MapTileDrawingTest, ACapitalTakesItsTownAndFortPicturesFromTheirCells)
{
    os::Image& objects = *fArt->fOverlayStrip->fImage;
    objects.Fill(16);
    for (int32_t cell = 24; cell < 42; ++cell) {
        const int32_t left = cell >= 35 && cell <= 37 ? 36 : 4; // forts right of the towns, as drawn
        for (int32_t y = 8; y < 56; ++y)
            for (int32_t x = left; x < left + 24; ++x) objects.SetPixel(64 * cell + x, y, uint8_t(100 + cell));
    }
    const int32_t tile = MakeTileIndex(22, 22);
    TileRec& t = Tile(tile);
    t.fProvince = 3;
    struct CapitalCase {
        uint16_t flags;
        int8_t firstOwner;
        uint8_t fortLevel;
        int32_t townCell, fortCell; // -1 none
    };
    const CapitalCase kCases[] = {
        {kTileNationalCapital, 0, 0, 27, -1},
        {kTileNationalCapital, 9, 0, 39, -1}, // a minor nation's capital
        {kTileProvinceCapital, 9, 1, 38, 35},
        {kTileNationalCapital, 2, 2, 27, 36},
        {kTileNationalCapital, 12, 3, 39, 37},
    };
    for (const CapitalCase& c : kCases) {
        SCOPED_TRACE(c.townCell * 100 + c.fortLevel);
        t.fFlags = c.flags;
        t.fFirstOwner = c.firstOwner;
        fMap.fProvinces[3].fFortLevel = c.fortLevel;
        for (int32_t cell = 24; cell < 42; ++cell) {
            const bool shown = cell == c.townCell || cell == c.fortCell;
            EXPECT_EQ(Count(tile, uint8_t(100 + cell)) > 0, shown) << "cell " << cell;
        }
        EXPECT_EQ(Count(tile, 16), 0) << "the transparent index is never copied";
    }
}

TEST_F(MapTileDrawingTest, AFlatMapsFarEdgeIsOffTheMapWhileTheViewIsEastOfTheMiddle)
{
    fMap.fFlat = 1;
    const int32_t westEdge = MakeTileIndex(0, 22);
    fView->ScrollTo(kFlatLastColumn, 20, 0); // columns 101-107, then 0 and 1 at the right
    ASSERT_GE(fView->GetCenterTile() % kMapColumns, 55);
    EXPECT_EQ(Count(westEdge, kOffMapValue), 64 * 64);
    // Its resources are not drawn over the off-map picture.
    Tile(westEdge).fResource[0] = 1;
    Tile(westEdge).fResourceLevels = 2;
    EXPECT_EQ(Count(westEdge, kResourceValue), 0);
    // West of the middle the same tile is land again.
    fView->ScrollTo(kFlatFirstColumn, 20, 0);
    SetOrigin(0, 20);
    ASSERT_LT(fView->GetCenterTile() % kMapColumns, 54);
    EXPECT_EQ(Count(westEdge, kOffMapValue), 0);
}

TEST_F(MapTileDrawingTest, ACountryBorderIsDrawnInBothCountriesColours)
{
    const int32_t tile = MakeTileIndex(22, 22);
    int16_t n[kNumDirections];
    fMap.GetTileNeighbors(tile, n);
    Tile(tile).fOwner = 1;
    Tile(n[kDirEast]).fOwner = 2;
    Tile(tile).fCountryEdges = DirectionBit(kDirEast);
    const uint8_t own = uint8_t(TViewMgr::GetPaletteIndex(1));
    const uint8_t other = uint8_t(TViewMgr::GetPaletteIndex(2));
    ASSERT_NE(own, other);
    fView->UncacheTile(tile);
    DrawAll();
    const int32_t slot = TileCacheSlot(tile);
    ASSERT_GE(slot, 0);
    const os::Image& strip = *fView->fTileStrip->fImage;
    int32_t inner = 0;
    int32_t outer = 0;
    int32_t elsewhere = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t v = strip.GetPixel(64 * slot + x, y);
            if (v != own && v != other) continue;
            if (x < 44) ++elsewhere;
            (v == own ? inner : outer) += 1;
            // The own country's line lies west of the neighbour's.
            if (v == own) {
                EXPECT_LE(x, 57) << x << "," << y;
            } else {
                EXPECT_GE(x, 55) << x << "," << y;
            }
        }
    EXPECT_GT(inner, 40);
    EXPECT_GT(outer, 40);
    EXPECT_EQ(elsewhere, 0) << "the east border keeps to the tile's east side";
}

TEST_F(MapTileDrawingTest, ASeaZoneBoundaryAcrossTheSeamIsDrawnUnfolded)
{
    TOcean ocean;
    ocean.fSegments.push_back(ZoneSegment{214, 21, 2, 22});
    gOcean = &ocean;
    SetOrigin(0, 20);
    gScreenWorld->fImage->Fill(0);
    DrawAll();
    const uint8_t line = uint8_t(TViewMgr::GetPaletteIndex(60));
    const os::Image& drawing = *gScreenWorld->fImage;
    int32_t west = 0;
    int32_t east = 0;
    for (int32_t y = 0; y < drawing.Height(); ++y)
        for (int32_t x = 0; x < drawing.Width(); ++x)
            if (drawing.GetPixel(x, y) == line) (x < 200 ? west : east) += 1;
    EXPECT_GT(west, 50) << "the short way across the seam, at the west edge";
    EXPECT_EQ(east, 0) << "not across the whole screen";
    ocean.fSegments.clear();
}

} // namespace
