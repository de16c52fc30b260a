// The process state that the making of a random world changes, kept aside and put back: a program that
// makes worlds of its own (the data-set builder's scenarios) leaves the process as it found it, so that
// what it does next (a game, another build) draws and names as it would have.
#pragma once

#include <array>
#include <cstdint>

#include "world/map/UOcean.h"
#include "world/text/PlaceNames.h"
#include "world/turn/SeedClock.h"
#include "worldgen/UPlaceNames.h"

class TMapMgr;

class TWorldMakingScope {
public:
    // Keeps the state, then leaves no map, ocean or zones current and no navy to reset, for the world about
    // to be made.
    TWorldMakingScope();
    // Puts every part back. The world made in between must be gone by then (its ocean freed).
    ~TWorldMakingScope();
    TWorldMakingScope(const TWorldMakingScope&) = delete;
    TWorldMakingScope& operator=(const TWorldMakingScope&) = delete;

private:
    uint32_t fMapSeed = 0;      // gMapSeed
    uint32_t fNameSeed = 0;     // gNameSeed
    uint32_t fRunTimeRand = 0;  // the run-time generator
    SeedClockState fSeedClock;
    OffensiveWordList fRefusedWords;
    TPlaceNameHooks fPlaceNames;
    PlaceNameContext fNameContext;
    std::array<uint16_t, kNumNamedCountries> fProvinceNameCounters{};
    TSeaNamingHooks fSeaNaming;
    SeaNamingPosition fSeaNames;
    TNavalHooks fNaval;
    TMapMgr* fMap = nullptr;
    TOcean* fOcean = nullptr;
    TZone* fZoneList = nullptr;
    int16_t fZoneCounter = 0;
};
