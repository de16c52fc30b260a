// The map view manager: the long-lived store of the picture strips, off-screen worlds, overview picture and
// political-map regions that the map, military and industry screens draw from, and the few screen helpers
// that open the industry screen's building windows and refresh the city view and the strategic map.
#pragma once

#include <any>
#include <array>
#include <cstdint>

#include "platform/BlitCode.h"
#include "platform/QuickDraw.h"
#include "platform/TObject.h"

class TView;
class TStream;

constexpr int32_t kCountryRegionCount = 23;
constexpr int32_t kProvinceRegionBase = 23;  // region 23 + p is province p's
constexpr int32_t kMapRegionCount = 407;     // 23 countries and 384 provinces
constexpr int32_t kRegionMaskPicture = 4700; // region i's mask is picture 4700 + i

// The worlds' sizes.
constexpr int32_t kTerrainStripWidth = 3264; // 51 cells of 64 x 64
constexpr int32_t kOverlayStripWidth = 2688; // 42 cells
constexpr int32_t kMapStripHeight = 64;
constexpr int32_t kOverviewWidth = 215; // two pixels a tile; the odd rows' last half tile is cut
constexpr int32_t kOverviewHeight = 120;
constexpr int32_t kCommodityIconCount = 23;
constexpr int32_t kCommodityIconWidth = 32;
constexpr int32_t kCommodityIconHeight = 24;
constexpr int32_t kSmallIconWidth = 20;
constexpr int32_t kSmallIconHeight = 24;
constexpr int32_t kResourceIconWidth = 38;
constexpr int32_t kResourceIconHeight = 26;
constexpr int32_t kBannerStripWidth = 1280;
constexpr int32_t kBannerStripHeight = 16;
constexpr int32_t kMarkerCellWidth = 18;
constexpr int32_t kMarkerStripWidth = 144; // pictures 570-577
constexpr int32_t kMarkerStripHeight = 38;
constexpr int32_t kWorldBarWidth = 72;
constexpr int32_t kWorldBarHeight = 6;
constexpr int32_t kDetailWorldCount = 8; // pictures 800-807
constexpr int32_t kSpriteDrawerCount = 24;
constexpr int32_t kRailDrawerCount = 6; // one a hex direction

// The picture numbers the manager reads.
constexpr int16_t kCommodityIconPicture = 700; // + commodity
constexpr int16_t kSmallIconPicture = 750;
constexpr int16_t kResourceIconPicture = 751;
constexpr int16_t kWorldIconPicture = 8699;
constexpr int16_t kPanelPicture = 1372;
constexpr int16_t kBannerPictureLeft = 1422;
constexpr int16_t kBannerPictureRight = 1423;
constexpr int16_t kCountryPictureA = 1401; // + 7 era + power
constexpr int16_t kCountryPictureB = 1380; // + 7 era + power
constexpr int16_t kDetailWorldPicture = 800;
constexpr int16_t kMarkerPicture = 570;
constexpr int16_t kWorldBarPicture = 580;
constexpr int16_t kBuildingWindowTemplate = 9200; // + building
constexpr int16_t kConstructionDialogTemplate = 9220;
constexpr int16_t kCitySiteScreen = 952;
constexpr int32_t kBuildingWindowUserValue = 101;

// The game-control message a host sends when the political map changed: each client rebuilds its regions.
constexpr uint32_t kRegionsControl = ('r' << 24) | ('e' << 16) | ('g' << 8) | 'e';

// What the manager asks of the industry screen's main view (the city view) it stores.
class TCityViewContent {
public:
    virtual ~TCityViewContent() = default;
    virtual void Refresh() = 0;
    virtual void ClearBuildingWindowEntry(int32_t index) = 0;
    virtual void CloseBuildingWindows(int32_t a) = 0;
};

// What a building window's or the construction dialog's 'DLOG' view is handed; it travels to the view as the
// record of TDialogContent::SetUpDialog.
struct BuildingDialogArgs {
    int32_t fBuilding = 0;
    int32_t fA = 0;
    int32_t fB = 0;
    int32_t fC = 0;
};

// A record whose 16-bit done word ends the wait of ShowScreenAndWait.
struct ScreenWaitRecord {
    int16_t fDone = 0;
};

// The place of a tile's cell in a picture of square cells: row = tile / 108, y = cell x (row - origin row),
// x = cell x ((tile - origin column + 108) mod 108), less half a cell on even rows.
void TileToCellOrigin(int32_t tile, int32_t cell, int32_t originColumn, int32_t originRow, int32_t& x,
                      int32_t& y);

class TMacViewMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fCityView = nullptr; // the industry screen's main view while it is up; not owned
    std::array<RgnHandle, kMapRegionCount> fRegions{};
    GWorldPtr fTerrainStrip = nullptr;
    GWorldPtr fOverlayStrip = nullptr;
    GWorldPtr fOverviewMap = nullptr;
    GWorldPtr fCommodityIconStrip = nullptr;
    GWorldPtr fSmallIconStrip = nullptr;
    GWorldPtr fResourceIconStrip = nullptr;
    GWorldPtr fWorldIconStrip = nullptr;
    GWorldPtr fPanelPicture = nullptr;
    GWorldPtr fBannerStrip = nullptr;
    GWorldPtr fCountryPictureA = nullptr;
    GWorldPtr fCountryPictureB = nullptr;
    std::array<GWorldPtr, kDetailWorldCount> fDetailWorlds{};
    GWorldPtr fMarkerStrip = nullptr;
    GWorldPtr fWorldBar = nullptr;
    std::array<CompiledBlit, kSpriteDrawerCount> fSpriteDrawers;
    std::array<CompiledBlit, kRailDrawerCount> fRailDrawers;
    std::array<CompiledBlit, kRailDrawerCount> fRailWorkDrawers;

    TMacViewMgr() = default;
    TMacViewMgr(const TMacViewMgr&) = delete;
    TMacViewMgr& operator=(const TMacViewMgr&) = delete;
    ~TMacViewMgr() override;

    // --- Pictures ---
    virtual void BuildCommodityIconStrip();
    virtual void LoadSmallIconStrip();
    virtual void LoadResourceIconStrip();
    virtual void LoadWorldIconStrip();
    virtual void LoadPanelPicture();

    // --- Screen helpers ---
    // The view of the template, opened; none (after the failed-check box) when no builder makes it.
    virtual TView* OpenTemplateView(int16_t templateId);
    // Shows the start-site screen and runs the message loop until the record says it is done.
    virtual void ShowScreenAndWait(int32_t argument, ScreenWaitRecord& record);
    // Building b's window (template 9200 + b) with its 'DLOG' view set up; modal ones are run and freed (none
    // returned), modeless ones opened and their 'DLOG' view returned.
    virtual TView* OpenBuildingDialogAt(int32_t building, int32_t a, bool modal, int32_t b, int32_t c,
                                        int32_t x, int32_t y);
    virtual TView* OpenBuildingDialog(int32_t building, int32_t a, bool modal, int32_t b, int32_t c);
    virtual void RunConstructionDialog(int32_t a, int32_t b, int32_t c);
    virtual void RedrawCityView();
    virtual void ClearCityViewEntry(int32_t index);
    virtual void ReleaseCityView(int32_t a);

    // --- The map's worlds and the political map ---
    virtual void BuildMapStrips();
    virtual void RefreshMapDialog();
    virtual void BuildOverviewMap();
    virtual void BuildProvinceRegions();
    virtual void BuildCountryRegions();

    // --- Small pictures copied out of the strips (index 16 transparent); x, y as each says ---
    // A 32 x 24 cell: commodity icon below 100, world icon icon - 100 from 100; top-left at buffer row y.
    virtual void DrawCommodityIcon(os::Image& destination, int32_t icon, int32_t x, int32_t y);
    // A 20 x 24 cell of the small icons; first destination buffer row 40 - y.
    virtual void DrawSmallIcon(os::Image& destination, int32_t icon, int32_t x, int32_t y);
    // A 38 x 26 cell of the resource icons at the resource's base column + (level - 1) x 38; first
    // destination buffer row 38 - y; nothing for a level of 0 or less or a resource without a picture.
    virtual void DrawResourceIcon(os::Image& destination, int32_t resource, int32_t level, int32_t x,
                                  int32_t y);
    // Every buffer row of the picture into the world, starting at column x of its first buffer row.
    virtual void CopyPictureRows(const os::Image& picture, GWorldPtr destination, int32_t x);

    // --- Regions ---
    virtual void MakeRegionFromPicture(int32_t index);
    virtual bool PointInRegion(Point point, int32_t index) const;
    virtual void SetRegion(RgnHandle source, int32_t index);
    virtual RgnHandle GetRegion(int32_t index) const;

    void LoadAllPictures();
    void BuildBannerStrip();
    void LoadCountryPictures();
    void LoadDetailWorlds();
    // After the world picture set changes: the world icons and the map strips from the open set.
    void ReloadWorldPictures();
    // The resource alone (cell 1026 + 38 k of the resource icons), drawn like DrawResourceIcon.
    void DrawSpecialResourceIcon(os::Image& destination, int32_t k, int32_t x, int32_t y);

    // A game-control message from another machine: a client rebuilds its regions on "rege"; the host
    // ignores it.
    void ReceiveGameControl(uint32_t kind);

    void Write(TStream& s) const override;
    // Nothing of its own is read: the regions, the overview picture and the country pictures follow the map
    // just read (RebuildAfterLoad), and the city view is forgotten.
    void Read(TStream& s) override;
    void RebuildAfterLoad();
    void Free() override;

private:
    void DisposeAllWorlds();
};

// The resource's first column in the resource icons, -1 when it has no picture.
int32_t ResourceIconBaseColumn(int32_t resource);

extern TMacViewMgr* gMacViewMgr;

// What the running game hands the map view manager: the saved game's rebuild after a load, world creation's
// rebuild of the regions, the technology manager's country pictures, the view manager's forwarders.
void InstallMapViewMgrHooks();
void RemoveMapViewMgrHooks();
