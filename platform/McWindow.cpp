// Hosts of framework windows: styles by kind, creation over the game view, painting, mouse and the
// framework's show, hide and destroy requests.
#include "platform/McWindow.h"

#include "oslayer/WindowMessages.h"
#include "platform/IncludeView.h"
#include "platform/PrivateMessages.h"
#include "platform/TObject.h"

// Turns a framework window into a child surface over the game view and relays messages between the
// two. The constructor derives the styles from the window's kind, shifts its frame by the game
// view's origin, creates the surface and then sets caption, topmost flag and stacking. After that
// WindowProc passes mouse presses, moves and close requests to the window and obeys the show, hide
// and destroy codes sent to the host. fWindow is the link between them: once it is null, no call
// reaches the window and the destructor leaves it alone.
McWindowStyle StyleForWindowKind(int32_t kind, bool titleBarFlag, bool stayOnTopFlag)
{
    McWindowStyle out;
    out.fStyle = WS_CHILD_CLIPSIBLINGS;
    // The test uses the raw kind, before bit 3 is dropped: kind 8 shares the styles of kind 0 but
    // also gets WS_KIND_NOT_ZERO, 0x44FE0000 against 0x44FC0000.
    if (kind != 0) out.fStyle |= WS_KIND_NOT_ZERO;
    switch (kind & ~8) {
    case 0:
        out.fStyle |= WS_CAPTION | WS_VSCROLL | WS_HSCROLL | WS_SYSMENU | WS_THICKFRAME;
        out.fExStyle = WS_EX_TOOLWINDOW;
        break;
    case 1:
        out.fStyle |= WS_DLGFRAME;
        break;
    case 2:
        break;
    case 3:
        out.fStyle |= WS_BORDER;
        break;
    case 4:
        out.fStyle |= WS_CAPTION | WS_SYSMENU;
        out.fExStyle = WS_EX_TOOLWINDOW;
        break;
    case 5:
        out.fStyle |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        break;
    case 48:
    case 8000:
        // The caption is there either way; the flag trades WS_POPUP for WS_SYSMENU, which
        // CaptionFor turns into the close box.
        out.fStyle |= WS_CAPTION | (titleBarFlag ? WS_SYSMENU : WS_POPUP);
        out.fExStyle = WS_EX_TOOLWINDOW;
        break;
    default:
        out.fKnownKind = false;
        break;
    }
    if (stayOnTopFlag) out.fExStyle |= WS_EX_TOPMOST;
    return out;
}

CMcWindow::CMcWindow(HostedView* window) : fWindow(window)
{
    if (!window) return;
    fStyle =
        StyleForWindowKind(window->HostWindowKind(), window->HostTitleBarFlag(), window->HostStayOnTopFlag());
    if (!fStyle.fKnownKind) ReportAssertion("McWindow");
    // Over the game view's position. The client area is the framework window's rectangle; a caption grows
    // the window upward (the layer draws it above the client area).
    Rect r = window->HostFrame();
    if (gIncludeView) {
        const Point o = gIncludeView->FrameOrigin();
        r = Rect{r.left + o.h, r.top + o.v, r.right + o.h, r.bottom + o.v};
    }
    CreateSurface(r);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must match; a plain non-zero
    // test would give kinds 1 and 3 a caption.
    if ((fStyle.fStyle & WS_CAPTION) == WS_CAPTION) os::SetSurfaceCaption(fSurface, CaptionFor(fStyle, fText));
    os::SetSurfaceTopmost(fSurface, (fStyle.fExStyle & WS_EX_TOPMOST) != 0);
    BringToTop();
}

void CMcWindow::MoveTo(Point location)
{
    const Point o = gIncludeView ? gIncludeView->FrameOrigin() : Point{};
    const os::IntRect now = os::GetSurfaceRect(fSurface);
    const int32_t left = location.h + o.h;
    const int32_t top = location.v + o.v;
    // Keeps the size: a surface from 100 to 300 moved to location.h 40 with an origin of 10 spans
    // 50 to 250.
    os::SetSurfaceRect(fSurface, os::IntRect{left, top, left + (now.right - now.left), top + (now.bottom - now.top)});
}

os::CaptionSpec CMcWindow::CaptionFor(const McWindowStyle& style, const std::string& title)
{
    os::CaptionSpec look;
    look.fTitle = title;
    look.fCloseBox = (style.fStyle & WS_SYSMENU) != 0;
    look.fFont = os::Font(os::FontSpec{kCaptionFontHeight, 700, false, false, "Small Fonts"});
    // Dragged windows stay over the game view.
    if (gIncludeView && gIncludeView->HasHandle())
        look.fDragBounds = os::SurfaceWindowFrameRect(gIncludeView->Surface());
    return look;
}

CMcWindow::~CMcWindow()
{
    HostedView* window = fWindow;
    // Cleared first so that messages arriving while the surface goes down no longer reach the
    // window.
    fWindow = nullptr;
    DestroySurface();
    if (window) {
        // The window must not come back to this host while it closes.
        window->HostForgetHost();
        window->HostCloseAndFree();
    }
}

intptr_t CMcWindow::WindowProc(const os::Message& m)
{
    FrameworkHooks& hooks = GetFrameworkHooks();
    const Point where{os::MouseX(m.fLParam), os::MouseY(m.fLParam)};
    switch (m.fMessage) {
    case kMsgMcWindow:
        switch (m.fWParam & 0xFF) {
        case kMcWindowOpened:
        case kMcWindowClosed:
            return 0;
        case kMcWindowShow:
            ShowWindow(true);
            return 0;
        case kMcWindowHide:
            ShowWindow(false);
            return 0;
        case kMcWindowDestroy:
            // Without this the destructor would close and free the window that asked for the
            // host's end.
            fWindow = nullptr;
            delete this; // nothing of this object is touched after this
            return 0;
        default:
            ReportAssertion("McWindow");
            return 0;
        }
    case kMsgIncludeRoot:
        return 0;
    case os::WM_NCLBUTTONDOWN:
        BringToTop();
        return 0;
    case os::WM_MOVE:
        if (fWindow) {
            const Point o = gIncludeView ? gIncludeView->FrameOrigin() : Point{};
            // The message carries the position on the frame; taking off the origin undoes the
            // shift the constructor added.
            fWindow->HostMoved(Point{os::MouseX(m.fLParam) - o.h, os::MouseY(m.fLParam) - o.v});
        }
        return 0;
    case os::WM_LBUTTONDOWN:
        BringToTop();
        if (fWindow) fWindow->HostMouseDown(where, nullptr);
        return 0;
    case os::WM_LBUTTONUP:
        if (fWindow) fWindow->HostMouseUp(where);
        if (hooks.fTrackerEnd) hooks.fTrackerEnd(uint32_t(m.fWParam), where.h, where.v);
        return 0;
    case os::WM_MOUSEMOVE:
        if (hooks.fTrackerContinue) hooks.fTrackerContinue(uint32_t(m.fWParam), where.h, where.v);
        CallEdgeScrollHook(where.h, where.v);
        if (fWindow && gDrawingEnabled) fWindow->HostAdjustCursor(where);
        return 0;
    case os::WM_CLOSE:
        // The window may delete this host while it closes, so no member is used after the call.
        if (HostedView* window = fWindow) window->HostCloseAndFree();
        return 0;
    case os::WM_KEYDOWN:
        return 0; // keys reach framework windows through the game view
    case os::WM_KICKIDLE:
        if (hooks.fIdle) return hooks.fIdle(int32_t(m.fLParam)) ? 1 : 0;
        return 0;
    case os::WM_CTLCOLOREDIT:
    case os::WM_COMMAND: {
        bool handled = false;
        // The handled flag, not the result, decides: an unhandled message goes on to the base
        // class.
        const intptr_t result = EditControlMessage(m, fWindow, handled);
        if (handled) return result;
        break;
    }
    default:
        break;
    }
    return CHostWindow::WindowProc(m);
}
