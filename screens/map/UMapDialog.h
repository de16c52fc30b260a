// The strategic map view: the map screen's 'DLOG' view, 512 x 448 pixels at 64 x 64 pixels a tile. Its
// geometry (pointer to tile, tile to pixel, scrolling with the east-west wrap, centring), the pointer
// feedback, the cache of rendered tile pictures, the composition of the visible map and the thirteen hex-edge
// copies that cut tile pictures into hexagons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/QuickDraw.h"
#include "screens/map/HexEdgeCopies.h"
#include "screens/map/UWorldView.h"
#include "world/map/UMap.h"

class TCivUnit;

constexpr int32_t kTileCacheSlots = 90;
constexpr int32_t kTileStripWidth = kTileCacheSlots * kHexTileSize; // 5,760
constexpr int32_t kMapViewWidth = 512;
constexpr int32_t kMapViewHeight = 448;
constexpr int32_t kVisibleColumns = 9; // 512 / 64 + 1, for the half-tile shift
constexpr int32_t kVisibleRows = 7;
constexpr int32_t kLastTopRow = 53;
constexpr int32_t kFlatFirstColumn = 1;
constexpr int32_t kFlatLastColumn = 101;    // 110 - 9
constexpr int32_t kDrawingWorldOffset = 64; // view coordinates + 64 in the shared screen world
constexpr int32_t kOptionHalfTileScroll = 12;

// Edge-scroll flags.
constexpr int32_t kEdgeTop = 1;
constexpr int32_t kEdgeBottom = 2;
constexpr int32_t kEdgeRight = 4;
constexpr int32_t kEdgeLeft = 8;

// Which tile picture a slot of the tile strip holds; column is the unwrapped column it was drawn at.
struct TileCacheEntry {
    uint8_t fInUse = 0;
    int16_t fRow = -1;
    int16_t fColumn = -1;
    int16_t fTile = -1;
};

// A 64 x 64 square of a world's image, for the hex-edge copies: top-left pixel at (x, top).
HexSquare HexSquareOf(os::Image& image, int32_t x, int32_t top);
HexSourceSquare HexSourceSquareOf(const os::Image& image, int32_t x, int32_t top);

class TMapDialog : public TWorldView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<TileCacheEntry, kTileCacheSlots> fTileCache{};
    uint8_t fCacheBorrowed = 0; // set while the military page view draws with the strip
    GWorldPtr fTileStrip = nullptr;

    // The edge scroll's half steps (0 or 1 each), remembered from one step to the next.
    static int32_t sHalfRow;
    static int32_t sHalfColumn;
    // Tiles rendered since the view was made (for tests of the cache).
    int32_t fRenderCount = 0;

    TMapDialog();

    void PostCreate(int32_t context) override;
    void Free() override;
    void Draw(const Rect& rect) override;

    void UpdateHoverFeedback() override;
    // The world view's click, then the tiles of the view whose markers the click changed (an army's move
    // arrows, a fleet's marker) are rendered anew.
    void HandleMapClick(int32_t tile, int32_t quadrant) override;
    void TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale) override;
    void PointToTile(Point point, int32_t& column, int32_t& row, int32_t& quadrant) override;
    void CenterOnTile(int32_t tile) override;
    void ScrollToTile(int32_t tile) override;
    void ScrollToColumnRow(int32_t column, int32_t row) override;
    void RefreshTile(int32_t tile) override;
    bool IsTileVisible(int32_t tile) override;

    virtual void DrawAreaOutline(const int16_t neighbours[kNumDirections]);
    virtual void ResetTileCache();
    virtual void UncacheTile(int32_t tile);
    virtual void InvalidateTile(int32_t tile);
    virtual void RenderTile(int32_t tile, int32_t y, int32_t x);

    // The hex-edge copies: from a square of the terrain art to the same places of a square of the tile strip.
    virtual void CopySouthEastEdge(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyEastEdge(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyNorthEastEdge(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyNorthWestEdge(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyWestEdge(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopySouthWestEdge(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyLowerRightCorner(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyUpperRightCorner(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyBottomCorner(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyTopCorner(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyUpperLeftCorner(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyLowerLeftCorner(const HexSourceSquare& from, const HexSquare& to);
    virtual void CopyFullTile(const HexSourceSquare& from, const HexSquare& to);

    // The tile's layers above its terrain, and their parts.
    virtual void DrawCountryBorders(int32_t mask, int32_t x, int32_t y, int32_t tile);
    virtual void DrawProvinceBorders(int32_t mask, int32_t x, int32_t y, int32_t tile);
    virtual void DrawBorderPiece(int32_t piece, int32_t x, int32_t y, int32_t countryA, int32_t countryB);
    virtual void DrawBorderPieceVariant(int32_t piece, int32_t x, int32_t y, int32_t variant);
    virtual void DrawCoastBorderTicks(int32_t mask, int32_t x, int32_t y, int32_t tile);
    virtual void DrawCoastalBorders(int32_t x, int32_t y, int32_t tile);
    virtual void DrawZoneBoundaryLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    virtual void DrawCoastOutline(int32_t mask, int32_t x, int32_t y, int32_t tile);
    virtual void DrawZoneBoundaries();
    virtual void RenderTileNow(int32_t tile, int32_t y, int32_t x);
    void DrawCivilianSelection(void* unit, int32_t x, int32_t y, bool drawNow, int32_t tile) override;
    void DrawArmySelection(int32_t tile, const Rect& rect, bool drawNow) override;
    void DrawFleetSelection(int32_t tile, const Rect& rect, bool drawNow) override;

    virtual int32_t GetCenterTile();
    virtual void ScrollTo(int32_t column, int32_t row, int32_t flag);
    virtual void ScrollStep(int32_t edges);

    // The whole map rendered anew: the cache is emptied and the view invalidated.
    void FullRefresh();
    // The current civilian's range (the map manager's mask generation) the cached tiles are shaded for, 0
    // none; a new range renders the map anew.
    static uint32_t CivilianRange();
    void FollowCivilianRange();
    // The blink of the selection, after the map follows the civilian's range.
    void SetSelectionShown(bool shown) override;

    // Whether the surface resources of open land show to every power (the map's surface-resources flag).
    static bool sShowSurfaceResources;

private:
    struct Pen {
        uint8_t fColour = 255;
        int32_t fWidth = 1;
    };
    using PieceDrawer = std::function<void(int32_t piece, int32_t direction)>;
    void ChooseBorderPieces(int32_t mask, int32_t tile, const PieceDrawer& draw);
    void RenderOverlays(int32_t tile, int32_t x);
    void RenderResources(int32_t tile, const TileRec& t, int32_t x, int32_t y);
    // The names of the capitals whose labels reach into the tile, drawn over what the tile holds: into the
    // tile strip at (x, y), or onto the screen at (x, y) over a civilian's highlighted picture.
    void RenderLabels(int32_t tile, int32_t x, int32_t y, bool onScreen = false);
    bool IsOffMapTile(int32_t tile);
    void StartWorkAnimation(TCivUnit* unit, int32_t tile);
    Pen fPen;
    uint32_t fShadedRange = 0;
    // The terrain-strip square of a cell; none without the map view manager's strip.
    bool TerrainCell(int32_t cell, HexSourceSquare& out) const;
    // The previous preview's tiles, erased at the next pointer move.
    std::array<int16_t, kNumDirections> fLastPreview{-1, -1, -1, -1, -1, -1};
};

// The tile record's cache-slot byte belongs to the strategic map view: the slot of the tile strip that holds
// the tile's picture, -1 none. At most one map view lives at a time.
int32_t TileCacheSlot(int32_t tile);
// Clears every tile's cache-slot byte.
void ClearTileCacheSlots();
