// The game's two generators: their sequences from known seeds, bounds, and state kept on a stream.
#include <gtest/gtest.h>

#include <vector>

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "platform/SeededRandom.h"

namespace {

// The sequences worked out from the formulas by hand for the first steps.
uint32_t LinearStep(uint32_t x) { return 22695477u * x + 1u; }
// Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on. From 1 it gives 2745024,
// whose bits from 16 up are 41, the first value expected below.
uint32_t RunTimeStep(uint32_t x) { return x * 214013u + 2531011u; }

TEST(RandomTest, SeededRandomFollowsItsFormula)
{
    // A seed is stepped before its first value is taken, so seed 1 yields the values of seed 0 one
    // place earlier: 22695478 >> 12 is 5540.
    struct SeedCase {
        uint32_t seed;
        std::vector<int32_t> expected;
    };
    const SeedCase kCases[] = {
        {0, {0, 5540, 2090}},  // x: 1, 22695478, ...
        {1, {5540, 2090, 11880}},
        {12345, {15445, 6725, 10909}},
    };
    for (const auto& c : kCases) {
        // Check the table against the formula, then the generator against the table.
        uint32_t x = c.seed;
        std::vector<int32_t> fromFormula;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            x = LinearStep(x);
            fromFormula.push_back(static_cast<int32_t>((x >> 12) & 0x7FFF));
        }
        EXPECT_EQ(fromFormula, c.expected) << c.seed;
        SeededRandom r(c.seed);
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(r.Next());
        EXPECT_EQ(got, c.expected) << c.seed;
        // The state is the whole 32-bit x after three steps, not the 15 bits handed out.
        EXPECT_EQ(r.GetState(), x);
    }
}

TEST(RandomTest, SeededRandomBelowStaysInRange)
{
    SeededRandom r(12345);
    SeededRandom twin(12345);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = r.Below(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
        // The twin draws once per call, so this also fails if Below uses up more or less than one
        // value of the sequence.
        EXPECT_EQ(v, twin.Next() % 7);
    }
    // A bound of zero or less gives 0 instead of reaching the remainder.
    EXPECT_EQ(r.Below(0), 0);
    EXPECT_EQ(r.Below(-5), 0);
}

TEST(RandomTest, RunTimeRandomMatchesTheClassicGenerator)
{
    RunTimeRandom r;
    EXPECT_EQ(r.GetState(), 1u);
    // From seed 1 the classic generator's first values are 41, 18467, 6334, 26500, 19169.
    const std::vector<int32_t> kFirst = {41, 18467, 6334, 26500, 19169};
    for (int32_t v : kFirst) EXPECT_EQ(r.Next(), v);
    uint32_t x = 1;
    for (int i = 0; i < 5; ++i) x = RunTimeStep(x);
    EXPECT_EQ(r.GetState(), x);
}

TEST(RandomTest, GlobalRunTimeGeneratorSeedsAndRestores)
{
    // The generator is global, so its state is put back at the end to leave other tests
    // undisturbed. A failed EXPECT does not leave the test, so the restore still runs.
    const uint32_t saved = GetRunTimeRandState();
    RunTimeSrand(1);
    EXPECT_EQ(RunTimeRand(), 41);
    RunTimeSrand(77);
    const int a = RunTimeRand();
    const int b = RunTimeRand();
    RunTimeSrand(77);
    EXPECT_EQ(RunTimeRand(), a);
    // Taken between the two draws, so restoring it must replay b and not a.
    const uint32_t mid = GetRunTimeRandState();
    EXPECT_EQ(RunTimeRand(), b);
    SetRunTimeRandState(mid);
    EXPECT_EQ(RunTimeRand(), b);
    for (int i = 0; i < 1000; ++i) {
        const int v = RunTimeRand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    SetRunTimeRandState(saved);
}

TEST(RandomTest, StatesRoundTripThroughAStream)
{
    std::vector<uint8_t> block;
    THandleStream w;
    w.Init(&block, 8);
    SeededRandom seeded(0xDEADBEEF);
    seeded.Write(w);
    const uint32_t saved = GetRunTimeRandState();
    SetRunTimeRandState(0x01020304);
    WriteRunTimeRandState(w);
    EXPECT_EQ(block.size() >= 8, true);
    // Each state takes four bytes, low byte first, in the order written. The reads below must keep
    // that order.
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8),
              (std::vector<uint8_t>{0xEF, 0xBE, 0xAD, 0xDE, 0x04, 0x03, 0x02, 0x01}));

    // Moves the global state away from 0x01020304; otherwise the check after reading would pass
    // even if nothing had been restored.
    RunTimeSrand(5);
    THandleStream r;
    r.Init(&block, 8);
    SeededRandom back;
    back.Read(r);
    ReadRunTimeRandState(r);
    EXPECT_EQ(back.GetState(), 0xDEADBEEFu);
    EXPECT_EQ(GetRunTimeRandState(), 0x01020304u);
    // The restored generators continue as the saved ones would.
    EXPECT_EQ(back.Next(), SeededRandom(0xDEADBEEF).Next());
    SetRunTimeRandState(saved);
}

} // namespace
