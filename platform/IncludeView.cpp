// The game view: painting, mouse and key messages, edge-scroll timer and edit-control notices.
#include "platform/IncludeView.h"

#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "platform/PrivateMessages.h"

CIncludeView* gIncludeView = nullptr;

namespace {

std::function<void()> gMovieStopped;

Point PointOf(const os::Message& m)
{
    return Point{os::MouseX(m.fLParam), os::MouseY(m.fLParam)};
}

// The modifier keys held as the key message being handled came.
int32_t KeyModifiers()
{
    return (os::IsKeyDown(os::VK_CONTROL) ? kModCtrl : 0) | (os::IsKeyDown(os::VK_SHIFT) ? kModShift : 0) |
           (os::IsKeyDown(os::VK_MENU) ? kModAlt : 0) | (os::IsKeyDown(os::VK_RWIN) ? kModRightWin : 0);
}

} // namespace

bool IsGameViewInputSuspended()
{
    return gIncludeView && gIncludeView->GetInputEnabled() == 0;
}

void SetMovieStoppedHook(std::function<void()> hook)
{
    gMovieStopped = std::move(hook);
}

CIncludeView::CIncludeView()
{
    gIncludeView = this;
}

CIncludeView::~CIncludeView()
{
    if (fTimer != 0) KillTimer(fTimer);
    DestroySurface();
    if (gIncludeView == this) gIncludeView = nullptr;
}

void CIncludeView::OnInitialUpdate()
{
    if (!HasHandle()) {
        CreateSurface(Rect{0, 0, os::kFrameWidth, os::kFrameHeight});
        ShowWindow(true);
        os::SetFocusSurface(fSurface);
    }
    SetEdgeScrollTimer(true);
}

void CIncludeView::SetEdgeScrollTimer(bool on)
{
    if (on && fTimer == 0) {
        SetTimer(kEdgeScrollTimerId, kEdgeScrollTimerMs);
        fTimer = kEdgeScrollTimerId;
    } else if (!on && fTimer != 0) {
        KillTimer(fTimer);
        fTimer = 0;
    }
}

Rect CIncludeView::CalcWindowRect(const Rect& rect)
{
    int32_t left = (rect.right - rect.left - os::kFrameWidth) / 2;
    int32_t top = (rect.bottom - rect.top - os::kFrameHeight) / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    return Rect{rect.left + left, rect.top + top, rect.left + left + os::kFrameWidth,
                rect.top + top + os::kFrameHeight};
}

void CIncludeView::SetRootView(HostedView* view)
{
    fRootView = view;
    if (!view) return;
    view->HostSetHostWindow(this);
    view->HostFindMain();
}

uint8_t CIncludeView::SetInputEnabled(uint8_t flag)
{
    const uint8_t previous = fInputEnabled;
    fInputEnabled = flag;
    return previous;
}

void CIncludeView::MouseDown(const os::Message& m, int32_t button)
{
    // Clicking the view gives it the keyboard back (an edit control may have had it).
    os::SetFocusSurface(fSurface);
    if (!fInputEnabled || !fRootView) return;
    MouseEventRec event{PointOf(m), button};
    fRootView->HostMouseDown(PointOf(m), &event);
}

void CIncludeView::MouseUp(const os::Message& m)
{
    if (!fInputEnabled) return;
    if (fRootView) fRootView->HostMouseUp(PointOf(m));
    if (auto& end = GetFrameworkHooks().fTrackerEnd)
        end(uint32_t(m.fWParam), os::MouseX(m.fLParam), os::MouseY(m.fLParam));
}

void CIncludeView::KeyDown(const os::Message& m)
{
    KeyEventRec& key = gKeyEvent;
    key.fCode = m.fWParam == uintptr_t(os::VK_F1) ? 'h' : int32_t(m.fWParam);
    key.fRepeat = int32_t(m.fLParam & 0xFFFF);
    key.fFlags = int32_t((m.fLParam >> 16) & 0xF);
    key.fModifiers = KeyModifiers();
    key.fMark = 0;
    FrameworkHooks& hooks = GetFrameworkHooks();
    CHostWindow* modal = hooks.fModalHost ? hooks.fModalHost() : nullptr;
    // The frame's shortcuts come first, as long as no dialog holds the keyboard.
    if (!modal && TranslateFrameAccelerator(int32_t(m.fWParam), key.fModifiers)) return;
    CHostWindow* target = modal ? modal : this;
    if (target->IsGameView() && target->HostedTree()) target->HostedTree()->HostKeyEvent(key);
    if (!modal) target = hooks.fFrontHost ? hooks.fFrontHost() : nullptr;
    if (target && target->IsMcWindow() && target->HostedTree()) {
        HostedView* window = target->HostedTree();
        window->HostKeyEvent(key);
        // The key event may have freed the window and its host; ask the hooks again before going on.
        CHostWindow* again = modal ? (hooks.fModalHost ? hooks.fModalHost() : nullptr)
                                   : (hooks.fFrontHost ? hooks.fFrontHost() : nullptr);
        if (again == target && target->HostedTree() == window) window->HostDialogKeyEvent(key);
    }
}

void CIncludeView::EdgeScrollTick()
{
    // The pointer is followed only while the game's window is in front: under another program's window
    // the map keeps still.
    if (!HasEdgeScrollHook() || !os::MainWindowInFront()) return;
    const os::IntPoint p = os::FrameToSurface(fSurface, os::GetCursorFramePos());
    CallEdgeScrollHook(p.x, p.y);
}

intptr_t CIncludeView::WindowProc(const os::Message& m)
{
    switch (m.fMessage) {
    case kMsgIncludeRoot:
        if ((m.fWParam & 0xFF) == 1) {
            if (fRootView) {
                fRootView->HostSetHostWindow(this);
                fRootView->HostFindMain();
            }
        } else if ((m.fWParam & 0xFF) == 0) {
            fRootView = nullptr; // the tree is not freed
        }
        return 0;
    case kMsgMovieNotify:
        if (m.fLParam == kMovieStopped && gMovieStopped) gMovieStopped();
        return 0;
    case os::WM_ERASEBKGND:
        return 1; // the tree covers the window
    case os::WM_LBUTTONDOWN:
        MouseDown(m, 0);
        return 0;
    case os::WM_RBUTTONDOWN:
        MouseDown(m, 1);
        return 0;
    case os::WM_LBUTTONUP:
    case os::WM_RBUTTONUP:
        MouseUp(m);
        return 0;
    case kMsgPointerText:
        if (!fInputEnabled) return 0; // as a movement of the pointer is ignored
        break;
    case os::WM_MOUSEMOVE:
        if (!fInputEnabled) return 0;
        if (auto& cont = GetFrameworkHooks().fTrackerContinue)
            cont(uint32_t(m.fWParam), os::MouseX(m.fLParam), os::MouseY(m.fLParam));
        CallEdgeScrollHook(os::MouseX(m.fLParam), os::MouseY(m.fLParam));
        if (fRootView && gDrawingEnabled) fRootView->HostAdjustCursor(PointOf(m));
        return 0;
    case os::WM_PARENTNOTIFY:
        if ((m.fWParam & 0xFFFF) == os::WM_LBUTTONDOWN) {
            // A click into a child edit control is a whole click for the view tree.
            MouseDown(m, 0);
            if (fInputEnabled) {
                if (fRootView) fRootView->HostMouseUp(PointOf(m));
                if (auto& end = GetFrameworkHooks().fTrackerEnd)
                    end(0, os::MouseX(m.fLParam), os::MouseY(m.fLParam));
            }
        }
        return 0;
    case os::WM_TIMER:
        if (m.fWParam == kEdgeScrollTimerId) {
            EdgeScrollTick();
            return 0;
        }
        break;
    case os::WM_KEYDOWN:
        KeyDown(m);
        return 0;
    case os::WM_SYSKEYDOWN: {
        // A key with Alt held reaches the game only as one of the frame's shortcuts.
        const bool modal = GetFrameworkHooks().fModalHost && GetFrameworkHooks().fModalHost();
        if (!modal && TranslateFrameAccelerator(int32_t(m.fWParam), KeyModifiers())) return 0;
        break;
    }
    case os::WM_CTLCOLOREDIT:
    case os::WM_COMMAND: {
        bool handled = false;
        const intptr_t result = EditControlMessage(m, fRootView, handled);
        if (handled) return result;
        break;
    }
    default:
        break;
    }
    return CHostWindow::WindowProc(m);
}
