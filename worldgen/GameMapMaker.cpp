// The turn engine's map-maker hook: a random world of the seed text with its ocean.
#include "worldgen/GameMapMaker.h"

#include "world/MapSetup.h"
#include "world/TSimMgr.h"
#include "world/UOcean.h"
#include "worldgen/SeedText.h"
#include "worldgen/UMapper.h"
#include "worldgen/URandomWorld.h"

bool MakeRandomMapForGame(TMapMgr& map, const std::string& seedText)
{
    std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, seedText);
    if (!ocean) return false;
    gOcean = ocean.release();
    // The set-up of resources and provinces goes on drawing from the maker's generator.
    MapSetupDraws().SetState(gMapSeed.GetState());
    return true;
}

bool MakeSeaZonesForMapTiles(TMapMgr& map)
{
    // Zones of an earlier ocean would be numbered and named with the new ones.
    if (gOcean) gOcean->Free();
    gOcean = nullptr;
    if (gZoneList) return false;
    InstallSeaZoneNaming();
    TMapMaker maker;
    maker.fMap = &map;
    maker.BuildSeaZones(true);
    ResetZoneNumbering();
    gOcean = new TOcean();
    maker.BuildOceanZones();
    return true;
}

namespace {

uint32_t FixedSeedClock()
{
    return 0x4B4C564Fu;
}

} // namespace

void InstallGameMapMaker(bool repeatable)
{
    gTurnEngineHooks.fMakeRandomMap = &MakeRandomMapForGame;
    gTurnEngineHooks.fMakeSeaZones = &MakeSeaZonesForMapTiles;
    SetSeedClock(repeatable ? &FixedSeedClock : nullptr);
}
