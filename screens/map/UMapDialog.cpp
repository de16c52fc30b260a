// The strategic map view: geometry, scrolling, pointer feedback, the tile cache and the composition of the
// map.
#include "screens/map/UMapDialog.h"

#include <vector>

#include "framework/DisplayMgr.h"
#include "framework/UAnimator.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/map/MapArtCells.h"
#include "screens/map/UMacViewMgr.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

// Shows a scrolling window onto the tile map and keeps rendered tile pictures in an off-screen
// strip for reuse. Scrolling changes the view origin and invalidates the view. Drawing then
// renders the missing tiles into strip slots, copies the slots into the shared drawing world, adds
// boundaries and copies the result to the screen. A tile record and its cache entry point at each
// other, so both must change together, and a tile whose look changes must be uncached before it is
// repainted. Pointer frames are drawn straight on the screen and erased by copying back from the
// drawing world.
const os::RuntimeClass TMapDialog::kRuntimeClass = os::DeclareClass<TMapDialog, TWorldView>("TMapDialog");
// Must stay below kRuntimeClass: statics in one source file are initialised in order, and the
// registrar takes that object.
static const os::ClassRegistrar sRegisterTMapDialog(TMapDialog::kRuntimeClass);

// Half-tile scroll offsets, each 0 or 1. They stay outside fOriginX and fOriginY, which ScrollTo
// keeps at whole tiles, and Draw adds them as 32 pixels in its final copy.
int32_t TMapDialog::sHalfRow = 0;
int32_t TMapDialog::sHalfColumn = 0;
bool TMapDialog::sShowSurfaceResources = false;

namespace {

constexpr int32_t kPointerFrameCode = 63;
constexpr uint8_t kOffMapIndex = 255;
constexpr int32_t kWorkingOrder = 4; // orders above this are jobs under way
constexpr int32_t kCivilianKindTownBuilder = 4;
// Stands in when no civilian is current, so that the comparison with kCivilianKindTownBuilder
// fails.
constexpr int32_t kNoCivilianKind = 9;

// The % operator keeps the sign of a, so a negative remainder is lifted into 0..b-1: FloorMod(-1,
// 64) gives 63. Expects a positive b.
int32_t FloorMod(int32_t a, int32_t b)
{
    const int32_t m = a % b;
    return m < 0 ? m + b : m;
}

// The tile's cache slot number lives in its map record, in fSiteMarker. Returns null without a map
// or a record, so callers test the pointer before they read or write through it.
int8_t* SlotByte(int32_t tile)
{
    TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    return record ? &record->fSiteMarker : nullptr;
}

os::Image* DrawingWorldImage()
{
    return gScreenWorld && gScreenWorld->fImage ? gScreenWorld->fImage.get() : nullptr;
}

// Copies a 64 x 64 square of the drawing world (view point + 64) to the screen.
void RestoreSquareFromDrawingWorld(int32_t x, int32_t y)
{
    if (!gScreenWorld) return;
    const Rect source{x + kDrawingWorldOffset, y + kDrawingWorldOffset, x + kDrawingWorldOffset + 64,
                      y + kDrawingWorldOffset + 64};
    CopyWorldToPort(gScreenWorld, source, Rect{x, y, x + 64, y + 64}, false);
}

} // namespace

// Returns the stored byte without a range check; a caller must compare it with 0 and
// kTileCacheSlots before indexing fTileCache.
int32_t TileCacheSlot(int32_t tile)
{
    const int8_t* slot = SlotByte(tile);
    return slot ? *slot : -1;
}

// Clears only the tile side of the link. The entries in fTileCache still name their tiles until
// ResetTileCache clears them too.
void ClearTileCacheSlots()
{
    if (!gMapMgr) return;
    for (TileRec& record : gMapMgr->fTiles) record.fSiteMarker = -1;
}

HexSquare HexSquareOf(os::Image& image, int32_t x, int32_t top)
{
    // The square is addressed from its bottom scanline. The stride's sign is chosen so that adding
    // it moves one scanline up the picture, whether the buffer is stored top-down or bottom-up.
    const int32_t row = image.BufferRowOf(top + kHexTileSize - 1);
    const int32_t stride = image.IsTopDown() ? -image.Stride() : image.Stride();
    // The size covers the whole image buffer, not just this square, because it goes with the
    // pointer to the start of the bits.
    const size_t size = size_t(image.Stride()) * size_t(image.Height());
    return {image.BufferRow(row) + x, stride, {image.Bits(), size}};
}

// The read-only twin of HexSquareOf, for pictures that are copied from. Both must use the same
// anchor and stride sign, or copies would come out flipped.
HexSourceSquare HexSourceSquareOf(const os::Image& image, int32_t x, int32_t top)
{
    const int32_t row = image.BufferRowOf(top + kHexTileSize - 1);
    const int32_t stride = image.IsTopDown() ? -image.Stride() : image.Stride();
    const size_t size = size_t(image.Stride()) * size_t(image.Height());
    return {image.BufferRow(row) + x, stride, {image.Bits(), size}};
}

TMapDialog::TMapDialog()
{
    fScale = 1;
    fTileSize = 64;
    // The next map screen opens where the last one was left.
    if (gMapMgr) {
        const int32_t tile = gMapMgr->fViewOrigin;
        // ScrollTo saved this index as the top-left tile, so the remainder is its column and the
        // quotient its row. An invalid index leaves the origin as it was.
        if (IsValidTile(tile)) ScrollToColumnRow(tile % kMapColumns, tile / kMapColumns);
    }
}

void TMapDialog::PostCreate(int32_t context)
{
    TWorldView::PostCreate(context);
    fScale = 1;
    fTileSize = 64;
    // Releases a strip left from an earlier call before the pointer is overwritten.
    TDisplayMgr::DisposeWorld(&fTileStrip);
    const Rect strip{0, 0, kTileStripWidth, kHexTileSize};
    if (gDisplayMgr)
        gDisplayMgr->NewWorld(&fTileStrip, 8, strip);
    else
        NewGWorld(&fTileStrip, 8, strip);
    // The slot numbers sit in the map's records, which can hold values from an earlier dialog.
    // Without this reset Draw would take them as valid and copy pictures that the new strip does
    // not contain.
    ResetTileCache();
    SetHelpTextById("", MakeFourCC("main"));
    SetHelpTextById("", MakeFourCC("DLOG"));
}

void TMapDialog::Free()
{
    TDisplayMgr::DisposeWorld(&fTileStrip);
    fTileStrip = nullptr;
    // Nothing after the base Free touches a member of this object, so the animations can be freed
    // last.
    TAnimator* animator = gAnimator;
    TWorldView::Free();
    if (animator) animator->FreeAllAnimations();
}

// ---- Geometry ----

void TMapDialog::TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale)
{
    ::TileToViewPoint(tile, origin, y, x, scale);
}

void TMapDialog::PointToTile(Point point, int32_t& column, int32_t& row, int32_t& quadrant)
{
    // Turns the view point into map pixels by adding the origin.
    const int32_t wy = point.v + fOriginY;
    const int32_t wx = point.h + fOriginX;
    row = wy / 64;
    const bool odd = row % 2 == 1;
    // Odd rows sit 32 pixels to the right. With the origin at 0, the point h = 40, v = 70 is in
    // row 1: (40 + 32) / 64 - 1 gives column 0, while h = 10 gives -1, which the wrap below turns
    // into a real column.
    column = odd ? (wx + 32) / 64 - 1 : wx / 64;
    WrapColumnClampRow(column, row);
    const int32_t iy = FloorMod(wy, 64);
    // The quadrant comes from the unwrapped position with the same 32-pixel shift. For h = 40 in
    // an odd row it is 72 mod 64 = 8, so the left half.
    const int32_t ix = odd ? FloorMod(wx + 32, 64) : FloorMod(wx, 64);
    if (ix < 32)
        quadrant = iy < 32 ? kQuadrantUpperLeft : kQuadrantLowerLeft;
    else
        quadrant = iy < 32 ? kQuadrantUpperRight : kQuadrantLowerRight;
}

void TMapDialog::ScrollTo(int32_t column, int32_t row, int32_t flag)
{
    (void)flag;
    // A flat map has no seam to scroll across, so the column is held between its two limits before
    // the wrap below. Column 0 also moves to kFlatFirstColumn.
    if (gMapMgr && gMapMgr->fFlat) {
        if (column > kFlatLastColumn) column = kFlatLastColumn;
        if (column <= 0) column = kFlatFirstColumn;
    }
    // Corrects by one map width only, so callers must pass a column less than one width out of
    // range.
    if (column < 0) column += kMapColumns;
    if (column >= kMapColumns) column -= kMapColumns;
    if (row < 0) row = 0;
    if (row > kLastTopRow) row = kLastTopRow;
    // The old origin is needed at the end to shift running animations by old minus new. From
    // column 2 to column 3 that is 128 - 192 = -64, one tile to the left.
    const int32_t oldX = fOriginX;
    const int32_t oldY = fOriginY;
    fOriginX = 64 * column;
    fOriginY = 64 * row;
    // Saved in the map so that the next dialog's constructor can reopen at this place.
    if (gMapMgr) gMapMgr->fViewOrigin = int16_t(MakeTileIndex(column, row));
    // Without a super view, as may be the case during construction, only the origin changes and
    // nothing is repainted.
    if (fSuperView) {
        const Rect all{0, 0, kMapViewWidth, kMapViewHeight};
        InvalidateRect(&all);
        if (TMapFrame* frame = Frame()) frame->RefreshOverview();
    }
    // Running animations move with the map; those that leave it stop.
    OffsetAnimations(gAnimator, oldX - fOriginX, oldY - fOriginY, Rect{-64, -64, 576, 512});
}

void TMapDialog::ScrollToColumnRow(int32_t column, int32_t row)
{
    ScrollTo(column, row, 0);
}

// Puts the tile at the top left of the view, as far as ScrollTo's limits allow; CenterOnTile is
// the one that leaves room around it.
void TMapDialog::ScrollToTile(int32_t tile)
{
    int32_t row = 0;
    int32_t column = 0;
    SplitTileIndex(tile, row, column);
    ScrollToColumnRow(column, row);
}

void TMapDialog::CenterOnTile(int32_t tile)
{
    int32_t row = 0;
    int32_t column = 0;
    SplitTileIndex(tile, row, column);
    // A negative column is wrapped by ScrollTo, but a negative row is clamped. A tile in row 1
    // asks for row -2, gets 0 and therefore shows in the second row.
    ScrollToColumnRow(column - kVisibleColumns / 2, row - 3);
    const Rect all{0, 0, kMapViewWidth - 1, kMapViewHeight - 1};
    InvalidateRect(&all);
}

int32_t TMapDialog::GetCenterTile()
{
    // Four tiles in from the origin both ways: origin 128, 64 gives column 6, row 5. The wrap is
    // needed when the view lies across the map's seam.
    int32_t column = fOriginX / 64 + 4;
    int32_t row = fOriginY / 64 + 4;
    WrapColumnClampRow(column, row);
    return MakeTileIndex(column, row);
}

bool TMapDialog::IsTileVisible(int32_t tile)
{
    int32_t x = 0;
    int32_t y = 0;
    ::TileToViewPoint(tile, Point{fOriginX, fOriginY}, y, x, 1);
    Rect square{x, y, x + 64, y + 64};
    Rect meet;
    // Any overlap counts, so a tile that is only partly in view is visible.
    return SectRect(square, GetExtent(), meet) != 0;
}

void TMapDialog::ScrollStep(int32_t edges)
{
    int32_t column = 0;
    int32_t row = 0;
    int32_t quadrant = 0;
    PointToTile(Point{0, 0}, column, row, quadrant);
    // PointToTile answers one column too low for the origin of an odd row, because that row starts
    // 32 pixels in. Origin column 3, row 1 gives 224 / 64 - 1 = 2, and adding one restores 3. The
    // modulo brings the last column back to 0.
    if (row % 2 == 1) column = (column + 1) % kMapColumns;
    const bool halfSteps = gSimMgr == nullptr || gSimMgr->fOptions[kOptionHalfTileScroll] != 0;
    // Counts in half tiles when half steps are on, so one step is always plus or minus 1. Row 3
    // with sHalfRow 1 is 7; a step down gives 8, which splits into row 4 and half 0.
    int32_t r = halfSteps ? 2 * row + sHalfRow : row;
    int32_t c = halfSteps ? 2 * column + sHalfColumn : column;
    // Of two opposite edges, top wins over bottom and right over left. One vertical and one
    // horizontal edge together scroll diagonally.
    if (edges & kEdgeTop)
        --r;
    else if (edges & kEdgeBottom)
        ++r;
    if (edges & kEdgeRight)
        ++c;
    else if (edges & kEdgeLeft)
        --c;
    if (halfSteps) {
        sHalfRow = r & 1;
        sHalfColumn = c & 1;
        row = r >> 1;
        // The arithmetic shift rounds down, which suits steps across the seam: from column 0 a
        // step left gives c = -1, so the half is 1 and the column -1, which ScrollTo wraps on a
        // map that is not flat.
        column = c >> 1;
    } else {
        // Drops a half offset left over from the time when half steps were on; Draw would
        // otherwise keep shifting the picture by it.
        sHalfRow = sHalfColumn = 0;
        row = r;
        column = c;
    }
    ScrollTo(column, row, 1);
    if (gDisplayMgr && gDisplayMgr->GetMainView()) gDisplayMgr->GetMainView()->Update();
}

// ---- The tile cache ----

void TMapDialog::ResetTileCache()
{
    // Both sides of the link are cleared together. A tile that kept its number would be drawn from
    // a slot that may since hold another tile's picture.
    ClearTileCacheSlots();
    for (TileCacheEntry& entry : fTileCache) entry = TileCacheEntry{};
}

void TMapDialog::UncacheTile(int32_t tile)
{
    int8_t* slot = SlotByte(tile);
    // A tile without a valid slot has nothing to forget, so calling this twice does no harm.
    if (!slot || *slot < 0 || *slot >= kTileCacheSlots) return;
    fTileCache[size_t(*slot)] = TileCacheEntry{};
    *slot = -1;
}

void TMapDialog::InvalidateTile(int32_t tile)
{
    // The picture must go first: a repaint alone would copy the old one from the strip again.
    UncacheTile(tile);
    int32_t x = 0;
    int32_t y = 0;
    ::TileToViewPoint(tile, Point{fOriginX, fOriginY}, y, x, 1);
    const Rect square{x, y, x + 64, y + 64};
    InvalidateRect(&square);
}

void TMapDialog::RefreshTile(int32_t tile)
{
    SetDrawingOrigin();
    // Done even for a tile out of view, since its old picture may still be in the strip and would
    // reappear when the map scrolls back.
    UncacheTile(tile);
    int32_t x = 0;
    int32_t y = 0;
    ::TileToViewPoint(tile, Point{fOriginX, fOriginY}, y, x, 1);
    // A tile at x = -64 ends just left of the view, so -63 is the first position that shows a
    // pixel.
    if (x >= -63 && y >= -63 && x < kMapViewWidth && y < kMapViewHeight) InvalidateTile(tile);
}

void TMapDialog::FullRefresh()
{
    ResetTileCache();
    const Rect all{0, 0, kMapViewWidth, kMapViewHeight};
    InvalidateRect(&all);
}

// Returns 0 when no range applies, otherwise the mask's generation number, which lets
// FollowCivilianRange notice a new mask by comparing numbers.
uint32_t TMapDialog::CivilianRange()
{
    if (!gMapMgr || !gMapMgr->fMaskActive || !gCivMgr || !gCivMgr->CurrentUnit()) return 0;
    return gMapMgr->fMaskGeneration;
}

void TMapDialog::FollowCivilianRange()
{
    const uint32_t range = FrameMode() == kMapModeCivilians ? CivilianRange() : 0;
    if (range == fShadedRange) return;
    // Stored before the refresh, so the next call finds no change and the repaint does not trigger
    // another one.
    fShadedRange = range;
    FullRefresh();
}

void TMapDialog::SetSelectionShown(bool shown)
{
    FollowCivilianRange();
    TWorldView::SetSelectionShown(shown);
}

// ---- Composition ----

void TMapDialog::Draw(const Rect& r)
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    // Must come before the tile loop: a changed range empties the cache, and the loop then renders
    // the tiles afresh.
    FollowCivilianRange();
    os::Image* drawing = DrawingWorldImage();
    // While the cache is borrowed, or without a strip or drawing image, nothing is composed; the
    // copy at the end still shows what the drawing world last held.
    if (!fCacheBorrowed && fTileStrip && drawing) {
        // The cache window: entries of the tiles around the view stay in use, the others may be reused.
        const int32_t topRow = fOriginY / 64;
        // One column further left than the origin, because the odd rows' shift lets the tile
        // before it reach into the view.
        const int32_t leftColumn = fOriginX / 64 - 1;
        for (TileCacheEntry& entry : fTileCache)
            entry.fInUse = (entry.fRow >= topRow && entry.fRow <= topRow + 8 && entry.fColumn >= leftColumn &&
                            entry.fColumn <= leftColumn + 9)
                               ? 1
                               : 0;
        const int32_t firstRow = (r.top + fOriginY) / 64;
        // The end row is exclusive. For a rectangle from 0 to 448 with the origin at row 2, rows 2
        // to 9 are composed; the eighth row supplies the pixels that a half-row shift brings in at
        // the bottom.
        const int32_t endRow = (r.bottom - r.top) / 64 + firstRow + 1;
        // Starts at column -1 for an origin and left edge of 0: in odd rows that tile lies at x =
        // -32 and fills the first 32 pixels.
        const int32_t firstColumn = (fOriginX + r.left + 32) / 64 - 1;
        const int32_t lastColumn = firstColumn + 1 + (r.right - r.left) / 64;
        int32_t search = 0;
        const int32_t local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        for (int32_t row = firstRow; row < endRow && row < kMapRows; ++row) {
            for (int32_t unwrapped = firstColumn; unwrapped <= lastColumn; ++unwrapped) {
                // The loop counts unwrapped columns so that it can run across the seam; only the
                // tile index is wrapped.
                const int32_t tile = MakeTileIndex(FloorMod(unwrapped, kMapColumns), row);
                int32_t x = 0;
                int32_t y = 0;
                ::TileToViewPoint(tile, Point{fOriginX, fOriginY}, y, x, 1);
                if (x >= r.right) continue;
                int8_t* slot = SlotByte(tile);
                if (!slot) continue;
                if (*slot < 0 || *slot >= kTileCacheSlots) {
                    while (search < kTileCacheSlots && fTileCache[size_t(search)].fInUse) ++search;
                    if (search >= kTileCacheSlots) continue; // every slot is in use: nothing to render into
                    TileCacheEntry& entry = fTileCache[size_t(search)];
                    // The slot's former tile must lose its number before the slot is reused, or it
                    // would later be drawn with the new tile's picture.
                    if (int8_t* old = SlotByte(entry.fTile)) *old = -1;
                    // Marking the entry as in use keeps later tiles of this pass from taking it.
                    // The unwrapped column is stored because the window test above compares
                    // unwrapped columns.
                    entry = {1, int16_t(row), int16_t(unwrapped), int16_t(tile)};
                    *slot = int8_t(search);
                    RenderTile(tile, 0, 64 * search);
                } else if (gAnimator && local >= 0) {
                    // A job under way of the local power's civilian works on its tile (again after the
                    // animations were freed).
                    TCivUnit* unit = gMapMgr->FindUnitOnTile(tile, local);
                    if (unit && unit->fOrder > kWorkingOrder) StartWorkAnimation(unit, tile);
                }
                // Slot n starts at x = 64 * n in the strip. The drawing world has a margin, so a
                // tile at view x = -32 still fits whole, and the target row is that of the tile's
                // bottom scanline.
                os::CopyBlock(*fTileStrip->fImage, 64 * *slot, 0, *drawing, x + kDrawingWorldOffset,
                              drawing->BufferRowOf(y + kDrawingWorldOffset + 63), 64, 64);
                // The work under way on the tile draws itself over it.
                TCivUnit* worker = gAnimator && local >= 0 ? gMapMgr->FindUnitOnTile(tile, local) : nullptr;
                if (TAnimation* animation =
                        worker ? gAnimator->FindAnimationFor(AnimationKey(reinterpret_cast<intptr_t>(worker)))
                               : nullptr) {
                    GWorldPtr keptWorld = nullptr;
                    GDHandle keptDevice = nullptr;
                    GetGWorld(&keptWorld, &keptDevice);
                    // The animation draws into the current world, so the drawing world is made
                    // current for it. The kept one must come back, or later drawing would miss the
                    // screen.
                    SetGWorld(gScreenWorld, nullptr);
                    animation->Draw(Point{kDrawingWorldOffset, kDrawingWorldOffset});
                    SetGWorld(keptWorld, keptDevice);
                }
            }
        }
        // Comes after the tile loop, since the tile copies would cover the lines.
        DrawZoneBoundaries();
    }
    if (!gScreenWorld) return;
    // A half step moves the source, not the tiles: with sHalfColumn 1 the copy starts 32 pixels
    // further right in the drawing world, so the map appears shifted left.
    const int32_t dx = kDrawingWorldOffset + 32 * sHalfColumn;
    const int32_t dy = kDrawingWorldOffset + 32 * sHalfRow;
    CopyWorldToPort(gScreenWorld, Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, r, false);
}

bool TMapDialog::TerrainCell(int32_t cell, HexSourceSquare& out) const
{
    // A negative cell is the callers' way of saying there is no picture. On failure out is left
    // unset, so callers must test the result before copying.
    if (cell < 0 || !gMacViewMgr || !gMacViewMgr->fTerrainStrip || !gMacViewMgr->fTerrainStrip->fImage)
        return false;
    const os::Image& strip = *gMacViewMgr->fTerrainStrip->fImage;
    // The strip holds 64-pixel cells side by side; a width of 640 allows cells 0 to 9.
    if (64 * (cell + 1) > strip.Width() || strip.Height() < 64) return false;
    out = HexSourceSquareOf(strip, 64 * cell, 0);
    return true;
}

// Builds the picture in layers: base, then edges or coast corners, then overlays. Here y and x are
// a place in the strip, not in the view.
void TMapDialog::RenderTile(int32_t tile, int32_t y, int32_t x)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t || !fTileStrip || !fTileStrip->fImage) return;
    ++fRenderCount;
    const HexSquare to = HexSquareOf(*fTileStrip->fImage, x, y);
    const bool sea = t->fTerrain == kSeaTerrain;
    HexSourceSquare from;
    // A flat map's far edge shows the off-map picture beneath the labels, markers and units.
    if (IsOffMapTile(tile)) {
        // The art has no picture of its own for the world's edge: it is black.
        os::FillRect(*fTileStrip->fImage, {x, y, x + 64, y + 64}, kOffMapIndex);
        RenderOverlays(tile, x);
        return;
    }
    // The base picture; a sea tile's coast mask is its land-neighbour byte.
    const int32_t base = sea ? SeaTerrainCell(t->fReliefMask, t->fArtVariant)
                             : LandTerrainCell(t->fTerrainClass, t->fArtVariant);
    if (TerrainCell(base, from))
        CopyFullTile(from, to);
    else
        os::FillRect(*fTileStrip->fImage, {x, y, x + 64, y + 64}, 0);
    if (!sea) {
        // The edges toward each neighbour, each into its direction's triangle.
        using Copy = void (TMapDialog::*)(const HexSourceSquare&, const HexSquare&);
        // Indexed by direction number, so the order must match DirectionBit: clockwise from
        // north-east.
        static constexpr Copy kEdges[kNumDirections] = {
            &TMapDialog::CopyNorthEastEdge, &TMapDialog::CopyEastEdge, &TMapDialog::CopySouthEastEdge,
            &TMapDialog::CopySouthWestEdge, &TMapDialog::CopyWestEdge, &TMapDialog::CopyNorthWestEdge};
        for (int32_t d = 0; d < kNumDirections; ++d) {
            int32_t cell = -1;
            // A same-class link takes precedence over the relief bit, so a direction with both
            // gets only the first transition. With neither, the cell stays -1 and the base picture
            // shows through.
            if (t->fSameClassLinks & DirectionBit(d))
                cell = FirstTransitionCell(t->fTerrainClass, t->fArtVariant);
            else if ((t->fReliefMask & DirectionBit(d)) && t->fTerrain != 6)
                cell = SecondTransitionCell(t->fTerrainClass, t->fArtVariant);
            if (TerrainCell(cell, from)) (this->*kEdges[d])(from, to);
        }
    } else if (t->fReliefMask != 0) {
        using Copy = void (TMapDialog::*)(const HexSourceSquare&, const HexSquare&);
        // Clockwise from the top; corner k uses entry k - 1.
        static constexpr Copy kCorners[6] = {
            &TMapDialog::CopyTopCorner,        &TMapDialog::CopyUpperRightCorner,
            &TMapDialog::CopyLowerRightCorner, &TMapDialog::CopyBottomCorner,
            &TMapDialog::CopyLowerLeftCorner,  &TMapDialog::CopyUpperLeftCorner};
        const int32_t coast = t->fReliefMask;
        for (int32_t k = 1; k <= 6; ++k) {
            // Corner k lies between neighbours k - 1 and k - 2, with corner 1 wrapping round to
            // neighbour 5. Land at bit 0 alone therefore draws corners 1 and 2, the top and the
            // upper right.
            const int32_t other = k == 1 ? 5 : k - 2;
            if (!((coast >> (k - 1)) & 1) && !((coast >> other) & 1)) continue;
            int32_t cell = CoastCornerCell(coast, k, ((t->fArtVariant >> (k - 1)) & 1) != 0);
            // A river mouth replaces the plain coast picture chosen just above, so this test has
            // to come second.
            if (MouthUsesCorner(t->fPiece, k)) cell = RiverMouthCornerCell(coast, k, t->fPiece);
            if (TerrainCell(cell, from)) (this->*kCorners[k - 1])(from, to);
        }
    }
    RenderOverlays(tile, x);
}

// ---- Clicks ----

void TMapDialog::HandleMapClick(int32_t tile, int32_t quadrant)
{
    // The two marks of a tile as they were before the click. Tiles are kept by index and looked up
    // again afterwards.
    struct Marks {
        int32_t fTile;
        uint8_t fArrow;
        int8_t fFleet;
    };
    std::vector<Marks> before;
    if (gMapMgr && gMapMgr->IsAllocated())
        for (const TileCacheEntry& entry : fTileCache)
            if (const TileRec* t = entry.fInUse ? gMapMgr->GetTile(entry.fTile) : nullptr)
                before.push_back({entry.fTile, t->fMoveArrow, t->fZoneMarker});
    // The click may change marks on tiles other than the clicked one. Comparing with the earlier
    // values finds them, so only the visible tiles that changed lose their cached picture.
    TWorldView::HandleMapClick(tile, quadrant);
    for (const Marks& m : before) {
        const TileRec* t = gMapMgr ? gMapMgr->GetTile(m.fTile) : nullptr;
        if (t && (t->fMoveArrow != m.fArrow || t->fZoneMarker != m.fFleet)) InvalidateTile(m.fTile);
    }
    FollowCivilianRange();
}

// ---- Pointer feedback ----

void TMapDialog::UpdateHoverFeedback()
{
    const bool showFrame = fCursorId != -1 && fCursorId != kCursorNoFrame;
    const int32_t mode = FrameMode();
    const bool startSite = mode == kMapModeStartSite;
    if (mode != kMapModeCivilians && mode != kMapModeNone && mode != kMapModeEditor && !startSite) return;
    const Point origin{fOriginX, fOriginY};

    bool preview = false;
    // The neighbours that belong to the previewed area; -1 marks one that is dropped or does not
    // exist.
    int16_t list[kNumDirections] = {-1, -1, -1, -1, -1, -1};
    TCivUnit* unit = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
    const int32_t kind = unit ? unit->fKind : kNoCivilianKind;
    const TileRec* hovered = gMapMgr ? gMapMgr->GetTile(fHoverTile) : nullptr;
    // Choosing the capital's site: the frame and the outline of the site's area show only where the site
    // mask allows a capital; the area keeps the power's own tiles and the sea.
    const bool siteAllowed = startSite && hovered && hovered->fHighlight == 0;
    if (siteAllowed) {
        preview = true;
        gMapMgr->GetTileNeighbors(fHoverTile, list);
        const int32_t local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        for (int16_t& n : list) {
            const TileRec* neighbour = gMapMgr->GetTile(n);
            if (neighbour && neighbour->fOwner != local && neighbour->fTerrain != kSeaTerrain) n = -1;
        }
    } else if (fCursorId == kCursorStartSite && kind == kCivilianKindTownBuilder && hovered &&
               gMapMgr->GetServiceNumber(fHoverTile) == -1) {
        preview = true;
        gMapMgr->GetTileNeighbors(fHoverTile, list);
        const int32_t local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        for (int16_t& n : list) {
            const TileRec* neighbour = gMapMgr->GetTile(n);
            if (!neighbour) continue;
            // Foreign land is dropped, and so is a tile that already has a service number, even at
            // sea. A foreign sea tile without a number stays.
            if ((neighbour->fOwner != local && neighbour->fTerrain != kSeaTerrain) ||
                gMapMgr->GetServiceNumber(n) != -1)
                n = -1;
        }
    }

    // Erase the last frame and the last preview from the composed map.
    auto erase = [&](int32_t tile) {
        const int32_t slot = TileCacheSlot(tile);
        // Only tiles in the cache window are restored, because the drawing world is composed
        // around the view and holds no picture of the others.
        if (slot < 0 || slot >= kTileCacheSlots || !fTileCache[size_t(slot)].fInUse) return;
        int32_t x = 0;
        int32_t y = 0;
        ::TileToViewPoint(tile, origin, y, x, 1);
        RestoreSquareFromDrawingWorld(x, y);
    };
    // Erasing comes before drawing: old and new areas can overlap, and a later erase would wipe
    // the new frame.
    erase(fLastHoverTile);
    for (int16_t tile : fLastPreview) erase(tile);

    // When choosing a start site the frame depends on the site mask alone; in the other modes it
    // depends on the cursor, except that the editor always shows it.
    if (siteAllowed || (!startSite && (showFrame || mode == kMapModeEditor))) {
        // The site's frame is drawn in the pointer frame's colour, as every other frame on the map.
        if (gViewMgr) gViewMgr->SetForeColorCode(kPointerFrameCode);
        int32_t x = 0;
        int32_t y = 0;
        ::TileToViewPoint(fHoverTile, origin, y, x, 1);
        FrameRect(Rect{x, y, x + 64, y + 64});
        SetForeColor(kBlack);
        if (preview) DrawAreaOutline(list);
    }
    // Remembers the outlined tiles for the next call to erase; without a preview all entries
    // become -1.
    for (int32_t d = 0; d < kNumDirections; ++d) fLastPreview[size_t(d)] = preview ? list[d] : int16_t(-1);
}

void TMapDialog::DrawAreaOutline(const int16_t neighbours[kNumDirections])
{
    struct Line {
        // The number of points in use, so a line of count 3 draws two segments.
        int8_t fCount;
        Point fPoints[4];
    };
    // Per kept neighbour: its outer sides, then a side for each of its two named neighbours that is dropped.
    struct Outline {
        Line fAlways;
        int8_t fFirst;
        Line fIfFirstDropped;
        int8_t fSecond;
        Line fIfSecondDropped;
    };
    // Indexed by direction, in tile pixels. The south-east tile always gets its bottom and right
    // sides, its left side if south-west is dropped, and the right half of its top if east is
    // dropped. Points stop at 63, so a one-pixel pen stays inside the squares that the hover code
    // restores.
    static const Outline kOutlines[kNumDirections] = {
        {{3, {{0, 0}, {63, 0}, {63, 63}}},
         kDirNorthWest,
         {2, {{0, 0}, {0, 63}}},
         kDirEast,
         {2, {{32, 0}, {32, 63}}}},
        {{4, {{32, 0}, {63, 0}, {63, 63}, {32, 63}}},
         kDirNorthEast,
         {2, {{0, 0}, {32, 0}}},
         kDirSouthEast,
         {2, {{0, 63}, {32, 63}}}},
        {{3, {{0, 63}, {63, 63}, {63, 0}}},
         kDirSouthWest,
         {2, {{0, 0}, {0, 63}}},
         kDirEast,
         {2, {{32, 0}, {63, 0}}}},
        {{3, {{63, 63}, {0, 63}, {0, 0}}},
         kDirSouthEast,
         {2, {{63, 0}, {63, 63}}},
         kDirWest,
         {2, {{0, 0}, {32, 0}}}},
        {{4, {{32, 0}, {0, 0}, {0, 63}, {32, 63}}},
         kDirNorthWest,
         {2, {{32, 0}, {63, 0}}},
         kDirSouthWest,
         {2, {{32, 63}, {63, 63}}}},
        {{3, {{0, 63}, {0, 0}, {63, 0}}},
         kDirNorthEast,
         {2, {{63, 0}, {63, 63}}},
         kDirWest,
         {2, {{0, 63}, {32, 63}}}},
    };
    if (gViewMgr) gViewMgr->SetForeColorCode(kPointerFrameCode);
    // Resets the pen to one pixel, whatever was drawn before.
    PenNormal();
    auto draw = [](const Line& line, int32_t x, int32_t y) {
        MoveTo(int16_t(x + line.fPoints[0].h), int16_t(y + line.fPoints[0].v));
        for (int32_t i = 1; i < line.fCount; ++i)
            LineTo(int16_t(x + line.fPoints[i].h), int16_t(y + line.fPoints[i].v));
    };
    for (int32_t d = 0; d < kNumDirections; ++d) {
        // A dropped neighbour draws nothing itself; its kept neighbours close the outline on their
        // shared side.
        if (neighbours[d] < 0) continue;
        int32_t x = 0;
        int32_t y = 0;
        ::TileToViewPoint(neighbours[d], Point{fOriginX, fOriginY}, y, x, 1);
        const Outline& o = kOutlines[d];
        draw(o.fAlways, x, y);
        if (neighbours[o.fFirst] < 0) draw(o.fIfFirstDropped, x, y);
        if (neighbours[o.fSecond] < 0) draw(o.fIfSecondDropped, x, y);
    }
    SetForeColor(kBlack);
}

// ---- The hex-edge copies ----

void TMapDialog::CopySouthEastEdge(const HexSourceSquare& from, const HexSquare& to)
{
    // The edge and corner copies share one signature so that RenderTile can pick them from its
    // tables of member pointers; they differ only in the region.
    CopyHexRegion(HexRegion::kSouthEastEdge, from, to);
}
void TMapDialog::CopyEastEdge(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kEastEdge, from, to);
}
void TMapDialog::CopyNorthEastEdge(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kNorthEastEdge, from, to);
}
void TMapDialog::CopyNorthWestEdge(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kNorthWestEdge, from, to);
}
void TMapDialog::CopyWestEdge(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kWestEdge, from, to);
}
void TMapDialog::CopySouthWestEdge(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kSouthWestEdge, from, to);
}
void TMapDialog::CopyLowerRightCorner(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kLowerRightCorner, from, to);
}
void TMapDialog::CopyUpperRightCorner(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kUpperRightCorner, from, to);
}
void TMapDialog::CopyBottomCorner(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kBottomCorner, from, to);
}
void TMapDialog::CopyTopCorner(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kTopCorner, from, to);
}
void TMapDialog::CopyUpperLeftCorner(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kUpperLeftCorner, from, to);
}
void TMapDialog::CopyLowerLeftCorner(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kLowerLeftCorner, from, to);
}
// Lays the base picture. It must run before the edge and corner copies, which it would otherwise
// overwrite.
void TMapDialog::CopyFullTile(const HexSourceSquare& from, const HexSquare& to)
{
    CopyHexRegion(HexRegion::kFullTile, from, to);
}
