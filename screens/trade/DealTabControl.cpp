// The commodity tab strip.
#include "screens/trade/DealTabControl.h"

#include "framework/DisplayMgr.h"
#include "framework/UUtilities.h"
#include "world/managers/TTechMgr.h"

// Shows a vertical strip of tabs by copying bands out of two pictures, one with the tabs plain and
// one with them selected. SetUp loads both and fixes the tab count and height; without them Draw
// paints nothing. TrackMouse finds the tab through TabAt, keeps it in fSelectedTab for Draw to
// read, and in phase 2 sends the superview kEvtDealTab plus that index.
const os::RuntimeClass TDealTabControl::kRuntimeClass =
    os::DeclareClass<TDealTabControl, TControl>("TDealTabControl");

int16_t DealTabCommodity(int32_t tab, bool oilKnown)
{
    if (tab < 0 || tab >= kDealTabCount) return -1;
    return kDealTabCommodities[oilKnown ? 1 : 0][size_t(tab)];
}

bool DealTabsOilKnown()
{
    return gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
}

// The strip pointers keep their null initializers, since two owners would dispose the same worlds
// twice. A clone therefore draws nothing until its own SetUp.
TDealTabControl::TDealTabControl(const TDealTabControl& other) : TControl(other)
{
    fSelectedTab = other.fSelectedTab;
    fTabHeight = other.fTabHeight;
    fTabCount = other.fTabCount;
}

TDealTabControl::~TDealTabControl()
{
    DisposeStrips();
}

void TDealTabControl::DisposeStrips()
{
    if (fSelectedStrip) TDisplayMgr::DisposeWorld(&fSelectedStrip);
    if (fNormalStrip) TDisplayMgr::DisposeWorld(&fNormalStrip);
    fSelectedStrip = fNormalStrip = nullptr;
}

void TDealTabControl::SetUp(int16_t pictureId, bool oilKnown)
{
    // The oil pictures follow the plain ones by one: pictureId 100 loads 100 and 104 without oil,
    // 101 and 105 with it.
    const int16_t base = oilKnown ? int16_t(pictureId + 1) : pictureId;
    fTabCount = oilKnown ? kDealTabCount : kDealTabCountWithoutOil;
    DisposeStrips();
    fSelectedStrip = MakeGWorldFromPicture(base);
    fNormalStrip = MakeGWorldFromPicture(int16_t(base + 4));
    fTabHeight = 25;
}

void TDealTabControl::SetSelectedTab(int16_t tab, bool redraw)
{
    fSelectedTab = tab;
    if (redraw) ForceRedraw();
}

int16_t TDealTabControl::TabAt(Point where) const
{
    if (where.h < 0 || where.v < 0 || where.h >= fSize.h || where.v >= fSize.v || fTabHeight <= 0) return -1;
    const int32_t tab = (where.v - fInset.top) / fTabHeight;
    return tab >= 0 && tab < fTabCount ? int16_t(tab) : int16_t(-1);
}

void TDealTabControl::Draw(const Rect& rect)
{
    (void)rect;
    if (!fSelectedStrip || !fNormalStrip) return;
    PenNormal();
    SetBackColor(os::MakeRGB(255, 255, 255));
    SetForeColor(os::MakeRGB(0, 0, 0));
    const int32_t w = fSize.h;
    const int32_t h = fSize.v;
    if (fSelectedTab < 0) {
        CopyWorldToPort(fNormalStrip, Rect{0, 0, w, h}, Rect{0, 0, w, h}, false);
        return;
    }
    // With tab 2 and a height of 25, rows 50 to 75 come from the selected strip and the rows above
    // and below from the plain one.
    const int32_t y = fSelectedTab * fTabHeight;
    const int32_t below = y + fTabHeight;
    if (y > 0) CopyWorldToPort(fNormalStrip, Rect{0, 0, w, y}, Rect{0, 0, w, y}, false);
    CopyWorldToPort(fSelectedStrip, Rect{0, y, w, below}, Rect{0, y, w, below}, false);
    if (below < h) CopyWorldToPort(fNormalStrip, Rect{0, below, w, h}, Rect{0, below, w, h}, false);
}

void TDealTabControl::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                 bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    // The tracker hands the control's own coordinates.
    const bool inside = ContainsPoint(current);
    const int16_t tab = inside ? TabAt(current) : int16_t(-1);
    // A place below the last tab keeps the selection.
    if (tab >= 0) fSelectedTab = tab;
    switch (phase) {
    case 0:
    case 1:
        if (tab >= 0) ForceRedraw();
        break;
    case 2:
        if (inside) {
            // Inside the control but below the last tab, the event goes out for the selection kept
            // from before.
            if (fSelectedTab >= 0 && fSuperView) fSuperView->HandleEvent(kEvtDealTab + fSelectedTab, this, nullptr);
            ForceRedraw();
        } else {
            fSelectedTab = -1;
            ForceRedraw();
        }
        break;
    default:
        break;
    }
}

void TDealTabControl::Free()
{
    DisposeStrips();
    TControl::Free();
}
