// The calendar clock that the game's seeded generators fall back on, in whole seconds. The headless
// autoplay and the tests install a fixed one so that a game repeats exactly.
#pragma once

#include <cstdint>
#include <string_view>

using SeedClock = uint32_t (*)();
// nullptr restores the real calendar clock.
void SetSeedClock(SeedClock clock);
uint32_t SeedClockNow();

// A fixed clock that reads `seconds` (the headless game's); SetSeedClock(nullptr) ends it.
void FixSeedClock(uint32_t seconds);
// While the fixed clock is installed, a new game moves it to a time of its seed text's own, so that each
// seed text gets its own draws from the clock (invention years, names) and the same text the same ones.
// Does nothing under any other clock.
void FixSeedClockForSeedText(std::string_view seedText);

// The clock in use and what a fixed one reads: a program that changes them for a while puts them back.
struct SeedClockState {
    SeedClock fClock = nullptr;
    uint32_t fFixedBase = 0;
    uint32_t fFixedSeconds = 0;
};
SeedClockState CurrentSeedClock();
void RestoreSeedClock(const SeedClockState& state);
