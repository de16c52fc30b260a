// The strategic map's speed: one tile's thirteen hex-edge copies from the terrain art into the tile strip, a
// tile rendered in full (base, six edges), and the map view's composition of a whole view from a cold cache,
// a warm one and after a scroll by one column.
#include <benchmark/benchmark.h>

#include "framework/DisplayMgr.h"
#include "screens/map/HexEdgeCopies.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "world/map/UMap.h"

namespace {

void BM_HexEdgeCopiesOfOneTile(benchmark::State& state)
{
    os::Image art(kTerrainStripWidth, 64);
    os::Image strip(kTileStripWidth, 64);
    art.Fill(7);
    const HexSourceSquare from = HexSourceSquareOf(art, 640, 0);
    const HexSquare to = HexSquareOf(strip, 64 * 45, 0);
    for (auto _ : state) {
        for (int32_t r = 0; r < kHexRegionCount; ++r) CopyHexRegion(HexRegion(r), from, to);
        benchmark::DoNotOptimize(strip.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kHexRegionCount);
}
BENCHMARK(BM_HexEdgeCopiesOfOneTile);

// A map of hills joined on every side, a terrain strip and a map view over the shared screen world.
struct MapFixture {
    TMapMgr map;
    GWorldPtr screen = nullptr;
    TMacViewMgr* mgr = new TMacViewMgr();
    TMapDialog* view = nullptr;
    MapFixture()
    {
        map.Reset();
        for (TileRec& t : map.fTiles) {
            t.fTerrain = 2;
            t.fTerrainClass = 2;
            t.fSameClassLinks = 0x3F;
        }
        gMapMgr = &map;
        gMacViewMgr = mgr;
        NewGWorld(&mgr->fTerrainStrip, 8, Rect{0, 0, kTerrainStripWidth, 64});
        NewGWorld(&screen, 8, Rect{-64, -64, 640, 544});
        gScreenWorld = screen;
        view = new TMapDialog();
        view->fSize = Point{kMapViewWidth, kMapViewHeight};
        view->PostCreate(0);
    }
    ~MapFixture()
    {
        view->Free();
        mgr->Free();
        gScreenWorld = nullptr;
        DisposeGWorld(screen);
        gMapMgr = nullptr;
    }
};

void BM_RenderOneTile(benchmark::State& state)
{
    MapFixture f;
    for (auto _ : state) f.view->RenderTile(MakeTileIndex(10, 10), 0, 64 * 3);
}
BENCHMARK(BM_RenderOneTile);

void BM_ComposeViewColdCache(benchmark::State& state)
{
    MapFixture f;
    const Rect all{0, 0, kMapViewWidth, kMapViewHeight};
    for (auto _ : state) {
        f.view->ResetTileCache();
        f.view->Draw(all);
    }
}
BENCHMARK(BM_ComposeViewColdCache);

void BM_ComposeViewWarmCache(benchmark::State& state)
{
    MapFixture f;
    const Rect all{0, 0, kMapViewWidth, kMapViewHeight};
    f.view->Draw(all);
    for (auto _ : state) f.view->Draw(all);
}
BENCHMARK(BM_ComposeViewWarmCache);

void BM_ComposeViewAfterScrollingOneColumn(benchmark::State& state)
{
    MapFixture f;
    const Rect all{0, 0, kMapViewWidth, kMapViewHeight};
    int32_t column = 0;
    f.view->Draw(all);
    for (auto _ : state) {
        column = (column + 1) % kMapColumns;
        f.view->ScrollTo(column, 20, 0);
        f.view->Draw(all);
    }
}
BENCHMARK(BM_ComposeViewAfterScrollingOneColumn);

} // namespace
