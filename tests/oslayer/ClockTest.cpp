// The clock: tick arithmetic across the wrap of the count, the virtual clock's installation and the seed of
// a start.
#include "oslayer/Clock.h"

#include <gtest/gtest.h>

namespace {

struct TickCase {
    uint32_t earlier, later;
    int32_t between;
};

const TickCase kTickCases[] = {
    {0, 0, 0},
    {100, 103, 3},
    {103, 100, -3},
    {os::kTickMask - 1, 2, 4}, // across the wrap of the 28-bit count
    {2, os::kTickMask - 1, -4},
    {os::kTickMask, 0, 1},
    {0, (1u << 27) - 1, (1 << 27) - 1}, // the longest forward distance
    {0, 1u << 27, -(1 << 27)},          // one further reads as backwards
};

TEST(ClockTest, TicksBetweenSurvivesTheWrap)
{
    for (const TickCase& c : kTickCases) {
        EXPECT_EQ(os::TicksBetween(c.earlier, c.later), c.between) << c.earlier << " -> " << c.later;
        EXPECT_EQ(os::TickReached(c.later, c.earlier), c.between >= 0) << c.earlier << " -> " << c.later;
    }
}

TEST(ClockTest, MillisecondDistanceAcrossTheWrap)
{
    EXPECT_EQ(os::MsBetween(0xFFFFFFF0u, 0x10u), 0x20);
    EXPECT_EQ(os::MsBetween(0x10u, 0xFFFFFFF0u), -0x20);
}

TEST(ClockTest, VirtualClockIsInstalledAndRestored)
{
    os::Clock* before = &os::CurrentClock();
    EXPECT_FALSE(before->IsVirtual());
    {
        os::ScopedVirtualClock clock(0xFFFFFFF8u);
        EXPECT_TRUE(os::CurrentClock().IsVirtual());
        EXPECT_EQ(os::NowMs(), 0xFFFFFFF8u);
        EXPECT_EQ(os::NowTicks(), 0x0FFFFFFFu);
        os::SleepMs(8); // a sleep on the virtual clock moves it on at once, and it wraps
        EXPECT_EQ(os::NowMs(), 0u);
        EXPECT_EQ(os::NowTicks(), 0u);
        {
            os::ScopedVirtualClock inner(500);
            EXPECT_EQ(os::NowMs(), 500u);
        }
        EXPECT_EQ(os::NowMs(), 0u);
    }
    EXPECT_EQ(&os::CurrentClock(), before);
}

TEST(ClockTest, RealClockMoves)
{
    const uint32_t start = os::NowMs();
    os::SleepMs(20);
    const int32_t passed = os::MsBetween(start, os::NowMs());
    EXPECT_GE(passed, 19);
    EXPECT_LT(passed, 2000);
}

// Two starts of the program seed their new worlds differently; a run on the virtual clock repeats.
TEST(ClockTest, EachStartHasItsOwnSeedButAVirtualRunRepeats)
{
    const uint32_t first = os::StartSeed();
    const uint32_t second = os::StartSeed();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    {
        os::ScopedVirtualClock clock(0x12345u);
        EXPECT_EQ(os::StartSeed(), os::NowTicks());
        EXPECT_EQ(os::StartSeed(), os::StartSeed());
    }
}

} // namespace
