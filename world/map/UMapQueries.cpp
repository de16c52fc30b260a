// What the rest of the game asks of the map and how it changes it: who owns and rules tiles and
// provinces, capitals and city sizes, civilians on tiles, borders between provinces and countries,
// battlefields, the centre of a country, and the move arrows of the strategic map.
#include <algorithm>

#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/industry/UCity.h"
#include "world/map/MapSetup.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int8_t kGrainResource = 17;
constexpr int kNoticeProvinceTaken = 309;
constexpr int kCapitalCitySize = 2;
constexpr int kNetworkHost = 1;
constexpr int kNetworkClient = 2;
constexpr int kWesternColumns = 25; // columns 0-24
constexpr int kEasternColumn = 83;  // columns 84-107
constexpr int kMiddleColumn = 54;

TCountry* CountryAt(int id)
{
    return id >= 0 && id < kNumCountries ? gCountries[id] : nullptr;
}

TGreatPower* PowerAt(int id)
{
    return id >= 0 && id < kNumGreatPowers ? gGreatPowers[id] : nullptr;
}

int NetworkRole()
{
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

// The stored count is clamped because callers index the fixed-size neighbour list with it.
int NeighbourCount(const ProvinceRec& p)
{
    return std::clamp<int>(p.fNeighbourCount, 0, kMaxProvinceNeighbours);
}

int TileCount(const ProvinceRec& p)
{
    return std::clamp<int>(p.fTileCount, 0, kMaxProvinceTiles);
}

// A town of a great power leaves its list; the city forgets it as its capital town.
void TakeTownFrom(TGreatPower& power, TTown* town)
{
    auto& towns = power.fTowns;
    // The town is only unlinked here, not freed. The list and the city's capital pointer must both
    // let go before SetTileCountry hands it on or frees it, or a stale pointer would remain.
    towns.erase(std::remove(towns.begin(), towns.end(), town), towns.end());
    if (power.fCity && power.fCity->fCapitalTown == town) power.fCity->SetCapitalTown(nullptr);
}

} // namespace

// --- Ownership, cities and capitals ---------------------------------------------------------

void TMapMgr::SetTileCountry(int tile, int country)
{
    TileRec* t = GetTile(tile);
    if (!t || t->fOwner == int8_t(country)) return;
    const int oldCountry = t->fOwner;
    t->fOwner = int8_t(country);
    // A border is seen from both sides, so the edges of this tile and of each neighbour on the map
    // are rebuilt from 0. This has to follow the change of fOwner.
    t->fCountryEdges = 0;
    ComputeEdgeMasks(*this, tile, 2);
    int16_t around[kNumDirections];
    GetTileNeighbors(tile, around);
    for (int16_t n : around) {
        if (n < 0) continue;
        fTiles[size_t(n)].fCountryEdges = 0;
        ComputeEdgeMasks(*this, n, 2);
    }
    if (!(t->fFlags & (kTilePort | kTileDepot))) return;
    TGreatPower* oldPower = PowerAt(oldCountry);
    if (!oldPower) return;
    const auto it = std::find_if(oldPower->fTowns.begin(), oldPower->fTowns.end(),
                                 [tile](const TTown* town) { return town->fTile == tile; });
    if (it == oldPower->fTowns.end()) return;
    TTown* town = *it;
    TakeTownFrom(*oldPower, town);
    town->fOwner = int16_t(country);
    // Only great powers keep towns: a town on land that passes to a minor nation is given up.
    if (TGreatPower* newPower = PowerAt(country))
        newPower->fTowns.push_back(town);
    else
        TObject::Free(town);
}

void TMapMgr::SetProvinceOwner(int province, int country)
{
    ProvinceRec* p = GetProvince(province);
    if (!p) return;
    // Read before p->fOwner is overwritten, as the removal and the notice below still need the
    // loser's number. The tiles change first, then the province, then the two countries' lists.
    const int oldOwner = p->fOwner;
    for (int i = 0; i < TileCount(*p); ++i) SetTileCountry(p->fTiles[size_t(i)], country);
    p->fOwner = int8_t(country);
    if (TCountry* old = CountryAt(oldOwner)) old->RemoveProvince(province);
    if (TCountry* gainer = CountryAt(country)) gainer->AddProvince(province);
    const bool greatPower = gDiplomacyMgr ? gDiplomacyMgr->IsGreatPower(country) : IsGreatPowerId(country);
    // In a network game the clients hold back the notice, and only the host sends the change on.
    // With role 0 the notice is given and nothing is sent.
    if (greatPower && NetworkRole() != kNetworkClient)
        if (TCountry* gainer = CountryAt(country))
            gainer->ReceiveDiplomaticNotice(oldOwner, kNoticeProvinceTaken);
    // Every machine plays a scenario's start script itself: what it hands over is not sent, lest it reach a
    // machine that has not made its countries yet.
    if (NetworkRole() == kNetworkHost && gReadVersion != kReadingStartScript && gSendProvinceOwner)
        gSendProvinceOwner(province, country);
}

int TMapMgr::GetProvinceRuler(int province) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p || p->fOwner < 0) return -1;
    const TCountry* owner = CountryAt(p->fOwner);
    // A nation in an empire carries its ruler in fStatus: kStatusEmpireBase + 3 makes great power
    // 3 the ruler. Otherwise the owner rules itself, and an unowned province gives -1.
    if (owner && owner->fStatus >= kStatusEmpireBase) return owner->fStatus - kStatusEmpireBase;
    return p->fOwner;
}

void TMapMgr::SetTileFlags(int tile, uint16_t flags)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    // The port zone is freed while the old flags still stand, and one is created only after the
    // new flags are stored. The new flags replace the old ones whole, so a caller must pass along
    // each flag it wants kept.
    if ((t->fFlags & kTilePort) && !(flags & kTilePort)) FreePortZoneAt(tile);
    t->fFlags = flags;
    if (flags & kTilePort) CreatePortZone(tile);
    if (flags & (kTileNationalCapital | kTileProvinceCapital)) t->fFlags |= kTileSettlementDrawn;
}

void TMapMgr::ClearTileTerrain(int tile)
{
    TileRec* t = GetTile(tile);
    if (!t || t->fTerrainClass == 1) return;
    t->fTerrain = 0;
    t->fResource[0] = kGrainResource;
    t->fResource[1] = -1;
    t->fTerrainClass = int8_t(ComputeTerrainClass(tile));
    int16_t around[kNumDirections];
    GetTileNeighbors(tile, around);
    // A neighbour in direction d sees this tile in the opposite direction, so that is the link bit
    // it loses now that the terrain has changed; its other links stay.
    for (int d = 0; d < kNumDirections; ++d)
        if (around[d] >= 0)
            fTiles[size_t(around[d])].fSameClassLinks &= uint8_t(~DirectionBit(OppositeDirection(d)));
}

void TMapMgr::MakeNationalCapital(int tile)
{
    TileRec* t = GetTile(tile);
    if (!t) return;
    SetProvinceCapital(t->fProvince, tile);
    // The flags are overwritten whole below, which would drop the port bit without releasing its
    // zone, so the zone is freed first.
    if (t->fFlags & kTilePort) FreePortZoneAt(tile);
    t->fFlags = kTileNationalCapital | kTileSettlementDrawn;
    ClearTileTerrain(tile);
}

void TMapMgr::SetCapitalCitySize(int country, int)
{
    if (!IsGreatPowerId(country)) return;
    const TCountry* power = CountryAt(country);
    const TileRec* capital = power ? GetTile(power->fCapitalTile) : nullptr;
    if (ProvinceRec* p = capital ? GetProvince(capital->fProvince) : nullptr) p->fStatus = kCapitalCitySize;
}

void TMapMgr::SetProvinceCitySize(int province, int size)
{
    // The clamp keeps the size within 0 to 2, the three entries of kCitySizePictures: a size of 7
    // is stored as 2 and -1 as 0.
    if (ProvinceRec* p = GetProvince(province)) p->fStatus = uint8_t(std::clamp(size, 0, kCapitalCitySize));
}

void TMapMgr::ReleaseBoughtLand(int greatPower)
{
    // Only land that minor nations still own is released; a buyer recorded on a great power's tile
    // stays.
    for (TileRec& t : fTiles)
        if (t.fOwner >= kFirstMinor && t.fOwner < kNumCountries && t.fLandBuyer == greatPower)
            t.fLandBuyer = -1;
}

// --- Civilians on tiles ---------------------------------------------------------------------

TCivUnit* TMapMgr::FindUnitOnTile(int tile, int country) const
{
    for (TCivUnit* unit = GetFirstCivilian(tile); unit; unit = unit->NextOnTile())
        if (unit->fOwner == country) return unit;
    return nullptr;
}

bool TMapMgr::HasObjectOfKind(int tile, int kind) const
{
    for (const TCivUnit* unit = GetFirstCivilian(tile); unit; unit = unit->NextOnTile())
        if (unit->fKind == kind) return true;
    return false;
}

bool TMapMgr::HasObjectOfKindAndOrder(int tile, int kind, int order) const
{
    for (const TCivUnit* unit = GetFirstCivilian(tile); unit; unit = unit->NextOnTile())
        if (unit->fKind == kind && unit->fOrder == order) return true;
    return false;
}

// --- Provinces and countries ----------------------------------------------------------------

bool TMapMgr::AreProvincesAdjacent(int province, int other) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return false;
    for (int i = 0; i < NeighbourCount(*p); ++i)
        if (p->fNeighbours[size_t(i)] == other) return true;
    return false;
}

bool TMapMgr::DoCountriesBorder(int country, int other) const
{
    const TCountry* c = CountryAt(country);
    if (!c) return false;
    for (int32_t province : c->fProvinces)
        if (ProvinceBordersCountry(province, other, false)) return true;
    return false;
}

// Direct ownership is tried first. With includeEmpire a great power also borders the province
// through any minor nation in its empire. Who owns the province itself plays no part.
bool TMapMgr::ProvinceBordersCountry(int province, int country, bool includeEmpire) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return false;
    auto bordersOwner = [&](int owner) {
        for (int i = 0; i < NeighbourCount(*p); ++i) {
            const ProvinceRec* n = GetProvince(p->fNeighbours[size_t(i)]);
            if (n && n->fOwner == owner) return true;
        }
        return false;
    };
    if (bordersOwner(country)) return true;
    if (!includeEmpire || !IsGreatPowerId(country)) return false;
    for (int minor = kFirstMinor; minor < kNumCountries; ++minor) {
        const TCountry* nation = CountryAt(minor);
        if (nation && nation->IsInEmpireOf(country) && bordersOwner(minor)) return true;
    }
    return false;
}

// Lists the neighbours of the province that themselves border the country. If province 1 touches
// 2, 2 touches 3 and the country owns 3, asking for 1 yields 2. Results are appended to whatever
// out already holds, and a null out only counts.
int TMapMgr::ListSecondRingProvinces(int province, int country, std::vector<int>* out) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return 0;
    int count = 0;
    for (int i = 0; i < NeighbourCount(*p); ++i) {
        const int n = p->fNeighbours[size_t(i)];
        if (GetProvince(n) && ProvinceBordersCountry(n, country, false)) {
            ++count;
            if (out) out->push_back(n);
        }
    }
    return count;
}

int TMapMgr::FindBorderProvincesOf(int province, int country, std::vector<int>* out, bool includeEmpire) const
{
    const int count = ListSecondRingProvinces(province, country, out);
    if (count > 0 || !includeEmpire || !IsGreatPowerId(country)) return count;
    for (int minor = kFirstMinor; minor < kNumCountries; ++minor) {
        const TCountry* nation = CountryAt(minor);
        if (!nation || !nation->IsInEmpireOf(country)) continue;
        // The first minor nation with a result ends the search, so one call never mixes provinces
        // found for different nations. Those tried before it appended nothing, having found none.
        if (const int found = ListSecondRingProvinces(province, minor, out); found > 0) return found;
    }
    return 0;
}

int16_t TMapMgr::GetNeighbourEntry(int province, int neighbour) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return -1;
    for (int i = 0; i < kMaxProvinceNeighbours; ++i)
        if (p->fNeighbours[size_t(i)] == neighbour) return p->fBorderTiles[size_t(i)];
    return -1;
}

bool TMapMgr::ProvinceHasIdleMobileUnit(int province) const
{
    // Province -1 answers true without a look at any units; elsewhere one unit must have order 0
    // and a class other than 0.
    if (province == -1) return true;
    for (const TMilitaryUnit* unit = GetFirstUnit(province); unit; unit = unit->NextInProvince())
        if (unit->fOrder == 0 && unit->GetUnitClass() != 0) return true;
    return false;
}

int TMapMgr::GetBattlefieldType(int province) const
{
    const ProvinceRec* p = GetProvince(province);
    if (!p) return 0;
    const TileRec* city = GetTile(p->fCapitalTile);
    if (city && (city->fFlags & kTileNationalCapital)) return 3;
    int open = 0;
    int rough = 0;
    int desert = 0;
    for (int i = 0; i < TileCount(*p); ++i) {
        const TileRec* t = GetTile(p->fTiles[size_t(i)]);
        if (!t) continue;
        switch (t->fTerrainClass) {
        case 1:
        case 2:
        case 3:
        case 4:
            open += 1;
            break;
        case 5:
        case 6:
            open += 2;
            break;
        case 7:
        case 8:
        case 9:
        case 12:
        case 13:
        case 15:
            rough += 2;
            break;
        case 10:
            rough += 4;
            break;
        case 11:
            desert += 6;
            break;
        default:
            break;
        }
    }
    // Desert must exceed both other sums. One class 11 tile (6) against two class 5 tiles (4)
    // gives 2; against three of them (6) it is a tie, and the last line gives 0 because rough does
    // not exceed open.
    if (desert > open && desert > rough) return 2;
    return rough > open ? 1 : 0;
}

int TMapMgr::GetCountryCenterTile(int code, bool seamShift) const
{
    if (code < 0 || !IsAllocated()) return -1;
    const TCountry* country = CountryAt(code);
    int continent = -1;
    bool continentOnly = false;
    if (country) {
        const TileRec* capital = GetTile(country->fCapitalTile);
        if (capital) {
            const ProvinceRec* home = GetProvince(capital->fProvince);
            continentOnly = true;
            continent = home ? home->fLandGroup : -2;
        }
    }
    // The owner byte is compared unsigned, so codes from 128 to 255 can match too. A code beyond
    // the country table has no capital and averages all its tiles.
    auto holds = [code](const TileRec& t) { return uint8_t(t.fOwner) == code; };
    long columnSum = 0;
    long rowSum = 0;
    long count = 0;
    int western = 0;
    int eastern = 0;
    for (int i = 0; i < kNumTiles; ++i) {
        const TileRec& t = fTiles[size_t(i)];
        if (!holds(t)) continue;
        if (continentOnly) {
            const ProvinceRec* p = GetProvince(t.fProvince);
            if (!p || p->fLandGroup != continent) continue;
        }
        const int column = i % kMapColumns;
        columnSum += column;
        rowSum += i / kMapColumns;
        ++count;
        if (column < kWesternColumns) ++western;
        if (column > kEasternColumn) ++eastern;
    }
    // Tiles near both side edges mean that the country may straddle the seam, where a plain
    // average lands mid-map: columns 2 and 106 average 54.
    if (western > 0 && eastern > 0) {
        if (!seamShift) {
            columnSum = rowSum = count = 0;
            for (int i = 0; i < kNumTiles; ++i) {
                if (!holds(fTiles[size_t(i)])) continue;
                int column = i % kMapColumns;
                // The smaller side is pushed to the edge next to the larger one. With three tiles
                // in column 100 and one in column 2, the last counts as 107 and the average is 407
                // / 4 = 101; equal sides move nothing.
                if (column < kMiddleColumn && eastern > western)
                    column = kMapColumns - 1;
                else if (column > kMiddleColumn && western > eastern)
                    column = 0;
                columnSum += column;
                rowSum += i / kMapColumns;
                ++count;
            }
        } else {
            // Adds one map width for each western tile, as if it followed the eastern edge:
            // columns 2 and 106 become 110 and 106, the average is 108, and the modulo at the end
            // brings that back to 0.
            columnSum += long(kMapColumns) * western;
        }
    }
    // No tile counted can mean that the country holds nothing on its capital's land group. Its
    // first tile in map order then serves, provided it still has a province; a code without a
    // country gets -1.
    if (count == 0) {
        if (!country || country->fProvinces.empty()) return -1;
        for (int i = 0; i < kNumTiles; ++i)
            if (holds(fTiles[size_t(i)])) return i;
        return -1;
    }
    return int(columnSum / count) % kMapColumns + int(rowSum / count) * kMapColumns;
}

// --- Move arrows and markers ----------------------------------------------------------------

void TMapMgr::SetMoveArrow(int origin, int target, bool hostile)
{
    const ProvinceRec* to = GetProvince(target);
    const ProvinceRec* from = GetProvince(origin);
    if (!to || !from || !IsValidTile(to->fCapitalTile) || !IsValidTile(from->fCapitalTile)) return;
    const int a = to->fCapitalTile;
    const int d = GetDirectionToward(a, from->fCapitalTile);
    TileRec* t = GetTile(GetNeighborTile(a, d));
    if (!t) return;
    // The arrow sits beside the target's capital on the side facing the origin, and its direction
    // leads back to the capital. 0 is kept for no arrow, so opposite direction 4 is stored as 5,
    // or as 5 + kNumDirections when hostile.
    t->fMoveArrow = uint8_t(OppositeDirection(d) + 1 + (hostile ? kNumDirections : 0));
}

void TMapMgr::RebuildMoveArrows()
{
    ClearMoveArrows();
    const int local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    const TCountry* power = CountryAt(local);
    if (!power || local >= kNumGreatPowers) return;
    for (const TMilitaryUnit* unit : power->fUnits) {
        if (unit->fTarget == -1) continue;
        const ProvinceRec* target = GetProvince(unit->fTarget);
        const bool hostile = target && gDiplomacyMgr && gDiplomacyMgr->AreAtWar(local, target->fOwner);
        // A tile holds one arrow, so when two units' arrows fall on the same tile the later one in
        // fUnits decides its value.
        SetMoveArrow(unit->fLocation, unit->fTarget, hostile);
    }
}

void TMapMgr::ClearMoveArrows()
{
    for (TileRec& t : fTiles) t.fMoveArrow = 0;
}

void TMapMgr::SetTileMarker(int tile, int value)
{
    // The marker is a signed byte, so a value outside -128 to 127 does not survive.
    if (TileRec* t = GetTile(tile)) t->fZoneMarker = int8_t(value);
}
