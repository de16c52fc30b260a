// The map maker as the turn engine reaches it: installs the hook by which a new game's random world
// is made from its seed text, and the naming of new worlds.
#pragma once

#include <memory>

class TMapMgr;
class TWorldMapMaker;

// A map maker for one random world of a game (the turn engine's hook).
std::unique_ptr<TWorldMapMaker> MakeRandomMapMaker();
// A world whose tiles came from a file: the map maker takes the tiles' zone codes over, makes the sea zones
// and a new ocean into gOcean (the old one is freed); false when zones of an earlier ocean are still alive.
bool MakeSeaZonesForMapTiles(TMapMgr& map);
// Points the turn engine's map-maker hooks at MakeRandomMapMaker and MakeSeaZonesForMapTiles and the world's naming at the
// place-name generator. With `repeatable`, the clock that seeds fall back on is replaced by a fixed
// value, so that a headless game of a seed text repeats to the byte (country names and invention
// years included); a person's game keeps the clock.
void InstallGameMapMaker(bool repeatable = false);
