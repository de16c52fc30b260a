// The turn engine's steps and the windows the person poses: a step that arrives while such a window's loop
// runs waits for the window to go (in a game that holds its steps), then runs once; a step asked for anew
// from the window (the game menu's Save asking for its screen) takes the held one's place, so no step is
// run twice over; a game that does not hold them (a network game) runs its steps under the window.
#include "platform/MainFrm.h"

#include <gtest/gtest.h>

#include "oslayer/App.h"
#include "oslayer/WindowMessages.h"

namespace {

constexpr os::TargetId kWindow = 0x7FFF5301;

class StepHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::ResetApp();
        fFrame = std::make_unique<CMainFrame>();
        fFrame->Create();
        MainFrameHooks hooks;
        hooks.fStep = [this] { ++fSteps; };
        SetMainFrameHooks(std::move(hooks));
        SetStepHoldHook([this] { return fHolds; });
    }
    void TearDown() override
    {
        SetStepHoldHook({});
        SetMainFrameHooks({});
        os::SetMessageHandler(kWindow, {});
        fFrame.reset();
        os::ResetApp();
    }
    // A window posed for about `ms` milliseconds (its loop takes every message meanwhile); `beforeClosing`
    // runs as it is closed, still inside its loop.
    void PoseWindow(uint32_t ms, const std::function<void()>& beforeClosing = {})
    {
        const os::TargetId self = kWindow + fDepth;
        ++fDepth;
        os::SetMessageHandler(self, [&, self](const os::Message& m) {
            if (m.fMessage != os::WM_TIMER) return intptr_t(0);
            os::KillTimer(self, 1);
            if (beforeClosing) beforeClosing();
            os::EndModalLoop(1);
            return intptr_t(0);
        });
        os::SetTimer(self, 1, ms);
        os::RunModalLoop();
        os::SetMessageHandler(self, {});
        --fDepth;
    }
    void RunLoop() { os::RunLoopFor(100); }

    std::unique_ptr<CMainFrame> fFrame;
    bool fHolds = true;
    int fSteps = 0;
    os::TargetId fDepth = 0;
};

TEST_F(StepHoldTest, AStepWaitsUnderThePersonsWindowAndRunsOnceAfterIt)
{
    struct Case {
        const char* fName;
        bool fHolds;
        bool fAskedAnewInTheWindow;
        bool fABoxAfterIt; // so the window's own step arrives, and is held, under the window
        int fStepsUnderTheWindow;
        int fStepsAfter;
    };
    const Case cases[] = {
        {"held, then run", true, false, false, 0, 1},
        {"held, then replaced by the step the window asked for", true, true, false, 0, 1},
        {"held, then replaced by the window's step held after it", true, true, true, 0, 1},
        {"a game that does not hold them runs it under the window", false, false, false, 1, 0},
        {"a game that does not hold them: the window's step runs after it", false, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        fHolds = c.fHolds;
        fSteps = 0;
        PostNextPhase();
        PoseWindow(100, [&] {
            if (c.fAskedAnewInTheWindow) PostNextPhase();
            if (c.fABoxAfterIt) PoseWindow(30);
        });
        EXPECT_EQ(fSteps, c.fStepsUnderTheWindow);
        RunLoop();
        EXPECT_EQ(fSteps, c.fStepsUnderTheWindow + c.fStepsAfter);
        EXPECT_FALSE(StepUnderWay());
    }
}

TEST_F(StepHoldTest, AStepHeldUnderTwoWindowsRunsOnlyOnceBothAreGone)
{
    PostNextPhase();
    PoseWindow(200, [&] {
        // A box over the window: the step waits on when the box goes, and runs after the window.
        PoseWindow(50);
        EXPECT_EQ(fSteps, 0);
        EXPECT_TRUE(StepUnderWay());
    });
    EXPECT_EQ(fSteps, 0);
    RunLoop();
    EXPECT_EQ(fSteps, 1);
}

TEST_F(StepHoldTest, StepsHeldInOrderRunInOrderAndAForgottenOneNever)
{
    // Two steps held: both run after the window, one after the other.
    PostNextPhase();
    PostNextPhase();
    PoseWindow(100);
    EXPECT_EQ(fSteps, 0);
    RunLoop();
    EXPECT_EQ(fSteps, 2);
    // A held step of a game replaced meanwhile (a new game started from the window) does not run.
    fSteps = 0;
    PostNextPhase();
    PoseWindow(100, [] { ForgetPostedSteps(); });
    RunLoop();
    EXPECT_EQ(fSteps, 0);
    EXPECT_FALSE(StepUnderWay());
}

TEST_F(StepHoldTest, AStepUnderWayIsKnownUntilItHasRun)
{
    EXPECT_FALSE(StepUnderWay());
    PostNextPhase();
    EXPECT_TRUE(StepUnderWay()) << "posted";
    bool underWayWhileRunning = false;
    MainFrameHooks hooks;
    hooks.fStep = [&] {
        ++fSteps;
        underWayWhileRunning = StepUnderWay();
    };
    SetMainFrameHooks(std::move(hooks));
    PoseWindow(50);
    EXPECT_TRUE(StepUnderWay()) << "held";
    RunLoop();
    EXPECT_EQ(fSteps, 1);
    EXPECT_TRUE(underWayWhileRunning) << "running";
    EXPECT_FALSE(StepUnderWay());
}

} // namespace
