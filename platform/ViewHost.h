// What a host window (the game view, a framework window's host) and the view tree it shows need of each
// other. The hosts live here, below the framework; the framework's views implement HostedView and install
// the FrameworkHooks, so the hosts reach the views without including them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "oslayer/App.h"
#include "oslayer/WindowSurface.h"
#include "platform/McAppStream.h" // Point, Rect
#include "platform/QuickDraw.h"

class CHostWindow;

// The mouse event record the game view hands to the root view with a press.
struct MouseEventRec {
    Point fWhere;        // in the game view's client coordinates
    int32_t fButton = 0; // 0 left, 1 right
};

// The key event: one record for the whole program, filled by the game view for each key press.
struct KeyEventRec {
    int32_t fCode = 0;      // virtual-key code; F1 arrives as 'h' (104), the help key
    int32_t fRepeat = 0;    // repeat count of the key message
    int32_t fFlags = 0;     // the low four bits of the key message's flags
    int32_t fModifiers = 0; // kModCtrl | kModShift | kModAlt | kModRightWin, read as the key came
    int32_t fMark = 0;      // a handler may mark the event as taken (the game window uses 666)
};
constexpr int32_t kModCtrl = 1;
constexpr int32_t kModShift = 2;
constexpr int32_t kModAlt = 4;
constexpr int32_t kModRightWin = 8;
extern KeyEventRec gKeyEvent;

// A device context: where a paint or an immediate draw may put pixels, in frame coordinates.
struct DrawContext {
    Rect fClip;
    CHostWindow* fHost = nullptr;
    bool fTaken = false; // made by GetDC for an immediate draw (ReleaseDC ends it)
};

// What the host needs of the tree it shows; TView implements it.
class HostedView {
public:
    virtual ~HostedView() = default;
    virtual void HostDrawAll(const Rect& clip, DrawContext* dc) = 0;
    virtual bool HostMouseDown(Point where, const MouseEventRec* event) = 0;
    virtual bool HostMouseUp(Point where) = 0;
    virtual bool HostAdjustCursor(Point where) = 0;
    // The pointer rests at the point while something the views there show it changed: its cursor and the
    // information bar's text as a pointer movement gives them, but for words given the bar apart from the
    // pointer (what a click did), which stay until the pointer moves.
    virtual void HostRefreshPointerText(Point where) = 0;
    virtual void HostKeyEvent(KeyEventRec& key) = 0;       // the view's DoKeyEvent
    virtual void HostDialogKeyEvent(KeyEventRec& key) = 0; // its window's dialog behaviour's DoKeyEvent
    virtual void HostSetHostWindow(CHostWindow* host) = 0; // the whole tree
    virtual void HostFindMain() = 0;                       // FindSubView('main')
    virtual void HostForceRedraw() = 0;
    virtual void HostUpdate() = 0;
    virtual void HostCloseAndFree() = 0;
    virtual void HostForgetHost() = 0;    // the host is going away without the view being told otherwise
    virtual COLORREF HostTextColor() = 0; // the text colour of an edit view
    // What a framework window's host is made from.
    virtual int32_t HostWindowKind() = 0;
    virtual bool HostTitleBarFlag() = 0;  // style flag B
    virtual bool HostStayOnTopFlag() = 0; // style flag E
    virtual Rect HostFrame() = 0;         // location and size
    virtual uint32_t HostIdentifier() = 0;
    // The player moved the host: the window's new location, in the coordinates of its frame.
    virtual void HostMoved(Point location) = 0;
};

// What the hosts call in the framework that is no view's: the mouse tracker, the modal and front windows.
struct FrameworkHooks {
    std::function<void(uint32_t flags, int32_t x, int32_t y)> fTrackerContinue;
    std::function<void(uint32_t flags, int32_t x, int32_t y)> fTrackerEnd;
    std::function<void()> fTrackerTimer;
    std::function<CHostWindow*()> fModalHost;
    std::function<CHostWindow*()> fFrontHost;
    std::function<bool(int32_t count)> fIdle;           // the application's idle work for a count
    std::function<void(intptr_t event)> fPerformPosted; // a posted event's Perform (kMsgPostedEvent)
};
void InstallFrameworkHooks(FrameworkHooks hooks);
FrameworkHooks& GetFrameworkHooks();

// The game application's edge scrolling (x, y in the coordinates of the window that saw the pointer).
// Installed by the game application object; nothing happens until then.
using EdgeScrollHook = std::function<void(int32_t x, int32_t y, int32_t unused)>;
void SetEdgeScrollHook(EdgeScrollHook hook);
void CallEdgeScrollHook(int32_t x, int32_t y);
bool HasEdgeScrollHook();

// Something the views show the pointer changed (a view's help, its being shown or enabled, its place in its
// tree or its frame): once the program has handled what changed it, the host under a pointer that rests on the
// window asks its views again (kMsgPointerText), as a movement of the pointer would. Requests before then
// make one asking.
void RequestPointerTextRefresh();

// The timer the mouse tracker runs on the tracked control's host.
constexpr uint32_t kTrackingTimerId = 239;
constexpr uint32_t kTrackingTimerMs = 17;

// A host window: one child surface of the real window, its messages, painting and input.
class CHostWindow {
public:
    CHostWindow() = default;
    virtual ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    virtual bool IsGameView() const { return false; }
    virtual bool IsMcWindow() const { return false; }
    // The view tree this host shows: the game view's root, a framework window's window.
    virtual HostedView* HostedTree() const = 0;

    bool HasHandle() const { return fSurface != 0 && os::SurfaceExists(fSurface); }
    os::SurfaceId Surface() const { return fSurface; }
    Point FrameOrigin() const; // the client area's corner in frame pixels

    // Invalidation never erases; rectangles in client coordinates.
    void InvalidateRect(const Rect* rect);
    void InvalidateRgn(RgnHandle rgn);
    void ValidateRect(const Rect& rect);
    void UpdateNow(); // paints at once what waits (guarded against re-entry)
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    void BringToTop();
    // A host that stays on top is drawn over every host that does not.
    void SetStayOnTop(bool stayOnTop);
    void SetCapture();
    void SetTimer(uint32_t id, uint32_t ms);
    void KillTimer(uint32_t id);
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // The title; a host with a caption shows it there.
    void SetText(std::string_view text);
    const std::string& GetText() const { return fText; }

    // Immediate drawing outside a paint: a context over the whole client area; its pixels go to the
    // surface when it is released.
    DrawContext* GetDC();
    void ReleaseDC(DrawContext* dc);
    // How many paints ran, and the clip of the last one (client coordinates), for tests.
    int32_t PaintCount() const { return fPaintCount; }
    const Rect& LastPaintClip() const { return fLastPaintClip; }

protected:
    // Makes the surface and routes its messages to WindowProc.
    void CreateSurface(const Rect& frameRect);
    void DestroySurface();
    virtual intptr_t WindowProc(const os::Message& message);
    // WM_PAINT: the tree draws over the surface's own pixels, clipped to what was invalidated.
    void Paint();
    // WM_CTLCOLOREDIT and EN_UPDATE of an edit control whose user data names a view; `updater` is the
    // view asked to update after the edit view's ForceRedraw.
    intptr_t EditControlMessage(const os::Message& message, HostedView* updater, bool& handled);

    os::SurfaceId fSurface = 0;
    std::string fText;
    int32_t fPaintCount = 0;
    Rect fLastPaintClip;
    bool fInUpdate = false;
    DrawContext fImmediate;
};

// The screen image's pixels in a frame rectangle come from a surface (before drawing) and go back to it
// (after drawing).
void CopySurfaceToScreen(os::SurfaceId surface, const Rect& frameRect);
void CopyScreenToSurface(os::SurfaceId surface, const Rect& frameRect);
// The game palette as the window presents it.
void SyncSurfacePalette();
