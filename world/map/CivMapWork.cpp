// Civilian map work on the tile records: resources, land value, rails, depots, ports, highlights.
#include "world/map/CivMapWork.h"

#include <algorithm>

#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/units/TCivUnit.h"

// Decides which tiles a civilian can work and changes the tile records that its work touches: two
// packed resource levels, mirrored rail bits, and depot or port flags with their town objects. The
// highlight functions each hand a per-tile test to one shared pass, which writes 0 or 1 into every
// tile and raises the highlight flag until ClearHighlights lowers it. Technology limits, embassies
// and prices come from global managers, and a missing manager counts as no technology, no embassy
// or no price.
bool gMapHighlightActive = false;
void (*gSendTileRecord)(int tile) = nullptr;

namespace {

// Land of an independent minor nation the power keeps an embassy with.
bool IsOpenMinorLand(const TileRec& t, int power)
{
    // The range test comes first because it keeps the index into gCountries in bounds; a great
    // power's own land also ends here.
    const int c = t.fOwner;
    if (c < kNumGreatPowers || c >= kNumCountries || !gCountries[c]) return false;
    if (gCountries[c]->fStatus != kStatusIndependent) return false;
    return gDiplomacyMgr && gDiplomacyMgr->GetEmbassyLevel(power, c) == 2;
}

bool IsOwnOrBought(const TileRec& t, int power)
{
    return t.fOwner == power || t.fLandBuyer == power;
}

// Rewrites every tile in one pass, so a new highlight fully replaces the last one without a
// ClearHighlights call between them. The test gets the index as well as the record because some
// tests look at neighbours. An unallocated map returns before any flag is raised.
template <typename Pred> void Highlight(TMapMgr& map, Pred selectable)
{
    if (!map.IsAllocated()) return;
    for (int i = 0; i < kNumTiles; ++i)
        map.fTiles[size_t(i)].fHighlight = selectable(i, map.fTiles[size_t(i)]) ? 0 : 1;
    gMapHighlightActive = true;
    map.fHighlightChanged = 1;
}

// The development level the power's technology allows for the commodity.
int LevelCap(int power, int commodity)
{
    // Without a technology manager the cap is 0, and the strict comparison in DevelopableSlot then
    // selects nothing.
    return gTechMgr ? gTechMgr->GetResourceLevelCap(power, commodity) : 0;
}

bool Owns(int power, int tech)
{
    return gTechMgr && gTechMgr->Owns(power, tech);
}

void DevelopableSlot(TMapMgr& map, const TCivUnit& unit, bool second)
{
    Highlight(map, [&](int i, const TileRec& t) {
        const int8_t resource = t.fResource[second ? 1 : 0];
        // An empty slot holds -1 and drops out before LevelCap is asked about it. A slot that has
        // reached the cap is finished: with a cap of 2, level 1 is selectable and level 2 is
        // shaded.
        return IsLandTile(t) && IsOwnOrBought(t, unit.fOwner) && resource >= 0 &&
               GetResourceLevel(map, i, second) < LevelCap(unit.fOwner, resource);
    });
}

// Terrain classes a prospector can search: 8 and 9, and 10-12 once the power knows oil.
bool IsProspectable(int terrainClass, int power)
{
    if (terrainClass == 8 || terrainClass == 9) return true;
    return terrainClass >= 10 && terrainClass <= 12 && Owns(power, kTechOil);
}

// The flag goes on the tile for any country, but only an existing great power gets a TTown and can
// be charged. Nothing here looks for a town already on the tile, so a second call adds a second
// one.
void AddTown(TMapMgr& map, int tile, int country, bool coastal, uint16_t flag, int cost)
{
    TileRec* t = map.GetTile(tile);
    if (!t) return;
    map.SetTileFlags(tile, uint16_t(t->fFlags | flag));
    if (country < 0 || country >= kNumGreatPowers || !gGreatPowers[country]) return;
    TGreatPower& power = *gGreatPowers[country];
    auto* town = new TTown;
    std::string name;
    map.GetProvinceName(t->fProvince, name);
    town->Init(name, tile, coastal, country);
    power.fTowns.push_back(town);
    if (!power.fHuman) power.AdjustTreasury(-cost);
}

} // namespace

int GetResourceLevel(const TMapMgr& map, int tile, bool second)
{
    const TileRec* t = map.GetTile(tile);
    if (!t) return 0;
    // The byte packs both slots, the first in the low half: 0x32 reads as 2 for the first slot and
    // 3 for the second.
    return second ? t->fResourceLevels >> 4 : t->fResourceLevels & 0x0F;
}

void SetResourceLevel(TMapMgr& map, int tile, bool second, int level, bool reveal)
{
    TileRec* t = map.GetTile(tile);
    if (!t) return;
    // Clamping must come before packing, since a level above 15 would not fit in four bits and
    // could spill into the other slot. Writing 3 to the second slot of 0x12 gives 0x32.
    level = std::clamp(level, 0, kMaxResourceLevel);
    if (second)
        t->fResourceLevels = uint8_t((t->fResourceLevels & 0x0F) | (level << 4));
    else
        t->fResourceLevels = uint8_t((t->fResourceLevels & 0xF0) | level);
    // 127 sets bits 0 to 6, the per-power bits that HighlightProspectTiles tests with 1 << p.
    if (reveal && second && level > 0) t->fProspected = 127;
}

int GetTileResourceValue(const TMapMgr& map, int tile)
{
    const TileRec* t = map.GetTile(tile);
    if (!t) return 0;
    int value = 0;
    // The slots add up: gold beside a traded commodity priced at 50 gives 4000 + 20 x 50 = 5000.
    // Gems and gold are tested first, so their fixed values win over any market price.
    for (int8_t r : t->fResource) {
        if (r == kGems)
            value += 10000;
        else if (r == kGold)
            value += 4000;
        else if (r >= 0 && r < kNumTradedCommodities && gTradeMgr)
            value += 20 * gTradeMgr->GetPrice(r);
    }
    return value;
}

bool HasMineralResource(const TMapMgr& map, int tile)
{
    const TileRec* t = map.GetTile(tile);
    if (!t || t->fResource[0] == kCotton) return false;
    const bool oilKnown = gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
    for (int8_t r : t->fResource)
        if (r == kCoal || r == kIron || r == kGems || r == kGold || (oilKnown && r == kOil)) return true;
    return false;
}

bool IsMineralResource(int commodity)
{
    return commodity == kCoal || commodity == kIron || commodity == kOil || commodity == kGems || commodity == kGold;
}

int GetBestAllowedLevel(const TMapMgr& map, int tile, int category, int power)
{
    const TileRec* t = map.GetTile(tile);
    if (!t) return 0;
    int best = 0;
    // Empty slots must be skipped explicitly, because IsMineralResource(-1) is false and would
    // otherwise match the surface category.
    for (int8_t r : t->fResource)
        if (r >= 0 && IsMineralResource(r) == (category == 1)) best = std::max(best, LevelCap(power, r));
    return best;
}

bool IsRailTerrain(int terrain, int power)
{
    switch (terrain) {
    case 0:
    case 1:
    case 6:
    case 7: return true;
    case 4: return Owns(power, kTechSwampRails);
    case 2: return Owns(power, kTechHillRails);
    case 3: return Owns(power, kTechMountainRails);
    default: return false;
    }
}

int NeighbourDirection(const TMapMgr& map, int tile, int other)
{
    // Neighbour lists can hold negative entries for sides off the map, so an `other` of -1 must be
    // turned away before it matches one of them.
    if (!IsValidTile(tile) || !IsValidTile(other)) return -1;
    int16_t around[kNumDirections];
    map.GetTileNeighbors(tile, around);
    for (int d = 0; d < kNumDirections; ++d)
        if (around[d] == other) return d;
    return -1;
}

// Writes both ends, so a link can be read from either tile: east on one is west on the other. The
// under-construction bits are left alone and have to be cleared through
// RemoveRailUnderConstruction.
void SetRailLink(TMapMgr& map, int tile, int other)
{
    const int d = NeighbourDirection(map, tile, other);
    if (d < 0 || !map.IsAllocated()) return;
    map.fTiles[size_t(tile)].fRails |= DirectionBit(d);
    map.fTiles[size_t(other)].fRails |= DirectionBit(OppositeDirection(d));
}

void AddRailUnderConstruction(TMapMgr& map, int tile, int other)
{
    const int d = NeighbourDirection(map, tile, other);
    if (d < 0 || !map.IsAllocated()) return;
    map.fTiles[size_t(tile)].fRailsBuilding |= DirectionBit(d);
    map.fTiles[size_t(other)].fRailsBuilding |= DirectionBit(OppositeDirection(d));
}

void RemoveRailUnderConstruction(TMapMgr& map, int tile, int other)
{
    const int d = NeighbourDirection(map, tile, other);
    if (d < 0 || !map.IsAllocated()) return;
    map.fTiles[size_t(tile)].fRailsBuilding &= uint8_t(~DirectionBit(d));
    map.fTiles[size_t(other)].fRailsBuilding &= uint8_t(~DirectionBit(OppositeDirection(d)));
}

void BuildDepot(TMapMgr& map, int tile, int country)
{
    AddTown(map, tile, country, false, kTileDepot, kDepotCost);
}
void BuildPort(TMapMgr& map, int tile, int country)
{
    AddTown(map, tile, country, true, kTilePort, kPortCost);
}

TCivUnit* FindUnitOnTile(int tile, int country)
{
    return gMapMgr ? gMapMgr->FindUnitOnTile(tile, country) : nullptr;
}

TCivUnit* FirstUnitOnTile(int tile)
{
    // Powers are asked in ascending order, so on a shared tile the unit of the lowest-numbered
    // power is returned.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TCivUnit* unit = FindUnitOnTile(tile, p)) return unit;
    return nullptr;
}

void ClearHighlights(TMapMgr& map)
{
    for (TileRec& t : map.fTiles) t.fHighlight = 0;
    gMapHighlightActive = false;
    map.fHighlightChanged = 1;
}

void HighlightProspectTiles(TMapMgr& map, const TCivUnit& unit)
{
    const int p = unit.fOwner;
    Highlight(map, [&](int, const TileRec& t) {
        // The range of p is tested before the shift that needs it. Power 3, for example, checks
        // mask 8 in fProspected.
        return IsLandTile(t) && (t.fOwner == p || IsOpenMinorLand(t, p)) && p >= 0 && p < 8 &&
               IsProspectable(t.fTerrainClass, p) && !(t.fProspected & (1u << p));
    });
}

void HighlightLandForSale(TMapMgr& map, const TCivUnit& unit)
{
    Highlight(map, [&](int, const TileRec& t) {
        // A buyer of -1 means nobody has bought the land; a tile already bought by any power, the
        // unit's own included, is shaded.
        return IsLandTile(t) && IsOpenMinorLand(t, unit.fOwner) && t.fLandBuyer == -1;
    });
}

void HighlightFarmTiles(TMapMgr& map, const TCivUnit& unit)
{
    DevelopableSlot(map, unit, true);
}
void HighlightResourceTiles(TMapMgr& map, const TCivUnit& unit)
{
    DevelopableSlot(map, unit, false);
}

void HighlightSeaTiles(TMapMgr& map, const TCivUnit& unit)
{
    Highlight(map, [&](int i, const TileRec& t) {
        if (t.fTerrain != kSeaTerrain || t.fResource[0] < 0 ||
            GetResourceLevel(map, i, false) >= LevelCap(unit.fOwner, kFish))
            return false;
        // The right to fish comes from the shore: one of the six neighbours must belong to the
        // unit's power and carry a port. The tile's own tests ran first, so neighbours are fetched
        // for few tiles.
        int16_t around[kNumDirections];
        map.GetTileNeighbors(i, around);
        for (int16_t n : around) {
            const TileRec* land = map.GetTile(n);
            if (land && land->fOwner == unit.fOwner && (land->fFlags & kTilePort)) return true;
        }
        return false;
    });
}

void HighlightCitySites(TMapMgr& map, int country)
{
    constexpr int kHills = 2, kMountains = 3, kSwamp = 4; // no capital is founded on these
    Highlight(map, [&](int i, const TileRec& t) {
        return t.fOwner == country && t.fTerrain != kHills && t.fTerrain != kMountains &&
               t.fTerrain != kSwamp && map.CanHaveOwnWatersPort(i);
    });
}

void HighlightRailTiles(TMapMgr& map, const TCivUnit& unit)
{
    // An engineer on terrain its power cannot lay rails on can do nothing there.
    const TileRec* from = map.GetTile(unit.fLocation);
    // Worked out once, as it is the same for all tiles. When it is false the test returns before
    // it reads `from`, which may be null.
    const bool railHere = from && IsRailTerrain(from->fTerrain, unit.fOwner);
    Highlight(map, [&](int i, const TileRec& t) {
        if (!railHere) return false;
        if (i == unit.fLocation) return true;
        const int d = NeighbourDirection(map, unit.fLocation, i);
        if (d < 0 || !IsLandTile(t) || t.fOwner != unit.fOwner || !IsRailTerrain(t.fTerrain, unit.fOwner))
            return false;
        // Links built and links under way both rule a neighbour out. Reading the engineer's tile
        // alone is enough because the rail functions keep both ends in step.
        return !((from->fRails | from->fRailsBuilding) & DirectionBit(d));
    });
}
