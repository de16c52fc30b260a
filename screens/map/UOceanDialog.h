// The fleet orders map: the zoomed-out map of the strategic map screen (the pane 'DOOG'), 32 columns by 28
// rows of 16-pixel cells: land in its country's colour with province and country borders, sea in the
// background colour, port and fleet markers, move arrows and badges, the sea lanes, sea-zone names and
// country names. Pointer handling and clicks are the world view's; this view supplies the geometry,
// drawing, selection markers and scrolling.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/map/UWorldView.h"
#include "world/WorldHelpers.h"

class TZone;

constexpr int32_t kOceanCell = 16;
constexpr int32_t kOceanColumns = 32;
constexpr int32_t kOceanRows = 28;
constexpr int32_t kOceanLastTopRow = 32;
constexpr int32_t kOceanFlatLastColumn = 76;
constexpr int32_t kOceanWidth = 512;
constexpr int32_t kOceanHeight = 448;
constexpr int32_t kOceanScrollStep = 4;

// The fill and border palette indices of a country byte (clamped to 23; 23 stands for every sea zone).
int32_t OceanFillIndex(int32_t countryByte);
int32_t OceanBorderIndex(int32_t countryByte);

// Where a name goes: the first of the places near the wanted one (where wanted, a line lower and higher, half
// and a whole width to either side, two lines off), each off the wanted place moved inside the bounds and held
// inside them, that covers no box taken (`free` true); when every one does, the one that covers the least of
// them (`free` false). A country's name, which must be shown, goes there all the same; a sea's is left out.
Rect PlaceNameNearby(const Rect& wanted, const std::vector<Rect>& taken, int32_t lineHeight,
                     const Rect& bounds, bool& free);

class TOceanDialog : public TWorldView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fTopRow = 0;
    int16_t fLeftColumn = 0;

    TOceanDialog();
    TObject* Clone() const override { return new TOceanDialog(*this); }

    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    void DrawCivilianSelection(void* unit, int32_t x, int32_t y, bool drawNow, int32_t tile) override;
    void DrawArmySelection(int32_t tile, const Rect& rect, bool drawNow) override;
    void DrawFleetSelection(int32_t tile, const Rect& rect, bool drawNow) override;
    void UpdateHoverFeedback() override;
    void TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale) override;
    void PointToTile(Point point, int32_t& column, int32_t& row, int32_t& quadrant) override;
    void CenterOnTile(int32_t tile) override;
    void ScrollToColumnRow(int32_t column, int32_t row) override;
    void RefreshTile(int32_t tile) override;
    bool IsTileVisible(int32_t tile) override;
    virtual int32_t GetCenterTile();

    void InvalidateZone(const TZone* zone);
    void ScrollStep(int32_t edges);

    // The cell of a tile: x = 16 x ((column - left + 108) mod 108) less 8 on even rows, y = 16 x (row - top).
    Point CellOf(int32_t tile) const;
    // The rectangle the zone's tiles cover in this view; empty when no tile holds its code.
    Rect ZoneArea(const TZone* zone) const;

private:
    void DrawCell(int32_t tile, Point cell);
    void DrawLanes();
    void DrawLabels();
    // The cells of the visible ports, towns, fleets (a fleet's marker with the two cells above it) and move
    // arrows, which no name is written over.
    std::vector<Rect> BadgeCells();
    // Whether the view shows a label point (the middle of a cell's top, as the labels take it).
    bool ShowsLabelPoint(Point p) const;
    // The tile each country's name is written at: its centre tile where the view shows it, else the tile of
    // its land the view shows nearest that centre (at the view's edge on the centre's side); -1 where the
    // view shows none of its land. Indexed by country.
    std::array<int32_t, kNumCountries> NameTiles() const;
    int16_t fLastHover = -1;
};
