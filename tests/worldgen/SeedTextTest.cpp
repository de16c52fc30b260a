// The seeded generator's sequence, the seed of a seed text and the seeding of a new world.
#include <gtest/gtest.h>

#include <string>

#include "worldgen/SeedText.h"

namespace {

constexpr uint32_t kFixedClock = 1234567;
uint32_t FixedClock()
{
    return kFixedClock;
}

class SeedTextTest : public testing::Test {
protected:
    void SetUp() override { SetSeedClock(&FixedClock); }
    void TearDown() override { SetSeedClock(nullptr); }
};

TEST_F(SeedTextTest, SequenceFromStateOne)
{
    // The first draws from state 1, and the state after seven of them.
    SeededRandom rng(1);
    const int32_t kExpected[] = {5540, 2090, 11880, 17452, 22665, 15576, 19383};
    for (int32_t value : kExpected) EXPECT_EQ(rng.Next(), value);
    EXPECT_EQ(rng.GetState(), 1153135800u);
}

TEST_F(SeedTextTest, BelowOneStillDraws)
{
    SeededRandom a(1), b(1);
    EXPECT_EQ(a.Below(1), 0);
    b.Next();
    EXPECT_EQ(a.GetState(), b.GetState());
    for (int i = 0; i < 1000; ++i) EXPECT_LT(a.Below(7), 7);
}

// The hash written out with 64-bit arithmetic, as a check on the 32-bit one.
int32_t ReferenceHash(const std::string& text)
{
    int64_t h = 0x6E616461;
    for (unsigned char byte : text) {
        const int64_t c = byte >= 0x80 ? int64_t(byte) - 256 : int64_t(byte);
        const int64_t shifted = h >= 0 ? h / 65536 : -((-h + 65535) / 65536); // floor: the sign bit copied in
        int64_t next = (shifted + 2 * h + c) % 4294967296LL;
        if (next < 0) next += 4294967296LL;
        h = next >= 2147483648LL ? next - 4294967296LL : next;
    }
    return static_cast<int32_t>(h);
}

struct HashCase {
    const char* text;
    uint32_t expected;
};

const HashCase kHashCases[] = {
    {"", 0x6E616461u},
    {"A", 0xDCC33764u},    // 0x6E61 + 2 x 0x6E616461 + 0x41
    {"AB", 0xB9864BCDu},   // the first step left h negative: its shift copies the sign bit in
    {"\xE9", 0xDCC3370Cu}, // Windows-1252 e-acute is -23, not +233
    {"ztdbbmfkbzwrypoeeypjygenzssgdcwf", 0u},
};

TEST_F(SeedTextTest, HashOfText)
{
    for (const HashCase& c : kHashCases) {
        EXPECT_EQ(static_cast<uint32_t>(HashSeedText(c.text)), c.expected) << c.text;
        EXPECT_EQ(HashSeedText(c.text), ReferenceHash(c.text)) << c.text;
    }
    for (const char* text :
         {"Talvorensia", "New World%ab", "\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"})
        EXPECT_EQ(HashSeedText(text), ReferenceHash(text)) << text;
}

TEST_F(SeedTextTest, HashStopsAtTheFirstZero)
{
    EXPECT_EQ(HashSeedText(std::string_view("abc\0def", 7)), HashSeedText("abc"));
}

TEST_F(SeedTextTest, HighCharactersAddNegatively)
{
    // 0xE9 and 0xE9 - 256 = -23 give the same hash; +233 would not.
    const int32_t start = kSeedHashStart;
    const uint32_t positive = uint32_t(start >> 16) + 2u * uint32_t(start) + 233u;
    EXPECT_NE(static_cast<uint32_t>(HashSeedText("\xE9")), positive);
    EXPECT_EQ(static_cast<uint32_t>(HashSeedText("\xE9")), positive - 256u);
}

TEST_F(SeedTextTest, OptionLettersChangeTheSeed)
{
    EXPECT_NE(HashSeedText("Europa"), HashSeedText("Europa%a"));
    EXPECT_NE(HashSeedText("Europa%a"), HashSeedText("Europa%b"));
}

TEST_F(SeedTextTest, WorldSeedingFromText)
{
    const uint32_t h = static_cast<uint32_t>(HashSeedText("Europa"));
    const uint32_t stepped = 22695477u * h + 1u;

    gMapSeed.SetState(99);
    gNameSeed.SetState(77);
    SeedWorldFromText("Europa");
    EXPECT_EQ(gMapSeed.GetState(), stepped);
    EXPECT_EQ(gNameSeed.GetState(), (stepped >> 12) & 0x7FFF);

    // Whatever happened before, the same text gives the same draws.
    const uint32_t mapState = gMapSeed.GetState(), nameState = gNameSeed.GetState();
    for (int i = 0; i < 50; ++i) gMapSeed.Next();
    gNameSeed.SetState(12345);
    SeedWorldFromText("Europa");
    EXPECT_EQ(gMapSeed.GetState(), mapState);
    EXPECT_EQ(gNameSeed.GetState(), nameState);
}

TEST_F(SeedTextTest, AZeroHashSeedsFromTheClock)
{
    SeedWorldFromText("ztdbbmfkbzwrypoeeypjygenzssgdcwf");
    const uint32_t stepped = 22695477u * kFixedClock + 1u;
    EXPECT_EQ(gMapSeed.GetState(), stepped);
    EXPECT_EQ(gNameSeed.GetState(), (stepped >> 12) & 0x7FFF);

    SeedNamesFromMapName("ztdbbmfkbzwrypoeeypjygenzssgdcwf");
    EXPECT_EQ(gNameSeed.GetState(), kFixedClock);
}

TEST_F(SeedTextTest, NameSeedingAroundAWorld)
{
    SeedNamesFromMapName("Europa"); // unstepped
    EXPECT_EQ(gNameSeed.GetState(), static_cast<uint32_t>(HashSeedText("Europa")));
    SeedNamesFromClock();
    EXPECT_EQ(gNameSeed.GetState(), kFixedClock);

    gNameSeed.SetState(5);
    SeedNamesAtStartup(0); // a zero tick count leaves the state alone
    EXPECT_EQ(gNameSeed.GetState(), 5u);
    SeedNamesAtStartup(4321);
    EXPECT_EQ(gNameSeed.GetState(), 4321u);
}

TEST_F(SeedTextTest, RealClockWhenNoneIsInstalled)
{
    SetSeedClock(nullptr);
    EXPECT_GT(SeedClockNow(), 1500000000u); // seconds since 1970: after 2017
}

} // namespace
