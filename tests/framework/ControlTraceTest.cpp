// Scripted mouse and key traces through the headless window, the game view and the view tree: presses,
// drags and releases inside and outside controls, the tracking timer, redraw areas, keys with modifiers,
// and modal windows dismissed by a button, by Return and by Escape.
#include "tests/support/FrameworkFixture.h"

#include "oslayer/WindowKeys.h"
#include "platform/McWindow.h"

namespace {

using fwtest::FrameworkTest;
using fwtest::MakeControl;
using fwtest::Seen;
using fwtest::TPaintedControl;
namespace hl = os::headless;

constexpr FourCC kButton = MakeFourCC("btn1");
constexpr FourCC kCheck = MakeFourCC("chk1");
constexpr Rect kButtonFrame{100, 100, 200, 140};
constexpr Rect kCheckFrame{100, 200, 140, 240};

uint8_t FramePixel(int x, int y)
{
    const auto& frame = os::ComposedFrame();
    return frame.empty() ? 0 : frame[size_t(y) * os::kFrameWidth + size_t(x)];
}

class ControlTraceTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        fButton = MakeControl(fRoot, kButton, kButtonFrame, 7);
        fCheck = MakeControl(fRoot, kCheck, kCheckFrame, kEvtCheckBox);
        fRoot->ForceRedraw();
        Run(20);
    }
    TPaintedControl* fButton = nullptr;
    TPaintedControl* fCheck = nullptr;
};

enum class Step { kDown, kMove, kUp, kRightDown, kRightUp };
struct TraceStep {
    Step fStep;
    int fX, fY;
};
struct TraceCase {
    const char* fName;
    std::vector<TraceStep> fSteps;
    std::vector<Seen> fEvents; // what climbs to the window
    uint8_t fButtonHilite;     // after the trace
    uint8_t fCheckHilite;
};

TEST_F(ControlTraceTest, PressDragReleaseTraces)
{
    const std::vector<TraceCase> cases = {
        // The hilite events (32 off, 33 toggle) stay with the control; its own number climbs.
        {"release inside", {{Step::kDown, 150, 120}, {Step::kUp, 150, 120}}, {{7, kButton}}, 0, 0},
        {"drag out, release outside",
         {{Step::kDown, 150, 120}, {Step::kMove, 250, 120}, {Step::kUp, 250, 300}},
         {},
         0,
         0},
        {"drag out and back, release inside",
         {{Step::kDown, 110, 110}, {Step::kMove, 300, 300}, {Step::kMove, 190, 130}, {Step::kUp, 190, 130}},
         {{7, kButton}},
         0,
         0},
        {"release outside the window's frame edge",
         {{Step::kDown, 150, 120}, {Step::kMove, 639, 479}, {Step::kUp, 639, 479}},
         {},
         0,
         0},
        {"press outside any control", {{Step::kDown, 400, 400}, {Step::kUp, 150, 120}}, {}, 0, 0},
        {"check box on", {{Step::kDown, 120, 220}, {Step::kUp, 120, 220}}, {{4, kCheck}}, 0, 1},
        {"check box on and off",
         {{Step::kDown, 120, 220}, {Step::kUp, 120, 220}, {Step::kDown, 121, 221}, {Step::kUp, 121, 221}},
         {{4, kCheck}, {4, kCheck}},
         0,
         0},
        {"check box pressed and released outside",
         {{Step::kDown, 120, 220}, {Step::kMove, 300, 220}, {Step::kUp, 300, 220}},
         {},
         0,
         0},
        {"right click is a click",
         {{Step::kRightDown, 150, 120}, {Step::kRightUp, 150, 120}},
         {{7, kButton}},
         0,
         0},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.fName);
        fRoot->fSeen.clear();
        fButton->SetHilite(false, false);
        fCheck->SetHilite(false, false);
        uint32_t at = os::NowMs();
        for (const TraceStep& s : c.fSteps) {
            at += 30;
            switch (s.fStep) {
            case Step::kDown:
                hl::QueueMouseDown(at, s.fX, s.fY);
                break;
            case Step::kMove:
                hl::QueueMouseMove(at, s.fX, s.fY);
                break;
            case Step::kUp:
                hl::QueueMouseUp(at, s.fX, s.fY);
                break;
            case Step::kRightDown:
                hl::QueueMouseDown(at, s.fX, s.fY, 1);
                break;
            case Step::kRightUp:
                hl::QueueMouseUp(at, s.fX, s.fY, 1);
                break;
            }
        }
        Run(at - os::NowMs() + 40);
        EXPECT_EQ(fRoot->fSeen, c.fEvents);
        EXPECT_EQ(fButton->fHilite, c.fButtonHilite);
        EXPECT_EQ(fCheck->fHilite, c.fCheckHilite);
        EXPECT_EQ(gMouseTracker.fControl, nullptr);
        EXPECT_EQ(os::GetSurfaceCapture(), 0u);
        EXPECT_EQ(os::TimerCount(), 1u); // only the edge-scroll timer is left
    }
}

TEST_F(ControlTraceTest, TrackingFollowsThePointerAndTheTimerWhileItRests)
{
    const uint32_t t0 = os::NowMs();
    hl::QueueMouseDown(t0 + 10, 150, 120);
    hl::QueueMouseMove(t0 + 20, 160, 125);
    Run(20);
    ASSERT_EQ(fButton->fTracks.size(), 2u);
    EXPECT_EQ(fButton->fTracks[0], (TPaintedControl::Track{0, {50, 20}, {50, 20}}));
    EXPECT_EQ(fButton->fTracks[1], (TPaintedControl::Track{1, {50, 20}, {60, 25}}));
    fButton->fTracks.clear();
    // Resting: phase-1 calls every 17 ms, previous equal to current.
    Run(17 * 5);
    ASSERT_GE(fButton->fTracks.size(), 4u);
    for (const auto& t : fButton->fTracks) EXPECT_EQ(t, (TPaintedControl::Track{1, {60, 25}, {60, 25}}));
    EXPECT_EQ(fButton->fHilite, 1);
    hl::QueueMouseUp(os::NowMs() + 1, 160, 125);
    Run(10);
    EXPECT_EQ(fButton->fTracks.back().fPhase, 2);
    EXPECT_EQ(fButton->fHilite, 0);
}

TEST_F(ControlTraceTest, RedrawCoversTheControlOnlyAndPaintsBackToFront)
{
    EXPECT_EQ(FramePixel(150, 120), 40); // the control over the window
    EXPECT_EQ(FramePixel(50, 50), 20);
    const int32_t paints = fView->PaintCount();
    hl::QueueMouseDown(os::NowMs() + 5, 150, 120);
    Run(10);
    EXPECT_EQ(fView->PaintCount(), paints + 1);
    EXPECT_EQ(fView->LastPaintClip(), kButtonFrame);
    EXPECT_EQ(FramePixel(150, 120), 60); // lit
    EXPECT_EQ(FramePixel(99, 120), 20);
    // The window drew the request first, then the control over it: the control saw its whole extent.
    ASSERT_FALSE(fButton->fDrawn.empty());
    EXPECT_EQ(fButton->fDrawn.back(), (Rect{0, 0, 100, 40}));
    // Nothing else was painted, and nothing was erased: pixels outside the request stay.
    fRoot->fFill = 21;
    hl::QueueMouseUp(os::NowMs() + 5, 150, 120);
    Run(10);
    EXPECT_EQ(fView->LastPaintClip(), kButtonFrame);
    EXPECT_EQ(FramePixel(150, 120), 40);
    EXPECT_EQ(FramePixel(50, 50), 20); // old pixels: the window was not asked to paint there
}

struct KeyCase {
    const char* fName;
    std::vector<int> fDown; // pressed in order, released in reverse
    std::vector<int32_t> fCodes;
    int32_t fModifiers;
};

TEST_F(ControlTraceTest, KeysReachTheRootWithTheirModifiers)
{
    const std::vector<KeyCase> cases = {
        {"plain letter", {'S'}, {'S'}, 0},
        {"control letter", {os::VK_CONTROL, 'S'}, {os::VK_CONTROL, 'S'}, kModCtrl},
        {"shift letter", {os::VK_SHIFT, 'A'}, {os::VK_SHIFT, 'A'}, kModShift},
        {"control shift",
         {os::VK_CONTROL, os::VK_SHIFT, 'Z'},
         {os::VK_CONTROL, os::VK_SHIFT, 'Z'},
         kModCtrl | kModShift},
        {"F1 is the help key", {os::VK_F1}, {'h'}, 0},
        // Alt makes system keys, which the game view leaves to the host.
        {"alt letter", {os::VK_MENU, 'X'}, {}, -1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.fName);
        fRoot->fKeys.clear();
        fRoot->fKeyModifiers = -1;
        uint32_t at = os::NowMs() + 5;
        for (int vk : c.fDown) hl::QueueKeyDown(at++, vk);
        for (auto it = c.fDown.rbegin(); it != c.fDown.rend(); ++it) hl::QueueKeyUp(at++, *it);
        Run(at - os::NowMs() + 10);
        EXPECT_EQ(fRoot->fKeys, c.fCodes);
        EXPECT_EQ(fRoot->fKeyModifiers, c.fModifiers);
    }
}

// A dialog over the main screen with an OK and a Cancel button that dismiss it.
class ModalTraceTest : public ControlTraceTest {
protected:
    TWindow* MakeDialog()
    {
        auto* dialog = new fwtest::TRecordingWindow();
        dialog->Init(0, nullptr, Point{200, 150}, Point{240, 120});
        dialog->fIdentifier = MakeFourCC("dlg ");
        dialog->fKind = 1;
        dialog->fFill = 30;
        MakeControl(dialog, MakeFourCC("okay"), Rect{20, 70, 100, 100}, kEvtDismiss);
        MakeControl(dialog, MakeFourCC("cncl"), Rect{140, 70, 220, 100}, kEvtDismiss);
        dialog->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC("cncl"));
        return dialog;
    }
};

TEST_F(ModalTraceTest, DismissedByButtonReturnAndEscape)
{
    int restored = 0;
    SetRestoreWaitCursorHook([&restored] { ++restored; });
    struct DismissCase {
        const char* fName;
        bool fClick; // else a key
        int fX, fY, fKey;
        FourCC fResult;
    };
    const DismissCase cases[] = {
        {"OK button", true, 260, 235, 0, MakeFourCC("okay")},
        {"Cancel button", true, 380, 235, 0, MakeFourCC("cncl")},
        {"Return", false, 0, 0, os::VK_RETURN, MakeFourCC("okay")},
        {"Escape", false, 0, 0, os::VK_ESCAPE, MakeFourCC("cncl")},
    };
    for (const DismissCase& c : cases) {
        SCOPED_TRACE(c.fName);
        TWindow* dialog = MakeDialog();
        fRoot->fSeen.clear();
        const uint32_t at = os::NowMs() + 50;
        // A click on the main screen while the dialog is up reaches no view there.
        hl::QueueClick(at, 150, 120);
        if (c.fClick)
            hl::QueueClick(at + 20, c.fX, c.fY);
        else
            hl::QueueKey(at + 20, c.fKey);
        const int restoredBefore = restored;
        EXPECT_EQ(dialog->PoseModally(), c.fResult);
        EXPECT_EQ(restored, restoredBefore + 1); // the wait cursor comes back after a modal run
        EXPECT_TRUE(fRoot->fSeen.empty());
        EXPECT_EQ(fView->GetInputEnabled(), 1);
        EXPECT_TRUE(gModalWindows.empty());
        // The window stays open for its caller, over the game view.
        ASSERT_NE(dialog->fHostWindow, nullptr);
        EXPECT_TRUE(dialog->fHostWindow->IsMcWindow());
        EXPECT_EQ(os::SurfaceZOrder().back(), dialog->fHostWindow->Surface());
        Run(10);
        EXPECT_EQ(FramePixel(210, 160), 30); // the dialog's pixels over the main screen
        dialog->CloseAndFree();
        Run(10);
        EXPECT_EQ(os::SurfaceZOrder().size(), 1u);
        EXPECT_EQ(FramePixel(210, 160), 20);
    }
    SetRestoreWaitCursorHook({});
}

TEST_F(ModalTraceTest, AModalWindowComesOutInFrontOfAFloatingWindowThatStaysOnTop)
{
    // A building window floats over the screen and stays on top; the dialog it opens is posed in front.
    auto* floating = new fwtest::TRecordingWindow();
    floating->Init(0, nullptr, Point{180, 130}, Point{280, 160});
    floating->fIdentifier = MakeFourCC("flot");
    floating->fKind = 8000;
    floating->fStyleE = 1;
    floating->fFill = 40;
    floating->Open();
    Run(10);
    ASSERT_NE(floating->fHostWindow, nullptr);
    EXPECT_EQ(os::SurfaceZOrder().back(), floating->fHostWindow->Surface());
    EXPECT_EQ(FramePixel(210, 160), 40);
    TWindow* dialog = MakeDialog();
    hl::QueueClick(os::NowMs() + 50, 260, 235);
    EXPECT_EQ(dialog->PoseModally(), MakeFourCC("okay"));
    EXPECT_EQ(os::SurfaceZOrder().back(), dialog->fHostWindow->Surface());
    Run(10);
    EXPECT_EQ(FramePixel(210, 160), 30); // the dialog's pixels over the floating window's
    dialog->CloseAndFree();
    floating->CloseAndFree();
    Run(10);
}

TEST_F(ModalTraceTest, NestedModalWindowsDisableTheOneBelow)
{
    TWindow* a = MakeDialog();
    TWindow* b = MakeDialog();
    b->SetLocation(Point{100, 100}, false);
    FourCC innerResult = 0;
    bool aDisabledDuringB = false;
    // A command posted now runs inside A's modal loop and poses B there.
    struct TPoseB : TCommand {
        TWindow* fB;
        TWindow* fA;
        FourCC* fResult;
        bool* fDisabled;
        void DoIt() override
        {
            hl::QueueKey(os::NowMs() + 30, os::VK_RETURN);
            // While B is up, A's host is disabled; a click on A's OK reaches nothing.
            hl::QueueClick(os::NowMs() + 10, 260, 235);
            // Dismissing A while B is on top must not end B's loop.
            struct TDismissA : TCommand {
                TWindow* fA;
                void DoIt() override { fA->Dismiss(MakeFourCC("oops"), true); }
            };
            auto* dismissA = new TDismissA();
            dismissA->Init(2);
            dismissA->fA = fA;
            gApplication->PostCommand(dismissA);
            *fResult = fB->PoseModally();
            (void)fDisabled;
        }
    };
    auto* pose = new TPoseB();
    pose->Init(1);
    pose->fB = b;
    pose->fA = a;
    pose->fResult = &innerResult;
    pose->fDisabled = &aDisabledDuringB;
    gApplication->PostCommand(pose);
    // Checks A's host state while B is posed, from an idler of the application.
    struct TWatcher : TEventHandler {
        TWindow* fA = nullptr;
        bool* fSeen = nullptr;
        bool DoIdle(int32_t) override
        {
            if (gModalWindows.size() == 2 && fA->fHostWindow && !fA->fHostWindow->IsWindowEnabled())
                *fSeen = true;
            return false;
        }
    } watcher;
    watcher.Init(nullptr);
    watcher.fA = a;
    watcher.fSeen = &aDisabledDuringB;
    watcher.SetIdleFrequency(1);
    gApplication->InstallIdler(&watcher, true);
    hl::QueueKey(os::NowMs() + 200, os::VK_ESCAPE);
    EXPECT_EQ(a->PoseModally(), MakeFourCC("cncl"));
    gApplication->InstallIdler(&watcher, false);
    EXPECT_EQ(innerResult, MakeFourCC("okay"));
    EXPECT_TRUE(aDisabledDuringB);
    EXPECT_TRUE(a->fHostWindow->IsWindowEnabled());
    b->CloseAndFree();
    a->CloseAndFree();
}

TEST_F(ModalTraceTest, FreeingAPosedWindowReenablesTheOneBelow)
{
    TWindow* a = MakeDialog();
    TWindow* b = MakeDialog();
    a->Open();
    b->Open();
    PushModalWindow(a);
    PushModalWindow(b);
    EXPECT_FALSE(a->fHostWindow->IsWindowEnabled());
    b->Free();
    EXPECT_TRUE(a->fHostWindow->IsWindowEnabled());
    ASSERT_EQ(gModalWindows.size(), 1u);
    EXPECT_EQ(gModalWindows.front(), a);
    RemoveModalWindow(a);
    a->Free();
}

// Without a cancel button named, Escape presses the window's Cancel beside its OK; where the other way out is
// no Cancel, Escape does nothing and Return still presses OK.
TEST_F(ModalTraceTest, EscapeWithoutACancelButtonIdentifierPressesOnlyACancel)
{
    TWindow* dialog = MakeDialog();
    dialog->SetDefaultAndCancel(MakeFourCC("okay"), kNoIdentifier);
    auto* recording = static_cast<fwtest::TRecordingWindow*>(dialog);
    hl::QueueKey(os::NowMs() + 10, os::VK_ESCAPE);
    EXPECT_EQ(dialog->PoseModally(), MakeFourCC("cncl"));
    EXPECT_EQ(recording->fSeen, (std::vector<Seen>{{kEvtDismiss, MakeFourCC("cncl")}}));
    recording->fSeen.clear();
    dialog->FindSubView(MakeFourCC("cncl"))->fIdentifier = MakeFourCC("more");
    hl::QueueKey(os::NowMs() + 10, os::VK_ESCAPE);
    hl::QueueKey(os::NowMs() + 30, os::VK_RETURN);
    EXPECT_EQ(dialog->PoseModally(), MakeFourCC("okay"));
    // Escape sent nothing; Return pressed OK, whose events climbed to the dialog.
    EXPECT_EQ(recording->fSeen, (std::vector<Seen>{{kEvtDismiss, MakeFourCC("okay")}}));
    // A cancel identifier that names no subview: event 21 to the window.
    recording->fSeen.clear();
    dialog->SetDefaultAndCancel(MakeFourCC("none"), MakeFourCC("gone"));
    KeyEventRec key;
    key.fCode = 27;
    dialog->GetDialogBehavior()->DoKeyEvent(key);
    key.fCode = 13;
    dialog->GetDialogBehavior()->DoKeyEvent(key);
    EXPECT_EQ(recording->fSeen, (std::vector<Seen>{{kEvtNoCancelButton, MakeFourCC("dlg ")},
                                                   {kEvtNoDefaultButton, MakeFourCC("dlg ")}}));
    dialog->CloseAndFree();
}

TEST_F(ControlTraceTest, EdgeScrollTimerAndMovesReportThePointer)
{
    std::vector<Point> calls;
    SetEdgeScrollHook([&](int32_t x, int32_t y, int32_t) { calls.push_back(Point{x, y}); });
    hl::QueueMouseMove(os::NowMs() + 5, 2, 300);
    Run(5 + 17 * 3 + 2);
    SetEdgeScrollHook({});
    // The move itself, then every 17 ms the timer with the pointer resting where it was.
    ASSERT_GE(calls.size(), 4u);
    for (const Point& p : calls) EXPECT_EQ(p, (Point{2, 300}));
}

} // namespace
