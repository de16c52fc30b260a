// Fuzzy variables and sets: the trapezoid's feet and shoulders, the weighted choice walked draw by draw,
// the money bands of the interior minister, and a set that refuses its eleventh variable.
#include <gtest/gtest.h>

#include "ai/FuzzySet.h"
#include "ai/InteriorMinister.h"
#include "platform/RunTimeRandom.h"

namespace {

// The draw Choose will make next, in [0, 1), without using it up.
float NextDraw()
{
    RunTimeRandom copy;
    copy.SetState(GetRunTimeRandState());
    return float(copy.Next() & 0x3fff) / 16384.0f;
}

TFuzzySet MoneyBands()
{
    TFuzzySet set;
    set.AddVar(-100000000.0f, -100000.0f, -20000.0f, -10000.0f);
    set.AddVar(-15000.0f, -5000.0f, -5000.0f, 1000.0f);
    set.AddVar(0.0f, 5000.0f, 10000.0f, 15000.0f);
    set.AddVar(10000.0f, 20000.0f, 1000000.0f, 1000000000.0f);
    return set;
}

TEST(FuzzyVar, FeetAreOutsideAndShouldersFullyInside)
{
    TFuzzyVar v;
    v.Set(0, 10, 20, 40);
    struct Case {
        float x;
        float degree;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{5, 0.5f}, Case{10, 1}, Case{15, 1}, Case{20, 1},
                          Case{30, 0.5f}, Case{40, 0}, Case{41, 0}})
        EXPECT_FLOAT_EQ(v.Membership(c.x), c.degree) << c.x;
    // The integer form computes the same.
    EXPECT_FLOAT_EQ(v.Membership(int32_t(5)), 0.5f);
}

TEST(FuzzySet, ChoiceFollowsTheDrawThroughTheNormalisedWeights)
{
    const TFuzzySet bands = MoneyBands();
    SetRunTimeRandState(12345);
    for (int i = 0; i < 500; ++i) {
        // -5000 lies only in the second band: every draw above 0 gives 1.
        const float r = NextDraw();
        EXPECT_EQ(bands.Choose(-5000), r > 0 ? 1 : 0) << r;
    }
    for (int i = 0; i < 500; ++i) {
        // 12000: the third band with degree 0.6, the fourth with 0.2; weights 0.75 and 0.25.
        const float r = NextDraw();
        const int expected = r == 0 ? 0 : (r <= 0.75f ? 2 : 3);
        EXPECT_EQ(bands.Choose(12000), expected) << r;
    }
}

TEST(FuzzySet, ADrawOfZeroChoosesTheFirstVariable)
{
    uint32_t state = 0;
    for (;; ++state) {
        SetRunTimeRandState(state);
        if (NextDraw() == 0.0f) break;
    }
    SetRunTimeRandState(state);
    EXPECT_EQ(MoneyBands().Choose(12000), 0);
}

TEST(FuzzySet, AValueOutsideEveryBandGivesMinusOneAndTheReserveTakesTheNearestBand)
{
    const TFuzzySet bands = MoneyBands();
    SetRunTimeRandState(7);
    EXPECT_EQ(bands.Choose(-100000001.0f), -1);
    EXPECT_EQ(bands.Choose(1000000001.0f), -1);
    EXPECT_EQ(ReserveBandOf(-2000000000, -1), 0);
    EXPECT_EQ(ReserveBandOf(2000000000, -1), 3);
    EXPECT_EQ(ReserveBandOf(12000, 2), 2);
    EXPECT_EQ(kReserveByBand[size_t(ReserveBandOf(2000000000, -1))], 12);
}

TEST(FuzzySet, AnEleventhVariableIsRefused)
{
    TFuzzySet set;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(set.AddVar(float(i), float(i) + 1, float(i) + 1, float(i) + 2), i + 1);
    EXPECT_EQ(set.AddVar(100, 101, 102, 103), 10);
    EXPECT_EQ(set.GetCount(), 10);
    SetRunTimeRandState(3);
    EXPECT_EQ(set.Choose(101.0f), -1); // the refused variable is not there
}

} // namespace
