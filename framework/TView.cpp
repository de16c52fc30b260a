// Views: the tree, geometry and conversions, invalidation, the drawing order and the mouse and cursor walks.
#include "framework/TView.h"

#include <algorithm>

#include "framework/TControl.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"

const os::RuntimeClass TView::kRuntimeClass = os::DeclareClass<TView, TEventHandler>("TView");
const os::RuntimeClass TScroller::kRuntimeClass = os::DeclareClass<TScroller, TView>("TScroller");
const os::RuntimeClass TIncludeView::kRuntimeClass = os::DeclareClass<TIncludeView, TView>("TIncludeView");
static const os::ClassRegistrar sRegisterTView(TView::kRuntimeClass);
static const os::ClassRegistrar sRegisterTScroller(TScroller::kRuntimeClass);
static const os::ClassRegistrar sRegisterTIncludeView(TIncludeView::kRuntimeClass);

namespace {

// The view whose origin SetDrawingOrigin set last. It is cleared when that view is destroyed, or
// freed while held, so that a new view made at the same address is not taken for it.
TView* gDrawingOriginView = nullptr;

// The pointer's pass over the views now running, and the info bars' count of texts when it began.
struct CursorPass {
    bool fActive = false;
    uint32_t fTextsGiven = 0;
};
CursorPass gCursorPass;
// The origin in force for gDrawingOriginView. It is kept beside the pointer because a view may
// move between two drawings: the same view with another origin must call SetOrigin again.
Point gDrawingOrigin;
// The clip of the focused view in frame coordinates. Focus computes it, SetFocusClip may replace
// it, and Unfocus resets it.
Rect gFocusClip;

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap: {0,0,10,10}
// and {10,0,20,10} give left 10 and right 10, and the result is a default Rect, not one with
// inverted edges.
Rect Intersection(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return Rect{};
    return r;
}

bool IsEmpty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

Rect Offset(const Rect& r, int32_t dh, int32_t dv)
{
    return Rect{r.left + dh, r.top + dv, r.right + dh, r.bottom + dv};
}

// An empty rectangle adds nothing, wherever it lies: {0,0,0,0} joined with {50,50,60,60} stays
// {50,50,60,60} and is not stretched to the corner. With both empty, b comes back.
Rect Union(const Rect& a, const Rect& b)
{
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

// Returns the former flag so that a caller can put it back afterwards; nested suspensions then
// undo themselves in reverse order. The flag is one for all views: while it is 0, IsVisible is
// false and the invalidation methods below return early.
int32_t SetDrawingEnabled(int32_t flag)
{
    const int32_t previous = gDrawingEnabled;
    gDrawingEnabled = flag;
    return previous;
}

int32_t GetDrawingEnabled()
{
    return gDrawingEnabled;
}

int32_t SuspendDrawing()
{
    return SetDrawingEnabled(0);
}

// Makes the next SetDrawingOrigin call SetOrigin even for the same view at the same place.
void ResetDrawingOriginView()
{
    gDrawingOriginView = nullptr;
}

const Rect& GetFocusClip()
{
    return gFocusClip;
}

// Holds only for the present focus: the next Focus computes a new clip and Unfocus drops this one.
void SetFocusClip(const Rect& clip)
{
    gFocusClip = clip;
    SetPortView(GetFocusedView(), clip);
}

// ---- Construction and the tree ----

TView::TView(const TView& other)
    : TEventHandler(other), fLocation(other.fLocation), fGlobalOrigin(other.fGlobalOrigin),
      fSize(other.fSize), fUserValue(other.fUserValue), fContext(other.fContext),
      fCursorFlag(other.fCursorFlag), fSubviewCursorFlag(other.fSubviewCursorFlag),
      fCursorId(other.fCursorId), fHostWindow(other.fHostWindow), fAttribute(other.fAttribute)
{
    fBehavior = nullptr;
    // The context belongs to the source's own Focus and Unfocus pair; with a copied pointer it
    // would be released twice.
    fTakenDC = nullptr;
}

TView::~TView()
{
    if (gDrawingOriginView == this) gDrawingOriginView = nullptr;
}

// The host window is taken from the superview here and not by AddSubView, so a view put later into
// the tree of another host needs SetHostWindow as well.
void TView::Init(int32_t context, TView* superView, Point location, Point size, int32_t a, int32_t b,
                 bool atEnd)
{
    (void)a, (void)b;
    if (superView) fHostWindow = superView->fHostWindow;
    TEventHandler::Init(superView);
    // Must be set before AddSubView, which computes the global origin from it.
    fLocation = location;
    fSize = size;
    if (superView)
        superView->AddSubView(this, atEnd);
    else
        UpdateGlobalOrigin();
    fContext = context;
}

// Every view keeps its own host pointer, so a change has to go down the whole subtree. With null
// the views stop being visible and ask for no more redraws.
void TView::SetHostWindow(CHostWindow* host)
{
    fHostWindow = host;
    for (TView* sub : fSubViews) sub->SetHostWindow(host);
    PointerMayTellOtherwise();
}

void TView::SetHelpText(const std::string& text)
{
    // The flag is tested too, so that a first call with an empty text still marks the view as
    // having help; WantsCursor and ShowHelpAndCursor go by the flag.
    if (fHelpFlag && fHelpText == text) return;
    fHelpText = text;
    fHelpFlag = 1;
    PointerMayTellOtherwise();
}

// A change to the tree, a frame or a text can alter what lies under a resting pointer. During a
// pointer pass no refresh is requested, or a change made by the pass itself would ask for another
// pass.
void TView::PointerMayTellOtherwise() const
{
    if (fHostWindow && !PointerPassRunning()) RequestPointerTextRefresh();
}

// Looks at this view, then at all direct subviews, and only then deeper, so a direct subview wins
// over a deeper one with the same identifier inside an earlier sibling.
TView* TView::FindSubView(FourCC identifier)
{
    if (fIdentifier == identifier) return this;
    for (TView* sub : fSubViews)
        if (sub->fIdentifier == identifier) return sub;
    for (TView* sub : fSubViews)
        if (TView* found = sub->FindSubView(identifier)) return found;
    return nullptr;
}

// The order of fSubViews is the drawing order: the end is the front, drawn last and offered the
// mouse first. The view is not taken out of a former superview; a caller that moves one calls
// RemoveSubView first, as BringToFront does.
void TView::AddSubView(TView* view, bool atEnd)
{
    if (!view) return;
    view->fSuperView = this;
    view->fNextHandler = this;
    if (atEnd)
        fSubViews.push_back(view);
    else
        fSubViews.insert(fSubViews.begin(), view);
    view->UpdateGlobalOrigin();
    PointerMayTellOtherwise();
}

// Only unlinks: the view is not freed, and it keeps its host window and its next handler.
void TView::RemoveSubView(TView* view)
{
    auto it = std::find(fSubViews.begin(), fSubViews.end(), view);
    if (it == fSubViews.end())
        ReportAssertion("McAppUI");
    else
        fSubViews.erase(it);
    if (fSubViews.empty()) fSubViews.shrink_to_fit();
    if (view) view->fSuperView = nullptr;
    PointerMayTellOtherwise();
}

void TView::BringToFront(TView* subView)
{
    if (!subView || fSubViews.empty() || fSubViews.back() == subView) return;
    RemoveSubView(subView);
    AddSubView(subView, true);
    // The host pointer survived the removal and the adding, so this still reaches the window.
    subView->ForceRedraw();
}

// A plain view only passes the question up; the answer comes from an override further up, or is
// null at the root.
TWindow* TView::GetWindow()
{
    return fSuperView ? fSuperView->GetWindow() : nullptr;
}

TWindow* TView::GetOwningWindow()
{
    return fSuperView ? fSuperView->GetOwningWindow() : nullptr;
}

// Opening one subview may add, remove or free others, so the walk runs over a held copy of the
// list and asks Stays just before each call. Subviews added meanwhile are not opened by this walk.
void TView::Open()
{
    const HeldSubviews subs(*this);
    for (TView* sub : subs.Views())
        if (subs.Stays(sub)) sub->Open();
}

void TView::Close()
{
    const HeldSubviews subs(*this);
    for (TView* sub : subs.Views())
        if (subs.Stays(sub)) sub->Close();
}

// Subviews finish first, so PostCreate of a view can count on theirs having run. The hold on this
// view keeps fFreed readable in case one of them frees it.
void TView::DoPostCreate(int32_t context)
{
    const HandlerHold self(this);
    {
        const HeldSubviews subs(*this);
        for (TView* sub : subs.Views())
            if (subs.Stays(sub)) sub->DoPostCreate(context);
    }
    if (!fFreed) PostCreate(context);
}

// ---- State ----

void TView::SetShown(bool shown, bool redraw)
{
    if ((fShown != 0) == shown) return;
    fShown = shown ? 1 : 0;
    PointerMayTellOtherwise();
    // ForceRedraw does not look at fShown, so hiding a view also repaints the area it leaves.
    if (redraw) ForceRedraw();
}

void TView::SetEnabledRedraw(bool enabled, bool redraw)
{
    SetEnabled(enabled);
    // Runs even when SetEnabled found nothing to change.
    if (redraw) ForceRedraw();
}

void TView::SetEnabled(bool enabled)
{
    if ((fEnabled != 0) == enabled) return;
    TEventHandler::SetEnabled(enabled);
    PointerMayTellOtherwise();
}

// Every view up the chain must be shown and have a host. This version is false without a
// superview, so the chain has to end in a view that overrides it.
bool TView::IsVisible()
{
    return gDrawingEnabled && fHostWindow && fShown && fSuperView && fSuperView->IsVisible();
}

void TView::EnsureColors()
{
    if (!fColors) fColors = std::make_unique<ColorPair>();
}

// Without a colour pair the result is 0, which is black as a COLORREF.
COLORREF TView::HostTextColor()
{
    return fColors ? fColors->fText : 0;
}

// ---- Geometry ----

Rect TView::GetExtent() const
{
    return Rect{0, 0, fSize.h, fSize.v};
}

Rect TView::GetFrame() const
{
    return Rect{fLocation.h, fLocation.v, fLocation.h + fSize.h, fLocation.v + fSize.v};
}

Rect TView::GetGlobalFrame() const
{
    return Rect{fGlobalOrigin.h, fGlobalOrigin.v, fGlobalOrigin.h + fSize.h, fGlobalOrigin.v + fSize.v};
}

// A superview at (100,50) and a location of (10,5) give (110,55). The superview's own origin must
// be current before this runs.
void TView::UpdateGlobalOrigin()
{
    const Point base = fSuperView ? fSuperView->fGlobalOrigin : Point{};
    const Point origin{base.h + fLocation.h, base.v + fLocation.v};
    // An unchanged origin leaves those of all the subviews valid too, so the subtree is not
    // walked.
    if (origin == fGlobalOrigin) return;
    fGlobalOrigin = origin;
    for (TView* sub : fSubViews) sub->UpdateGlobalOrigin();
}

void TView::SetLocation(Point location, bool redraw)
{
    const bool invalidate = redraw && IsVisible();
    // The old place must be invalidated before fLocation changes, since ForceRedraw converts
    // through it; the call at the end covers the new place.
    if (invalidate) ForceRedraw();
    const bool moved = !(location == fLocation);
    fLocation = location;
    UpdateGlobalOrigin();
    if (moved) PointerMayTellOtherwise();
    if (invalidate) ForceRedraw();
}

void TView::SetSize(Point size, bool redraw)
{
    if (redraw && gDrawingEnabled && fHostWindow) {
        const Rect before = LocalToWindowRect(GetExtent());
        const Rect after = LocalToWindowRect(Rect{0, 0, size.h, size.v});
        // The top left corner stays, so one rectangle covers both sizes: going from 100 by 20 to
        // 60 by 30 invalidates 100 by 30.
        const Rect both = Union(before, after);
        fHostWindow->InvalidateRect(&both);
    }
    const bool resized = !(size == fSize);
    fSize = size;
    if (resized) PointerMayTellOtherwise();
}

// Takes edges, not a size: {10,20,110,50} becomes location (10,20) and size (100,30). An unchanged
// frame returns at once, without a redraw even when one is asked for.
void TView::SetFrame(const Rect& frame, bool redraw)
{
    if (frame == GetFrame()) return;
    const bool invalidate = redraw && IsVisible();
    if (invalidate) ForceRedraw();
    fLocation = Point{frame.left, frame.top};
    fSize = Point{frame.right - frame.left, frame.bottom - frame.top};
    UpdateGlobalOrigin();
    PointerMayTellOtherwise();
    if (invalidate) ForceRedraw();
}

Rect TView::LocalToSuperRect(const Rect& rect)
{
    return Offset(rect, fLocation.h, fLocation.v);
}

Point TView::SuperToLocal(Point p)
{
    return Point{p.h - fLocation.h, p.v - fLocation.v};
}

// Adds the location of each view on the way up, the root's included: (5,5) in a view at (10,20)
// whose superview, the root, is at (100,0) gives (115,25). WindowToLocalPoint subtracts the same
// locations.
Point TView::LocalToWindowPoint(Point p)
{
    Point out{p.h + fLocation.h, p.v + fLocation.v};
    return fSuperView ? fSuperView->LocalToWindowPoint(out) : out;
}

Point TView::LocalToWindowPoint2(Point p)
{
    return LocalToWindowPoint(p);
}

Point TView::WindowToLocalPoint(Point p)
{
    Point out{p.h - fLocation.h, p.v - fLocation.v};
    return fSuperView ? fSuperView->WindowToLocalPoint(out) : out;
}

Rect TView::LocalToWindowRect(const Rect& rect)
{
    const Point a = LocalToWindowPoint(Point{rect.left, rect.top});
    const Point b = LocalToWindowPoint(Point{rect.right, rect.bottom});
    return Rect{a.h, a.v, b.h, b.v};
}

// Uses the stored origin instead of walking up, so it is only as current as the last
// UpdateGlobalOrigin.
Point TView::LocalToGlobal(int32_t h, int32_t v)
{
    return Point{h + fGlobalOrigin.h, v + fGlobalOrigin.v};
}

Rect TView::LocalToGlobalRect(const Rect& rect)
{
    return Offset(rect, fGlobalOrigin.h, fGlobalOrigin.v);
}

// A view 100 wide takes 0 to 99. Hidden views contain no point, which keeps them out of the mouse
// and cursor walks.
bool TView::ContainsPoint(Point p)
{
    return IsVisible() && p.h >= 0 && p.v >= 0 && p.h < fSize.h && p.v < fSize.v;
}

// The same bounds as ContainsPoint, but visibility is not asked.
int32_t TView::HitTest(Point p)
{
    return (p.h >= 0 && p.v >= 0 && p.h < fSize.h && p.v < fSize.v) ? 3 : 0;
}

// ---- Invalidation ----

void TView::InvalidateRect(const Rect* rect)
{
    if (!gDrawingEnabled || !fHostWindow || !fHostWindow->HasHandle()) return;
    // In the host's client coordinates: the coordinates of the tree's window.
    const Rect r = LocalToWindowRect(rect ? *rect : GetExtent());
    fHostWindow->InvalidateRect(&r);
}

void TView::ForceRedraw()
{
    InvalidateRect(nullptr);
}

void TView::InvalidateRgn(RgnHandle rgn)
{
    if (!gDrawingEnabled || !fHostWindow || !rgn || !*rgn) return;
    // The shift is made on a copy, so the caller's region stays as it was.
    RgnHandle copy = NewRgn();
    CopyRgn(rgn, copy);
    OffsetRgn(copy, -fGlobalOrigin.h, -fGlobalOrigin.v);
    fHostWindow->InvalidateRgn(copy);
    DisposeRgn(copy);
}

void TView::ValidateRect(const Rect& rect)
{
    if (!gDrawingEnabled || !fHostWindow) return;
    fHostWindow->ValidateRect(LocalToWindowRect(rect));
}

// Without a context the drawing is left to a later update of the window; with one it happens
// before the call returns.
void TView::Redraw(DrawContext* dc)
{
    if (!dc) {
        ForceRedraw();
        return;
    }
    DrawAll(GetExtent(), dc);
}

// Goes up to the root, so the host window updates once for the whole tree.
void TView::Update()
{
    if (fSuperView) {
        fSuperView->Update();
        return;
    }
    if (fHostWindow) fHostWindow->UpdateNow();
}

void TView::GetGlobalFrameRgn(RgnHandle rgn)
{
    if (rgn) RectRgn(rgn, GetGlobalFrame());
}

void TView::ForwardToSuperview(int32_t value)
{
    if (fSuperView) fSuperView->ForwardToSuperview(value);
}

// ---- Drawing ----

bool TView::SetDrawingOrigin()
{
    if (gDrawingOriginView != this || !(gDrawingOrigin == fGlobalOrigin)) {
        SetOrigin(fGlobalOrigin.h, fGlobalOrigin.v);
        gDrawingOriginView = this;
        gDrawingOrigin = fGlobalOrigin;
    }
    return true;
}

bool TView::Focus(DrawContext* dc)
{
    if (!dc) {
        if (!fHostWindow) return false;
        dc = fHostWindow->GetDC();
        if (!dc) return false;
        // Remembered so that Unfocus gives back a context taken here, and leaves one passed in by
        // the caller alone.
        fTakenDC = dc;
    }
    // Frame coordinates: the tree's window sits where its host's surface sits.
    Rect frame = GetGlobalFrame();
    if (dc->fHost) {
        TView* root = this;
        while (root->fSuperView) root = root->fSuperView;
        const Point o = dc->fHost->FrameOrigin();
        // Replaces the root's origin by that of the host's surface: with the root at (40,30) and
        // the surface at (0,0), a view at (60,50) lands at (20,20).
        frame = Offset(frame, o.h - root->fGlobalOrigin.h, o.v - root->fGlobalOrigin.v);
    }
    // May be empty when the context's clip misses the view; Focus still succeeds and must still be
    // paired with Unfocus.
    gFocusClip = Intersection(frame, dc->fClip);
    SetPortView(this, gFocusClip);
    return true;
}

void TView::Unfocus(DrawContext* dc)
{
    (void)dc;
    ReleasePortDC(this, false);
    gFocusClip = Rect{};
    if (fTakenDC) {
        DrawContext* taken = fTakenDC;
        fTakenDC = nullptr;
        // Released through the context's own host, because fHostWindow may have been set to null
        // since Focus, for instance when the view was freed while held.
        if (taken->fHost) taken->fHost->ReleaseDC(taken);
    }
}

void TView::DrawAll(const Rect& rect, DrawContext* dc)
{
    if (!gDrawingEnabled || !IsVisible() || !SetDrawingOrigin()) return;
    const Rect r = Intersection(GetExtent(), rect);
    if (IsEmpty(r)) return;
    // A view that cannot be focused is only left out itself; its subviews are still drawn.
    if (Focus(dc)) {
        Draw(r);
        if (fBehavior) fBehavior->DrawHook(r);
        Unfocus(dc);
    }
    // Subviews come after this view's own drawing and in list order, so each covers what is behind
    // it.
    const HeldSubviews subs(*this);
    // The area is passed on in the subview's coordinates: {0,0,100,100} becomes {-30,-40,70,60}
    // for a subview at (30,40), which then cuts it to its own extent. With no context given, each
    // view takes and releases its own.
    for (TView* sub : subs.Views())
        if (subs.Stays(sub)) sub->DrawAll(Offset(r, -sub->fLocation.h, -sub->fLocation.v), dc);
}

// ---- Mouse and cursor ----

bool TView::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // The press goes front to back to the first view that takes it. What a view runs for it may free views
    // of this walk, this view among them (a window posed meanwhile, the screen left): the walk then passes
    // over those gone, and ends, the press taken, once this view is freed.
    const HandlerHold self(this);
    const HeldSubviews subs(*this);
    for (auto it = subs.Views().rbegin(); it != subs.Views().rend(); ++it) {
        TView* sub = *it;
        if (!subs.Stays(sub)) continue;
        const Point p = sub->SuperToLocal(where);
        if (sub->ContainsPoint(p) && sub->HandleMouseDown(p, event, b, c)) return true;
        if (fFreed) return true;
    }
    // Reached when no subview took the press. A disabled view returns false, so its superview goes
    // on to the views behind it.
    if (SetDrawingOrigin() && IsEnabled()) {
        DoMouseDown(where, event, b, c);
        return true;
    }
    return false;
}

// Does nothing, yet HandleMouseDown reports the press as taken after calling it, so an enabled
// plain view keeps the press from those behind.
void TView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)where, (void)event, (void)b, (void)c;
}

// Goes to the view under the pointer at the release; which view took the press is not remembered.
bool TView::HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // As the press: views freed by what the release runs are passed over.
    const HandlerHold self(this);
    const HeldSubviews subs(*this);
    for (auto it = subs.Views().rbegin(); it != subs.Views().rend(); ++it) {
        TView* sub = *it;
        if (!subs.Stays(sub)) continue;
        const Point p = sub->SuperToLocal(where);
        if (sub->ContainsPoint(p) && sub->HandleMouseUp(p, event, b, c)) return true;
        if (fFreed) return true;
    }
    if (SetDrawingOrigin() && IsEnabled()) {
        DoMouseUp(where, event, b, c);
        return true;
    }
    return false;
}

void TView::DoMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)where, (void)event, (void)b, (void)c;
}

bool TView::TracksSubviews()
{
    return fSubviewCursorFlag && !fSubViews.empty();
}

// Help counts even for a disabled view, a cursor of its own only for an enabled one. A view that
// wants nothing is passed over by AdjustCursor, so one behind it or its superview answers instead.
bool TView::WantsCursor()
{
    return fHelpFlag || (fCursorFlag && IsEnabled()) || TracksSubviews();
}

bool TView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    if (TracksSubviews()) {
        const HeldSubviews subs(*this);
        for (auto it = subs.Views().rbegin(); it != subs.Views().rend(); ++it) {
            TView* sub = *it;
            if (!subs.Stays(sub)) continue;
            const Point p = sub->SuperToLocal(where);
            // The first subview that contains the point and wants the cursor decides: its result
            // is returned even when false.
            if (sub->ContainsPoint(p) && sub->WantsCursor()) return sub->AdjustCursor(p, cursorRgn);
        }
    }
    if (EmptyRgn(cursorRgn) && SetDrawingOrigin()) return ShowHelpAndCursor(where, cursorRgn);
    return false;
}

bool TView::HostAdjustCursor(Point where)
{
    const HandlerHold self(this);
    // Marks the pass as running for the length of the walk, so that changes made during it request
    // no refresh and ShowHelpAndCursor can tell whether a text was given on the way.
    const PointerPass pass;
    return AdjustCursor(where, nullptr);
}

void TView::HostRefreshPointerText(Point where)
{
    // While the bar shows its own words, a refresh leaves it alone.
    if (gInfoBar && gInfoBar->fOwnWords) return;
    // The view under the pointer may be the one the bar tells of, with another text now: the bar takes
    // what it tells, not only a new view's (TInfoBarText::ShowTextFor keeps the text of the same view).
    if (gInfoBar) gInfoBar->fSourceRect = Rect{};
    HostAdjustCursor(where);
}

// Taken before a click and handed to ShowPointerTextAfterClick, which compares it with the state
// after the click.
InfoBarMark MarkInfoBar()
{
    return InfoBarMark{gInfoBar, gInfoBarTextsGiven};
}

// The outer pass's state is saved before it is overwritten, and the destructor puts it back, so
// passes may nest; an inner one ends without marking the outer one as over.
PointerPass::PointerPass() : fOuterActive(gCursorPass.fActive), fOuterTextsGiven(gCursorPass.fTextsGiven)
{
    gCursorPass = CursorPass{true, gInfoBarTextsGiven};
}

PointerPass::~PointerPass()
{
    gCursorPass = CursorPass{fOuterActive, fOuterTextsGiven};
}

bool PointerPassRunning()
{
    return gCursorPass.fActive;
}

void TView::ShowPointerText(Point where)
{
    const PointerPass pass;
    AdjustCursor(where, nullptr);
}

void TView::ShowPointerTextAfterClick(Point where, InfoBarMark before)
{
    if (fFreed) return; // the click took the view down: the pointer rests on another screen
    // The pointer's text is shown only if the click gave the bar none: with a count of 7 before
    // and 8 after, the click's own text stays. A bar replaced meanwhile is left alone as well.
    if (gInfoBar && gInfoBar == before.fBar && gInfoBarTextsGiven == before.fTextsGiven) ShowPointerText(where);
}

namespace {

// Looks only at the shown flags up the chain; unlike IsVisible it needs no host and does not
// depend on drawing being enabled.
bool ShownInTree(const TView* view)
{
    for (const TView* v = view; v; v = v->fSuperView)
        if (!v->fShown) return false;
    return true;
}

} // namespace

bool TakesClicksWhileHidden(const TView* view)
{
    return view && view->ActsWhileHidden();
}

bool TView::ShowHelpAndCursor(Point where, RgnHandle cursorRgn)
{
    // A view without help of its own (an item of a list, a letter of a field) shows the help of the nearest
    // view round it that has one: the pointer is still over that view. A hidden view tells nothing of what
    // is not shown, but for one a click still acts on (a zone over the screen's picture, a button drawn
    // only while pressed): a person clicks there and reads what it does.
    TView* giver = this;
    while (giver && !giver->fHelpFlag) giver = giver->fSuperView;
    if (giver && !ShownInTree(giver) && !TakesClicksWhileHidden(giver)) giver = nullptr;
    // A view's own empty text is still handed to the bar, while an empty one from a superview is
    // not and leaves the choice to the branch below.
    if (giver && gInfoBar && (giver == this || !giver->fHelpText.empty())) {
        // The frame is the giver's, not this view's, so the items inside one giver all name the
        // same source.
        gInfoBar->ShowTextFor(giver->fHelpText, giver->GetGlobalFrame());
    } else if (gInfoBar && (!gCursorPass.fActive || gCursorPass.fTextsGiven == gInfoBarTextsGiven)) {
        // The pointer rests on a view without help, and no view on its way gave the bar a text: the text
        // of a view it has left (or one shown after a click) would otherwise stay.
        gInfoBar->ClearText();
    }
    if (fCursorId != -1 && cursorRgn && PtInRgn(LocalToWindowPoint(where), cursorRgn)) return true;
    SetCursor(nullptr); // the standard arrow
    return true;
}

void TView::DebugFrameRect(const Rect& rect)
{
    ReportAssertion("McAppUI");
    FrameRect(rect);
}

Rect TView::DebugGlobalFrame()
{
    ReportAssertion("McAppUI");
    return GetGlobalFrame();
}

// ---- Host side ----

void TView::HostDialogKeyEvent(KeyEventRec& key)
{
    TWindow* window = GetWindow();
    // The key may close and free the window; the hold keeps the object until DoKeyEvent has
    // returned.
    const HandlerHold hold(window);
    if (window) window->GetDialogBehavior()->DoKeyEvent(key);
}

void TView::HostCloseAndFree()
{
    // Does nothing for a view that is not a window.
    if (TWindow* window = dynamic_cast<TWindow*>(this)) window->CloseAndFree();
}

void TView::HostForgetHost()
{
    SetHostWindow(nullptr);
}

// ---- Ending and copying ----

void TView::FreeTree()
{
    while (!fSubViews.empty()) fSubViews.back()->Free();
    // Also what ends the loop above in the superview: each freed subview takes itself out of the
    // list there.
    if (fSuperView) fSuperView->RemoveSubView(this);
}

void TView::Free()
{
    if (fFreed) return; // freed already while held
    // The order matters: the subviews go while this view is still whole, and DeleteUnlessHeld
    // comes last because it may delete the object, after which no member may be touched.
    FreeTree();
    ReleaseHandlerState();
    DeleteUnlessHeld();
}

void TView::DeleteUnlessHeld()
{
    if (fHolds == 0) {
        delete this;
        return;
    }
    // Out of its tree already (FreeTree): nothing reaches it through a host or a chain of handlers any more.
    fFreed = true;
    // With no host the view is no longer visible and invalidates nothing, even if a walk that
    // still holds it calls it.
    fHostWindow = nullptr;
    fNextHandler = nullptr;
    if (gDrawingOriginView == this) gDrawingOriginView = nullptr;
}

bool TView::TakeHold()
{
    ++fHolds;
    return true;
}

void TView::LetGoHold()
{
    // Only the last hold deletes, and only after Free: with two holds, Free just marks the view,
    // the first release leaves 1, and the second reaches 0 and deletes it.
    if (--fHolds != 0 || !fFreed) return;
    fHolds = 1; // a hold taken while it is deleted (its destructor's own work) never deletes it again
    delete this;
}

// The copy names the same superview and the same subviews, but the links back are untouched: the
// superview does not list the copy, and the subviews still point to the original.
TObject* TView::ShallowClone() const
{
    auto* copy = static_cast<TView*>(TEventHandler::ShallowClone());
    if (!copy) return nullptr;
    copy->fSuperView = fSuperView;
    copy->fSubViews = fSubViews;
    return copy;
}

// Copies the whole subtree by recursion. The result belongs to the caller and is in no superview
// until it is added to one.
TObject* TView::Clone() const
{
    // The copy constructor's copy: no superview and no subviews, so the clones below are its own.
    auto* copy = static_cast<TView*>(TEventHandler::ShallowClone());
    if (!copy) return nullptr;
    for (TView* sub : fSubViews) {
        if (auto* subCopy = static_cast<TView*>(sub->Clone())) copy->AddSubView(subCopy, false);
    }
    return copy;
}

// ---- Scroller and include view ----

void TScroller::Init(TView* superView, Point location, Point size)
{
    // Goes to the start of the superview's list, behind the subviews already there.
    TView::Init(superView ? superView->fContext : 0, superView, location, size, 0, 0, false);
}

void TIncludeView::Init(int32_t context, TView* superView, int32_t templateId, Point point,
                        const std::string& text, uint8_t flag)
{
    // Covers the superview from its top left corner with the size it has now; later changes of
    // that size are not followed.
    TView::Init(context, superView, Point{}, superView ? superView->fSize : Point{}, 0, 0, false);
    fTemplateId = templateId;
    fPoint = point;
    fText = text;
    fFlag = flag;
}

// ---- Iteration and list helpers ----

HeldSubviews::HeldSubviews(const TView& view) : fView(view), fViews(view.fSubViews)
{
    // Holds are taken on the copied list, and the destructor releases exactly those, however the
    // view's own list has changed meanwhile.
    for (TView* sub : fViews) sub->TakeHold();
}

HeldSubviews::~HeldSubviews()
{
    // This may delete a view freed during the walk, so pointers from Views must not be used after
    // this object has gone.
    for (TView* sub : fViews) sub->LetGoHold();
}

// Walks a copy of the list, so adding and removing do not disturb it. It takes no holds, unlike
// HeldSubviews, so a view not yet reached must not be freed during the loop.
void TSubviewIterator::Init(TView* view, bool backToFront)
{
    fViews = view ? view->fSubViews : std::vector<TView*>{};
    if (!backToFront) std::reverse(fViews.begin(), fViews.end());
    fPosition = 0;
    fCurrent = nullptr;
}

TView* TSubviewIterator::First()
{
    fPosition = 0;
    fCurrent = fViews.empty() ? nullptr : fViews[0];
    return fCurrent;
}

TView* TSubviewIterator::Next()
{
    ++fPosition;
    // Null ends the loop, and further calls keep returning null.
    fCurrent = fPosition < fViews.size() ? fViews[fPosition] : nullptr;
    return fCurrent;
}

TView* FindViewById(const std::vector<TView*>& list, FourCC identifier)
{
    for (TView* v : list)
        if (v && v->fIdentifier == identifier) return v;
    return nullptr;
}

// Takes out the first match only and does not free it; the caller still has to.
void RemoveViewById(std::vector<TView*>& list, FourCC identifier)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [identifier](TView* v) { return v && v->fIdentifier == identifier; });
    if (it == list.end()) {
        ReportAssertion("McAppUI");
        return;
    }
    list.erase(it);
    if (list.empty()) list.shrink_to_fit();
}

void FreeAllInList(std::vector<TView*>& list)
{
    while (!list.empty()) {
        TView* v = list.front();
        // Taken out before it is freed, so whatever Free runs no longer finds the view in this
        // list.
        list.erase(list.begin());
        if (v) v->Free();
    }
}
