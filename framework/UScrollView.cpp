// The scroll view, its bar and the scroller button.
#include "framework/UScrollView.h"

#include "framework/DisplayMgr.h"
#include "framework/UArtWorlds.h"
#include "framework/UUtilities.h"

#include <algorithm>

// Scrolls a content view taller than its scroller by moving the content itself: its vertical
// location runs from 0 at the top down to minus Range() at the bottom. Arrow, track and thumb
// input reaches the bar, which calls ScrollBy on its owner or, after a drag, sets the content's
// location directly. ScrollBy reports the new position back through PlaceThumbFor, so bar and
// content stay in step. The bar needs SetLimits before it can draw or scroll, because that finds
// the owner and makes the off-screen world; Init and DoPostCreate both run it.
const os::RuntimeClass TScrollView::kRuntimeClass = os::DeclareClass<TScrollView, TView>("TScrollView");
const os::RuntimeClass TScrollBarView::kRuntimeClass =
    os::DeclareClass<TScrollBarView, TControl>("TScrollBarView");
const os::RuntimeClass TScrollerButton::kRuntimeClass =
    os::DeclareClass<TScrollerButton, TPictureButton>("TScrollerButton");

namespace {

constexpr int32_t kLineStep = 12;
constexpr int32_t kFractionUnit = 1024;
constexpr int16_t kArrowUpPicture = 3003;
constexpr int16_t kArrowDownPicture = 3004;
constexpr int16_t kClickSound = 7000;

// The common part of two rectangles. Without an overlap the result is inverted, not zeroed: spans
// 0 to 10 and 20 to 30 give left 20 and right 10.
Rect Meet(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

} // namespace

void RegisterScrollViewClasses()
{
    for (const os::RuntimeClass* cls :
         {&TScrollView::kRuntimeClass, &TScrollBarView::kRuntimeClass, &TScrollerButton::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

// ---- TScrollView ----

void TScrollView::Init(TView* superView, Point location, Point size)
{
    TView::Init(superView ? superView->fContext : 0, superView, location, size);
}

int32_t TScrollView::Range() const
{
    // Negative when the content is shorter than the view, so callers test for a range of 0 or
    // less, not just for 0.
    return fContent ? fContent->fSize.v - fSize.v : 0;
}

void TScrollView::AdoptContent(TView* content)
{
    if (!content) return;
    // Content that is already a subview keeps its place in the order; content from elsewhere
    // leaves its old superview first, so that it never hangs under two.
    if (content->fSuperView != this) {
        if (content->fSuperView) content->fSuperView->RemoveSubView(content);
        AddSubView(content, false); // behind the bar
    }
    content->SetLocation(Point{0, 0}, false);
    fContent = content;
    if (!fScrollBar) {
        fScrollBar = new TScrollBarView();
        fScrollBar->Init(this, Point{fSize.h - 25, 0}, Point{25, fSize.v});
    }
}

void TScrollView::DoPostCreate(int32_t context)
{
    TView::DoPostCreate(context);
    fContent = FindSubView(MakeFourCC("scro"));
    if (!fScrollBar) {
        fScrollBar = new TScrollBarView();
        fScrollBar->Init(this, Point{fSize.h - 25, 0}, Point{25, fSize.v});
    }
}

void TScrollView::ScrollBy(int32_t dx, int32_t dy)
{
    const int32_t range = Range();
    if (!fContent || range <= 0) return;
    const int32_t x = std::clamp(fContent->fLocation.h + dx, 0, std::max(0, fContent->fSize.h));
    // Moving up is negative. With content 500 high in a view of 200 the range is 300; at -290 a
    // step of -12 asks for -302 and is held at -300.
    const int32_t y = std::clamp(fContent->fLocation.v + dy, -range, 0);
    fContent->SetLocation(Point{x, y}, true);
    if (fScrollBar) fScrollBar->PlaceThumbFor(y, range);
}

void TScrollView::ScrollLines(int32_t part)
{
    switch (part) {
    case 0:
        // A positive step moves the content down, which brings rows nearer the top into view.
        ScrollBy(0, kLineStep);
        break;
    case 1:
        ScrollBy(0, -kLineStep);
        break;
    case 2:
        ScrollBy(kLineStep, 0);
        break;
    case 3:
        ScrollBy(-kLineStep, 0);
        break;
    default:
        // No movement is asked for, but the location is still held to its limits and the bar
        // redrawn.
        ScrollBy(0, 0);
        break;
    }
}

void TScrollView::ScrollPages(int32_t part)
{
    switch (part) {
    case 0:
        ScrollBy(0, -fSize.v);
        break;
    case 1:
        ScrollBy(0, fSize.v);
        break;
    case 2:
        ScrollBy(kLineStep, 0);
        break;
    case 3:
        ScrollBy(-kLineStep, 0);
        break;
    default:
        ScrollBy(0, 0);
        break;
    }
}

void TScrollView::ScrollToFraction(int32_t fraction)
{
    const int32_t range = Range();
    if (!fContent || range < 1) return;
    // The negative divisor turns the fraction into an upward offset: 512 of 1024 with a range of
    // 300 gives -150. The fraction is not clamped and the thumb is not moved here, so callers pass
    // 0 to 1024 and place the thumb themselves.
    const int32_t y = int16_t(int64_t(fraction) * range / -kFractionUnit);
    fContent->SetLocation(Point{fContent->fLocation.h, y}, true);
}

void TScrollView::UpdateScrollBar()
{
    if (fContent) fContent->SetLocation(Point{fContent->fLocation.h, 0}, true);
    if (!fScrollBar) return;
    // The smaller limit is the top place even on a bar too short for a track: a height of 40 gives
    // limits 18 and 4, and the thumb goes to 4.
    fScrollBar->fThumb = std::min(fScrollBar->fThumbMinimum, fScrollBar->fThumbMaximum);
    const bool scrolls = Range() >= 1;
    fScrollBar->SetShown(scrolls, true);
    fScrollBar->SetEnabledRedraw(scrolls, true);
}

void TScrollView::DrawAll(const Rect& rect, DrawContext* dc)
{
    if (!gDrawingEnabled || !IsVisible() || !SetDrawingOrigin() || !dc) {
        TView::DrawAll(rect, dc);
        return;
    }
    // The content never draws outside the scroller: the context's clip shrinks to this view while the tree
    // below draws (frame coordinates, as the views focus).
    Rect frame = GetGlobalFrame();
    if (dc->fHost) {
        // The shift from global to frame coordinates is the host's frame origin less the root
        // view's origin. With the root at 100 and the frame origin at 0, a left edge of 120
        // becomes 20.
        TView* root = this;
        while (root->fSuperView) root = root->fSuperView;
        const Point o = dc->fHost->FrameOrigin();
        frame.left += o.h - root->fGlobalOrigin.h;
        frame.right += o.h - root->fGlobalOrigin.h;
        frame.top += o.v - root->fGlobalOrigin.v;
        frame.bottom += o.v - root->fGlobalOrigin.v;
    }
    const Rect kept = dc->fClip;
    // Meeting the clip already in force means a nested scroller can only narrow it. The old clip
    // must come back afterwards, or views drawn later through this context would be cut too.
    dc->fClip = Meet(kept, frame);
    TView::DrawAll(rect, dc);
    dc->fClip = kept;
}

// ---- TScrollBarView ----

TScrollBarView::~TScrollBarView()
{
    TDisplayMgr::DisposeWorld(&fWorld);
}

void TScrollBarView::SetLimits()
{
    // Null when the bar sits in some other kind of view; clicks and drags then scroll nothing.
    fOwner = dynamic_cast<TScrollView*>(fSuperView);
    fThumbMinimum = int16_t(kArrowHeight);
    // The lowest top edge of the thumb, leaving room for the thumb and the lower arrow. A bar 200
    // high gives 164: the thumb covers 164 to 182 and the arrow 182 to 200.
    fThumbMaximum = int16_t(fSize.v - 2 * kArrowHeight);
    fThumb = int16_t(kArrowHeight);
    // This can run more than once for a bar, so the old world goes before a new one of the current
    // size is made.
    TDisplayMgr::DisposeWorld(&fWorld);
    fWorld = NewWidgetWorld(Rect{0, 0, fSize.h, fSize.v});
}

void TScrollBarView::Init(TView* superView, Point location, Point size)
{
    TView::Init(superView ? superView->fContext : 0, superView, location, size);
    SetLimits();
    const struct {
        FourCC fId;
        int32_t fTop;
        int16_t fPicture;
    } arrows[] = {{MakeFourCC("scup"), 0, kArrowUpPicture},
                  {MakeFourCC("scdn"), size.v - kArrowHeight, kArrowDownPicture}};
    for (const auto& a : arrows) {
        auto* button = new TPictureButton();
        button->Init(this, Point{3, a.fTop}, Point{kArrowHeight, kArrowHeight}, 0, 0, a.fPicture);
        // DoEvent tells the two arrows apart by this identifier alone.
        button->fIdentifier = a.fId;
        // Hidden: the bar's art shows the arrow; the picture shows only while it is pressed.
        button->SetShown(false, false);
        button->SetEnabledRedraw(true, false);
    }
}

void TScrollBarView::DoPostCreate(int32_t context)
{
    TControl::DoPostCreate(context);
    SetLimits();
}

void TScrollBarView::Free()
{
    TDisplayMgr::DisposeWorld(&fWorld);
    TControl::Free();
}

void TScrollBarView::PlaceThumbFor(int32_t y, int32_t range)
{
    // Guards the division below.
    if (range <= 0) return;
    const int32_t span = fThumbMaximum - fThumbMinimum;
    // With limits 18 and 164 (span 146), range 300 and y at -150, the fraction is 512, the way
    // along the track 73 and the thumb lands at 91.
    const int32_t thumb = fThumbMinimum - y * kFractionUnit / range * span / kFractionUnit;
    // std::clamp needs its bounds in order, and on a bar less than 54 high the maximum lies below
    // the minimum.
    fThumb = int16_t(std::clamp(thumb, int32_t(std::min(fThumbMinimum, fThumbMaximum)),
                                int32_t(std::max(fThumbMinimum, fThumbMaximum))));
    DrawNow();
}

void TScrollBarView::SetThumbFraction(int32_t fraction, bool redraw)
{
    const int32_t thumb = fThumbMinimum + (fThumbMaximum - fThumbMinimum) * fraction / kFractionUnit;
    fThumb = int16_t(std::clamp(thumb, int32_t(std::min(fThumbMinimum, fThumbMaximum)),
                                int32_t(std::max(fThumbMinimum, fThumbMaximum))));
    if (redraw) DrawNow();
}

void TScrollBarView::DrawNow()
{
    if (!gDrawingEnabled || !fHostWindow || !fHostWindow->HasHandle()) return;
    // Only the rows the thumb can reach are redrawn, 18 to 182 on a bar 200 high; the arrows are
    // left alone.
    const Rect band{0, fThumbMinimum, fSize.h, fThumbMaximum + kThumbHeight};
    InvalidateRect(&band);
    fHostWindow->UpdateNow();
}

void TScrollBarView::Draw(const Rect& rect)
{
    GWorldPtr art = ScrollBarArtWorld();
    if (!fWorld || !art) return;
    const int32_t width = fSize.h;
    const int32_t height = fSize.v;
    const int32_t thumb = fThumb;
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(fWorld, nullptr);
    PenNormal();
    ForeColorIndex(255);
    BackColorIndex(0);
    // The track above the thumb, the thumb, and the track below it with the art's bottom at the bar's
    // bottom; a bar taller than the art keeps the art's rows it has.
    const int32_t above = std::min(thumb, kScrollTrackRows);
    if (above > 0) CopyWorldToPort(art, Rect{0, 0, width, above}, Rect{0, 0, width, above}, false);
    CopyWorldToPort(art, Rect{0, kScrollThumbTop, width, kScrollThumbTop + kScrollThumbHeight},
                    Rect{0, thumb, width, thumb + kThumbHeight}, false);
    // The strip copied is below + 1 rows high in both rectangles, so the cap at one less than the
    // art's rows keeps its source from starting above row 0.
    const int32_t below = std::min(height - thumb - kThumbHeight, kScrollTrackRows - 1);
    if (below > 0)
        CopyWorldToPort(art, Rect{0, kScrollTrackRows - 1 - below, width, kScrollTrackRows},
                        Rect{0, height - below - 1, width, height}, false);
    // The caller's port must be back before the last copy, which would otherwise go into the bar's
    // own world.
    SetGWorld(keptWorld, keptDevice);
    CopyWorldToPort(fWorld, rect, rect, false);
}

void TScrollBarView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    const int32_t y = where.v;
    // A press on the thumb is left to the control's own handling; the track on either side pages
    // instead.
    if (y >= fThumb && y < fThumb + kThumbHeight) {
        TControl::DoMouseDown(where, event, b, c);
        return;
    }
    if (!fOwner) return;
    if (y >= fThumbMinimum && y < fThumb) {
        PlayWidgetSound(kClickSound);
        fOwner->ScrollBy(0, fOwner->fSize.v); // a page towards the top
    } else if (y > fThumb + kThumbHeight && y <= fThumbMaximum + kThumbHeight) {
        PlayWidgetSound(kClickSound);
        fOwner->ScrollBy(0, -fOwner->fSize.v); // a page towards the bottom
    }
}

void TScrollBarView::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    // The thumb follows the pointer in phases 1 and 2, but the content moves only in phase 2.
    if (phase != 1 && phase != 2) return;
    const int32_t low = std::min(fThumbMinimum, fThumbMaximum);
    const int32_t high = std::max(fThumbMinimum, fThumbMaximum);
    // Centres the thumb on the pointer: a pointer at 100 puts its top at 91.
    const int32_t y = std::clamp(current.v - kThumbHeight / 2, low, high);
    if (y != fThumb) {
        fThumb = int16_t(y);
        DrawNow();
    }
    if (phase != 2 || !fOwner) return;
    // A bar too short for a track has no fraction but the top.
    const int32_t span = fThumbMaximum - fThumbMinimum;
    // The reverse of PlaceThumbFor: a thumb at 91 between 18 and 164 gives 73 * 1024 / 146 = 512,
    // which moves content with a range of 300 to -150.
    const int32_t fraction = span > 0 ? (fThumb - fThumbMinimum) * kFractionUnit / span : 0;
    const int32_t range = fOwner->Range();
    // Set directly, since ScrollBy would place the thumb again from the rounded position.
    if (range > 0 && fOwner->fContent)
        fOwner->fContent->SetLocation(Point{fOwner->fContent->fLocation.h, fraction * range / -kFractionUnit},
                                      true);
}

int32_t TScrollBarView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtPictureDefault && fOwner) {
        if (auto* view = dynamic_cast<TView*>(source)) {
            if (view->fIdentifier == MakeFourCC("scup"))
                fOwner->ScrollBy(0, kLineStep);
            else if (view->fIdentifier == MakeFourCC("scdn"))
                fOwner->ScrollBy(0, -kLineStep);
        }
    }
    // The event goes on to the control's handling even when it has scrolled the content.
    return TControl::DoEvent(number, source, event);
}
