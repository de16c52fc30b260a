// The calendar clock of the seeded generators.
#include "world/turn/SeedClock.h"

#include <chrono>

namespace {

uint32_t RealCalendarSeconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

SeedClock sSeedClock = nullptr;
uint32_t sFixedBase = 0;    // the time FixSeedClock was given
uint32_t sFixedSeconds = 0; // what the fixed clock reads now

uint32_t FixedClock()
{
    return sFixedSeconds;
}

} // namespace

void SetSeedClock(SeedClock clock)
{
    sSeedClock = clock;
}

uint32_t SeedClockNow()
{
    return sSeedClock ? sSeedClock() : RealCalendarSeconds();
}

void FixSeedClock(uint32_t seconds)
{
    sFixedBase = sFixedSeconds = seconds;
    sSeedClock = &FixedClock;
}

void FixSeedClockForSeedText(std::string_view seedText)
{
    if (sSeedClock != &FixedClock) return;
    // FNV-1a over the text's bytes: any stable spread will do, the clock only seeds.
    uint32_t hash = 2166136261u;
    for (const char c : seedText) hash = (hash ^ uint8_t(c)) * 16777619u;
    sFixedSeconds = sFixedBase ^ hash;
}

SeedClockState CurrentSeedClock()
{
    return SeedClockState{sSeedClock, sFixedBase, sFixedSeconds};
}

void RestoreSeedClock(const SeedClockState& state)
{
    sSeedClock = state.fClock;
    sFixedBase = state.fFixedBase;
    sFixedSeconds = state.fFixedSeconds;
}
