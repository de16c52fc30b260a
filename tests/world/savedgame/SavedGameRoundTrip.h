// The running game's saved form, read back into the game, writes the same bytes again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/savedgame/USavedGame.h"

namespace savedtest {

inline void ExpectRoundTrip(const char* when)
{
    const std::vector<uint8_t> first = MakeSavedGameBytes();
    ASSERT_EQ(LoadGameFromBytes(first), LoadResult::kLoaded) << when;
    const std::vector<uint8_t> second = MakeSavedGameBytes();
    ASSERT_EQ(first.size(), second.size()) << when;
    EXPECT_TRUE(first == second) << when;
}

} // namespace savedtest
