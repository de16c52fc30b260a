// The map's town sites: province cities, the tiles a depot, port or capital serves, a great power's
// capital city, where a port on the country's own waters can stand, and free tiles near a town for new
// civilians.
#include <algorithm>
#include <utility>
#include <vector>

#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/hooks/NetworkHooks.h"
#include "world/map/CivMapWork.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr int8_t kGrainResource = 17;
constexpr int8_t kProduceResource = 18;
constexpr uint16_t kCapitalCityFlags =
    kTileNationalCapital | kTileProvinceCapital | kTilePort | kTileDepot | kTileSettlementDrawn; // 0x37
constexpr int32_t kReadingStartScript = -3; // gReadVersion while a start-state script plays
constexpr int kServiceNumbers = 256;        // a tile keeps the low byte of the number

// Land of a country: its owner byte names a country, not a sea zone.
bool IsCountryLand(const TileRec& t)
{
    return uint8_t(t.fOwner) < kFirstSeaZoneOwner;
}

bool IsDevelopableClass(int terrainClass)
{
    return terrainClass == 2 || terrainClass == 3 || (terrainClass >= 5 && terrainClass <= 13);
}

bool HoldsFarmProduce(const TileRec& t)
{
    for (int8_t r : t.fResource)
        if (r == kGrainResource || r == kProduceResource) return true;
    return false;
}

int CurrentTurn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

bool IsNetworkHost()
{
    return gSimMgr && gSimMgr->fNetworkRole == 1;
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

void TMapMgr::MarkServedTiles(int tile, int country)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    const int8_t stamp = int8_t(uint8_t(fNextServiceNumber));
    const int turn = CurrentTurn();
    auto reachCity = [&](const TileRec& city) {
        ProvinceRec* p = (city.fFlags & kTileProvinceCapital) ? GetProvince(city.fProvince) : nullptr;
        if (!p || p->fTurnReached != kNeverReached) return false;
        p->fTurnReached = int16_t(turn);
        return true;
    };
    t->fConnection = stamp;
    reachCity(*t);
    int16_t around[kNumDirections];
    GetTileNeighbors(tile, around);
    for (int16_t n : around) {
        TileRec* neighbour = GetTile(n);
        if (!neighbour || neighbour->fOwner != country || neighbour->fConnection != -1) continue;
        neighbour->fConnection = stamp;
        if (!(neighbour->fFlags & kTileProvinceCapital)) continue;
        const bool reachedNow = reachCity(*neighbour);
        if (gReadVersion != kReadingStartScript && IsNetworkHost()) {
            if (reachedNow && gSendProvinceRecord) gSendProvinceRecord(neighbour->fProvince);
            if (gSendTileRecord) gSendTileRecord(n);
        }
    }
    fNextServiceNumber = int16_t((fNextServiceNumber + 1) % kServiceNumbers);
}

int16_t TMapMgr::NextServiceNumberInUse() const
{
    int highest = 0;
    for (const TileRec& t : fTiles)
        if (t.fConnection != -1) highest = std::max(highest, int(uint8_t(t.fConnection)));
    return int16_t((highest + 1) % kServiceNumbers);
}

void TMapMgr::FoundTownSite(int tile, int country)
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
        if (!farm || farm->fConnection != t->fConnection || !HoldsFarmProduce(*farm) ||
            !IsDevelopableClass(farm->fTerrainClass))
            continue;
        SetResourceLevel(*this, at, false, 1, true);
    }
    if (gOcean && gOcean->GetZoneCount() > 0) CreatePortZone(tile);
    t->fTerrainClass = int8_t(ComputeTerrainClass(tile));
}

bool TMapMgr::CanHaveOwnWatersPort(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return false;
    // Hills and mountains take a port only at a river.
    if (t->fTerrain != 2 && t->fTerrain != 3) {
        for (int d = 0; d < kNumDirections; ++d) {
            const int s = GetNeighborTile(tile, d);
            const TileRec* sea = GetTile(s);
            if (!sea || !IsSeaTile(*sea) || sea->fZoneMarker != -1) continue;
            bool ownWaters = true;
            for (int e = 0; e < kNumDirections && ownWaters; ++e) {
                const TileRec* shore = GetTile(GetNeighborTile(s, e));
                if (shore && IsCountryLand(*shore) && shore->fOwner != t->fOwner) ownWaters = false;
            }
            if (ownWaters) return true;
        }
    }
    return t->fPiece != 0 && !IsSeaTile(*t) && IsRiverRouteBlocked(tile) == 0;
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
