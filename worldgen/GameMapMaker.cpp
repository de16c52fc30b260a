// The turn engine's map-maker hook: a random world of the seed text, made by the map set-up.
#include "worldgen/GameMapMaker.h"

#include "world/map/UOcean.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"
#include "worldgen/UMapper.h"
#include "worldgen/URandomWorld.h"

std::unique_ptr<TWorldMapMaker> MakeRandomMapMaker()
{
    return std::make_unique<TRandomWorldMaker>();
}

bool MakeSeaZonesForMapTiles(TMapMgr& map)
{
    // Zones of an earlier ocean would be numbered and named with the new ones.
    if (gOcean) gOcean->Free();
    gOcean = nullptr;
    if (gZoneList) return false;
    InstallWorldNaming();
    TMapMaker maker;
    maker.fMap = &map;
    maker.BuildSeaZones(true);
    ResetZoneNumbering();
    gOcean = new TOcean();
    maker.BuildOceanZones();
    return true;
}

namespace {

constexpr uint32_t kHeadlessClockSeconds = 0x4B4C564Fu;

} // namespace

void InstallGameMapMaker(bool repeatable)
{
    gTurnEngineHooks.fMakeRandomMap = &MakeRandomMapMaker;
    gTurnEngineHooks.fMakeSeaZones = &MakeSeaZonesForMapTiles;
    InstallWorldNaming();
    if (repeatable)
        FixSeedClock(kHeadlessClockSeconds);
    else
        SetSeedClock(nullptr);
}
