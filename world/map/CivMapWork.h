// The map work of civilian units on the map manager's tile records: resource levels and land value,
// rails built and under construction, depots and ports, the highlight states that show which tiles a
// civilian can work, and the civilians standing on a tile.
#pragma once

#include <cstdint>

class TCivUnit;
class TMapMgr;

constexpr int kMaxResourceLevel = 15;
constexpr int kDepotCost = 2000;
constexpr int kPortCost = 3000;

// Set while the map shows a civilian's range (some tiles shaded).
extern bool gMapHighlightActive;

// Tile records sent to the other machines of a network game; none in a single game.
extern void (*gSendTileRecord)(int tile);

// The development level 0-15 of the first or second resource slot; 0 for a tile outside the map.
int GetResourceLevel(const TMapMgr& map, int tile, bool second);
// Sets a slot's level (clamped to 0-15); with reveal and a level above 0 on the second slot the tile
// counts as prospected by every power.
void SetResourceLevel(TMapMgr& map, int tile, bool second, int level, bool reveal);
// The price of a tile's land: per resource slot a traded commodity counts 20 x its market price,
// gems 10000 and gold 4000.
int GetTileResourceValue(const TMapMgr& map, int tile);
// Coal, iron, gems or gold in a resource slot, or oil once oil exists in the world; never on a tile whose
// first slot holds cotton.
bool HasMineralResource(const TMapMgr& map, int tile);
// Coal, iron, oil, gems and gold are minerals (developed in the high half of the levels byte).
bool IsMineralResource(int commodity);
// The highest level the power's technology lets it develop among the tile's resources of the category
// (0 surface, 1 mineral); 0 when the tile has none of that category.
int GetBestAllowedLevel(const TMapMgr& map, int tile, int category, int power);
// Terrain the power's engineers can lay rails on: open land, forest and desert always; swamp, hills and
// mountains with the technologies that open them.
bool IsRailTerrain(int terrain, int power);

// The direction from one tile to its neighbour, -1 when they are not neighbours.
int NeighbourDirection(const TMapMgr& map, int tile, int other);
// Built-rail and under-construction bits of two neighbouring tiles toward each other; nothing for tiles
// that are not neighbours.
void SetRailLink(TMapMgr& map, int tile, int other);
void AddRailUnderConstruction(TMapMgr& map, int tile, int other);
void RemoveRailUnderConstruction(TMapMgr& map, int tile, int other);
// A depot or port town of the country on the tile; a computer-run country pays for it here.
void BuildDepot(TMapMgr& map, int tile, int country);
void BuildPort(TMapMgr& map, int tile, int country);

// The first civilian on the tile owned by the country (great powers only), or null; and the first of any
// great power's (the tile's first object).
TCivUnit* FindUnitOnTile(int tile, int country);
TCivUnit* FirstUnitOnTile(int tile);

// Highlight states: 0 selectable, 1 shaded.
void ClearHighlights(TMapMgr& map);
void HighlightProspectTiles(TMapMgr& map, const TCivUnit& unit);
void HighlightLandForSale(TMapMgr& map, const TCivUnit& unit);
void HighlightFarmTiles(TMapMgr& map, const TCivUnit& unit);
void HighlightResourceTiles(TMapMgr& map, const TCivUnit& unit);
void HighlightSeaTiles(TMapMgr& map, const TCivUnit& unit);
void HighlightRailTiles(TMapMgr& map, const TCivUnit& unit);
// The sites where the country may found its capital: its own tiles, not hills, mountains or swamp (terrain 2,
// 3, 4), that could hold a port on waters touching only its own land.
void HighlightCitySites(TMapMgr& map, int country);
