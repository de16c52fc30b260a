// The overview map: the window of the overview picture, the visible-area frame and its dragging.
#include "screens/map/UMiniMapView.h"

#include "framework/UUtilities.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapUberPicture.h"
#include "world/map/UMap.h"

// Shows a window of the shared overview picture around the map's view origin, frames the area in
// view and turns a drag of that frame into a scroll of the map. Draw works out the window's left
// column, top row and shift from the origin and leaves them in fields. TrackMouse uses the column
// and row on release to turn mouse pixels into tiles, so it relies on an earlier Draw. Two pixels
// stand for one tile throughout.
const os::RuntimeClass TMiniMapView::kRuntimeClass = os::DeclareClass<TMiniMapView, TControl>("TMiniMapView");
static const os::ClassRegistrar sRegisterTMiniMapView(TMiniMapView::kRuntimeClass);

bool TMiniMapView::sTrackingDone = true;

void TMiniMapView::InitIn(TView* toolbar, TMapUberPicture* owner, bool detailed)
{
    // The size must be set first, because SetMarker centres the frame from fSize.
    Init(0, toolbar, kMiniMapPlace, kMiniMapSize);
    fOwner = owner;
    if (detailed)
        SetMarker(9, kMiniMapDetailedRows, false);
    else
        SetMarker(32, 28, false);
    SetEnabledRedraw(true, false);
    // The overview's frame is dragged: the information bar says so (list 10032, entry 46).
    SetHelpString(10032, 46, this);
}

void TMiniMapView::SetMarker(int32_t width, int32_t height, bool byZoom)
{
    fMarkerWidth = width;
    fMarkerHeight = height;
    // The frame is twice the marker wide, so half of it is the marker's width: for 113 pixels and
    // 9 tiles, 56 - 9 = 47.
    fMarkerLeft = fSize.h / 2 - width - (byZoom ? 2 : 0);
    fMarkerTop = fSize.v / 2 - height - (byZoom ? 2 : 0);
}

void TMiniMapView::Draw(const Rect& rect)
{
    (void)rect;
    if (!gMacViewMgr || !gMacViewMgr->fOverviewMap || !gMapMgr) return;
    const int32_t width = fSize.h;
    const int32_t height = fSize.v;
    const int32_t reference = IsValidTile(gMapMgr->fViewOrigin) ? gMapMgr->fViewOrigin : 0;
    const int32_t c = reference % kMapColumns;
    const int32_t r = reference / kMapColumns;
    // Half the tiles left over beside the marker go to its left: origin column 50 gives 50 - (56 -
    // 9) / 2 - 1 = 26. Columns wrap round the world, so a negative result continues from the right
    // edge.
    fLeftColumn = c - (width / 2 - fMarkerWidth) / 2 - 1;
    if (fLeftColumn < 0) fLeftColumn += kMapColumns;
    const int32_t top = r - (height / 2 - fMarkerHeight) / 2 - 1;
    const int32_t h2 = (height + 1) / 2;
    // Rows do not wrap, so the window stops at the edge and the frame moves instead: a top of -8
    // becomes row 0 with the frame 16 pixels higher.
    if (top < 0) {
        fYShift = 2 * top;
        fTopRow = 0;
    } else if (top + h2 > kMapRows) {
        fYShift = 2 * (top + h2) - 2 * kMapRows;
        fTopRow = kMapRows - h2;
    } else {
        fYShift = 0;
        fTopRow = top;
    }
    PenNormal();
    SetForeColor(kBlack);
    SetBackColor(kWhite);
    const int32_t x0 = 2 * fLeftColumn;
    const int32_t y0 = 2 * fTopRow;
    const bool flat = gMapMgr->fFlat != 0;
    auto part = [&](int32_t sourceLeft, int32_t sourceRight, int32_t viewLeft) {
        const int32_t w = sourceRight - sourceLeft;
        if (w <= 0) return;
        const Rect to{viewLeft, 0, viewLeft + w, height};
        // On a flat map the narrower part across the edge, at most 56 of 113 pixels, is painted
        // black instead of showing the far side.
        if (flat && w <= width / 2) {
            PaintRect(to);
            return;
        }
        CopyWorldToPort(gMacViewMgr->fOverviewMap, Rect{sourceLeft, y0, sourceRight, y0 + height}, to, false);
    };
    // A window crossing the right edge is drawn in two parts: with 30 pixels left, the other 83
    // come from column 0 and start at 30.
    if (x0 + width > kOverviewWidth) {
        part(x0, kOverviewWidth, 0);
        part(0, x0 + width - kOverviewWidth, kOverviewWidth - x0);
    } else {
        part(x0, x0 + width, 0);
    }
    SetForeColor(kWhite);
    // During a drag the frame follows the mouse directly, so the edge shift is left out.
    const int32_t top2 = fMarkerTop + (sTrackingDone ? fYShift : 0);
    FrameRect(Rect{fMarkerLeft, top2, fMarkerLeft + 2 * fMarkerWidth, top2 + 2 * fMarkerHeight});
    SetForeColor(kBlack);
    SetBackColor(kWhite);
}

void TMiniMapView::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                              bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    if (phase < 0) return;
    const Rect extent = GetExtent();
    if (phase == 0 || phase == 1) {
        if (current.h < extent.left || current.h >= extent.right || current.v < extent.top ||
            current.v >= extent.bottom)
            return;
        fMarkerLeft = current.h - fMarkerWidth;
        fMarkerTop = current.v - fMarkerHeight;
        // The flag must stay false until Update has drawn, since Draw reads it.
        sTrackingDone = false;
        ForceRedraw();
        Update();
        sTrackingDone = true;
        return;
    }
    if (phase != 2) return;
    sTrackingDone = true;
    // This reverses Draw's placing: a release at pixel 56 with left column 26 gives 28 + 26 - 4 =
    // 50.
    int32_t column = current.h / 2 + fLeftColumn - fMarkerWidth / 2;
    if (column < 0) column += kMapColumns;
    if (column >= kMapColumns) column -= kMapColumns;
    int32_t row = current.v / 2 + fTopRow - fMarkerHeight / 2;
    row = row < 0 ? 0 : row > kMapRows ? kMapRows : row;
    if (fOwner) fOwner->ScrollToColumnRow(column, row);
    // The frame returns to the centre because the next Draw lays the window around the map's
    // origin again.
    fMarkerLeft = fSize.h / 2 - fMarkerWidth;
    fMarkerTop = fSize.v / 2 - fMarkerHeight;
    ForceRedraw();
}
