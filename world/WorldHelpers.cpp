// The small rules that many parts of the game state share.
#include "world/WorldHelpers.h"

#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

bool IsLandTile(const TileRec& tile)
{
    return tile.fTerrain != kSeaTerrain && tile.fTerrain != 255;
}

bool IsSeaTile(const TileRec& tile)
{
    return tile.fTerrain == kSeaTerrain;
}

int GameDifficulty()
{
    return gSimMgr ? std::clamp<int>(gSimMgr->fDifficulty, 0, 4) : 2;
}
