// The game view: the host of the main screen's view tree. It paints the tree, turns mouse and key messages
// into the framework's mouse and key events, runs the 17 ms edge-scroll timer, and passes on the edit
// controls' colour and change notices.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ViewHost.h"

constexpr uint32_t kEdgeScrollTimerId = 53261;
constexpr uint32_t kEdgeScrollTimerMs = 17;

class CIncludeView : public CHostWindow {
public:
    CIncludeView();
    ~CIncludeView() override;

    bool IsGameView() const override { return true; }
    HostedView* HostedTree() const override { return fRootView; }

    // Makes the view's surface (640 x 480 at the frame's corner, shown, with the focus) and starts the
    // edge-scroll timer unless it runs.
    void OnInitialUpdate();
    // The window rectangle that gives a client area of exactly 640 x 480 centred in `rect` (each offset
    // 0 when negative); the game view has no border of its own.
    static Rect CalcWindowRect(const Rect& rect);

    // Starts the edge-scroll timer (unless it runs) or stops it: it runs only while a view follows the pointer
    // at the edges (a map screen's frame), so that a screen without one waits with no timer waking it.
    void SetEdgeScrollTimer(bool on);

    void SetRootView(HostedView* view);
    HostedView* GetRootView() const { return fRootView; }
    uint8_t GetInputEnabled() const { return fInputEnabled; }
    uint8_t SetInputEnabled(uint8_t flag); // returns the previous value

protected:
    intptr_t WindowProc(const os::Message& message) override;

private:
    void MouseDown(const os::Message& message, int32_t button);
    void MouseUp(const os::Message& message);
    void KeyDown(const os::Message& message);
    void EdgeScrollTick();

    HostedView* fRootView = nullptr; // root of the tree drawn here; none until SetRootView
    uint32_t fTimer = 0;             // the edge-scroll timer's id while it runs
    uint8_t fInputEnabled = 1;       // while 0 every mouse message is ignored
};

// The one game view (null while none exists).
extern CIncludeView* gIncludeView;

// True while a framework dialog runs its modal loop: the game view's mouse input is off.
bool IsGameViewInputSuspended();

// What a stopped movie tells the view manager; installed by it.
void SetMovieStoppedHook(std::function<void()> hook);
