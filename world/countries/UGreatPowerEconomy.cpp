// Great powers: the territory linked to the capital, what it yields and how provinces develop,
// transport of raw materials, and the turn's economic steps (city, civilians, military, upkeep and
// the money lenders) that the phase machine runs for every power in play.
#include "world/countries/UGreatPower.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/WorldHelpers.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"

namespace {

constexpr int kMessagePicture = 2;
// A province is passed over while its age is 4 or less. Because the first stage also needs an even
// age, the earliest turn it can grow fabric, lumber, steel or fuel is at age 6.
constexpr int kDevelopmentAge = 4; // provinces develop only after this many turns
// The test is "greater than 9" and this stage runs on odd ages, so finished goods begin at age 11,
// not 9 or 10.
constexpr int kSecondStageAge = 9;
constexpr int kNoticeFirstStage = 3;
constexpr int kNoticeSecondStage = 4;
constexpr int kNoticeIndustryAdvice = 8;
constexpr int kNoticeShown = 51;

// Priority of the civilian kinds 0-5 in the order of their turn; other kinds 0.
constexpr int kCivilianPriority[6] = {2, 0, 4, 3, 1, 5};

// Without a simulation manager the turn reads as 0, so province ages come out as zero or negative
// and nothing develops.
int CurrentTurn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

// Only the tile number is checked here. The marks must already have one entry per map tile.
bool IsMarked(const std::vector<uint8_t>& marks, int tile)
{
    return IsValidTile(tile) && marks[size_t(tile)] != 0;
}

std::string ListString(int list, int item)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, item, text);
    return text;
}

// A lower figure comes earlier in the list: kind 1 (0), kind 4 (1), kind 0 (2), kind 3 (3), kind 2
// (4), kind 5 (5). Kinds outside the table also get 0 and so tie with kind 1.
int CivilianPriority(const TCivUnit* unit)
{
    return unit->fKind >= 0 && unit->fKind < 6 ? kCivilianPriority[unit->fKind] : 0;
}

} // namespace

// --- Territory ---------------------------------------------------------------------------------

// The walk goes on in place along a single rail line and starts a nested walk only where the line
// branches, so long lines cost no stack.
void TGreatPower::FloodRailNetwork(std::vector<uint8_t>& marks, int tile) const
{
    if (!gMapMgr || marks.size() != size_t(kNumTiles)) return;
    while (IsValidTile(tile)) {
        // The tile is marked before its neighbours are looked at. This ends the walk on circular
        // lines, since a tile already marked is not entered again.
        marks[size_t(tile)] = 1;
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (!rec) return;
        int next = -1;
        for (int d = 0; d < kNumDirections; ++d) {
            if (!(rec->fRails & DirectionBit(d))) continue;
            const int neighbour = GetNeighborTile(tile, d);
            const TileRec* n = gMapMgr->GetTile(neighbour);
            // The line stops at the border: a rail leading onto another owner's tile is not
            // followed. Only the current tile's rail bits are tested, not those of the neighbour.
            if (!n || n->fOwner != fID || IsMarked(marks, neighbour)) continue;
            // The first open neighbour is put aside for the outer loop and each further one gets
            // its own walk at once. On a plain line with one way on there is no nested call at
            // all.
            if (next == -1)
                next = neighbour;
            else
                FloodRailNetwork(marks, neighbour);
        }
        // A nested walk may have reached the first neighbour meanwhile; then this line ends.
        if (next == -1 || IsMarked(marks, next)) return;
        tile = next;
    }
}

// Works out which towns are joined to the capital by rail or by sea without changing the towns.
// The result runs parallel to fTowns, and the marks are left holding the tiles the rail walks
// reached. Without a city it returns before writing linkedByPort, so the caller must set a
// starting value.
std::vector<uint8_t> TGreatPower::FindLinkedTowns(std::vector<uint8_t>& marks, bool* linkedByPort) const
{
    marks.assign(size_t(kNumTiles), 0);
    std::vector<uint8_t> linked(fTowns.size(), 0);
    if (!fCity) return linked;
    const TTown* capital = nullptr;
    for (const TTown* town : fTowns)
        if (town->fTile == fCapitalTile) {
            capital = town;
            break;
        }
    // With an open port in the capital the sea link is there from the start. Otherwise the rail
    // network of the capital is walked first, and one open port on it is enough to give the link.
    bool port = capital && capital->HasOpenPort();
    if (!port) {
        if (capital && IsValidTile(capital->fTile)) FloodRailNetwork(marks, capital->fTile);
        for (const TTown* town : fTowns)
            if (IsMarked(marks, town->fTile) && town->HasOpenPort()) port = true;
    }
    // Once the sea link exists, every open port with a depot becomes a starting point of its own,
    // so inland towns behind a distant port are reached too. Ports already marked are skipped
    // because their network has been walked.
    if (port)
        for (const TTown* town : fTowns)
            if (town->HasOpenPort() && town->fHasDepot && !IsMarked(marks, town->fTile))
                FloodRailNetwork(marks, town->fTile);
    for (size_t i = 0; i < fTowns.size(); ++i) {
        const TTown* town = fTowns[i];
        // A town on a marked rail tile still needs a depot to count, while an open port counts
        // without one as long as the sea link exists. A marked town with neither a depot nor an
        // open port stays unlinked.
        linked[i] =
            (IsMarked(marks, town->fTile) && town->fHasDepot) || (town->HasOpenPort() && port) ? 1 : 0;
    }
    if (linkedByPort) *linkedByPort = port;
    return linked;
}

// Stores the links in the towns' fConnected, which the coverage map and the list of cut-off ports
// read afterwards. Without a city neither the flags nor the output are touched.
void TGreatPower::MarkConnectedTowns(std::vector<uint8_t>* out)
{
    if (!fCity) return;
    const TBlockadeScope blockades; // the towns' ports are asked several times each
    // Kept between calls: the marks are made for every power every turn.
    static std::vector<uint8_t> marks;
    bool port = false;
    const std::vector<uint8_t> linked = FindLinkedTowns(marks, &port);
    for (size_t i = 0; i < fTowns.size(); ++i) fTowns[i]->fConnected = linked[i];
    if (out) {
        // Open ports without a depot are linked but no rail walk started from them, so their tiles
        // are added to the marks handed to the caller.
        if (port)
            for (const TTown* town : fTowns)
                if (town->HasOpenPort()) marks[size_t(town->fTile)] = 1;
        *out = marks;
    }
}

// Gives each tile the best service of the linked towns on or next to it: 0 for none, 1 for a town
// without a port, 2 for one with a port. SupplyOfCoverage needs the 2 to count fish.
void TGreatPower::CoverTowns(const std::vector<uint8_t>& linked, std::vector<uint8_t>& coverage) const
{
    coverage.assign(size_t(kNumTiles), 0);
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    for (size_t i = 0; i < fTowns.size() && i < linked.size(); ++i) {
        const TTown* town = fTowns[i];
        if (!linked[i] || !IsValidTile(town->fTile)) continue;
        // The value follows fHasPort, not HasOpenPort, so a town linked by rail whose port is not
        // open still gives 2.
        const uint8_t value = town->fHasPort ? 2 : 1;
        coverage[size_t(town->fTile)] = value;
        int16_t neighbours[kNumDirections];
        gMapMgr->GetTileNeighbors(town->fTile, neighbours);
        for (int16_t n : neighbours) {
            const TileRec* rec = gMapMgr->GetTile(n);
            // Foreign land next to a town yields nothing, but tiles of terrain class 0 are covered
            // whoever owns them.
            if (!rec || (rec->fOwner != fID && rec->fTerrainClass != 0)) continue;
            // The higher value wins where towns overlap: a tile set to 2 by a port stays 2 when a
            // neighbouring inland town offers 1, whichever town comes first.
            if (coverage[size_t(n)] < value) coverage[size_t(n)] = value;
        }
    }
}

// Refreshes the town flags before it builds the map. The returned reference points to one buffer
// shared by all powers and is overwritten by the next call, so use or copy it first.
const std::vector<uint8_t>& TGreatPower::MakeTownCoverageMap()
{
    MarkConnectedTowns(nullptr);
    static std::vector<uint8_t> linked;
    linked.resize(fTowns.size());
    for (size_t i = 0; i < fTowns.size(); ++i) linked[i] = fTowns[i]->fConnected;
    static std::vector<uint8_t> coverage;
    CoverTowns(linked, coverage);
    return coverage;
}

// Adds up yields tile by tile rather than town by town, so a tile covered by several towns is
// counted once. A coverage map of the wrong size gives all zeros.
std::array<int32_t, kNumCommodities> TGreatPower::SupplyOfCoverage(const std::vector<uint8_t>& coverage)
{
    std::array<int32_t, kNumCommodities> supply{};
    if (!gMapMgr || !gMapMgr->IsAllocated() || coverage.size() != size_t(kNumTiles)) return supply;
    const uint8_t* marks = coverage.data();
    for (int t = 0; t < kNumTiles; ++t) {
        // Most of the map is covered by none of the power's towns: eight marks of 0 are passed over at once.
        if (t % 8 == 0 && t + 8 <= kNumTiles) {
            // The bytes are copied into the integer instead of being read through a cast pointer,
            // which would break the language's aliasing and alignment rules.
            uint64_t eight = 0;
            std::memcpy(&eight, marks + t, sizeof eight);
            if (eight == 0) {
                // Together with the loop's own step this moves on by 8, to the start of the next
                // group.
                t += 7;
                continue;
            }
        }
        const uint8_t covered = marks[t];
        if (!covered) continue;
        const TileRec& tile = gMapMgr->fTiles[size_t(t)];
        if (tile.fTerrainClass != 0) {
            for (int slot = 0; slot < 2; ++slot) {
                const int r = tile.fResource[slot];
                if (IsCommodity(r)) supply[size_t(r)] += GetResourceOutput(t, slot);
            }
            if (tile.fPiece != 0 && covered == 2) supply[kFish] += 1;
            const ProvinceRec* province = gMapMgr->GetProvince(tile.fProvince);
            // Province development is credited on the province's capital tile alone. It therefore
            // counts once per province, and only when that tile is covered; the ten counters go to
            // commodities 7 to 16.
            if (province && province->fCapitalTile == t)
                for (int i = 0; i < 10; ++i)
                    supply[size_t(kCannedFood + i)] += province->fDevelopment[size_t(i)];
        } else if (covered == 2) {
            supply[kFish] += 1;
        }
    }
    return supply;
}

// Makes the same calculation as CollectTerritoryProduction in local buffers, leaving the towns'
// fConnected, the stored supply and the transport figures alone.
std::array<int32_t, kNumCommodities> TGreatPower::TerritorySupply() const
{
    std::vector<uint8_t> marks, coverage;
    CoverTowns(FindLinkedTowns(marks, nullptr), coverage);
    return SupplyOfCoverage(coverage);
}

// Replaces the supply figures, then cuts any transport that the new supply no longer covers. With
// supply down from 6 to 4, a transport of 6 becomes 4 and the used capacity drops by 2. Transport
// is not raised when supply grows.
int16_t TGreatPower::CollectTerritoryProduction()
{
    const std::array<int32_t, kNumCommodities> supply = SupplyOfCoverage(MakeTownCoverageMap());
    for (int c = 0; c < kNumCommodities; ++c) fSupply[size_t(c)] = Clamp16(supply[size_t(c)]);
    // SetTransport is used rather than a plain assignment because it also keeps fTransportUsed in
    // step.
    for (int c = 0; c < kNumCommodities; ++c)
        if (fTransport[size_t(c)] > fSupply[size_t(c)]) SetTransport(c, fSupply[size_t(c)]);
    return 0;
}

void TGreatPower::DevelopProvinces()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    const int capitalProvince = GetCapitalProvince();
    const int turn = CurrentTurn();
    // A province may change hands on the way: walk a copy, kept between turns.
    static std::vector<int32_t> provinces;
    provinces.assign(fProvinces.begin(), fProvinces.end());
    for (int32_t p : provinces) {
        // The capital's own province takes no part in this growth.
        if (p == capitalProvince) continue;
        ProvinceRec* province = gMapMgr->GetProvince(p);
        if (!province) continue;
        const int age = turn - province->fTurnReached;
        if (age <= kDevelopmentAge) continue;

        // Counts the yield of all the province's tiles, whether or not a linked town covers them,
        // so a province can develop before its goods can be carried.
        std::array<int32_t, kNumCommodities> output{};
        for (int i = 0; i < std::min<int>(province->fTileCount, kMaxProvinceTiles); ++i) {
            const int t = province->fTiles[size_t(i)];
            const TileRec* tile = gMapMgr->GetTile(t);
            if (!tile) continue;
            for (int slot = 0; slot < 2; ++slot)
                if (IsCommodity(tile->fResource[slot]))
                    output[size_t(tile->fResource[slot])] += GetResourceOutput(t, slot);
        }
        // Developed figures are the province's counters, one per commodity 7-16.
        auto developed = [province](int commodity) -> int16_t& {
            return province->fDevelopment[size_t(commodity - kCannedFood)];
        };
        // A copy is kept so that the network message further down goes out only when a counter
        // really changed.
        const auto before = province->fDevelopment;
        int level = 0;
        // Even ages advance the raw-material stage and odd ages above 9 the finished goods, so the
        // two never run in the same turn for one province. Each counter rises by at most 1 per
        // pass.
        if (age % 2 == 0) {
            const int32_t fibre = output[kCotton] + output[kWool];
            // The lower of two limits holds: a quarter of the factory's capacity and half the
            // fibre. With capacity 16 and 6 fibre the limits are 4 and 3, so fabric stops growing
            // at 3.
            if (fibre > 0 && developed(kFabric) < GetBuildingCapacity(kClothingFactory) / 4 &&
                developed(kFabric) < fibre / 2) {
                ++developed(kFabric);
                level = 1;
            }
            const int32_t timber = output[kTimber];
            if (timber > 0 && developed(kLumber) < GetBuildingCapacity(kFurnitureFactory) / 4 &&
                developed(kLumber) < timber / 2) {
                ++developed(kLumber);
                level = 1;
            }
            // Steel is bound by the scarcer of the two inputs. With 6 coal and 4 iron, half of 4
            // allows the counter to reach 2.
            const int32_t ore = std::min(output[kCoal], output[kIron]);
            if (output[kCoal] > 0 && output[kIron] > 0 &&
                developed(kSteel) < GetBuildingCapacity(kFactory) / 4 && developed(kSteel) < ore / 2) {
                ++developed(kSteel);
                level = 1;
            }
            // Fuel waits until the technology exists anywhere in the world, not just with this
            // power, and has no limit from a building.
            const bool oilUsable = gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
            if (output[kOil] > 0 && oilUsable && developed(kFuel) < output[kOil] / 2) {
                ++developed(kFuel);
                level = 1;
            }
        } else if (age > kSecondStageAge) {
            if (fCity) fCity->GetNetDemand();
            const int pairs[3][2] = {{kFabric, kClothing}, {kLumber, kFurniture}, {kSteel, kHardware}};
            for (const auto& pair : pairs) {
                const int first = developed(pair[0]);
                // Finished goods follow at half the first-stage counter, rounded down: fabric 4
                // allows clothing 2, while fabric 1 allows none.
                if (first > 0 && developed(pair[1]) < first / 2) {
                    ++developed(pair[1]);
                    level = 2;
                }
            }
        }
        // The marker only goes up, so each stage is announced once per province. Once it is at 2,
        // later first-stage growth raises no further notice.
        if (level > GetDevelopmentMarker(p)) {
            SetDevelopmentMarker(p, level);
            SetAlert(level == 2 ? kNoticeSecondStage : kNoticeFirstStage, p);
            // The general advice belongs to no province, hence the -1, and is no longer raised
            // once it has been shown.
            if (level == 1 && GetNoticeState(kNoticeIndustryAdvice) < kNoticeShown)
                SetAlert(kNoticeIndustryAdvice, -1);
        }
        if (province->fDevelopment != before && gSimMgr && gSimMgr->fNetworkRole != 0 && gSendProvinceRecord)
            gSendProvinceRecord(p);
    }
}

// --- Transport ---------------------------------------------------------------------------------

void TGreatPower::SetSupply(int c, int value)
{
    if (IsCommodity(c)) fSupply[size_t(c)] = Clamp16(value);
}

// Checks neither supply nor capacity; callers such as RaiseTransport and
// CollectTerritoryProduction compare with the supply themselves.
void TGreatPower::SetTransport(int c, int value)
{
    if (!IsCommodity(c)) return;
    // The total moves by the difference from the old figure, so this must come before the new one
    // is stored. With 10 in use, a change from 3 to 5 gives 12.
    fTransportUsed = Clamp16(fTransportUsed + value - fTransport[size_t(c)]);
    fTransport[size_t(c)] = Clamp16(value);
}

bool TGreatPower::IsFullyTransported(int c) const
{
    // A commodity with no supply and no transport also counts as fully transported.
    return IsCommodity(c) && fTransport[size_t(c)] == fSupply[size_t(c)];
}
int16_t TGreatPower::GetTransport(int c) const
{
    return IsCommodity(c) ? fTransport[size_t(c)] : 0;
}

bool TGreatPower::RaiseTransport(int c)
{
    // Only the supply limits the increase here; the free transport capacity is not looked at.
    if (!IsCommodity(c) || fTransport[size_t(c)] >= fSupply[size_t(c)]) return false;
    SetTransport(c, fTransport[size_t(c)] + 1);
    return true;
}

bool TGreatPower::IsTransportShort() const
{
    // The sum is kept in 32 bits because the 16-bit supplies can together exceed the range of one
    // of them.
    int32_t supply = 0;
    for (int16_t v : fSupply) supply += v;
    return fTransportCapacity < supply;
}

bool TGreatPower::BuildTransportCapacity()
{
    // Both materials are checked before either is taken, so a refusal leaves the stocks unchanged.
    if (GetStock(kLumber) < 1 || GetStock(kSteel) < 1) return false;
    AddStock(kLumber, -1);
    AddStock(kSteel, -1);
    fTransportCapacity = Clamp16(fTransportCapacity + 1);
    return true;
}

bool TGreatPower::BuildMerchantCapacity()
{
    // Three lumber and one fabric are needed for one unit of merchant capacity; with 2 lumber
    // nothing is taken.
    if (GetStock(kLumber) <= 2 || GetStock(kFabric) < 1) return false;
    AddStock(kLumber, -3);
    AddStock(kFabric, -1);
    fMerchantCapacity = Clamp16(fMerchantCapacity + 1);
    return true;
}

// --- Stocks and the industry -------------------------------------------------------------------

void TGreatPower::SetStock(int c, int value)
{
    if (!fCity || !IsCommodity(c)) return;
    fCity->Stock(c) = Clamp16(value);
    fCity->CheckStocks();
}

void TGreatPower::AddStock(int c, int delta)
{
    if (!fCity || !IsCommodity(c)) return;
    fCity->AddToStock(c, delta);
    fCity->CheckStocks();
}

int16_t TGreatPower::GetStock(int c) const
{
    return fCity && IsCommodity(c) ? fCity->fStocks[size_t(c)] : 0;
}

int TGreatPower::GetBuildingCapacity(int building) const
{
    return fCity && building >= 0 && building < kNumBuildings ? fCity->GetBuildingCapacity(int16_t(building))
                                                              : 0;
}

// Tells how much of a commodity the industry can take, mostly twice the capacity of the building
// that uses it. Coal and iron count the mill's capacity once each. Commodities without a case give
// 0.
int16_t TGreatPower::GetConsumptionCapacity(int c) const
{
    switch (c) {
    case kCotton:
    case kWool:
        return Clamp16(2 * GetBuildingCapacity(kTextileMill));
    case kTimber:
        return Clamp16(2 * GetBuildingCapacity(kLumberMill));
    case kCoal:
    case kIron:
        return Clamp16(GetBuildingCapacity(kSteelMill));
    case kOil:
        return Clamp16(2 * GetBuildingCapacity(kOilRefinery));
    case kCannedFood: {
        if (!fCity) return 0;
        const auto demand = fCity->GetNetDemand();
        // All foods are pooled into the one figure for canned food: a total demand of 20 against
        // stocks of 12 gives 8, and a surplus gives 0 rather than a negative need.
        const int32_t need = demand[kGrain] + demand[kProduce] + demand[kLivestock] - GetStock(kCannedFood) -
                             GetStock(kGrain) - GetStock(kProduce) - GetStock(kLivestock);
        return Clamp16(std::max(need, 0));
    }
    case kFabric:
        return Clamp16(2 * GetBuildingCapacity(kClothingFactory));
    case kLumber:
    case kPaper:
        return Clamp16(2 * GetBuildingCapacity(kFurnitureFactory));
    case kSteel:
        return Clamp16(2 * GetBuildingCapacity(kFactory));
    case kFuel:
        return Clamp16(2 * GetBuildingCapacity(kPowerPlant));
    default:
        return 0;
    }
}

int TGreatPower::GetOrderSum() const
{
    if (!fCity) return 0;
    // Summed in 64 bits and clamped at the end, so large totals cannot overflow on the way.
    int64_t sum = 0;
    for (int slot = 8; slot <= 12; ++slot)
        if (const TProductionOrder* order = fCity->GetOrder(slot)) sum += order->fTotalProduced;
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int16_t TGreatPower::GetLaborValue() const
{
    if (!fCity || !fCity->fPopulation) return 0;
    const TPopulationMgr& population = *fCity->fPopulation;
    return Clamp16(population.fAvailable.GetLabourValue() + population.fPowerLabour);
}

void TGreatPower::DeliverPurchases()
{
    for (int c = 0; c < kNumCommodities; ++c) {
        AddStock(c, fDelivery[size_t(c)]);
        // Cleared after the transfer so that a second call cannot deliver the same purchases
        // again.
        fDelivery[size_t(c)] = 0;
    }
}

// Pays for gold and gems at once and puts the transported goods into stock. The transport figures
// are not cleared, because they stand as orders for the following turns and PayMoneyLenders reads
// them too.
void TGreatPower::DeliverTransportedGoods()
{
    AdjustTreasury(kGemValue * fTransport[kGems] + kGoldValue * fTransport[kGold]);
    if (fCity) {
        // The old gems and gold go before the loop adds the new ones, so these stocks show only
        // the latest delivery and do not pile up after being paid for.
        fCity->Stock(kGems) = 0;
        fCity->CheckStocks();
        fCity->Stock(kGold) = 0;
        fCity->CheckStocks();
    }
    for (int c = 0; c < kNumCommodities; ++c) AddStock(c, fTransport[size_t(c)]);
}

// The order matters: supply is collected first so transport is trimmed before delivery, and
// development comes after it, so new growth first counts in the next collection. Lenders take
// their share before production can use the stocks.
void TGreatPower::RunIndustryTurn()
{
    if (!fCity) return;
    CollectTerritoryProduction();
    DevelopProvinces();
    DeliverTransportedGoods();
    SellStocksToLenders();
    fCity->RunProductionTurn();
    AfterIndustryTurn();
}

void TGreatPower::MakeIndustryReport()
{
    if (fCity) fCity->UpdateIdleFlags();
}

// --- Civilians and the military turn ----------------------------------------------------------

void TGreatPower::TickCivilians()
{
    // A job that ends may take its unit off the list; the copy (kept between turns) keeps the walk safe.
    static std::vector<TCivUnit*> units;
    units.assign(fCivilians.begin(), fCivilians.end());
    // The search compares pointers only, so a unit that an earlier job removed is never
    // dereferenced.
    for (TCivUnit* unit : units)
        if (std::find(fCivilians.begin(), fCivilians.end(), unit) != fCivilians.end()) unit->TickOrder();
}

void TGreatPower::SortCivilians()
{
    // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < fCivilians.size(); ++i) {
        size_t lowest = i;
        for (size_t j = i + 1; j < fCivilians.size(); ++j)
            if (CivilianPriority(fCivilians[j]) < CivilianPriority(fCivilians[lowest])) lowest = j;
        // Moving the chosen unit forward (instead of swapping) keeps equal priorities in order.
        if (lowest != i)
            std::rotate(fCivilians.begin() + long(i), fCivilians.begin() + long(lowest),
                        fCivilians.begin() + long(lowest) + 1);
    }
}

void TGreatPower::RunCivilianTurn()
{
    TickCivilians();
    // Sorting comes after the jobs, so it works on the units still in the list.
    SortCivilians();
}

void TGreatPower::RunMilitaryTurn()
{
    // Integer division drops the remainder: a capacity of 14 gives 2.
    fMilitaryTransport = fTransportCapacity / 5;
}

// The cost is taken even when the money is not there. A treasury below zero is what
// PayMoneyLenders treats as debt.
int32_t TGreatPower::PayUpkeep()
{
    const int32_t rate = gTechMgr ? gTechMgr->fUpkeepRate : 0;
    const int32_t upkeep = rate * (GetArmySize() + GetFleetFigure());
    fUpkeep = upkeep;
    fTreasury -= upkeep;
    return upkeep;
}

// --- The money lenders -------------------------------------------------------------------------

void TGreatPower::RaiseCreditLimit(int64_t goldAndGems)
{
    const int64_t income = std::max<int64_t>(int64_t(GetMinorTradeSum()) + goldAndGems + fSalesTotal,
                                             kBaseCredit[GameDifficulty()]);
    // The limit is held at a hundred times the credit: nine tenths of the old one plus ten times
    // the income. At a steady income of 1000 it settles at 100000, since 90000 + 10000 gives
    // 100000 again, which is a credit of 1000. After a poor turn it can also fall.
    const int64_t limit = (90 * int64_t(fCreditLimit) + 1000 * income) / 100;
    fCreditLimit = int32_t(std::clamp<int64_t>(limit, INT32_MIN, INT32_MAX));
}

// Sets the debt stage, the rate and the interest for the turn. It returns true when the power is
// ruined, and then no interest is charged.
bool TGreatPower::PayMoneyLenders()
{
    const int d = GameDifficulty();
    RaiseCreditLimit(int64_t(kGoldValue) * fTransport[kGold] + int64_t(kGemValue) * fTransport[kGems]);
    const int32_t credit = fCreditLimit / 100;

    auto raiseRate = [this, d] {
        fInterestRate = int8_t(std::min<int>(fInterestRate + kRateIncrease[d], kMaximumRate[d]));
    };
    auto message = [](int item) {
        WorldPromptHooks().ShowMessageBox(ListString(kListMoneyLenders, item), kMessagePicture);
    };

    if (fTreasury >= 0) {
        // The rate eases only in the turn the power comes out of debt. After that fDebtTurns is 0
        // and the rate stays as it is.
        if (fDebtTurns != 0)
            fInterestRate = int8_t(std::max<int>(fInterestRate - kRateDecrease[d], kMinimumRate[d]));
        fDebtTurns = 0;
    } else {
        const int64_t debt = -int64_t(fTreasury);
        // With a credit of 1000, a debt up to 500 is stage 1 and up to 1000 stage 2. Anything
        // beyond counts from 3 upwards, one more each turn.
        if (debt <= credit / 2) {
            fDebtTurns = 1;
        } else if (debt <= credit) {
            // The first turn in this band costs nothing extra; the rate rises if the previous turn
            // already stood at 2 or more.
            if (fDebtTurns >= 2) raiseRate();
            fDebtTurns = 2;
        } else {
            raiseRate();
            fDebtTurns = fDebtTurns < 3 ? 3 : int8_t(fDebtTurns + 1);
            if (fDebtTurns >= kDebtTurnsBeforeRuin[d]) {
                message(4);
                return true;
            }
            // Tested for equality, so the sale is announced in just one turn of the count. The
            // count must be stored before the sale, because SellStocksToLenders reads it.
            if (fDebtTurns == kDebtTurnsBeforeSale[d]) {
                message(1);
                SellStocksToLenders();
            } else if (fDebtTurns == kDebtTurnsBeforeSale[d] - 1) {
                message(3);
            } else {
                message(2);
            }
        }
    }
    // The treasury is tested afresh because a sale just above may have paid off the debt.
    if (fTreasury < 0) {
        // The interest on the debt at half the rate in percent, rounded up.
        const int64_t interest = (199 - int64_t(fTreasury) * fInterestRate) / 200;
        fInterestPaid = int32_t(interest);
        fTreasury = int32_t(std::max<int64_t>(int64_t(fTreasury) - interest, INT32_MIN));
    } else {
        fInterestPaid = 0;
    }
    return false;
}

void TGreatPower::SellStocksToLenders()
{
    if (IsRemote() || !fCity) return;
    // RunIndustryTurn calls this every turn, so this test is what keeps the lenders away until the
    // debt has lasted long enough.
    if (fDebtTurns < kDebtTurnsBeforeSale[GameDifficulty()]) return;
    double proceeds = 0;
    std::string sold;
    for (int c : kLenderSaleOrder) {
        // Goods go one whole stock at a time until the running proceeds cover the debt. The
        // treasury itself changes only after the loop, so the proceeds are added in here.
        if (int64_t(fTreasury) + int64_t(proceeds) >= 0) break;
        const int16_t quantity = fCity->fStocks[size_t(c)];
        if (quantity <= 0) continue;
        fCity->Stock(c) = 0;
        fCity->CheckStocks();
        const int price = gTradeMgr ? gTradeMgr->GetPrice(c) : 0;
        proceeds += double(quantity) * price / kLenderPriceDivisor;
        if (!sold.empty()) sold += ", ";
        sold += std::to_string(quantity) + " " + ListString(kListCommodityNamesInText, c);
    }
    // Fractions are summed in the loop and dropped once here, not once per commodity.
    const int32_t amount = int32_t(std::min<double>(proceeds, INT32_MAX));
    AdjustTreasury(amount);
    if (amount > 0) {
        std::string money;
        FormatMoney(amount, money);
        WorldPromptHooks().ShowMessageBox(ListString(kListMoneyLenders, 0) + money + ": \n" + sold,
                                          kMessagePicture);
    }
}
