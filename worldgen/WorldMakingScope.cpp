// The state a random world's making changes, kept and put back.
#include "worldgen/WorldMakingScope.h"

#include <algorithm>

#include "platform/RunTimeRandom.h"
#include "world/map/UMap.h"
#include "worldgen/SeedText.h"

TWorldMakingScope::TWorldMakingScope()
    : fMapSeed(gMapSeed.GetState()), fNameSeed(gNameSeed.GetState()), fRunTimeRand(GetRunTimeRandState()),
      fSeedClock(CurrentSeedClock()), fRefusedWords(CurrentOffensiveWords()), fPlaceNames(InstalledPlaceNameHooks()),
      fNameContext(gPlaceNameContext), fSeaNaming(gSeaNamingHooks), fSeaNames(CurrentSeaNamingPosition()),
      fNaval(gNavalHooks), fMap(gMapMgr), fOcean(gOcean), fZoneList(gZoneList), fZoneCounter(gZoneCounter)
{
    std::copy(std::begin(gProvinceNameCounters), std::end(gProvinceNameCounters), fProvinceNameCounters.begin());
    // The world about to be made is the only one its making sees: an ocean freed with it must not reset the
    // running game's navy, nor its zones join those of the running game's ocean.
    gNavalHooks = TNavalHooks{};
    gMapMgr = nullptr;
    gOcean = nullptr;
    gZoneList = nullptr;
}

TWorldMakingScope::~TWorldMakingScope()
{
    gMapSeed.SetState(fMapSeed);
    gNameSeed.SetState(fNameSeed);
    SetRunTimeRandState(fRunTimeRand);
    RestoreSeedClock(fSeedClock);
    RestoreOffensiveWords(std::move(fRefusedWords));
    InstallPlaceNameHooks(fPlaceNames);
    gPlaceNameContext = fNameContext;
    std::copy(fProvinceNameCounters.begin(), fProvinceNameCounters.end(), std::begin(gProvinceNameCounters));
    gSeaNamingHooks = fSeaNaming;
    RestoreSeaNamingPosition(fSeaNames);
    gNavalHooks = fNaval;
    gMapMgr = fMap;
    gOcean = fOcean;
    gZoneList = fZoneList;
    // The distances between zones kept are those of the world made here: the running game's are worked out
    // again when next asked for.
    ResetZoneNumbering();
    gZoneCounter = fZoneCounter;
}
