// The strategic map screen's redraw: a whole view composed from a warm tile cache on a map whose tiles carry
// borders, rails, rivers, towns and resources, set against a plain copy of the same bytes (the 80 tile
// pictures of a view into the drawing world); and one such tile rendered with all its layers.
#include <benchmark/benchmark.h>

#include "framework/DisplayMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "world/map/UMap.h"

namespace {

struct LayeredMap {
    TMapMgr map;
    GWorldPtr screen = nullptr;
    TMacViewMgr* mgr = new TMacViewMgr();
    TMapDialog* view = nullptr;
    LayeredMap()
    {
        map.Reset();
        for (int32_t i = 0; i < kNumTiles; ++i) {
            TileRec& t = map.fTiles[size_t(i)];
            t.fTerrain = 2;
            t.fTerrainClass = 2;
            t.fSameClassLinks = 0x3F;
            t.fOwner = int8_t((i / 5) % 7);
            t.fCountryEdges = 0x07;
            t.fProvinceEdges = 0x02;
            t.fRails = 0x09;
            t.fPiece = 14;
            t.fResource[0] = 1;
            t.fResourceLevels = 0x12;
            if (i % 11 == 0) t.fFlags = kTilePort;
        }
        gMapMgr = &map;
        gMacViewMgr = mgr;
        NewGWorld(&mgr->fTerrainStrip, 8, Rect{0, 0, kTerrainStripWidth, 64});
        NewGWorld(&mgr->fOverlayStrip, 8, Rect{0, 0, kOverlayStripWidth, 64});
        NewGWorld(&mgr->fResourceIconStrip, 8, Rect{0, 0, 2000, kResourceIconHeight});
        NewGWorld(&screen, 8, Rect{-64, -64, 640, 544});
        gScreenWorld = screen;
        view = new TMapDialog();
        view->fSize = Point{kMapViewWidth, kMapViewHeight};
        view->PostCreate(0);
        view->ScrollTo(20, 20, 0);
    }
    ~LayeredMap()
    {
        view->Free();
        mgr->Free();
        gScreenWorld = nullptr;
        DisposeGWorld(screen);
        gMapMgr = nullptr;
    }
};

// The map's whole view redrawn with nothing changed: every tile's picture comes from the cache.
void BM_MapScreenRedrawFromTheCache(benchmark::State& state)
{
    LayeredMap f;
    const Rect all{0, 0, kMapViewWidth, kMapViewHeight};
    f.view->Draw(all);
    const int32_t rendered = f.view->fRenderCount;
    for (auto _ : state) f.view->Draw(all);
    if (f.view->fRenderCount != rendered) state.SkipWithError("a redraw with no change rendered tiles");
    state.SetBytesProcessed(state.iterations() * 80 * 64 * 64);
}
BENCHMARK(BM_MapScreenRedrawFromTheCache);

// The yardstick: the same 80 tile pictures copied from a strip into a world of the drawing world's size.
void BM_CopyOfTheSameBytes(benchmark::State& state)
{
    os::Image strip(kTileStripWidth, 64);
    os::Image drawing(704, 608);
    strip.Fill(3);
    for (auto _ : state) {
        for (int32_t k = 0; k < 80; ++k)
            os::CopyBlock(strip, 64 * k, 0, drawing, 64 * (k % 10), drawing.BufferRowOf(64 * (k / 10) + 63),
                          64, 64);
        benchmark::DoNotOptimize(drawing.Bits());
    }
    state.SetBytesProcessed(state.iterations() * 80 * 64 * 64);
}
BENCHMARK(BM_CopyOfTheSameBytes);

void BM_RenderATileWithEveryLayer(benchmark::State& state)
{
    LayeredMap f;
    for (auto _ : state) f.view->RenderTile(MakeTileIndex(22, 22), 0, 64 * 3);
}
BENCHMARK(BM_RenderATileWithEveryLayer);

} // namespace
