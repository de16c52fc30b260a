// A random world made for one test and torn down after it (the ocean before the map it refers to), with the
// seed clock fixed, no refused words and the name generator's context fresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/SeedClock.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"

namespace worldtest {

inline uint32_t FixedClock()
{
    return 4242;
}

class RandomWorldFixture : public ::testing::Test {
protected:
    TMapMgr fMap;
    std::unique_ptr<TOcean> fOcean;
    RandomWorldReport fReport;

    void SetUp() override
    {
        SetSeedClock(&FixedClock);
        SetOffensiveWords({});
        gPlaceNameContext = PlaceNameContext{};
    }
    void TearDown() override
    {
        fOcean.reset();
        gOcean = nullptr;
        gMapMgr = nullptr;
        SetSeedClock(nullptr);
    }
    void Make(const std::string& seed)
    {
        fOcean.reset();
        gOcean = nullptr;
        fOcean = MakeRandomWorld(fMap, seed, &fReport);
        ASSERT_TRUE(fOcean) << fReport.fError;
    }
};

} // namespace worldtest
