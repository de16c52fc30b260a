// The map's town sites: province cities, a great power's capital city, and free tiles near a town for
// new civilians.
#include <algorithm>
#include <utility>
#include <vector>

#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"

namespace {

constexpr int8_t kGrainResource = 17;
constexpr int8_t kProduceResource = 18;
constexpr uint16_t kCapitalCityFlags =
    kTileNationalCapital | kTileProvinceCapital | kTilePort | kTileDepot | kTileSettlementDrawn; // 0x37

bool HoldsFarmProduce(const TileRec& t)
{
    for (int8_t r : t.fResource)
        if (r == kGrainResource || r == kProduceResource) return true;
    return false;
}

} // namespace

void TMapMgr::SetProvinceCapital(int province, int tile)
{
    ProvinceRec* p = GetProvince(province);
    TileRec* t = GetTile(tile);
    if (!p || !t) return;
    if (TileRec* old = GetTile(p->fCapitalTile)) {
        old->fFlags = 0;
        old->fTerrainClass = int8_t(ComputeTerrainClass(p->fCapitalTile));
        old->fResource[0] = kGrainResource;
    }
    t->fFlags = kTileProvinceCapital | kTileSettlementDrawn;
    p->fCapitalTile = int16_t(tile);
    t->fTerrainClass = int8_t(ComputeTerrainClass(tile));
    // The flag mark moves with the label, which the province's sites place anew.
    for (int i = 0; i < p->fTileCount && i < kMaxProvinceTiles; ++i)
        if (TileRec* member = GetTile(p->fTiles[size_t(i)]))
            member->fFlags &= uint16_t(~kTileSettlementDrawn);
    ChooseProvinceSites(*this, province);
}

void TMapMgr::PlaceCapitalCity(int tile, int country)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    SetProvinceCapital(t->fProvince, tile);
    t->fFlags = kCapitalCityFlags;
    MarkServedTiles(tile, country);
    // The farms the capital serves start at the first level.
    for (int d = 0; d <= kNumDirections; ++d) {
        const int at = d < kNumDirections ? GetNeighborTile(tile, d) : tile;
        const TileRec* farm = GetTile(at);
        if (!farm || GetServiceNumber(at) != GetServiceNumber(tile) || !HoldsFarmProduce(*farm) ||
            !IsDevelopableTerrainClass(farm->fTerrainClass))
            continue;
        SetResourceLevel(at, false, 1, true);
    }
    if (gOcean && gOcean->GetZoneCount() > 0) CreatePortZone(tile);
    t->fTerrainClass = int8_t(ComputeTerrainClass(tile));
}

int TMapMgr::FindFreeTileNear(int tile, bool allowCity)
{
    const TileRec* start = GetTile(tile);
    if (!start) return -1;
    for (TileRec& t : fTiles) t.fHighlight = 0;
    const int country = start->fOwner;
    auto civilianOn = [this, country](int at) {
        return country >= 0 && country < kNumGreatPowers && FindUnitOnTile(at, country) != nullptr;
    };
    // Depth first with an explicit stack of (tile, next direction), so a large country cannot run the
    // call stack out; the order of visits is the recursive one.
    std::vector<std::pair<int, int>> stack;
    auto visit = [&](int at) {
        TileRec* t = GetTile(at);
        if (!t || t->fHighlight != 0) return -1;
        t->fHighlight = 1;
        if (t->fOwner != country) return -1;
        const bool city = (t->fFlags & kTileProvinceCapital) != 0;
        if (!civilianOn(at) && (!city || allowCity)) return at;
        stack.emplace_back(at, 0);
        return -1;
    };
    if (const int found = visit(tile); found >= 0) return found;
    while (!stack.empty()) {
        auto& [at, direction] = stack.back();
        if (direction >= kNumDirections) {
            stack.pop_back();
            continue;
        }
        int16_t around[kNumDirections];
        GetTileNeighbors(at, around);
        const int next = around[direction++];
        if (next < 0) continue;
        if (const int found = visit(next); found >= 0) return found;
    }
    return -1;
}
