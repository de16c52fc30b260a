// The calendar clock that the game's seeded generators fall back on, in whole seconds. The headless
// autoplay and the tests install a fixed one so that a game repeats exactly.
#pragma once

#include <cstdint>

using SeedClock = uint32_t (*)();
// nullptr restores the real calendar clock.
void SetSeedClock(SeedClock clock);
uint32_t SeedClockNow();
