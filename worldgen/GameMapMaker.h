// The map maker as the turn engine reaches it: installs the hook by which a new game's random world
// is made from its seed text.
#pragma once

#include <string>

class TMapMgr;

// Makes the world of the seed text into the map and the ocean into gOcean; false when the maker gives up.
bool MakeRandomMapForGame(TMapMgr& map, const std::string& seedText);
// A world whose tiles came from a file: the map maker takes the tiles' zone codes over, makes the sea zones
// and a new ocean into gOcean (the old one is freed); false when zones of an earlier ocean are still alive.
bool MakeSeaZonesForMapTiles(TMapMgr& map);
// Points the turn engine's map-maker hook at MakeRandomMapForGame. With `repeatable`, the name
// generator's clock seeding is replaced by a fixed value, so that a headless game of a seed text
// repeats to the byte (country names included); a person's game keeps the clock.
void InstallGameMapMaker(bool repeatable = false);
