// The turn engine's map-maker hook: a random world of the seed text, made by the map set-up.
#include "worldgen/GameMapMaker.h"

#include "world/SeedClock.h"
#include "world/TSimMgr.h"
#include "worldgen/URandomWorld.h"

std::unique_ptr<TWorldMapMaker> MakeRandomMapMaker()
{
    return std::make_unique<TRandomWorldMaker>();
}

namespace {

uint32_t FixedSeedClock()
{
    return 0x4B4C564Fu;
}

} // namespace

void InstallGameMapMaker(bool repeatable)
{
    gTurnEngineHooks.fMakeRandomMap = &MakeRandomMapMaker;
    InstallWorldNaming();
    SetSeedClock(repeatable ? &FixedSeedClock : nullptr);
}
