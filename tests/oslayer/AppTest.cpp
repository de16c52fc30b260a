// The message queue: FIFO posting, sending, timers by id on the virtual clock, idle, modal loops, quit.
#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case gives receivers a handler, posts, sends or sets timers, runs a loop, and compares what
// the handlers saw with a list worked out by hand. The queue, timers, handlers and quit state are
// reached through free functions rather than an object, so the fixture resets them around each
// case. Time is virtual: a loop with nothing to deliver moves the clock to the next timer or idle
// wake-up, which makes logged times exact. A loop ends on quit or when nothing more can happen, so
// a case must kill its repeating timers or quit.
constexpr os::TargetId kFrame = 7;
constexpr os::TargetId kView = 8;
// Numbers from WM_USER up belong to the program, so neither of these can be mistaken for WM_TIMER
// or WM_CLOSE.
constexpr uint32_t kMsgStep = os::WM_USER + 1;
constexpr uint32_t kMsgEnd = os::WM_USER + 2;

class AppTest : public ::testing::Test {
protected:
    // Reset on both sides: handlers capture the fixture or locals of a test body, and must not
    // outlive them into the next case.
    void SetUp() override { os::ResetApp(); }
    void TearDown() override { os::ResetApp(); }

    // Records "target:message:wparam@ms" for every message a receiver gets.
    void Record(os::TargetId target)
    {
        // A target has one handler at a time. A later SetMessageHandler for the same target
        // replaces this one, and logging stops unless the new handler does it itself.
        os::SetMessageHandler(target, [this](const os::Message& m) {
            fLog.push_back(std::to_string(m.fTarget) + ":" + std::to_string(m.fMessage) + ":" +
                           std::to_string(m.fWParam) + "@" + std::to_string(os::NowMs()));
            return intptr_t(0);
        });
    }

    // Starts at 1000, so a 17 ms timer set at the beginning of a case is logged at 1017.
    os::ScopedVirtualClock fClock{1000};
    std::vector<std::string> fLog;
};

// Must build the same text as Record, character for character, since logs are compared as whole
// strings.
std::string Entry(os::TargetId target, uint32_t message, uintptr_t wParam, uint32_t ms)
{
    return std::to_string(target) + ":" + std::to_string(message) + ":" + std::to_string(wParam) + "@" +
           std::to_string(ms);
}

TEST_F(AppTest, PostedMessagesArriveInOrderAndTheLoopEndsWhenNothingIsLeft)
{
    Record(kFrame);
    Record(kView);
    os::PostMessage(kFrame, kMsgStep, 1);
    os::PostMessage(kView, kMsgStep, 2);
    os::PostMessage(kFrame, kMsgStep, 3);
    EXPECT_EQ(os::PostedMessageCount(), 3u);
    EXPECT_EQ(os::RunLoop(), 0); // no input source, no timer: nothing can happen any more
    const std::vector<std::string> expected{Entry(kFrame, kMsgStep, 1, 1000), Entry(kView, kMsgStep, 2, 1000),
                                            Entry(kFrame, kMsgStep, 3, 1000)};
    EXPECT_EQ(fLog, expected);
}

TEST_F(AppTest, SendIsDeliveredAtOncePostAfterTheCurrentMessage)
{
    std::vector<std::string> order;
    os::SetMessageHandler(kFrame, [&](const os::Message& m) -> intptr_t {
        order.push_back("frame " + std::to_string(m.fWParam));
        if (m.fWParam == 1) {
            // Message 4 is already waiting, so 3 goes behind it. The send skips the queue and runs
            // the view's handler inside this one, hence "view 2" and "answer 42" before "frame 4"
            // and "frame 3".
            os::PostMessage(kFrame, kMsgStep, 3);
            const intptr_t answer = os::SendMessage(kView, kMsgStep, 2);
            order.push_back("answer " + std::to_string(answer));
        }
        return 0;
    });
    os::SetMessageHandler(kView, [&](const os::Message& m) -> intptr_t {
        order.push_back("view " + std::to_string(m.fWParam));
        return 42;
    });
    os::PostMessage(kFrame, kMsgStep, 1);
    os::PostMessage(kFrame, kMsgStep, 4);
    os::RunLoop();
    const std::vector<std::string> expected{"frame 1", "view 2", "answer 42", "frame 4", "frame 3"};
    EXPECT_EQ(order, expected);
}

TEST_F(AppTest, TimersByIdFollowTheVirtualClock)
{
    Record(kFrame);
    Record(kView);
    int timerMessages = 0;
    os::SetMessageHandler(kView, [&](const os::Message& m) -> intptr_t {
        EXPECT_EQ(m.fMessage, os::WM_TIMER);
        fLog.push_back(Entry(m.fTarget, m.fMessage, m.fWParam, os::NowMs()));
        // The first five arrive at 1017, 1034, 1040, 1051 and 1068, so timer 1 is killed from
        // within its own message. Timer 2 runs on to 1080 and is killed by the frame's handler at
        // 1100, before it is due at 1120.
        if (++timerMessages == 5) os::KillTimer(kView, 1); // the fifth of both timers together
        return 0;
    });
    os::SetTimer(kView, 1, 17); // edge scrolling's period
    os::SetTimer(kView, 2, 40);
    os::SetTimer(kFrame, 1, 100); // same id, another receiver: a timer of its own
    os::SetMessageHandler(kFrame, [&](const os::Message& m) -> intptr_t {
        fLog.push_back(Entry(m.fTarget, m.fMessage, m.fWParam, os::NowMs()));
        os::KillTimer(kFrame, 1);
        EXPECT_TRUE(os::KillTimer(kView, 2));
        // The result tells whether there was a timer to kill, so the second call answers false.
        EXPECT_FALSE(os::KillTimer(kView, 2));
        return 0;
    });
    EXPECT_EQ(os::RunLoop(), 0); // ends once every timer is gone
    const uint32_t t = os::WM_TIMER;
    const std::vector<std::string> expected{Entry(kView, t, 1, 1017), Entry(kView, t, 1, 1034),
                                            Entry(kView, t, 2, 1040), Entry(kView, t, 1, 1051),
                                            Entry(kView, t, 1, 1068), Entry(kView, t, 2, 1080),
                                            Entry(kFrame, t, 1, 1100)};
    EXPECT_EQ(fLog, expected);
    EXPECT_EQ(os::TimerCount(), 0u);
}

TEST_F(AppTest, TimersWaitBehindPostedMessagesAndDoNotPileUp)
{
    Record(kFrame);
    os::SetTimer(kFrame, 5, 20);
    fClock.Advance(100); // five periods pass while the program is busy
    // Posted after the timer fell due, yet taken first: a due timer waits until no posted message
    // is left.
    os::PostMessage(kFrame, kMsgStep, 0);
    os::Message m{};
    ASSERT_TRUE(os::TakeMessage(m));
    EXPECT_EQ(m.fMessage, kMsgStep);
    ASSERT_TRUE(os::TakeMessage(m));
    EXPECT_EQ(m.fMessage, os::WM_TIMER);
    EXPECT_EQ(m.fWParam, 5u);
    EXPECT_FALSE(os::TakeMessage(m)); // one WM_TIMER for the missed periods, the next 20 ms on
    fClock.Advance(19);
    EXPECT_FALSE(os::TakeMessage(m));
    fClock.Advance(1);
    EXPECT_TRUE(os::TakeMessage(m));
    // The clock stands at 1120, so the new due time is 1170. Silence at 1169 shows that the old 20
    // ms period, due at 1140, is gone.
    os::SetTimer(kFrame, 5, 50); // setting again restarts it
    fClock.Advance(49);
    EXPECT_FALSE(os::TakeMessage(m));
    fClock.Advance(1);
    EXPECT_TRUE(os::TakeMessage(m));
}

TEST_F(AppTest, TimersSurviveTheWrapOfTheClock)
{
    // This is 16 ms before the 32-bit clock wraps, so a 30 ms timer is due at 14. A plain
    // less-than on the times would take 14 as long past and fire at once.
    fClock.Get().SetNowMs(0xFFFFFFF0u);
    Record(kFrame);
    os::SetTimer(kFrame, 1, 30);
    os::SetMessageHandler(kView, [](const os::Message&) -> intptr_t { return 0; });
    os::SetTimer(kView, 9, 100);
    // Fires 100 ms after the start, at 84 past the wrap, and kills both timers so that the loop
    // can end. The frame's timer has by then fired at 14, 44 and 74.
    os::SetMessageHandler(kView, [](const os::Message&) -> intptr_t {
        os::KillTimer(kFrame, 1);
        os::KillTimer(kView, 9);
        return 0;
    });
    os::RunLoop();
    const uint32_t t = os::WM_TIMER;
    const std::vector<std::string> expected{Entry(kFrame, t, 1, 14), Entry(kFrame, t, 1, 44),
                                            Entry(kFrame, t, 1, 74)};
    EXPECT_EQ(fLog, expected);
    EXPECT_EQ(os::NowMs(), 84u);
}

TEST_F(AppTest, IdleRunsWhileNoMessageWaitsAndSleepsWhenAsked)
{
    Record(kFrame);
    int idleCalls = 0;
    std::vector<uint32_t> idleTimes;
    os::PostMessage(kFrame, kMsgStep, 1);
    const int code = os::RunLoop([&]() -> int32_t {
        idleTimes.push_back(os::NowMs());
        ++idleCalls;
        if (idleCalls == 1) return os::kIdleAgain; // more work: called again at once
        // A positive answer is a delay in milliseconds: with nothing else due, the clock goes from
        // 1000 to 1032 before the third call.
        if (idleCalls == 2) return 32;             // wants to run again in two ticks
        if (idleCalls == 3) {
            // The posted message is delivered before idle runs again, even though this call asks
            // to wait.
            os::PostMessage(kFrame, kMsgStep, 2);
            return os::kIdleWait;
        }
        os::PostQuit(5);
        return os::kIdleWait;
    });
    EXPECT_EQ(code, 5);
    // Idle only ever runs with the queue empty: after message 1, and again after message 2.
    const std::vector<uint32_t> expectedTimes{1000, 1000, 1032, 1032};
    EXPECT_EQ(idleTimes, expectedTimes);
    const std::vector<std::string> expected{Entry(kFrame, kMsgStep, 1, 1000),
                                            Entry(kFrame, kMsgStep, 2, 1032)};
    EXPECT_EQ(fLog, expected);
}

TEST_F(AppTest, NestedModalLoopsKeepMessagesFlowing)
{
    std::vector<std::string> order;
    os::SetMessageHandler(kFrame, [&](const os::Message& m) -> intptr_t {
        order.push_back("frame " + std::to_string(m.fWParam) + " depth " + std::to_string(os::ModalDepth()));
        if (m.fWParam == 1) {
            os::PostMessage(kView, kMsgStep, 10);
            // Does not return until the view ends this loop with 20. Messages 10 and 2, the timer
            // and kMsgEnd are all handled while this handler is still on the stack.
            const int outer = os::RunModalLoop();
            order.push_back("outer modal -> " + std::to_string(outer));
        } else if (m.fWParam == 2) {
            os::SetTimer(kView, 3, 50);
            const int inner = os::RunModalLoop();
            order.push_back("inner modal -> " + std::to_string(inner));
            os::PostMessage(kView, kMsgEnd, 20);
        }
        return 0;
    });
    os::SetMessageHandler(kView, [&](const os::Message& m) -> intptr_t {
        order.push_back("view " + std::to_string(m.fMessage) + " depth " + std::to_string(os::ModalDepth()));
        if (m.fMessage == kMsgStep) os::PostMessage(kFrame, kMsgStep, 2);
        if (m.fMessage == os::WM_TIMER) {
            // The timer repeats, so leaving it alive would keep RunLoop from ever running out of
            // work.
            os::KillTimer(kView, 3);
            // Ends only the innermost loop, at depth 2. The outer one goes on at depth 1 until
            // kMsgEnd arrives.
            os::EndModalLoop(7);
        }
        if (m.fMessage == kMsgEnd) os::EndModalLoop(int(m.fWParam));
        return 0;
    });
    os::PostMessage(kFrame, kMsgStep, 1);
    os::RunLoop();
    const std::vector<std::string> expected{
        "frame 1 depth 0",   "view " + std::to_string(kMsgStep) + " depth 1",
        "frame 2 depth 1",   "view " + std::to_string(os::WM_TIMER) + " depth 2",
        "inner modal -> 7",  "view " + std::to_string(kMsgEnd) + " depth 1",
        "outer modal -> 20",
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(os::ModalDepth(), 0);
}

TEST_F(AppTest, QuitEndsEveryLoopAndAStarvedModalLoopIsAbandoned)
{
    int modalResult = 0;
    os::SetMessageHandler(kFrame, [&](const os::Message& m) -> intptr_t {
        if (m.fWParam == 1) modalResult = os::RunModalLoop(); // nothing will ever end it
        return 0;
    });
    os::PostMessage(kFrame, kMsgStep, 1);
    os::RunLoop();
    EXPECT_EQ(modalResult, os::kModalAbandoned);

    os::ResetApp();
    os::SetMessageHandler(kFrame, [&](const os::Message& m) -> intptr_t {
        if (m.fWParam == 2) {
            // The queue is empty, so idle runs and quits from inside the modal loop. That ends
            // this loop and then the outer RunLoop, which returns 9 without delivering message 3.
            os::RunModalLoop([] {
                os::PostQuit(9);
                return os::kIdleWait;
            });
            os::PostMessage(kFrame, kMsgStep, 3);
        }
        if (m.fWParam == 3) ADD_FAILURE() << "a message handled after quit";
        return 0;
    });
    os::PostMessage(kFrame, kMsgStep, 2);
    EXPECT_EQ(os::RunLoop(), 9);
    EXPECT_TRUE(os::QuitRequested());
    EXPECT_EQ(os::QuitCode(), 9);
}

TEST_F(AppTest, CloseWithoutHandlerQuitsAndEndModalOutsideAModalLoopIsIgnored)
{
    os::EndModalLoop(3);
    os::PostMessage(kFrame, os::WM_CLOSE);
    os::PostMessage(kFrame, kMsgStep); // never reached
    // A loop that runs out of work also returns 0, so QuitRequested is what shows that the close
    // caused a quit. The message behind it stays in the queue, uncounted as handled.
    EXPECT_EQ(os::RunLoop(), 0);
    EXPECT_TRUE(os::QuitRequested());
    EXPECT_EQ(os::PostedMessageCount(), 1u);
    EXPECT_EQ(os::SendMessage(kView, kMsgStep), 0); // no receiver: the default answers 0
}

TEST_F(AppTest, HandlersMayReplaceThemselves)
{
    int calls = 0;
    os::SetMessageHandler(kFrame, [&](const os::Message&) -> intptr_t {
        ++calls;
        // Replaces the function that is running now. It must stay alive until it returns, and its
        // 1 still reaches the sender; the next send finds no handler and gets the default 0.
        os::SetMessageHandler(kFrame, {});
        return 1;
    });
    EXPECT_EQ(os::SendMessage(kFrame, kMsgStep), 1);
    EXPECT_EQ(os::SendMessage(kFrame, kMsgStep), 0);
    EXPECT_EQ(calls, 1);
}

} // namespace
