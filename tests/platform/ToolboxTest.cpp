// Tick timing on the virtual clock: TickCount, Delay (also across the wrap of the tick count), SysBeep.
#include "platform/Toolbox.h"

#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolboxTest, TickCountIsMillisecondsOverSixteen)
{
    os::ScopedVirtualClock clock(0);
    EXPECT_EQ(TickCount(), 0u);
    clock.Advance(15);
    EXPECT_EQ(TickCount(), 0u);
    clock.Advance(1);
    EXPECT_EQ(TickCount(), 1u);
    const uint32_t before = TickCount();
    clock.Advance(16); // two readings 16 ms apart differ by one
    EXPECT_EQ(TickCount() - before, 1u);
    clock.Get().SetNowMs(0xFFFFFFFFu);
    EXPECT_EQ(TickCount(), os::kTickMask); // the last tick before the wrap
    clock.Advance(1);
    EXPECT_EQ(TickCount(), 0u);
}

struct DelayCase {
    uint32_t startMs;
    int32_t ticks;
    uint32_t finalTicks;
    uint32_t minElapsedMs, maxElapsedMs;
};

const DelayCase kDelayCases[] = {
    {1000, 0, 62, 0, 0},                                // returns at once
    {1000, -5, 57, 0, 0},                               // a wait into the past, to a final count past too
    {32, -5, 0x0FFFFFFDu, 0, 0},                        // ... before the start of the tick count: wrapped
    {1000, 1, 63, 8, 16},                               // to the next tick: within one to two ticks
    {1008, 1, 64, 16, 32},       {1024, 1, 65, 16, 16}, // on a tick boundary: one whole tick
    {1024, 10, 74, 160, 160},    {0xFFFFFFFFu - 40, 5, 2, 73, 80}, // across the wrap of the tick count
    {0xFFFFFFF0u, 1, 0, 16, 16},                                   // ends exactly on the wrap
};

TEST(ToolboxTest, DelayWaitsTheTicksAndReportsTheFinalCount)
{
    for (const DelayCase& c : kDelayCases) {
        os::ScopedVirtualClock clock(c.startMs);
        uint32_t finalTicks = 12345;
        Delay(c.ticks, &finalTicks);
        const uint32_t elapsed = os::NowMs() - c.startMs;
        EXPECT_EQ(finalTicks, c.finalTicks) << c.startMs << " + " << c.ticks;
        EXPECT_GE(elapsed, c.minElapsedMs) << c.startMs << " + " << c.ticks;
        EXPECT_LE(elapsed, c.maxElapsedMs) << c.startMs << " + " << c.ticks;
        if (c.ticks > 0) {
            EXPECT_TRUE(os::TickReached(TickCount(), finalTicks));
        }
    }
}

TEST(ToolboxTest, DelayWithoutOutValue)
{
    os::ScopedVirtualClock clock(0);
    Delay(3, nullptr);
    EXPECT_EQ(TickCount(), 3u);
}

TEST(ToolboxTest, DelayOnTheRealClock)
{
    const uint32_t start = os::NowMs();
    uint32_t finalTicks = 0;
    Delay(2, &finalTicks);
    const int32_t elapsed = os::MsBetween(start, os::NowMs());
    EXPECT_GE(elapsed, 16); // at least one whole tick: two boundaries were crossed
    EXPECT_LT(elapsed, 1000);
    EXPECT_TRUE(os::TickReached(TickCount(), finalTicks));
}

TEST(ToolboxTest, SysBeepReachesTheWindow)
{
    os::ScopedVirtualClock clock(0);
    os::StartBackend(os::BackendKind::kHeadless);
    SysBeep(30);
    SysBeep(0);
    EXPECT_EQ(os::headless::BeepCount(), 2);
    os::StopBackend();
    SysBeep(1); // without a window: nothing, and no crash
}

} // namespace
