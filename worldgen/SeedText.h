// The two seeded generator states of world making (map and names), the seed of a seed text, and the
// seeding done at the start of a world and around its naming.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/SeededRandom.h"
#include "world/map/MapSetup.h"
#include "world/turn/SeedClock.h"

// The map maker's state, gMapSeed, is the map set-up's (world/map/MapSetup.h): every stage of the map maker
// and the per-tile set-up of a new world draw from it.

// The name generator's state: place names, sea-zone names and province names draw from it.
extern SeededRandom gNameSeed;

// 'nada', the game's code for "none", is where every seed hash starts.
constexpr int32_t kSeedHashStart = 0x6E616461;

// The seed of a text: h = (h >> 16) + 2h + c over its bytes up to the first zero, h a signed 32-bit value
// shifted arithmetically, c the byte as a signed 8-bit value (Windows-1252 bytes from 0x80 count negative),
// all wrapping modulo 2^32. The whole text counts, option letters included.
int32_t HashSeedText(std::string_view text);

// The calendar clock seeds fall back on is world/turn/SeedClock.h (SetSeedClock, SeedClockNow).

// The start of every random world: gMapSeed = the hash of the seed text (the clock when it is 0), stepped
// once; gNameSeed = the value of that step (the clock when it is 0). The map maker then draws on from
// gMapSeed and never reseeds it.
void SeedWorldFromText(std::string_view seedText);

// Before naming a world's provinces or seas: gNameSeed = the hash of the map name, unstepped (the clock
// when the hash is 0).
void SeedNamesFromMapName(std::string_view mapName);
// After naming, and after a new world is built: gNameSeed = the clock.
void SeedNamesFromClock();
// At program start, before any world exists: gNameSeed = the start's seed (os::StartSeed), unless that is 0.
void SeedNamesAtStartup(uint32_t startSeed);
// A game's end: the name, map and run-time generators as a fresh process has them, so that a game started
// next in the process (where a virtual clock's start seeds nothing) names and draws as a first one does, not
// on from where this game's naming and turns left them.
void ForgetGameGenerators();
