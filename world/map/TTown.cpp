// A town's fields, its tallies of the area it serves, its workshops' growth and its saved form.
#include "world/map/TTown.h"

#include <algorithm>
#include <cstring>

#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

// Keeps a town's record and counts what the seven tiles of its area yield. The three tallies share
// one array, fTallies, and each starts it from zero, so its meaning depends on which of them ran
// last. GrowLocalIndustry then works on the numbers it finds there, both as raw materials and as
// the goods it raises. Writing and reading keep the same field order, and a record that fails its
// checks changes nothing but the base object's part.
const os::RuntimeClass TTown::kRuntimeClass = os::DeclareClass<TTown, TObject>("TTown");
static const os::ClassRegistrar sRegisterTTown(TTown::kRuntimeClass);

namespace {

constexpr size_t kMaxNameLength = kTownNameBytes - 1;
constexpr int kFirstCityGood = kCannedFood; // a province city's goods are commodities 7-16
constexpr int kCityGoods = 10;
constexpr int kTechRefining = 20; // fuel is made from oil once the owner has it

int CurrentTurn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

TGreatPower* OwnerOf(const TTown& town)
{
    return IsGreatPowerId(town.fOwner) ? gGreatPowers[town.fOwner] : nullptr;
}

// The sum is made in 32 bits and passes through Clamp16 before it is stored in 16.
void Add(int16_t& tally, int32_t amount)
{
    tally = Clamp16(tally + amount);
}

} // namespace

void TTown::Init(const std::string& name, int tile, bool coastal, int owner)
{
    fName = name.substr(0, kMaxNameLength);
    fTile = int16_t(tile);
    fOwner = int16_t(owner);
    fHasPort = coastal ? 1 : 0;
    fHasDepot = coastal ? 0 : 1;
    fSpareA = fSpareB = 0;
    fFoundedTurn = int16_t(CurrentTurn());
    fConnected = 0;
    fTallies.fill(0);
}

// Init cuts a long name, while this refuses it. An empty name returns 1, so 0 always means
// refusal.
int32_t TTown::SetName(const std::string& name)
{
    if (name.size() > kMaxNameLength) return 0;
    fName = name;
    return int32_t(name.size()) + 1;
}

bool TTown::HasOpenPort() const
{
    return fHasPort && IsValidTile(fTile) && HasOpenSeaAccess(fTile);
}

// A neighbour beyond the map's edge keeps its place in the array; the tallies skip any entry for
// which GetTile finds no record.
std::array<int, 7> TTown::Area() const
{
    std::array<int, 7> area{};
    for (int d = 0; d < kNumDirections; ++d) area[size_t(d)] = GetNeighborTile(fTile, d);
    area[kNumDirections] = fTile;
    return area;
}

// Counts only when the tile is its own province's capital tile. The goods figures go to
// consecutive commodities: fDevelopment[0] to 7, fDevelopment[9] to 16. Callers have already made
// sure that gMapMgr is set.
void TTown::AddCityGoods(int tile)
{
    const TileRec* t = gMapMgr->GetTile(tile);
    const ProvinceRec* p = t ? gMapMgr->GetProvince(t->fProvince) : nullptr;
    if (!p || p->fCapitalTile != tile) return;
    fNearCity = 1;
    for (int i = 0; i < kCityGoods; ++i)
        Add(fTallies[size_t(kFirstCityGood + i)], p->fDevelopment[size_t(i)]);
}

void TTown::TallyOutput()
{
    fNearCity = 0;
    fTallies.fill(0);
    if (!gMapMgr || !gMapMgr->GetTile(fTile)) return;
    const TMapMgr& map = *gMapMgr;
    const int32_t served = map.GetServiceNumber(fTile);
    for (int tile : Area()) {
        const TileRec* t = map.GetTile(tile);
        if (!t) continue;
        const bool sea = IsSeaTile(*t);
        // Land must carry the same service number as the town's own tile, so land served under
        // another number is left to that town. Sea tiles are exempt from both tests.
        if (!sea && (t->fOwner != fOwner || map.GetServiceNumber(tile) != served)) continue;
        // Each commodity the tile holds, from the first slot holding it (fish only with a port).
        for (int slot = 0; slot < 2; ++slot) {
            const int r = t->fResource[slot];
            // The range test also drops -1, an empty slot, before it can index the tallies.
            if (r < 0 || r >= kTownTallies || (slot == 1 && t->fResource[0] == r)) continue;
            if (r != kFish || fHasPort) Add(fTallies[size_t(r)], map.GetResourceOutput(tile, slot));
        }
        if (sea) continue;
        // With a port, each land tile whose fPiece is not zero brings one fish more.
        if (t->fPiece != 0 && fHasPort) Add(fTallies[kFish], 1);
        AddCityGoods(tile);
    }
}

void TTown::TallyPotentialOutput()
{
    fNearCity = 0;
    fTallies.fill(0);
    if (!gMapMgr || !gMapMgr->GetTile(fTile)) return;
    // Not const here, because closed minerals are opened on the map itself for a moment.
    TMapMgr& map = *gMapMgr;
    const int32_t served = map.GetServiceNumber(fTile);
    for (int tile : Area()) {
        const TileRec* t = map.GetTile(tile);
        if (!t || IsSeaTile(*t) || t->fOwner != fOwner) continue;
        const int32_t number = map.GetServiceNumber(tile);
        // Unserved land, -1, counts as well; only land under a different number is left out.
        if (number != served && number != -1) continue;
        for (int slot = 0; slot < 2; ++slot) {
            const int r = t->fResource[slot];
            if (r < 0 || r >= kTownTallies) continue;
            // A mineral not yet opened is looked at as opened to its first level, then closed again.
            const bool closed = IsMineralResource(r) && map.GetResourceLevel(tile, true) == 0;
            if (closed) map.SetResourceLevel(tile, true, 1, false);
            Add(fTallies[size_t(r)], map.GetResourceOutput(tile, slot));
            // Must follow at once: the map has to come out unchanged, and a mineral in the second
            // slot has to find the level at 0 again to be treated the same way.
            if (closed) map.SetResourceLevel(tile, true, 0, false);
        }
        AddCityGoods(tile);
    }
}

// Service numbers play no part here, so land served by another town counts too. City goods are not
// added, and fNearCity keeps its value from an earlier tally.
void TTown::TallyMaximumOutput()
{
    fTallies.fill(0);
    if (!gMapMgr || !gMapMgr->GetTile(fTile)) return;
    const TMapMgr& map = *gMapMgr;
    for (int tile : Area()) {
        const TileRec* t = map.GetTile(tile);
        if (!t || (!IsSeaTile(*t) && t->fOwner != fOwner)) continue;
        for (int j = 0; j < kTownTallies; ++j) {
            int v = map.GetOutputOfResource(tile, j);
            // A nonzero output only shows that the tile yields this commodity now. On developable
            // terrain the amount is replaced by the output at the owner's level cap, or at level 0
            // without a technology manager.
            if (v != 0 && IsDevelopableTerrainClass(t->fTerrainClass))
                v = ResourceOutputAtLevel(j, gTechMgr ? gTechMgr->GetResourceLevelCap(fOwner, j) : 0);
            Add(fTallies[size_t(j)], v);
        }
        if (!IsSeaTile(*t) && t->fPiece != 0 && fHasPort) Add(fTallies[kFish], 1);
    }
}

// Goods rise by at most one a call. The first stage runs at ages 6, 8, 10 and so on, the second at
// 11, 13, 15, so no turn does both: a town founded on turn 10 first adds fabric on turn 16 and
// clothing on turn 21.
void TTown::GrowLocalIndustry()
{
    const int age = CurrentTurn() - fFoundedTurn;
    const TGreatPower* owner = OwnerOf(*this);
    const TCity* city = owner ? owner->fCity : nullptr;
    auto tally = [this](int c) -> int16_t& { return fTallies[size_t(c)]; };
    auto capacity = [city](int building) {
        return city ? int(city->GetBuildingCapacity(int16_t(building))) : 0;
    };
    if (age > 4 && age % 2 == 0) {
        const int fibre = tally(kCotton) + tally(kWool);
        // Two ceilings hold: a quarter of the building's capacity and half the raw material, both
        // rounded down. With cotton 3, wool 2 and capacity 12 the limits are 3 and 2, so fabric
        // stops at 2. Without a city the capacity is 0 and nothing grows.
        if (fibre != 0 && tally(kFabric) < capacity(kClothingFactory) / 4 && tally(kFabric) < fibre / 2)
            Add(tally(kFabric), 1);
        if (tally(kTimber) != 0 && tally(kLumber) < capacity(kFurnitureFactory) / 4 &&
            tally(kLumber) < tally(kTimber) / 2)
            Add(tally(kLumber), 1);
        // Steel follows the scarcer material: coal 6 and iron 3 give 3, so steel stops at 1.
        const int ore = std::min(tally(kCoal), tally(kIron));
        if (tally(kCoal) != 0 && tally(kIron) != 0 && tally(kSteel) < capacity(kFactory) / 4 &&
            tally(kSteel) < ore / 2)
            Add(tally(kSteel), 1);
        // Fuel has no building limit; the owner's technology takes that place.
        const bool refining = owner && gTechMgr && gTechMgr->Owns(fOwner, kTechRefining);
        if (tally(kOil) != 0 && refining && tally(kFuel) < tally(kOil) / 2) Add(tally(kFuel), 1);
    }
    if (age > 9 && age % 2 != 0) {
        const int workers = city && city->fPopulation ? int(city->fPopulation->fAll.GetCount()) : 0;
        const int pairs[3][2] = {{kFabric, kClothing}, {kLumber, kFurniture}, {kSteel, kHardware}};
        for (const auto& pair : pairs) {
            // Half of the first-stage goods, rounded down, is the ceiling, so one fabric alone
            // never starts clothing. Without a city there are no workers and this stage stands
            // still.
            const int first = tally(pair[0]);
            if (first != 0 && tally(pair[1]) < workers && tally(pair[1]) < first / 2) Add(tally(pair[1]), 1);
        }
    }
}

void TTown::Write(TStream& s) const
{
    TObject::Write(s);
    char name[kTownNameBytes] = {};
    // At most 15 characters are copied into the zeroed buffer, so the NUL that Read insists on is
    // always there.
    std::memcpy(name, fName.data(), std::min(fName.size(), kMaxNameLength));
    s.WriteBytes(name, kTownNameBytes);
    s.WriteShort(fTile);
    s.WriteShort(fSpareA);
    s.WriteShort(fSpareB);
    s.WriteShort(fFoundedTurn);
    s.WriteShort(fOwner);
    WriteShortsBE(s, fTallies.data(), kTownTallies);
    s.WriteChar(fConnected);
    s.WriteChar(fHasPort);
    s.WriteChar(fNearCity);
    s.WriteChar(fHasDepot);
}

// Read into locals and taken over only when the whole record is sound, so a damaged town stays as it was.
void TTown::Read(TStream& s)
{
    TObject::Read(s);
    char name[kTownNameBytes] = {};
    s.ReadBytes(name, kTownNameBytes);
    const int16_t tile = s.ReadShort();
    const int16_t spareA = s.ReadShort();
    const int16_t spareB = s.ReadShort();
    const int16_t founded = s.ReadShort();
    const int16_t owner = s.ReadShort();
    std::array<int16_t, kTownTallies> tallies{};
    ReadShortsBE(s, tallies.data(), kTownTallies);
    const uint8_t connected = s.ReadChar();
    const uint8_t port = s.ReadChar();
    const uint8_t nearCity = s.ReadChar();
    // Records before version 10 have no depot byte. Reading one anyway would shift everything that
    // follows in the stream; such towns are taken to have a depot.
    const uint8_t depot = EffectiveReadVersion() >= kVersionTownDepotFlag ? s.ReadChar() : uint8_t(1);
    const void* end = std::memchr(name, 0, kTownNameBytes);
    // A name with no NUL in its 16 bytes is refused here, before its length is worked out from the
    // NUL's place. Tile and owner may both be -1.
    if (s.Failed() || !end || (tile != -1 && !IsValidTile(tile)) || (owner != -1 && !IsCountryId(owner))) {
        s.SetFailed();
        return;
    }
    fName.assign(name, size_t(static_cast<const char*>(end) - name));
    fTile = tile;
    fSpareA = spareA;
    fSpareB = spareB;
    fFoundedTurn = founded;
    fOwner = owner;
    fTallies = tallies;
    fConnected = connected;
    fHasPort = port;
    fNearCity = nearCity;
    fHasDepot = depot;
}
