// The world view: the base of every view that shows the world map as hex tiles. It turns the pointer into a
// tile and a quadrant, chooses the cursor, offers a click to the unit managers in the order the map frame's
// mode fixes, runs the map screen's keys and draws the selection marker. Geometry and drawing come from the
// subclasses (the strategic map view, the fleet orders map).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/TView.h"

// The map frame's modes.
enum MapMode : int32_t {
    kMapModeCivilians = 0,
    kMapModeArmies = 1,
    kMapModeNavies = 2,
    kMapModeNone = 3,
    kMapModeStartSite = 4,
    kMapModeEditor = 5,
};

// Quadrants of a tile's square: 1 lower left, 2 upper left, 3 upper right, 4 lower right.
constexpr int32_t kQuadrantLowerLeft = 1;
constexpr int32_t kQuadrantUpperLeft = 2;
constexpr int32_t kQuadrantUpperRight = 3;
constexpr int32_t kQuadrantLowerRight = 4;

constexpr int32_t kEventTileInfo = 120;
constexpr int32_t kCommandCenterOnSelection = 1030;
constexpr int32_t kFirstMapCursor = 995;
constexpr int32_t kCursorStartSite = 1003;
constexpr int32_t kCursorNoFrame = 1008;
constexpr int32_t kCursorArrowAnswer = 999;
constexpr int32_t kMapSearchList = 10072; // items 11-14: the province and sea-zone searches

// What a world view asks of the map frame it lives in (its superview). A superview that is no frame answers
// as a frame in mode 3 with nothing selected (TWorldView::FrameMode).
class TMapFrame {
public:
    virtual ~TMapFrame() = default;
    virtual int32_t GetMapMode() const = 0;
    virtual void SetMapMode(int32_t mode) = 0;
    virtual void SelectNextUnit() = 0;
    virtual bool ShowsDetailedMap() const = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual int32_t GetSelectedZone() const = 0;
    virtual void SetSelectedZone(int32_t zone) = 0;
    virtual void MoveZoneHighlight(int32_t from, int32_t to) = 0;
    virtual void ShowTaskForce(void* taskForce) = 0;
    virtual void* SelectTaskForceOfZone(int32_t zone) = 0;
    virtual void RedrawTile(int32_t tile) = 0;
    virtual void RefreshOverview() = 0;
    // The fleet marker tile of the selected sea zone, -1 none.
    virtual int32_t SelectedZoneMarkerTile() const = 0;
};

// The army and navy managers' clicks, cursors and keys on the map. The military part installs them; with
// nothing installed no army or fleet acts, every cursor answer is 0 and the keys do nothing.
struct MilitaryMapHooks {
    std::function<bool(int32_t tile, int32_t quadrant)> fArmyClickNoSelection;
    std::function<bool(int32_t tile, int32_t quadrant)> fArmyClickWithSelection;
    std::function<bool(int32_t tile, int32_t quadrant)> fNavyMapClick;
    std::function<bool(int32_t tile, int32_t quadrant)> fNavyOrderSelected;
    std::function<int32_t(int32_t tile, int32_t quadrant)> fArmyCursor;
    std::function<int32_t(int32_t tile, int32_t quadrant)> fArmyOrderCursor;
    std::function<int32_t(int32_t tile, int32_t quadrant)> fNavyCursor;
    std::function<int32_t(int32_t tile, int32_t quadrant)> fTaskForceOrderCursor;
    std::function<int32_t()> fSelectedArmyProvince; // -1 none
    // The information bar's words for what a click on the tile does with the armies ("" nothing).
    std::function<std::string(int32_t tile, int32_t quadrant)> fArmyClickText;
    // The same with the fleets: what a click chooses or orders, or why the chosen fleet's order is refused.
    std::function<std::string(int32_t tile, int32_t quadrant)> fNavyClickText;
    // The fleets' words for a sea tile where a click chooses no ships and no fleet is chosen.
    std::function<std::string(int32_t tile)> fNoFleetChosenText;
    std::function<void(int32_t power)> fClearStandingOrders;
    std::function<void(int32_t power)> fDissolveTaskForces;
};
void InstallMilitaryMapHooks(MilitaryMapHooks hooks);
const MilitaryMapHooks& GetMilitaryMapHooks();

class TWorldView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fOriginX = 0; // world pixel column at the view's left edge
    int32_t fOriginY = 0; // world pixel row at the view's top edge
    int16_t fHoverProvince = 0;
    int16_t fLastHoverProvince = 0;
    int16_t fHoverTile = 0;
    int16_t fLastHoverTile = 0;
    int16_t fHoverQuadrant = 0;
    int16_t fLastHoverQuadrant = 0;
    uint8_t fSelectionShown = 0;
    int16_t fScale = 1;
    int16_t fTileSize = 64;
    int16_t fPendingInfoTile = -1; // shown again by every event 120; never cleared

    TWorldView() = default;

    // Whether the tile is a sea of the fleets' map (the view zoomed out), where the fleets answer clicks.
    bool IsFleetsSea(int32_t tile) const;

    // The frame this view lives in, or none.
    TMapFrame* Frame() const;
    int32_t FrameMode() const;

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    bool ShowHelpAndCursor(Point where, RgnHandle cursorRgn) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    void PostCreate(int32_t context) override { TView::PostCreate(context); }
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;

    virtual void SetSelectionShown(bool shown);
    virtual void DrawSelection();
    virtual void DrawCivilianSelection(void* unit, int32_t x, int32_t y, bool drawNow, int32_t tile) {}
    virtual void DrawArmySelection(int32_t tile, const Rect& rect, bool drawNow) {}
    virtual void DrawFleetSelection(int32_t tile, const Rect& rect, bool drawNow) {}
    virtual void UpdateHoverFeedback() {}
    virtual void TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale) {}
    virtual int16_t ReservedTileQuery(int32_t tile) { return -1; }
    virtual void PointToTile(Point point, int32_t& column, int32_t& row, int32_t& quadrant) {}
    virtual void CenterOnClickedTile(int32_t tile, int32_t quadrant);
    virtual void SelectSeaTile(int32_t tile, int32_t quadrant);
    virtual void RequestTileInfo(int32_t tile, int32_t quadrant);
    virtual void InspectTile(int32_t tile, int32_t quadrant);
    virtual void HandleMapClick(int32_t tile, int32_t quadrant);
    virtual void CenterOnTile(int32_t tile) {}
    virtual int16_t ReservedQuery() { return -1; }
    virtual void ScrollToTile(int32_t tile) {}
    virtual void ScrollToColumnRow(int32_t column, int32_t row) {}
    virtual void RefreshTile(int32_t tile) {}
    virtual bool IsTileVisible(int32_t tile) { return false; }
    virtual void BringTileIntoView(int32_t tile);

    // Whether Ctrl or Shift is held as the click is handled (the keyboard's state now); tests replace it.
    static std::function<bool(int32_t modifier)> sModifierHeld;
    // The framework application's mode value: above 1 a plain click asks for tile information.
    static std::function<int32_t()> sApplicationMode;

private:
    void SearchProvinceByName();
    void SearchZoneByName();
    // Shows the words of the armies or the civilians for the tile under the pointer on the information bar;
    // "" clears the words the pointer showed before and leaves any other text alone, unless the civilians
    // speak (their "" clears the bar).
    void ShowHoverText(const std::string& text, bool civilian);

    bool fHoverTextShown = false; // the bar holds words the pointer showed
};

// The shared placing of a tile in a view of 64-pixel tiles: y = row x 64 - origin y; x = column x 64 - origin
// x, plus 32 on odd rows, wrapped around the 6,912-pixel world into -64 ... 6,879; both divided by the scale.
void TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale);
