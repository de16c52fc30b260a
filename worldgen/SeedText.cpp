// The name generator's state, the seed of a seed text and the seeding of a world.
#include "worldgen/SeedText.h"

#include "platform/RunTimeRandom.h"

SeededRandom gNameSeed;

int32_t HashSeedText(std::string_view text)
{
    int32_t h = kSeedHashStart;
    for (char ch : text) {
        if (ch == '\0') break;
        // The byte as a signed 8-bit value whatever the signedness of char; the shift copies the sign bit
        // in from the left; the sum wraps.
        const int32_t c = static_cast<int8_t>(static_cast<uint8_t>(ch));
        const uint32_t sum =
            static_cast<uint32_t>(h >> 16) + 2u * static_cast<uint32_t>(h) + static_cast<uint32_t>(c);
        h = static_cast<int32_t>(sum);
    }
    return h;
}

void SeedWorldFromText(std::string_view seedText)
{
    uint32_t h = static_cast<uint32_t>(HashSeedText(seedText));
    if (h == 0) h = SeedClockNow();
    gMapSeed.SetState(h);
    const uint32_t first = static_cast<uint32_t>(gMapSeed.Next());
    gNameSeed.SetState(first != 0 ? first : SeedClockNow());
}

void SeedNamesFromMapName(std::string_view mapName)
{
    uint32_t h = static_cast<uint32_t>(HashSeedText(mapName));
    gNameSeed.SetState(h != 0 ? h : SeedClockNow());
}

void SeedNamesFromClock()
{
    gNameSeed.SetState(SeedClockNow());
}

void SeedNamesAtStartup(uint32_t startSeed)
{
    if (startSeed != 0) gNameSeed.SetState(startSeed);
}

void ForgetGameGenerators()
{
    gNameSeed = SeededRandom();
    gMapSeed = SeededRandom();
    SetRunTimeRandState(RunTimeRandom::kDefaultSeed);
}
