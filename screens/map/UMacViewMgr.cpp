// The map view manager: picture strips, worlds, the overview picture and the political map's regions.
#include "screens/map/UMacViewMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/UArtWorlds.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/hooks/MapViewHooks.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/TechHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/UMapper.h"

TMacViewMgr* gMacViewMgr = nullptr;

const os::RuntimeClass TMacViewMgr::kRuntimeClass = os::DeclareClass<TMacViewMgr, TObject>("TMacViewMgr");
static const os::ClassRegistrar sRegisterTMacViewMgr(TMacViewMgr::kRuntimeClass);

namespace {

constexpr const char* kSource = "UMacViewMgr";
constexpr int16_t kTransparentIndex = 16;
constexpr int32_t kEveryMachineAndThis = -3;
constexpr int32_t kNetworkHost = 1;
constexpr int32_t kNetworkClient = 2;
constexpr int32_t kTechSecondPictureEra = 15;
constexpr int32_t kTechThirdPictureEra = 24;
constexpr int32_t kPicturesPerEra = 7;
constexpr int32_t kSpecialResourceColumn = 1026; // after the 27th cell of the resource icons
constexpr int32_t kCompiledRowBytes = 5760;
constexpr int32_t kOverviewBackgroundCode = 50;
constexpr int32_t kOverviewUnclaimedCode = 62; // land of country 0's byte
constexpr int32_t kRegionTileSize = 5;         // the political map: five pixels a tile
constexpr int32_t kRegionLeft = 49;
constexpr int32_t kRegionTop = 45;

// A run of strip cells: pictures first..last, or a blank cell where a picture is skipped.
struct StripRun {
    int16_t fFirst;
    int16_t fLast;
};
constexpr StripRun kTerrainCells[] = {{10000, 10041}, {10094, 10097}, {10100, 10103}, {10110, 10110}};
constexpr StripRun kOverlayCells[] = {{400, 426}, {550, 557}, {560, 562}, {10104, 10105}, {578, 579}};
constexpr int16_t kOverlaySkipped[] = {405, 414, 423};

// The resource icons' base columns by commodity code 0-22, -1 none.
constexpr int16_t kResourceBase[23] = {0,  798, 114, 228, 342, -1, 684, -1, -1,  -1,  -1, -1,
                                       -1, -1,  -1,  -1,  -1,  0,  0,   -1, 798, 570, 456};

GWorldPtr NewMapWorld(int32_t width, int32_t height)
{
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, width, height};
    if (gDisplayMgr)
        gDisplayMgr->NewWorld(&world, 8, bounds);
    else
        NewGWorld(&world, 8, bounds);
    return world;
}

void DisposeWorld(GWorldPtr& world)
{
    TDisplayMgr::DisposeWorld(&world);
    world = nullptr;
}

// Draws the picture at (x, y) of the current world; a missing picture leaves the place as it was.
void DrawPictureAt(int16_t id, int32_t x, int32_t y)
{
    if (!PictureExists(id)) return;
    PicHandle picture = GetPicture(id);
    if (!picture || !*picture) return;
    Rect frame = (*picture)->fFrame;
    frame = {frame.left + x, frame.top + y, frame.right + x, frame.bottom + y};
    DrawPicture(picture, frame);
    DisposePicture(picture);
}

// A strip of cells drawn from the runs' pictures. A skipped picture keeps its cell, blank, since the map's
// picture offsets count it. A strip only ever copied transparently starts as the transparent index, so a
// blank cell or a missing picture draws nothing rather than a white square.
GWorldPtr MakeCellStrip(int32_t width, int32_t height, std::span<const StripRun> runs, int32_t cellWidth,
                        std::span<const int16_t> skipped = {}, bool transparentBlank = false)
{
    GWorldPtr world = NewMapWorld(width, height);
    if (!world) return nullptr;
    if (transparentBlank && world->fImage) world->fImage->Fill(kTransparentIndex);
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(world, nullptr);
    int32_t x = 0;
    for (const StripRun& run : runs) {
        for (int32_t id = run.fFirst; id <= run.fLast; ++id) {
            if (std::find(skipped.begin(), skipped.end(), int16_t(id)) == skipped.end())
                DrawPictureAt(int16_t(id), x, 0);
            x += cellWidth;
        }
    }
    SetGWorld(keptWorld, keptDevice);
    return world;
}

os::Image* ImageOf(GWorldPtr world)
{
    return world && world->fImage ? world->fImage.get() : nullptr;
}

// A transparent cell copy in buffer order: the cell's rows from buffer row `sourceRow` of the strip to buffer
// row `row` of the destination.
void CopyCell(GWorldPtr strip, int32_t column, int32_t sourceRow, int32_t width, int32_t height,
              os::Image& destination, int32_t x, int32_t row)
{
    const os::Image* source = ImageOf(strip);
    if (!source) return;
    os::CopyBlock(*source, column, sourceRow, destination, x, row, width, height, kTransparentIndex);
}

bool ProvinceRegionExists(const TMacViewMgr& mgr, int32_t province)
{
    return mgr.GetRegion(kProvinceRegionBase + province) != nullptr;
}

// Adds one tile of province p to the region being recorded (see BuildProvinceRegions).
void AddTileToRegion(const TMapMgr& map, int32_t tile, int32_t province)
{
    int16_t n[kNumDirections];
    map.GetTileNeighbors(tile, n);
    int32_t cx = 0;
    int32_t cy = 0;
    TileToCellOrigin(tile, 16, 0, 0, cx, cy);
    // The single-precision product, truncated toward zero, places the tile at five pixels a tile.
    const int32_t x0 = kRegionLeft - int32_t(std::trunc(-0.3125f * float(cx)));
    const int32_t y0 = kRegionTop - int32_t(std::trunc(-0.3125f * float(cy)));
    FrameRect(Rect{x0, y0, x0 + kRegionTileSize, y0 + kRegionTileSize});

    auto prov = [&](int32_t d) { return map.GetTile(n[d])->fProvince; };
    auto sea = [&](int32_t d) { return map.GetTile(n[d])->fTerrain == kSeaTerrain; };
    auto both = [&](int32_t a, int32_t b) { return n[a] >= 0 && n[b] >= 0; };
    auto pixel = [](int32_t x, int32_t y) { FrameRect(Rect{x, y, x + 1, y + 1}); };

    if (both(kDirEast, kDirSouthEast) && prov(kDirEast) != province && prov(kDirSouthEast) == province)
        pixel(x0 + 5, y0 + 4);
    if (both(kDirWest, kDirSouthWest) && sea(kDirWest) && sea(kDirSouthWest)) pixel(x0, y0 + 4);
    if (both(kDirEast, kDirNorthEast) && prov(kDirEast) != province && prov(kDirNorthEast) == province)
        pixel(x0 + 5, y0);
    if (both(kDirWest, kDirNorthWest) && sea(kDirWest) && sea(kDirNorthWest)) pixel(x0, y0);
    if (both(kDirWest, kDirSouthWest) && prov(kDirWest) != province && prov(kDirSouthWest) == province)
        pixel(x0 - 1, y0 + 4);
    if (both(kDirEast, kDirSouthEast) && sea(kDirEast) && sea(kDirSouthEast)) pixel(x0 + 4, y0 + 4);
    if (both(kDirWest, kDirNorthWest) && prov(kDirWest) != province && prov(kDirNorthWest) == province)
        pixel(x0 - 1, y0);
    if (both(kDirEast, kDirNorthEast) && sea(kDirEast) && sea(kDirNorthEast)) pixel(x0 + 4, y0);
}

} // namespace

void TileToCellOrigin(int32_t tile, int32_t cell, int32_t originColumn, int32_t originRow, int32_t& x,
                      int32_t& y)
{
    const int32_t row = tile / kMapColumns;
    y = cell * (row - originRow);
    x = cell * ((tile - originColumn + kMapColumns) % kMapColumns) - (row % 2 == 0 ? cell / 2 : 0);
}

int32_t ResourceIconBaseColumn(int32_t resource)
{
    if (resource < 0 || resource >= int32_t(std::size(kResourceBase))) return -1;
    return kResourceBase[resource];
}

TMacViewMgr::~TMacViewMgr()
{
    for (RgnHandle& region : fRegions) region = DisposeRgn(region);
    DisposeAllWorlds();
}

// ---- Pictures ----

void TMacViewMgr::BuildCommodityIconStrip()
{
    DisposeWorld(fCommodityIconStrip);
    fCommodityIconStrip = NewMapWorld(kCommodityIconCount * kCommodityIconWidth, kCommodityIconHeight);
    os::Image* strip = ImageOf(fCommodityIconStrip);
    if (!strip) return;
    strip->Fill(0);
    for (int32_t i = 0; i < kCommodityIconCount; ++i) {
        const int16_t id = int16_t(kCommodityIconPicture + i);
        if (!PictureExists(id)) continue;
        PicHandle picture = GetPicture(id);
        if (!picture || !*picture) continue;
        (*picture)->Load();
        if ((*picture)->fImage)
            CopyPictureRows(*(*picture)->fImage, fCommodityIconStrip, kCommodityIconWidth * i);
        DisposePicture(picture);
    }
}

void TMacViewMgr::LoadSmallIconStrip()
{
    DisposeWorld(fSmallIconStrip);
    fSmallIconStrip = MakeGWorldFromPicture(kSmallIconPicture);
}

void TMacViewMgr::LoadResourceIconStrip()
{
    DisposeWorld(fResourceIconStrip);
    fResourceIconStrip = MakeGWorldFromPicture(kResourceIconPicture);
}

void TMacViewMgr::LoadWorldIconStrip()
{
    DisposeWorld(fWorldIconStrip);
    fWorldIconStrip = MakeGWorldFromPicture(kWorldIconPicture);
}

void TMacViewMgr::LoadPanelPicture()
{
    DisposeWorld(fPanelPicture);
    fPanelPicture = MakeGWorldFromPicture(kPanelPicture);
}

void TMacViewMgr::BuildBannerStrip()
{
    DisposeWorld(fBannerStrip);
    fBannerStrip = NewMapWorld(kBannerStripWidth, kBannerStripHeight);
    if (!fBannerStrip) return;
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(fBannerStrip, nullptr);
    DrawPictureAt(kBannerPictureLeft, 0, 0);
    DrawPictureAt(kBannerPictureRight, 1024, 0);
    SetGWorld(keptWorld, keptDevice);
}

void TMacViewMgr::LoadCountryPictures()
{
    if (IsAutoPlayRunning() || !gTechMgr) return;
    DisposeWorld(fCountryPictureA);
    DisposeWorld(fCountryPictureB);
    const int32_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (power < 0) return;
    int32_t era = 0;
    if (gTechMgr->Owns(power, kTechThirdPictureEra))
        era = 2;
    else if (gTechMgr->Owns(power, kTechSecondPictureEra))
        era = 1;
    fCountryPictureA = MakeGWorldFromPicture(int16_t(kCountryPictureA + kPicturesPerEra * era + power));
    fCountryPictureB = MakeGWorldFromPicture(int16_t(kCountryPictureB + kPicturesPerEra * era + power));
}

void TMacViewMgr::LoadDetailWorlds()
{
    for (int32_t i = 0; i < kDetailWorldCount; ++i) {
        DisposeWorld(fDetailWorlds[size_t(i)]);
        // A missing picture ends the loading; the worlds after it stay empty.
        GWorldPtr world = MakeGWorldFromPicture(int16_t(kDetailWorldPicture + i));
        if (!world) {
            for (int32_t j = i + 1; j < kDetailWorldCount; ++j) DisposeWorld(fDetailWorlds[size_t(j)]);
            return;
        }
        // The rosters and reports read world 0 with its rows the other way round.
        if (i == 0 && world->fImage) {
            os::Image& image = *world->fImage;
            std::vector<uint8_t> row(size_t(image.Stride()));
            for (int32_t top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
                std::copy_n(image.BufferRow(top), row.size(), row.begin());
                std::copy_n(image.BufferRow(bottom), row.size(), image.BufferRow(top));
                std::copy(row.begin(), row.end(), image.BufferRow(bottom));
            }
        }
        fDetailWorlds[size_t(i)] = world;
    }
}

void TMacViewMgr::ReloadWorldPictures()
{
    DisposeWorld(fWorldIconStrip);
    LoadWorldIconStrip();
    // The map's cells, overlays, markers and world bar come from the open set as well: the strips are made
    // again, and made for the first time when a game is loaded before any map was made in this process.
    BuildMapStrips();
    // Making the strips starts an empty overview picture; the running game's map is painted into it.
    if (gMapMgr && gMapMgr->IsAllocated()) BuildOverviewMap();
}

void TMacViewMgr::LoadAllPictures()
{
    // The widgets' shared sprite worlds come with the manager's own.
    LoadSharedArtWorlds();
    BuildCommodityIconStrip();
    LoadSmallIconStrip();
    LoadResourceIconStrip();
    LoadWorldIconStrip();
    // The combat report draws from the panel picture, so it is loaded with the rest.
    LoadPanelPicture();
    BuildBannerStrip();
    LoadCountryPictures();
    LoadDetailWorlds();
}

// ---- Screen helpers ----

TView* TMacViewMgr::OpenTemplateView(int16_t templateId)
{
    TView* view = gAssetMgr ? dynamic_cast<TView*>(gAssetMgr->MakeView(templateId)) : nullptr;
    if (!view) {
        ReportNilPointer(kSource);
        return nullptr;
    }
    view->Open();
    return view;
}

void TMacViewMgr::ShowScreenAndWait(int32_t argument, ScreenWaitRecord& record)
{
    if (gViewMgr) gViewMgr->ShowScreen(kCitySiteScreen, argument);
    while (record.fDone == 0)
        if (PumpOneMessage() == 0) break; // the application is ending
}

TView* TMacViewMgr::OpenBuildingDialogAt(int32_t building, int32_t a, bool modal, int32_t b, int32_t c,
                                         int32_t x, int32_t y)
{
    auto* window =
        gAssetMgr ? dynamic_cast<TWindow*>(gAssetMgr->MakeView(kBuildingWindowTemplate + building)) : nullptr;
    if (!window) {
        ReportNilPointer(kSource);
        return nullptr;
    }
    TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
    if (auto* content = dynamic_cast<TDialogContent*>(dialog))
        content->SetUpDialog(std::any(BuildingDialogArgs{building, a, b, c}), a, b);
    else
        ReportNilPointer(kSource);
    window->fUserValue = kBuildingWindowUserValue;
    window->fClosesOnEscape = !modal; // Escape closes a building's window, not the screen under it
    if (x != INT32_MIN) window->SetLocation(Point{x, y}, false);
    if (modal) {
        window->SetModal(true);
        window->PoseModally();
        if (IsLiveWindow(window)) window->CloseAndFree();
        return nullptr;
    }
    window->Open();
    return dialog;
}

TView* TMacViewMgr::OpenBuildingDialog(int32_t building, int32_t a, bool modal, int32_t b, int32_t c)
{
    return OpenBuildingDialogAt(building, a, modal, b, c, INT32_MIN, INT32_MIN);
}

void TMacViewMgr::RunConstructionDialog(int32_t a, int32_t b, int32_t c)
{
    auto* window =
        gAssetMgr ? dynamic_cast<TWindow*>(gAssetMgr->MakeView(kConstructionDialogTemplate)) : nullptr;
    if (!window) {
        ReportNilPointer(kSource);
        return;
    }
    auto* content = dynamic_cast<TDialogContent*>(window->FindSubView(MakeFourCC("DLOG")));
    if (content)
        content->SetUpDialog(std::any(BuildingDialogArgs{0, a, b, c}), a, b);
    else
        ReportNilPointer(kSource);
    window->SetModal(true);
    const FourCC button = window->PoseModally();
    if (!IsLiveWindow(window)) return; // freed while posed, its view with it
    if (content) content->TakeClosingButton(button);
    window->CloseAndFree();
}

void TMacViewMgr::RedrawCityView()
{
    if (auto* city = dynamic_cast<TCityViewContent*>(fCityView)) city->Refresh();
}

void TMacViewMgr::ClearCityViewEntry(int32_t index)
{
    if (auto* city = dynamic_cast<TCityViewContent*>(fCityView)) city->ClearBuildingWindowEntry(index);
}

void TMacViewMgr::ReleaseCityView(int32_t a)
{
    if (auto* city = dynamic_cast<TCityViewContent*>(fCityView)) city->CloseBuildingWindows(a);
    fCityView = nullptr;
}

// ---- The map's worlds and the political map ----

void TMacViewMgr::BuildMapStrips()
{
    DisposeWorld(fTerrainStrip);
    fTerrainStrip = MakeCellStrip(kTerrainStripWidth, kMapStripHeight, kTerrainCells, 64);
    DisposeWorld(fOverlayStrip);
    fOverlayStrip = MakeCellStrip(kOverlayStripWidth, kMapStripHeight, kOverlayCells, 64, kOverlaySkipped, true);
    DisposeWorld(fOverviewMap);
    fOverviewMap = NewMapWorld(kOverviewWidth, kOverviewHeight);
    DisposeWorld(fMarkerStrip);
    static constexpr StripRun kMarkers[] = {{kMarkerPicture, kMarkerPicture + 7}};
    fMarkerStrip = MakeCellStrip(kMarkerStripWidth, kMarkerStripHeight, kMarkers, kMarkerCellWidth);
    DisposeWorld(fWorldBar);
    fWorldBar = NewMapWorld(kWorldBarWidth, kWorldBarHeight);
    if (fWorldBar) {
        GWorldPtr keptWorld = nullptr;
        GDHandle keptDevice = nullptr;
        GetGWorld(&keptWorld, &keptDevice);
        SetGWorld(fWorldBar, nullptr);
        DrawPictureAt(kWorldBarPicture, 0, 0);
        SetGWorld(keptWorld, keptDevice);
    }
    for (int32_t i = 0; i < 16; ++i)
        fSpriteDrawers[size_t(i)].CompilePicture(int16_t(10048 + i), 64, 64, kCompiledRowBytes,
                                                 kTransparentIndex);
    for (int32_t d = 0; d < kRailDrawerCount; ++d) {
        fRailDrawers[size_t(d)].CompilePicture(int16_t(10042 + d), 64, 64, kCompiledRowBytes,
                                               kTransparentIndex);
        fRailWorkDrawers[size_t(d)].CompilePicture(int16_t(10080 + d), 64, 64, kCompiledRowBytes,
                                                   kTransparentIndex);
    }
    for (int32_t j = 0; j < 8; ++j)
        fSpriteDrawers[size_t(16 + j)].CompilePicture(int16_t(10086 + j), 64, 64, kCompiledRowBytes,
                                                      kTransparentIndex);
}

void TMacViewMgr::RefreshMapDialog()
{
    TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
    auto* map = dynamic_cast<TMapDialog*>(main ? main->FindSubView(MakeFourCC("DLOG")) : nullptr);
    if (!map) {
        ReportNilPointer(kSource);
        return;
    }
    map->FullRefresh();
    map->ForceRedraw();
    if (gAnimator) gAnimator->FreeAllAnimations();
}

void TMacViewMgr::BuildOverviewMap()
{
    if (!fOverviewMap) fOverviewMap = NewMapWorld(kOverviewWidth, kOverviewHeight);
    os::Image* picture = ImageOf(fOverviewMap);
    if (!picture || picture->IsEmpty()) return;
    // Painted in picture rows from the top; the world keeps its own row order.
    const uint8_t background = uint8_t(TViewMgr::GetPaletteIndex(kOverviewBackgroundCode));
    picture->Fill(background);
    const bool haveMap = gMapMgr && gMapMgr->IsAllocated();
    if (haveMap) {
        for (int32_t t = 0; t < kNumTiles; ++t) {
            const int8_t owner = gMapMgr->GetTile(t)->fOwner;
            if (owner >= kCountryRegionCount) continue; // the sea keeps the background
            const uint8_t colour =
                uint8_t(TViewMgr::GetPaletteIndex(owner == 0 ? kOverviewUnclaimedCode : owner));
            const int32_t column = t % kMapColumns;
            const int32_t row = t / kMapColumns;
            const int32_t x = 2 * column + (row % 2);
            const int32_t y = 2 * row;
            for (int32_t dy = 0; dy < 2; ++dy)
                for (int32_t dx = 0; dx < 2; ++dx)
                    if (x + dx < kOverviewWidth) picture->SetPixel(x + dx, y + dy, colour);
        }
    }

    // Borders: a pixel that meets another colour above or below takes its left (else right) neighbour's
    // differing colour. Every test reads the painted picture, so nothing spreads.
    std::vector<uint8_t> scratch(size_t(216) * kOverviewHeight);
    auto painted = [&](int32_t x, int32_t y) { return picture->GetPixel(x, y); };
    for (int32_t y = 0; y < kOverviewHeight; ++y)
        for (int32_t x = 0; x < 216; ++x) scratch[size_t(y * 216 + x)] = painted(x, y);
    for (int32_t y = 2; y <= 113; ++y) {
        for (int32_t x = 1; x <= 214; ++x) {
            const uint8_t c = painted(x, y);
            uint8_t& out = scratch[size_t(y * 216 + x)];
            for (int32_t other : {y - 1, y + 1}) {
                if (painted(x, other) == c) continue;
                if (painted(x - 1, y) != c)
                    out = painted(x - 1, y);
                else if (painted(x + 1, y) != c)
                    out = painted(x + 1, y);
            }
        }
    }
    for (int32_t y = 0; y < kOverviewHeight; ++y)
        for (int32_t x = 0; x < kOverviewWidth; ++x) picture->SetPixel(x, y, scratch[size_t(y * 216 + x)]);

    // World creation's progress display turns while the overview is made.
    if (gMapMakerProgress) gMapMakerProgress();
    if (haveMap) gMapMgr->fMinimapReady = 1;
}

void TMacViewMgr::BuildProvinceRegions()
{
    if (gMapMgr && gMapMgr->IsAllocated()) {
        for (int32_t p = 0; p < kNumProvinces; ++p) {
            const ProvinceRec* province = gMapMgr->GetProvince(p);
            if (province->fOwner == -1) continue;
            RgnHandle& region = fRegions[size_t(kProvinceRegionBase + p)];
            region = DisposeRgn(region);
            region = NewRgn();
            OpenRgn();
            for (int32_t i = 0; i < kMaxProvinceTiles && i < province->fTileCount; ++i) {
                const int16_t tile = province->fTiles[size_t(i)];
                if (IsValidTile(tile)) AddTileToRegion(*gMapMgr, tile, p);
            }
            CloseRgn(region);
        }
    }
    BuildCountryRegions();
}

void TMacViewMgr::BuildCountryRegions()
{
    if (gSimMgr && gSimMgr->fNetworkRole == kNetworkHost && gSendGameControl)
        gSendGameControl(kRegionsControl, 0, kEveryMachineAndThis);
    if (!ProvinceRegionExists(*this, 0)) return;
    TempRgn scratch;
    for (int32_t country = 0; country < kCountryRegionCount; ++country) {
        SetEmptyRgn(scratch);
        if (gMapMgr && gMapMgr->IsAllocated())
            for (int32_t p = 0; p < kNumProvinces; ++p)
                if (gMapMgr->GetProvince(p)->fOwner == country)
                    UnionRgn(scratch, fRegions[size_t(kProvinceRegionBase + p)], scratch);
        SetRegion(scratch, country);
    }
    BuildOverviewMap();
}

void TMacViewMgr::ReceiveGameControl(uint32_t kind)
{
    if (kind != kRegionsControl) return;
    if (gSimMgr && gSimMgr->fNetworkRole == kNetworkClient) BuildCountryRegions();
}

// ---- Small pictures ----

void TMacViewMgr::DrawCommodityIcon(os::Image& destination, int32_t icon, int32_t x, int32_t y)
{
    if (icon < 100)
        CopyCell(fCommodityIconStrip, kCommodityIconWidth * icon, 0, kCommodityIconWidth,
                 kCommodityIconHeight, destination, x, y);
    else
        CopyCell(fWorldIconStrip, kCommodityIconWidth * (icon - 100), 0, kCommodityIconWidth,
                 kCommodityIconHeight, destination, x, y);
}

void TMacViewMgr::DrawSmallIcon(os::Image& destination, int32_t icon, int32_t x, int32_t y)
{
    const os::Image* strip = ImageOf(fSmallIconStrip);
    if (!strip) return;
    CopyCell(fSmallIconStrip, kSmallIconWidth * icon, strip->Height() - kSmallIconHeight, kSmallIconWidth,
             kSmallIconHeight, destination, x, 40 - y);
}

void TMacViewMgr::DrawResourceIcon(os::Image& destination, int32_t resource, int32_t level, int32_t x,
                                   int32_t y)
{
    const int32_t base = ResourceIconBaseColumn(resource);
    if (level <= 0 || base < 0) return;
    const os::Image* strip = ImageOf(fResourceIconStrip);
    if (!strip) return;
    CopyCell(fResourceIconStrip, base + (level - 1) * kResourceIconWidth,
             strip->Height() - kResourceIconHeight, kResourceIconWidth, kResourceIconHeight, destination, x,
             38 - y);
}

void TMacViewMgr::DrawSpecialResourceIcon(os::Image& destination, int32_t k, int32_t x, int32_t y)
{
    const os::Image* strip = ImageOf(fResourceIconStrip);
    if (!strip) return;
    CopyCell(fResourceIconStrip, kSpecialResourceColumn + kResourceIconWidth * k,
             strip->Height() - kResourceIconHeight, kResourceIconWidth, kResourceIconHeight, destination, x,
             38 - y);
}

void TMacViewMgr::CopyPictureRows(const os::Image& picture, GWorldPtr destination, int32_t x)
{
    os::Image* target = ImageOf(destination);
    if (!target) return;
    os::CopyBlock(picture, 0, 0, *target, x, 0, picture.Width(), picture.Height());
}

// ---- Regions ----

void TMacViewMgr::MakeRegionFromPicture(int32_t index)
{
    if (index < 0 || index >= kMapRegionCount) return;
    RgnHandle& region = fRegions[size_t(index)];
    region = DisposeRgn(region);
    region = NewRgn();
    const int16_t id = int16_t(kRegionMaskPicture + index);
    if (!PictureExists(id)) return;
    PicHandle picture = GetPicture(id);
    if (!picture || !*picture) return;
    const Rect frame = (*picture)->fFrame;
    GWorldPtr mask = nullptr;
    NewGWorld(&mask, 1, frame);
    if (mask) {
        GWorldPtr keptWorld = nullptr;
        GDHandle keptDevice = nullptr;
        GetGWorld(&keptWorld, &keptDevice);
        SetGWorld(mask, nullptr);
        DrawPicture(picture, frame);
        SetGWorld(keptWorld, keptDevice);
    }
    DisposePicture(picture);
    if (mask) {
        for (int32_t attempt = 0; attempt < 3; ++attempt)
            if (BitMapToRegion(region, GetGWorldPixMap(mask)) == 0) break;
        DisposeGWorld(mask);
    }
}

bool TMacViewMgr::PointInRegion(Point point, int32_t index) const
{
    const RgnHandle region = GetRegion(index);
    return region && PtInRgn(point, region);
}

void TMacViewMgr::SetRegion(RgnHandle source, int32_t index)
{
    if (index < 0 || index >= kMapRegionCount) return;
    RgnHandle& region = fRegions[size_t(index)];
    if (!region) region = NewRgn();
    CopyRgn(source, region);
}

RgnHandle TMacViewMgr::GetRegion(int32_t index) const
{
    if (index < 0 || index >= kMapRegionCount) return nullptr;
    return fRegions[size_t(index)];
}

// ---- Saving, loading and freeing ----

void TMacViewMgr::Write(TStream& s) const
{
    TObject::Write(s);
}

// The regions, overview picture and country pictures follow the loaded map once the whole file is read
// (RebuildAfterLoad, from the saved game's commit): a file that fails halfway leaves them as they were.
void TMacViewMgr::Read(TStream& s)
{
    TObject::Read(s);
}

void TMacViewMgr::RebuildAfterLoad()
{
    fCityView = nullptr;
    BuildProvinceRegions();
    BuildOverviewMap();
    LoadCountryPictures();
}

void TMacViewMgr::DisposeAllWorlds()
{
    for (GWorldPtr* world : {&fTerrainStrip, &fOverlayStrip, &fOverviewMap, &fCommodityIconStrip,
                             &fSmallIconStrip, &fResourceIconStrip, &fWorldIconStrip, &fPanelPicture,
                             &fBannerStrip, &fCountryPictureA, &fCountryPictureB, &fMarkerStrip, &fWorldBar})
        DisposeWorld(*world);
    for (GWorldPtr& world : fDetailWorlds) DisposeWorld(world);
}

void TMacViewMgr::Free()
{
    for (RgnHandle& region : fRegions) region = DisposeRgn(region);
    DisposeAllWorlds();
    FreeSharedArtWorlds();
    if (gMacViewMgr == this) gMacViewMgr = nullptr;
    delete this;
}

// ---- The running game's hooks ----

namespace {

// The saved game: the manager writes nothing of its own; once a game is read, its regions, overview picture
// and country pictures follow the loaded map.
void WriteMapViewsPart(TStream& s)
{
    if (gMacViewMgr) gMacViewMgr->Write(s);
}

void ReadMapViewsPart(TStream& s)
{
    if (gMacViewMgr) gMacViewMgr->Read(s);
}

void CommitMapViewsPart()
{
    if (gMacViewMgr) gMacViewMgr->RebuildAfterLoad();
}

} // namespace

void InstallMapViewMgrHooks()
{
    gSavedGameParts[kPartMapViews].fWrite = &WriteMapViewsPart;
    gSavedGameParts[kPartMapViews].fRead = &ReadMapViewsPart;
    gSavedGameParts[kPartMapViews].fCommit = &CommitMapViewsPart;
    // A new world and a war's changed provinces: the view manager has the map views rebuild their regions.
    gMapViewHooks.fRebuildProvinceRegions = [] {
        if (gViewMgr) gViewMgr->RebuildProvinceRegions();
    };
    gMapViewHooks.fHasMapStrips = [] { return gMacViewMgr && gMacViewMgr->fTerrainStrip != nullptr; };
    gMapViewHooks.fBuildMapStrips = [] {
        if (gMacViewMgr) gMacViewMgr->BuildMapStrips();
    };
    gMapViewHooks.fReloadWorldPictures = [] {
        if (gMacViewMgr) gMacViewMgr->ReloadWorldPictures();
    };
    gTechnologyHooks.fLoadCountryPictures = [] {
        if (gMacViewMgr) gMacViewMgr->LoadCountryPictures();
    };
    // A power that left the game keeps no region on the map: the country regions and the overview are
    // made again from the provinces' owners.
    gForgetCountry = [](int) {
        if (gMacViewMgr) gMacViewMgr->BuildCountryRegions();
    };
    // A turn-start event's place is brought into the strategic map's view, when the map is up.
    gScrollTileIntoView = [](int tile) {
        if (auto* frame = gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr)
            frame->BringTileIntoView(tile);
    };
}

void RemoveMapViewMgrHooks()
{
    gSavedGameParts[kPartMapViews] = {};
    gMapViewHooks = {};
    gTechnologyHooks.fLoadCountryPictures = nullptr;
    gForgetCountry = nullptr;
    gScrollTileIntoView = nullptr;
}
