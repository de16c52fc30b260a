// A headless game view with a framework application, the main frame's stand-in and a root window, and
// small views that record what happens to them, for the framework's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/McAppUI.h"
#include "framework/TControl.h"
#include "framework/TView.h"
#include "framework/TWindow.h"
#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Window.h"
#include "oslayer/WindowSurface.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"

namespace fwtest {

// What reached a recording handler: the event number, the source's identifier and what it was.
struct Seen {
    int32_t fNumber;
    FourCC fSource;
    bool operator==(const Seen&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    std::string id;
    for (int shift = 24; shift >= 0; shift -= 8) id += char((s.fSource >> shift) & 0xFF);
    return out << "{" << s.fNumber << ", '" << id << "'}";
}

// A window that notes every event that climbs to it.
class TRecordingWindow : public TWindow {
public:
    std::vector<Seen> fSeen;
    std::vector<int32_t> fKeys;
    int32_t fKeyModifiers = -1;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        fSeen.push_back(Seen{number, source ? source->fIdentifier : 0});
        return TWindow::DoEvent(number, source, event);
    }
    int32_t DoKeyEvent(KeyEventRec& key) override
    {
        fKeys.push_back(key.fCode);
        fKeyModifiers = key.fModifiers;
        return TWindow::DoKeyEvent(key);
    }
    void Draw(const Rect& rect) override
    {
        (void)rect;
        ForeColorIndex(fFill);
        PaintRect(GetExtent());
    }
    int16_t fFill = 20;
};

// A control that paints itself: one colour plain, another while its hilite is on, and notes its calls.
class TPaintedControl : public TControl {
public:
    struct Track {
        int32_t fPhase;
        Point fPrevious;
        Point fCurrent;
        bool operator==(const Track&) const = default;
    };
    std::vector<Track> fTracks;
    std::vector<Rect> fDrawn;
    int16_t fPlain = 40;
    int16_t fLit = 60;
    void Draw(const Rect& rect) override
    {
        fDrawn.push_back(rect);
        ForeColorIndex(fHilite ? fLit : fPlain);
        PaintRect(GetExtent());
    }
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved) override
    {
        fTracks.push_back(Track{phase, previous, current});
        TControl::TrackMouse(phase, tracker, previous, current, moved);
    }
};

inline TPaintedControl* MakeControl(TView* super, FourCC id, Rect frame, int32_t eventNumber)
{
    auto* control = new TPaintedControl();
    control->Init(0, super, Point{frame.left, frame.top},
                  Point{frame.right - frame.left, frame.bottom - frame.top});
    control->fIdentifier = id;
    control->fEventNumber = eventNumber;
    return control;
}

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { Build(Backend()); }
    void TearDown() override { Teardown(); }

    // The whole set-up on a back end; headless runs on a virtual clock, SDL on the real one.
    void Build(os::BackendKind backend)
    {
        os::ResetApp();
        os::headless::ClearInput();
        os::ClearShownMessageBoxes();
        if (backend == os::BackendKind::kHeadless) fClock = std::make_unique<os::ScopedVirtualClock>(1000);
        fBackend = os::StartBackend(backend);
        // A real display may refuse a window; the set-up goes on, and the caller looks at the result.
        if (!os::OpenMainWindow("Test") && fBackend == os::BackendKind::kHeadless)
            ADD_FAILURE() << "no window";
        ResetDrawingLayer();
        ResetDrawingOriginView();
        gDrawingEnabled = 1;
        fApp = std::make_unique<TApplication>();
        fFrame = std::make_unique<CMainFrame>();
        fFrame->Create();
        fView = std::make_unique<CIncludeView>();
        fView->OnInitialUpdate();
        fRoot = new TRecordingWindow();
        fRoot->Init(0, nullptr, Point{0, 0}, Point{os::kFrameWidth, os::kFrameHeight});
        fRoot->fIdentifier = MakeFourCC("game");
        fRoot->fOpen = 1;
        fView->SetRootView(fRoot);
        fRoot->fNextHandler = fApp.get();
    }
    void Teardown()
    {
        gMouseTracker.Cancel();
        const std::vector<TWindow*> windows = gWindowList;
        for (TWindow* w : windows)
            if (w != fRoot) w->Free();
        fView->SetRootView(nullptr);
        if (fRoot) fRoot->Free();
        gModalWindows.clear();
        fView.reset();
        fFrame.reset();
        fApp.reset();
        os::StopBackend();
        os::ResetApp();
        os::headless::ClearInput();
        os::ClearShownMessageBoxes();
        ResetDrawingLayer();
        ResetDrawingOriginView();
        fClock.reset();
    }
    virtual os::BackendKind Backend() const { return os::BackendKind::kHeadless; }

    // Lets the loop run (messages, paints, timers) for some milliseconds.
    void Run(uint32_t ms) { os::RunLoopFor(ms, FrameworkIdleFunc()); }

    std::unique_ptr<os::ScopedVirtualClock> fClock;
    os::BackendKind fBackend = os::BackendKind::kNone;
    std::unique_ptr<TApplication> fApp;
    std::unique_ptr<CMainFrame> fFrame;
    std::unique_ptr<CIncludeView> fView;
    TRecordingWindow* fRoot = nullptr;
};

} // namespace fwtest
