// The small rules that many parts of the game state share: country ids, figures kept in 16 bits, land
// and sea tiles, and the difficulty in force.
#pragma once

#include <algorithm>
#include <cstdint>

struct TileRec;

constexpr int kNumCountries = 23; // ids 0-6 the great powers, 7-22 the minor nations
constexpr int kNumGreatPowers = 7;
constexpr int kFirstMinor = 7;

constexpr bool IsCountryId(int id)
{
    return id >= 0 && id < kNumCountries;
}
constexpr bool IsGreatPowerId(int id)
{
    return id >= 0 && id < kNumGreatPowers;
}
constexpr bool IsMinorId(int id)
{
    return id >= kFirstMinor && id < kNumCountries;
}

// Stocks, counts and other 16-bit figures saturate at the ends of the range instead of wrapping.
constexpr int16_t Clamp16(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Land is every tile of the world that is not sea; a tile whose terrain was never set is neither.
bool IsLandTile(const TileRec& tile);
bool IsSeaTile(const TileRec& tile);

// The difficulty of the game in force, 0 (easiest) to 4; 2 while no game state exists.
int GameDifficulty();
