// Views freed by what their own events run (a screen left, a window closed, a window posed under which the
// turn goes on): the walk over the views passes over those gone and ends once the view it stands in is gone;
// a view freed while a walk or a handler holds it leaves its tree at once, answers IsFreed, and is deleted
// when the last hold lets go; a window freed while held is out of the window list at once. Nothing freed is
// touched (the sanitizers of the debug build stop the run at once when something is).
#include "tests/support/FrameworkFixture.h"

#include "oslayer/WindowMessages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using fwtest::FrameworkTest;

// A view that runs what it is given when clicked or given a key, notes its clicks in a shared log, and counts
// its deletion.
class TActingView : public TView {
public:
    std::vector<std::string>* fLog = nullptr;
    int* fDeleted = nullptr;
    std::string fName;
    std::function<void(TActingView& self)> fOnClick;
    std::function<void(TActingView& self)> fOnKey;
    bool fTakesClick = true; // false: the click falls through to the views behind, after fOnClick
    int32_t fTouches = 0;    // written after fOnClick and fOnKey have run, as a handler goes on

    ~TActingView() override
    {
        if (fDeleted) ++*fDeleted;
    }
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override
    {
        if (fTakesClick) return TView::HandleMouseDown(where, event, b, c);
        fLog->push_back("through " + fName);
        if (fOnClick) fOnClick(*this);
        ++fTouches;
        return false;
    }
    void DoMouseDown(Point, const MouseEventRec*, int32_t, int32_t) override
    {
        fLog->push_back("click " + fName);
        if (fOnClick) fOnClick(*this);
        ++fTouches;
        ForceRedraw();
    }
    int32_t DoKeyEvent(KeyEventRec& key) override
    {
        fLog->push_back("key " + fName);
        if (fOnKey) fOnKey(*this);
        ++fTouches;
        return TView::DoKeyEvent(key);
    }
};

class ViewsFreedInTheirEventsTest : public FrameworkTest {
protected:
    TActingView* Add(TView* super, const std::string& name, Rect frame)
    {
        auto* v = new TActingView();
        v->fLog = &fLog;
        v->fDeleted = &fDeleted;
        v->fName = name;
        v->Init(0, super, Point{frame.left, frame.top}, Point{frame.right - frame.left, frame.bottom - frame.top});
        return v;
    }
    std::vector<std::string> fLog;
    int fDeleted = 0;
};

TEST_F(ViewsFreedInTheirEventsTest, AClickThatLeavesTheScreenEndsWithTheScreenAndFreesItOnceDone)
{
    // A screen: a panel with a view behind and the clicked view in front.
    TActingView* screen = Add(fRoot, "screen", Rect{0, 0, 300, 300});
    TActingView* behind = Add(screen, "behind", Rect{0, 0, 200, 200});
    TActingView* front = Add(screen, "front", Rect{0, 0, 200, 200});
    (void)behind;
    bool freedDuringClick = false;
    front->fOnClick = [&](TActingView& self) {
        // The screen is left while the click runs: its whole tree goes, the clicked view with it.
        screen->Free();
        freedDuringClick = self.IsFreed();
        EXPECT_EQ(self.fSuperView, nullptr) << "out of its tree at once";
        EXPECT_EQ(self.GetHostWindow(), nullptr);
        EXPECT_EQ(fDeleted, 0) << "the walk holds every view it passes on the way";
    };
    EXPECT_TRUE(fRoot->HandleMouseDown(Point{50, 50}, nullptr, 0, 0));
    EXPECT_TRUE(freedDuringClick);
    EXPECT_EQ(fLog, (std::vector<std::string>{"click front"})) << "the click went nowhere else";
    EXPECT_EQ(fDeleted, 3) << "the clicked view and its screen are deleted once the click is done";
    EXPECT_TRUE(fRoot->fSubViews.empty());
}

TEST_F(ViewsFreedInTheirEventsTest, AClickThatFallsThroughPassesOverTheViewsItFreedAndEndsWhereItStoodIsGone)
{
    TActingView* screen = Add(fRoot, "screen", Rect{0, 0, 300, 300});
    Add(screen, "behind", Rect{0, 0, 200, 200});
    TActingView* middle = Add(screen, "middle", Rect{0, 0, 200, 200});
    TActingView* zone = Add(screen, "zone", Rect{0, 0, 200, 200});
    zone->fTakesClick = false;
    // The zone in front frees the view under it and lets the click through: the walk passes over the freed
    // view to the one behind.
    zone->fOnClick = [middle](TActingView&) { middle->Free(); };
    EXPECT_TRUE(fRoot->HandleMouseDown(Point{50, 50}, nullptr, 0, 0));
    EXPECT_EQ(fLog, (std::vector<std::string>{"through zone", "click behind"}));
    EXPECT_EQ(fDeleted, 1);
    EXPECT_EQ(screen->fSubViews.size(), 2u);

    // A zone that takes the screen down and lets the click through: the click ends with the screen, taken.
    fLog.clear();
    zone->fOnClick = [screen](TActingView&) { screen->Free(); };
    EXPECT_TRUE(fRoot->HandleMouseDown(Point{50, 50}, nullptr, 0, 0));
    EXPECT_EQ(fLog, (std::vector<std::string>{"through zone"}));
    EXPECT_EQ(fDeleted, 4);
    EXPECT_TRUE(fRoot->fSubViews.empty());
}

TEST_F(ViewsFreedInTheirEventsTest, AKeyWhoseHandlerFreesItsTreeEndsThereAndTheTreeGoesAfterwards)
{
    // A tree of its own, as a window's: the key is given to its root, whose handler takes the tree down.
    TActingView* root = Add(nullptr, "root", Rect{0, 0, 300, 300});
    Add(root, "main", Rect{0, 0, 200, 200});
    root->fOnKey = [&](TActingView& self) {
        self.Free();
        EXPECT_TRUE(self.IsFreed());
        EXPECT_EQ(self.GetNextHandler(), nullptr) << "nothing climbs on from a freed view";
        EXPECT_EQ(fDeleted, 1) << "the view under it, held by nothing, went at once";
    };
    KeyEventRec key{};
    key.fCode = 'P';
    root->HostKeyEvent(key);
    EXPECT_EQ(fLog, (std::vector<std::string>{"key root"}));
    EXPECT_EQ(fDeleted, 2);
}

TEST_F(ViewsFreedInTheirEventsTest, AWindowFreedWhileHeldLeavesTheListsAtOnceAndIsFreedOnce)
{
    auto* window = new TWindow();
    window->Init(0, nullptr, Point{100, 100}, Point{200, 100});
    TActingView* inside = Add(window, "inside", Rect{0, 0, 50, 50});
    {
        const HandlerHold hold(window);
        window->CloseAndFree();
        EXPECT_FALSE(IsLiveWindow(window)) << "out of the window list while still held";
        EXPECT_TRUE(window->IsFreed());
        EXPECT_EQ(fDeleted, 1) << "its views held by nothing went at once";
        // Freed again by a caller that did not ask first: nothing happens twice.
        window->CloseAndFree();
        window->Free();
    }
    (void)inside;
    EXPECT_TRUE(std::find(gWindowList.begin(), gWindowList.end(), window) == gWindowList.end());
}

TEST_F(ViewsFreedInTheirEventsTest, AWindowFreedWhilePosedEndsItsPoseAndIsDeletedOnceThePoseReturns)
{
    auto* window = new TWindow();
    window->Init(0, nullptr, Point{100, 100}, Point{200, 100});
    TActingView* inside = Add(window, "inside", Rect{0, 0, 50, 50});
    window->Open();
    // A message handled while it stands frees it (a screen left under it takes its windows along).
    constexpr os::TargetId kFreer = 0x7FFF3823;
    os::SetMessageHandler(kFreer, [window](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER && IsLiveWindow(window)) window->CloseAndFree();
        return 0;
    });
    os::SetTimer(kFreer, 1, 20);
    EXPECT_EQ(window->PoseModally(), kNoIdentifier);
    os::KillTimer(kFreer, 1);
    os::SetMessageHandler(kFreer, {});
    EXPECT_FALSE(IsLiveWindow(window));
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_EQ(fDeleted, 1);
    (void)inside;
}

// A control that shows its pressed state ended once its release's event has run.
class TLingeringControl : public fwtest::TPaintedControl {
public:
    int32_t fReleases = 0;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved) override
    {
        TPaintedControl::TrackMouse(phase, tracker, previous, current, moved);
        if (phase != 2) return;
        ++fReleases;
        SetHilite(false, true);
    }
};

// The window's dialog view: the button's event closes the window.
class TClosingView : public TView {
public:
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        if (number == kEvtControlDefault)
            if (TWindow* window = GetWindow(); IsLiveWindow(window)) window->CloseAndFree();
        return 0;
    }
};

TEST_F(ViewsFreedInTheirEventsTest, AControlWhoseReleaseClosesItsWindowEndsItsReleaseUnharmed)
{
    auto* window = new TWindow();
    window->Init(0, nullptr, Point{100, 100}, Point{200, 100});
    auto* dialog = new TClosingView();
    dialog->Init(0, window, Point{0, 0}, Point{200, 100});
    auto* button = new TLingeringControl();
    button->Init(0, dialog, Point{10, 10}, Point{50, 30});
    button->fIdentifier = MakeFourCC("okay");
    button->fEventNumber = kEvtControlDefault;
    window->Open();
    Run(10);
    const Rect at = button->GetGlobalFrame();
    os::headless::QueueClick(os::NowMs() + 1, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    Run(100);
    EXPECT_FALSE(IsLiveWindow(window)) << "the release closed the window";
}

} // namespace
