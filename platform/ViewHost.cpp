// Host windows: their surface, painting of the hosted tree over the surface's own pixels, invalidation,
// immediate drawing, and the framework's hooks.
#include "platform/ViewHost.h"

#include <algorithm>
#include <optional>

#include "oslayer/App.h"
#include "oslayer/WindowMessages.h"
#include "platform/PrivateMessages.h"
#include "platform/QuickDraw.h"

// Carries pixels and messages between a window surface and the view tree it shows. A paint copies
// the invalidated part of the surface into the shared screen image, lets the tree draw there and
// copies the result back; GetDC and ReleaseDC make the same round trip for drawing outside a
// paint. Changes that may put something else under a resting pointer call
// RequestPointerTextRefresh, whose timer later sends kMsgPointerText to the surface there, and
// WindowProc passes it to the tree. The hooks are program-wide, so the hosts share one set.
KeyEventRec gKeyEvent;

namespace {

FrameworkHooks gHooks;
EdgeScrollHook gEdgeScroll;

// The receiver of the pointer's asking again, and its one-shot timer: a timer runs only once no posted message
// waits, so the views are asked when the change and what follows it are done.
constexpr os::TargetId kPointerTextTarget = 0x7FFF0142;
constexpr uint32_t kPointerTextTimerId = 1;
constexpr uint32_t kPointerTextDelayMs = 10;

void AskUnderThePointer()
{
    // Killing the timer first makes it one-shot. It also lets HasTimer in
    // RequestPointerTextRefresh answer no again, so a change made from here on can ask for a new
    // round.
    os::KillTimer(kPointerTextTarget, kPointerTextTimerId);
    // A press held (the capture) is the tracker's; a pointer never seen over the window, or gone beyond it,
    // rests on nothing of the game's.
    const std::optional<os::IntPoint> over = os::PointerOverWindow();
    if (!over || os::GetSurfaceCapture() != 0) return;
    const os::IntPoint at = *over;
    const os::SurfaceId surface = os::SurfaceAtFramePoint(at.x, at.y);
    if (surface == 0) return;
    const os::IntPoint local = os::FrameToSurface(surface, at);
    os::SendMessage(surface, kMsgPointerText, 0, os::MakeMouseLParam(local.x, local.y));
}

os::IntRect ToInt(const Rect& r)
{
    return os::IntRect{r.left, r.top, r.right, r.bottom};
}

Rect ToRect(const os::IntRect& r)
{
    return Rect{r.left, r.top, r.right, r.bottom};
}

} // namespace

void InstallFrameworkHooks(FrameworkHooks hooks)
{
    gHooks = std::move(hooks);
}

FrameworkHooks& GetFrameworkHooks()
{
    return gHooks;
}

void SetEdgeScrollHook(EdgeScrollHook hook)
{
    gEdgeScroll = std::move(hook);
}

void CallEdgeScrollHook(int32_t x, int32_t y)
{
    // Does nothing until a hook is installed; the hook's third argument is a fixed 0.
    if (gEdgeScroll) gEdgeScroll(x, y, 0);
}

bool HasEdgeScrollHook()
{
    return static_cast<bool>(gEdgeScroll);
}

void RequestPointerTextRefresh()
{
    // A timer already waiting serves this request too, so several changes in a row lead to one
    // asking.
    if (!os::PointerOverWindow() || os::HasTimer(kPointerTextTarget, kPointerTextTimerId)) return;
    os::SetMessageHandler(kPointerTextTarget, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER && m.fWParam == kPointerTextTimerId) AskUnderThePointer();
        return 0;
    });
    os::SetTimer(kPointerTextTarget, kPointerTextTimerId, kPointerTextDelayMs);
}

void CopySurfaceToScreen(os::SurfaceId surface, const Rect& frameRect)
{
    os::Image* pixels = os::SurfacePixels(surface);
    if (!pixels || pixels->IsEmpty()) return;
    const os::IntPoint o = os::SurfaceFrameOrigin(surface);
    // The cut keeps the copy inside the surface. With the surface at (100, 50), 200 x 100 pixels,
    // and a frame rectangle of {50, 60, 150, 80}, r is {100, 60, 150, 80}: 50 x 20 pixels go from
    // (0, 10) in the surface to (100, 60) on the screen image.
    const os::IntRect r =
        os::Intersect(ToInt(frameRect), os::IntRect{o.x, o.y, o.x + pixels->Width(), o.y + pixels->Height()});
    if (r.IsEmpty()) return;
    os::CopyBlock(*pixels, r.left - o.x, r.top - o.y, ScreenImage(), r.left, r.top, int32_t(r.Width()),
                  int32_t(r.Height()));
}

void CopyScreenToSurface(os::SurfaceId surface, const Rect& frameRect)
{
    os::Image* pixels = os::SurfacePixels(surface);
    if (!pixels || pixels->IsEmpty()) return;
    const os::IntPoint o = os::SurfaceFrameOrigin(surface);
    const os::IntRect r =
        os::Intersect(ToInt(frameRect), os::IntRect{o.x, o.y, o.x + pixels->Width(), o.y + pixels->Height()});
    if (r.IsEmpty()) return;
    os::CopyBlock(ScreenImage(), r.left, r.top, *pixels, r.left - o.x, r.top - o.y, int32_t(r.Width()),
                  int32_t(r.Height()));
    // CopyBlock is handed only an image, so the window layer is told separately that a surface has
    // new pixels.
    os::MarkSurfacesChanged();
}

void SyncSurfacePalette()
{
    const os::Palette& game = GetGamePalette();
    os::FramePalette palette{};
    // Entry i stays entry i. The loop runs over the frame palette's size, so the game palette must
    // hold at least that many entries.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {game.fEntries[i].fRed, game.fEntries[i].fGreen, game.fEntries[i].fBlue};
    os::SetSurfacePalette(palette);
}

CHostWindow::~CHostWindow()
{
    DestroySurface();
}

Point CHostWindow::FrameOrigin() const
{
    const os::IntPoint o = os::SurfaceFrameOrigin(fSurface);
    return Point{o.x, o.y};
}

void CHostWindow::CreateSurface(const Rect& frameRect)
{
    // A host has one surface at a time; a second call replaces the first, and the call does
    // nothing when there is none.
    DestroySurface();
    fSurface = os::CreateSurface(ToInt(frameRect));
    // The handler keeps a bare pointer to this host, so it must be taken off before the host goes;
    // DestroySurface does that.
    os::SetMessageHandler(fSurface, [this](const os::Message& m) { return WindowProc(m); });
    RequestPointerTextRefresh(); // a window may have come up under the pointer
}

void CHostWindow::DestroySurface()
{
    if (fSurface == 0) return;
    // Comes off before the surface is destroyed. When the destructor calls this, the derived class
    // is already gone, and a message reaching WindowProc could find no HostedTree to call.
    os::SetMessageHandler(fSurface, {});
    os::KillTimer(fSurface, kTrackingTimerId);
    os::DestroySurface(fSurface);
    fSurface = 0;
    RequestPointerTextRefresh(); // what lay under the window is under the pointer again
}

void CHostWindow::InvalidateRect(const Rect* rect)
{
    if (!HasHandle()) return;
    if (!rect) {
        os::InvalidateSurface(fSurface, nullptr);
        return;
    }
    const os::IntRect r = ToInt(*rect);
    os::InvalidateSurface(fSurface, &r);
}

void CHostWindow::InvalidateRgn(RgnHandle rgn)
{
    // A region handle is a pointer to a pointer, so both levels are checked before the region is
    // reached.
    if (!HasHandle() || !rgn || !*rgn) return;
    os::InvalidateSurfaceRegion(fSurface, (*rgn)->fRegion);
}

void CHostWindow::ValidateRect(const Rect& rect)
{
    if (!HasHandle()) return;
    const os::IntRect r = ToInt(rect);
    os::ValidateSurface(fSurface, &r);
}

void CHostWindow::UpdateNow()
{
    // The update runs Paint, and a view drawing there may ask for an update again; the flag turns
    // that inner call into nothing instead of a nested paint.
    if (fInUpdate || !HasHandle()) return;
    fInUpdate = true;
    os::UpdateSurfaceNow(fSurface);
    fInUpdate = false;
}

void CHostWindow::EnableWindow(bool enable)
{
    // A call that changes nothing stops here and so does not ask for the pointer's text again.
    if (enable == os::IsSurfaceEnabled(fSurface)) return;
    os::EnableSurface(fSurface, enable);
    RequestPointerTextRefresh(); // the pointer's window takes the pointer, or leaves it to another
}

bool CHostWindow::IsWindowEnabled() const
{
    return os::IsSurfaceEnabled(fSurface);
}

void CHostWindow::ShowWindow(bool show)
{
    if (show == os::IsSurfaceShown(fSurface)) return;
    os::ShowSurface(fSurface, show);
    RequestPointerTextRefresh();
}

bool CHostWindow::IsWindowVisible() const
{
    return os::IsSurfaceShown(fSurface);
}

void CHostWindow::BringToTop()
{
    os::BringSurfaceToTop(fSurface);
}

void CHostWindow::SetStayOnTop(bool stayOnTop)
{
    os::SetSurfaceTopmost(fSurface, stayOnTop);
}

void CHostWindow::SetCapture()
{
    os::SetSurfaceCapture(fSurface);
}

void CHostWindow::SetTimer(uint32_t id, uint32_t ms)
{
    if (HasHandle()) os::SetTimer(fSurface, id, ms);
}

void CHostWindow::KillTimer(uint32_t id)
{
    if (fSurface != 0) os::KillTimer(fSurface, id);
}

void CHostWindow::SetText(std::string_view text)
{
    fText.assign(text);
    if (fSurface != 0) os::SetSurfaceCaptionTitle(fSurface, fText);
}

intptr_t CHostWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A host without a surface still handles its own messages (the framework talks to it either way).
    return WindowProc(os::Message{fSurface, message, wParam, lParam});
}

DrawContext* CHostWindow::GetDC()
{
    // One immediate context per host: a second call before ReleaseDC gets null, as does a host
    // without a surface, so callers must check.
    if (!HasHandle() || fImmediate.fTaken) return nullptr;
    const Point o = FrameOrigin();
    const os::IntRect r = os::GetSurfaceRect(fSurface);
    fImmediate = DrawContext{Rect{o.h, o.v, o.h + int32_t(r.Width()), o.v + int32_t(r.Height())}, this, true};
    // The surface's present pixels are fetched first, because ReleaseDC copies the whole client
    // area back, including what the caller did not draw on.
    CopySurfaceToScreen(fSurface, fImmediate.fClip);
    return &fImmediate;
}

void CHostWindow::ReleaseDC(DrawContext* dc)
{
    // Only the context GetDC gave out is accepted. The one Paint makes is a local object, which
    // Paint copies back itself.
    if (!dc || dc != &fImmediate || !fImmediate.fTaken) return;
    CopyScreenToSurface(fSurface, fImmediate.fClip);
    fImmediate.fTaken = false;
}

void CHostWindow::Paint()
{
    const os::Region region = os::BeginSurfacePaint(fSurface);
    if (region.IsEmpty()) return;
    // Separate invalid pieces are painted as one box: {0, 0, 10, 10} and {90, 90, 100, 100} make
    // the tree draw {0, 0, 100, 100}.
    const os::IntRect box = region.Bounds();
    // Counted before the tree and drawing checks, so a paint that draws nothing still shows in the
    // count and the last clip.
    ++fPaintCount;
    fLastPaintClip = ToRect(box);
    HostedView* tree = HostedTree();
    if (!tree || !gDrawingEnabled) return;
    const Point o = FrameOrigin();
    // The tree gets the clip in client coordinates, the context in frame coordinates: a box of
    // {10, 20, 60, 40} with the origin at (100, 50) becomes {110, 70, 160, 90}.
    const Rect frameClip{box.left + o.h, box.top + o.v, box.right + o.h, box.bottom + o.v};
    SyncSurfacePalette();
    // Nothing is erased: the tree draws over the pixels the surface already holds.
    CopySurfaceToScreen(fSurface, frameClip);
    DrawContext dc{frameClip, this, false};
    tree->HostDrawAll(fLastPaintClip, &dc);
    CopyScreenToSurface(fSurface, frameClip);
}

intptr_t CHostWindow::EditControlMessage(const os::Message& m, HostedView* updater, bool& handled)
{
    // The caller must go by this flag and not by the result, since 0 is also a proper answer, such
    // as a text colour of 0.
    handled = false;
    if (m.fMessage == os::WM_CTLCOLOREDIT) {
        auto* view =
            reinterpret_cast<HostedView*>(os::GetEditUserData(static_cast<os::SurfaceId>(m.fLParam)));
        handled = true;
        if (!view) return intptr_t(0);
        return static_cast<intptr_t>(view->HostTextColor());
    }
    // The high word of wParam is the notification code and lParam names the edit control, whose
    // user data must be a HostedView pointer or null.
    if (m.fMessage == os::WM_COMMAND && ((m.fWParam >> 16) & 0xFFFF) == os::EN_UPDATE) {
        auto* view =
            reinterpret_cast<HostedView*>(os::GetEditUserData(static_cast<os::SurfaceId>(m.fLParam)));
        if (view) {
            view->HostForceRedraw();
            if (updater) updater->HostUpdate();
        }
        handled = true;
        return 0;
    }
    return 0;
}

intptr_t CHostWindow::WindowProc(const os::Message& m)
{
    if (m.fMessage == os::WM_PAINT) {
        Paint();
        return 0;
    }
    if (m.fMessage == os::WM_TIMER && m.fWParam == kTrackingTimerId) {
        if (gHooks.fTrackerTimer) gHooks.fTrackerTimer();
        return 0;
    }
    if (m.fMessage == kMsgPointerText) {
        // Without a tree, or while drawing is off, the message is dropped, not kept for later.
        if (HostedView* tree = HostedTree(); tree && gDrawingEnabled)
            tree->HostRefreshPointerText(Point{os::MouseX(m.fLParam), os::MouseY(m.fLParam)});
        return 0;
    }
    return os::DefaultMessageHandling(m);
}
