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

} // namespace

void SetSeedClock(SeedClock clock)
{
    sSeedClock = clock;
}

uint32_t SeedClockNow()
{
    return sSeedClock ? sSeedClock() : RealCalendarSeconds();
}
