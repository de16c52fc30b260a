// The economy of the map's tiles: service numbers, depots, ports and their towns, forts, rails built
// and under construction, the two resources of every tile with their development levels, and access
// to the open sea.
#include <algorithm>

#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/NetworkHooks.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

namespace {

// Two levels share one byte, four bits each, so 15 is the highest that fits.
constexpr int kMaxResourceLevel = 15;
constexpr int kDepotPrice = 2000; // what a computer power pays when the depot is finished
constexpr int kPortPrice = 3000;
// The number is kept as two bytes, the low one in the tile's fServedBy and the high one in
// fServiceHigh, so it can't pass 16 bits.
constexpr int32_t kLastServiceNumber = 0xFFFF;
constexpr uint32_t kTownTag = 0x746F776E; // 'town'
constexpr int kToEveryMachine = -2;

// Output by level 0-3 of every commodity, and the civilian kind that develops it (-1 none).
struct ResourceRow {
    uint8_t output[4];
    int8_t worker;
};
// The row position is the commodity number itself, so rows can't be moved or left out without
// shifting the output and worker of those behind them.
constexpr ResourceRow kResourceTable[kNumCommodities] = {
    {{1, 2, 3, 4}, 2},  // cotton: farmer
    {{1, 2, 3, 4}, 5},  // wool: rancher
    {{1, 2, 3, 4}, 3},  // timber: forester
    {{0, 2, 4, 6}, 0},  // coal: miner
    {{0, 2, 4, 6}, 0},  // iron: miner
    {{1, 1, 1, 1}, -1}, // horses
    {{0, 2, 4, 6}, 8},  // oil: driller
    {{0, 0, 0, 0}, -1}, // the manufactured goods 7-16
    {{0, 0, 0, 0}, -1}, {{0, 0, 0, 0}, -1}, {{0, 0, 0, 0}, -1}, {{0, 0, 0, 0}, -1},
    {{0, 0, 0, 0}, -1}, {{0, 0, 0, 0}, -1}, {{0, 0, 0, 0}, -1}, {{0, 0, 0, 0}, -1},
    {{0, 0, 0, 0}, -1}, {{1, 2, 3, 4}, 2}, // grain: farmer
    {{1, 2, 3, 4}, 2},                     // produce: farmer
    {{1, 2, 3, 4}, 6},                     // fish: fisherman
    {{1, 2, 3, 4}, 5},                     // livestock: rancher
    {{0, 1, 2, 3}, 0},                     // gems: miner
    {{0, 1, 2, 3}, 0},                     // gold: miner
};

bool IsResource(int commodity)
{
    return commodity >= 0 && commodity < kNumCommodities;
}

int CurrentTurn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

int NetworkRole()
{
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

TGreatPower* GreatPowerAt(int id)
{
    return IsGreatPowerId(id) ? gGreatPowers[id] : nullptr;
}

bool Owns(int power, int tech)
{
    return gTechMgr && gTechMgr->Owns(power, tech);
}

// A service number a tile can carry: 1-65535 without the low byte 255, which reads as unserved.
bool IsUsableServiceNumber(int32_t n)
{
    // The low byte is stored signed, and 255 becomes -1 there, the mark of an unserved tile. So
    // 255, 511 and 767 are refused, while 256 is accepted.
    return n >= 1 && n <= kLastServiceNumber && (n & 0xFF) != 0xFF;
}

// Steps on until a usable number turns up, starting again at 1 past the end. 254 gives 256, since
// 255 is skipped; 65534 gives 1, since 65535 is skipped too; 0 gives 1.
int32_t ServiceNumberAfter(int32_t n)
{
    do {
        n = n >= kLastServiceNumber ? 1 : n + 1;
    } while (!IsUsableServiceNumber(n));
    return n;
}

// The zone a sea tile belongs to by the code in its country byte; null without one.
TZone* ZoneOfSeaTile(const TileRec& sea)
{
    // Read as an unsigned byte, so that codes from 128 up don't turn negative and fall below
    // kFirstSeaZoneOwner. An owner of -1 becomes 255, which means no zone.
    const int code = uint8_t(sea.fOwner);
    if (!gOcean || code < kFirstSeaZoneOwner || code == 255) return nullptr;
    return gOcean->GetZoneByCode(code);
}

bool HasOpenRiverRoute(int tile, const TileRec& t)
{
    return t.fPiece != 0 && IsLandTile(t) && IsRiverRouteBlocked(tile) == 0;
}

} // namespace

bool IsMineralResource(int commodity)
{
    return commodity == kCoal || commodity == kIron || commodity == kOil || commodity == kGems ||
           commodity == kGold;
}

int ResourceOutputAtLevel(int commodity, int level)
{
    if (!IsResource(commodity)) return 0;
    // Stored levels may go up to 15, but the table ends at 3, so higher ones yield what level 3
    // does: coal at level 5 gives 6.
    return kResourceTable[commodity].output[std::clamp(level, 0, 3)];
}

int ResourceWorker(int commodity)
{
    return IsResource(commodity) ? kResourceTable[commodity].worker : -1;
}

// Four terrains take rails from the start and three wait for a technology of the given power.
// Without a technology manager Owns answers false, so those three stay closed.
bool IsRailTerrain(int terrain, int greatPower)
{
    switch (terrain) {
    case 0:
    case 1:
    case 6:
    case 7:
        return true;
    case 4:
        return Owns(greatPower, kTechSwampRails);
    case 2:
        return Owns(greatPower, kTechHillRails);
    case 3:
        return Owns(greatPower, kTechMountainRails);
    default:
        return false;
    }
}

// --- Service numbers -------------------------------------------------------------------------------

void TMapMgr::SetServiceNumber(int tile, int32_t number)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    // The high bytes are made on first use. A size that doesn't match resets them all to 0, not
    // just that of this tile.
    if (fServiceHigh.size() != size_t(kNumTiles)) fServiceHigh.assign(kNumTiles, 0);
    const bool served = IsUsableServiceNumber(number);
    // 300 is 0x012C, so 44 goes here and 1 into fServiceHigh. An unusable number is stored as -1
    // and 0, which is how a tile is made unserved.
    t->fServedBy = served ? int8_t(uint8_t(number)) : int8_t(-1);
    fServiceHigh[size_t(tile)] = served ? uint8_t(number >> 8) : 0;
}

// Continues from the highest number on the map and doesn't fill gaps: with 1, 2 and 7 in use the
// answer is 8. A map with no served tile gives 1.
int32_t TMapMgr::NextServiceNumberInUse() const
{
    int32_t highest = 0;
    for (int tile = 0; tile < int(fTiles.size()); ++tile) highest = std::max(highest, GetServiceNumber(tile));
    return ServiceNumberAfter(highest);
}

// Gives the tile and the free tiles around it one common service number, then moves the counter
// on. The centre tile takes the number whatever it carried before; a neighbour takes it only if it
// belongs to the country and is still unserved, so earlier depots and ports keep their tiles.
void TMapMgr::MarkServedTiles(int tile, int country)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    if (!IsUsableServiceNumber(fNextServiceNumber))
        fNextServiceNumber = ServiceNumberAfter(fNextServiceNumber);
    const int32_t n = fNextServiceNumber;
    const int turn = CurrentTurn();
    // Notes the turn a province's capital was first reached. Later calls leave that turn alone and
    // return false, which tells the caller that the province record hasn't changed.
    auto reachCity = [&](const TileRec& city) {
        ProvinceRec* p = (city.fFlags & kTileProvinceCapital) ? GetProvince(city.fProvince) : nullptr;
        if (!p || p->fTurnReached != kNeverReached) return false;
        p->fTurnReached = int16_t(turn);
        return true;
    };
    SetServiceNumber(tile, n);
    reachCity(*t);
    int16_t around[kNumDirections];
    GetTileNeighbors(tile, around);
    for (int16_t at : around) {
        TileRec* neighbour = GetTile(at);
        // Comparing the low byte alone is enough, because no usable number has 255 there.
        if (!neighbour || neighbour->fOwner != country || neighbour->fServedBy != -1) continue;
        SetServiceNumber(at, n);
        if (!(neighbour->fFlags & kTileProvinceCapital)) continue;
        const bool reachedNow = reachCity(*neighbour);
        // The province record goes out only if its turn was set just now, but the tile record goes
        // out either way, since its service number is new. Nothing is sent while the start script
        // is being read.
        if (gReadVersion != kReadingStartScript && NetworkRole() == 1) {
            if (reachedNow && gSendProvinceRecord) gSendProvinceRecord(neighbour->fProvince);
            if (gSendTileRecord) gSendTileRecord(at);
        }
    }
    // Advanced even if no neighbour took the number, because the centre tile uses it. The next new
    // town therefore gets a different one.
    fNextServiceNumber = ServiceNumberAfter(n);
}

// --- Depots, ports, forts and rails ------------------------------------------------------------------

namespace {

// The part BuildDepot and BuildPort share: the town on the tile gains the new role, or a new town
// serves the tiles around; a computer power pays; the flag is set; the other machines are told.
TTown* AddTransportPoint(TMapMgr& map, int tile, int power, bool port)
{
    TileRec* t = map.GetTile(tile);
    TGreatPower* owner = GreatPowerAt(power);
    if (!t || !owner) return nullptr;
    // One town to a tile: a tile that holds a depot or a port already keeps its town (when its great
    // power has one there) and its service number.
    TTown* town = (t->fFlags & (kTileDepot | kTilePort)) ? map.FindTownOnTile(tile) : nullptr;
    if (town) {
        (port ? town->fHasPort : town->fHasDepot) = 1;
    } else if (!(t->fFlags & (kTileDepot | kTilePort))) {
        town = new TTown;
        town->Init("", tile, port, power);
        // The power's list holds the bare pointer from here on; FindTownOnTile searches this list,
        // so a town left out of it would not be found again.
        owner->fTowns.push_back(town);
        map.MarkServedTiles(tile, power);
    }
    // A person paid when the work was ordered, at whatever machine.
    if (!owner->PlayedByPerson()) owner->AdjustTreasury(-(port ? kPortPrice : kDepotPrice));
    // Set only after the town has been dealt with. Raised earlier, the flag would make a fresh
    // tile look like one that already has a depot or port, and no town would be made.
    t->fFlags |= port ? kTilePort : kTileDepot;
    // Null here means the tile already had a depot or port but its owner has no town on it. The
    // price and the flag have been applied all the same.
    return town;
}

// Sends the town first, then its province and tile. A null town is skipped, but the two records
// still go out, because the tile's flag may have changed without a town.
void SendTransportPoint(TMapMgr& map, int tile, const TTown* town)
{
    if (NetworkRole() == 0 || gReadVersion == kReadingStartScript) return;
    if (town && gSendTaggedObject) gSendTaggedObject(kTownTag, *town, kToEveryMachine);
    if (const TileRec* t = map.GetTile(tile); t && gSendProvinceRecord) gSendProvinceRecord(t->fProvince);
    if (gSendTileRecord) gSendTileRecord(tile);
}

} // namespace

bool TMapMgr::BuildDepot(int tile, int greatPower)
{
    const TTown* town = AddTransportPoint(*this, tile, greatPower, false);
    SendTransportPoint(*this, tile, town);
    return true;
}

void TMapMgr::BuildPort(int tile, int greatPower)
{
    const TTown* town = AddTransportPoint(*this, tile, greatPower, true);
    // Tests the tile and the power again and not the town, which can be null although the port
    // flag was set.
    if (GetTile(tile) && GreatPowerAt(greatPower) && gOcean && gOcean->GetZoneCount() > 0)
        CreatePortZone(tile);
    // Sent last, so the records are read after CreatePortZone has run.
    SendTransportPoint(*this, tile, town);
}

void TMapMgr::AddFortLevel(int province)
{
    ProvinceRec* r = GetProvince(province);
    if (!r) return;
    // The flag goes on the province's capital tile and is set again at each call, even when the
    // level has reached kMaxFortLevel and no longer rises.
    if (TileRec* t = GetTile(r->fCapitalTile)) t->fFlags |= kTileFort;
    if (r->fFortLevel < kMaxFortLevel) ++r->fFortLevel;
}

// Searches only the towns of the power that owns the tile now. A tile whose owner is not a great
// power gives null, whatever towns others list there.
TTown* TMapMgr::FindTownOnTile(int tile) const
{
    const TileRec* t = GetTile(tile);
    const TGreatPower* power = t ? GreatPowerAt(t->fOwner) : nullptr;
    if (!power) return nullptr;
    for (TTown* town : power->fTowns)
        if (town->fTile == tile) return town;
    return nullptr;
}

namespace {

// The direction from a tile to its neighbour; -1 when the two are not neighbours (nothing is linked).
int DirectionToNeighbour(const TMapMgr& map, int tile, int neighbour)
{
    if (!map.GetTile(tile) || !map.GetTile(neighbour)) return -1;
    // This direction comes from coordinates alone, so it is checked against the real neighbours.
    // Across the map's seam it points the wrong way: from tile 0 to tile 107 it says east, while
    // on a wrapped map 107 is the western neighbour. The scan below then finds the right one.
    const int d = GetDirectionToward(tile, neighbour);
    int16_t around[kNumDirections];
    map.GetTileNeighbors(tile, around);
    if (d >= 0 && d < kNumDirections && around[d] == neighbour) return d;
    for (int e = 0; e < kNumDirections; ++e)
        if (around[e] == neighbour) return e;
    return -1;
}

} // namespace

// Stores the rail on both tiles, as a bit for the direction on one and for the opposite direction
// on the other, and both must change together. fRailsBuilding is left as it is;
// RemoveRailUnderConstruction clears that mark.
void TMapMgr::SetRailLink(int tile, int neighbour)
{
    const int d = DirectionToNeighbour(*this, tile, neighbour);
    if (d < 0) return;
    // The direct index relies on DirectionToNeighbour, which gives -1 unless both tiles exist.
    fTiles[size_t(tile)].fRails |= DirectionBit(d);
    fTiles[size_t(neighbour)].fRails |= DirectionBit(OppositeDirection(d));
}

void TMapMgr::AddRailUnderConstruction(int tile, int neighbour)
{
    const int d = DirectionToNeighbour(*this, tile, neighbour);
    if (d < 0) return;
    fTiles[size_t(tile)].fRailsBuilding |= DirectionBit(d);
    fTiles[size_t(neighbour)].fRailsBuilding |= DirectionBit(OppositeDirection(d));
    // The host's work (its computer powers' engineers) shows on every machine's map.
    if (NetworkRole() == 1 && gReadVersion != kReadingStartScript && gSendTileRecord) {
        gSendTileRecord(tile);
        gSendTileRecord(neighbour);
    }
}

void TMapMgr::RemoveRailUnderConstruction(int tile, int neighbour)
{
    const int d = DirectionToNeighbour(*this, tile, neighbour);
    if (d < 0) return;
    // The complement is computed as an int and cut back to a byte, leaving the other five
    // directions' bits untouched.
    fTiles[size_t(tile)].fRailsBuilding &= uint8_t(~DirectionBit(d));
    fTiles[size_t(neighbour)].fRailsBuilding &= uint8_t(~DirectionBit(OppositeDirection(d)));
}

// --- Resources ---------------------------------------------------------------------------------------

int TMapMgr::GetResourceLevel(int tile, bool high) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    // The upper four bits hold the level of the tile's minerals, the lower four that of its other
    // resources. A byte of 0x21 means mineral level 2 and level 1 for the rest.
    return high ? t->fResourceLevels >> 4 : t->fResourceLevels & 0x0F;
}

void TMapMgr::SetResourceLevel(int tile, bool high, int level, bool reveal)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    // Without the clamp a level of 16 would spill out of its four bits: in the lower half it would
    // set a bit of the mineral level.
    level = std::clamp(level, 0, kMaxResourceLevel);
    if (high)
        t->fResourceLevels = uint8_t((t->fResourceLevels & 0x0F) | (level << 4));
    else
        t->fResourceLevels = uint8_t((t->fResourceLevels & 0xF0) | level);
    if (high && level > 0 && reveal) t->fProspected = 127;
}

// The kind of resource, not the slot, decides which level counts. On a tile with levels 0x21, coal
// yields 4 from mineral level 2 and cotton yields 2 from level 1.
int TMapMgr::GetResourceOutput(int tile, int slot) const
{
    const TileRec* t = GetTile(tile);
    if (!t || slot < 0 || slot > 1) return 0;
    const int r = t->fResource[slot];
    if (!IsResource(r)) return 0;
    return ResourceOutputAtLevel(r, GetResourceLevel(tile, IsMineralResource(r)));
}

// Stops at the first slot that matches, so a commodity present in both slots is counted once.
int TMapMgr::GetOutputOfResource(int tile, int commodity) const
{
    const TileRec* t = GetTile(tile);
    if (!t || !IsResource(commodity)) return 0;
    for (int slot = 0; slot < 2; ++slot)
        if (t->fResource[slot] == commodity) return GetResourceOutput(tile, slot);
    return 0;
}

// Category 1 looks at the minerals and any other value at the remaining resources. The result is
// the higher cap of the two slots, or 0 when no slot fits or there is no technology manager.
int16_t TMapMgr::GetBestAllowedLevel(int tile, int category, int greatPower) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    int16_t best = 0;
    for (int8_t r : t->fResource)
        if (IsResource(r) && IsMineralResource(r) == (category == 1))
            best =
                std::max<int16_t>(best, gTechMgr ? gTechMgr->GetResourceLevelCap(greatPower, r) : int16_t(0));
    return best;
}

// Cotton in the first slot rules the tile out, whatever the second holds. Oil counts only once its
// technology exists in the world, which is why IsMineralResource can't be used here.
bool TMapMgr::HasMineralResource(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t || t->fResource[0] == kCotton) return false;
    const bool oilKnown = gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
    for (int8_t r : t->fResource)
        if (r == kCoal || r == kIron || r == kGems || r == kGold || (oilKnown && r == kOil)) return true;
    return false;
}

// Adds up both slots: gems and gold at fixed values, traded goods at twenty times their price.
// Gold beside a good priced at 100 gives 4000 + 2000 = 6000. Without a trade manager only gems and
// gold count.
int32_t TMapMgr::GetTileResourceValue(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    int32_t value = 0;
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

// --- Sea access --------------------------------------------------------------------------------------

bool TMapMgr::CanHavePort(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return false;
    if (t->fTerrain != 2 && t->fTerrain != 3)
        for (int d = 0; d < kNumDirections; ++d)
            if (const TileRec* s = GetTile(GetNeighborTile(tile, d)); s && IsSeaTile(*s)) return true;
    // Reached by hills and mountains directly, and by other terrain when no sea tile adjoins it.
    return HasOpenRiverRoute(tile, *t);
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
            // A sea tile with a zone marker is passed over, but the other sides are still tried.
            if (!sea || !IsSeaTile(*sea) || sea->fZoneMarker != -1) continue;
            bool ownWaters = true;
            for (int e = 0; e < kNumDirections && ownWaters; ++e) {
                const TileRec* shore = GetTile(GetNeighborTile(s, e));
                // Only owners below the sea zone codes count as countries here. Other sea tiles,
                // and an owner of -1, which reads as 255, don't spoil the waters.
                if (shore && uint8_t(shore->fOwner) < kFirstSeaZoneOwner && shore->fOwner != t->fOwner)
                    ownWaters = false;
            }
            if (ownWaters) return true;
        }
    }
    return HasOpenRiverRoute(tile, *t);
}

// Tries the adjoining sea first and the river second, so a tile whose coast is blockaded may still
// get out through a river mouth in another zone.
bool TMapMgr::HasOpenSeaAccess(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return false;
    const int country = t->fOwner;
    for (int d = 0; d < kNumDirections; ++d) {
        const TileRec* s = GetTile(GetNeighborTile(tile, d));
        if (!s || !IsSeaTile(*s)) continue;
        if (!IsZoneBlockadedAgainst(ZoneOfSeaTile(*s), country)) return true;
        break; // only the first sea neighbour is asked
    }
    if (!HasOpenRiverRoute(tile, *t)) return false;
    const TileRec* mouth = GetTile(RiverMouth(tile));
    // An open river isn't enough: the zone at its mouth must be free of a blockade against the
    // tile's owner too.
    return mouth && !IsZoneBlockadedAgainst(ZoneOfSeaTile(*mouth), country);
}

bool TMapMgr::ProvinceHasPort(int province) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return false;
    // The count is capped at the size of the tile list, so a larger fTileCount can't read past its
    // end.
    for (int i = 0; i < std::min<int>(p->fTileCount, kMaxProvinceTiles); ++i)
        if (const TileRec* t = GetTile(p->fTiles[size_t(i)]); t && (t->fFlags & kTilePort)) return true;
    return false;
}

bool TMapMgr::ProvinceHasOpenPort(int province) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return false;
    for (int i = 0; i < std::min<int>(p->fTileCount, kMaxProvinceTiles); ++i) {
        const int tile = p->fTiles[size_t(i)];
        // The port flag is tested first, so the blockade questions are asked only for tiles with a
        // port. One open port is enough; a blockaded one doesn't end the search.
        if (const TileRec* t = GetTile(tile); t && (t->fFlags & kTilePort) && HasOpenSeaAccess(tile))
            return true;
    }
    return false;
}
