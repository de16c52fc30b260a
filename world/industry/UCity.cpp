// The national industry: set-up, the production turn, the display figures and the saved form.
#include "world/industry/UCity.h"

#include <algorithm>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/industry/UCityOwner.h"
#include "world/savedgame/ReadVersion.h"

const os::RuntimeClass TCity::kRuntimeClass = os::DeclareClass<TCity, TObject>("TCity");
static const os::ClassRegistrar sRegisterTCity(TCity::kRuntimeClass);
const os::RuntimeClass TCityPairList::kRuntimeClass =
    os::DeclareClass<TCityPairList, TPtrList>("TCityPairList");
static const os::ClassRegistrar sRegisterTCityPairList(TCityPairList::kRuntimeClass);

namespace {

constexpr int16_t kNoticeArmory = 6;
constexpr int16_t kNoticeUniversity = 7;
constexpr int16_t kNoticeRailroad = 8;
constexpr int16_t kNoticeRecruitment = 9;
constexpr int16_t kNoticeArmoryDone = 12;
constexpr int16_t kNoticeRaised = 50; // a state above this has been raised
constexpr int16_t kNoticeShown = 51;
constexpr int16_t kShipyardTechnology = 15;
constexpr int16_t kNoCapitalTile = 1;
constexpr int32_t kMaxTasks = 32767; // the task count is read from the file

struct UnitOrderRow {
    int16_t kind, arms, horses, cost, level;
};
// Military unit orders of slots 25-32; arms is input 1 and horses input 2 when needed.
constexpr UnitOrderRow kMilitaryOrders[8] = {
    {1, 1, 0, 200, kLabourUntrained}, {2, 1, 0, 500, kLabourUntrained}, {3, 1, 0, 1000, kLabourTrained},
    {4, 1, 1, 100, kLabourUntrained}, {5, 1, 1, 500, kLabourTrained},   {6, 2, 1, 1000, kLabourTrained},
    {7, 2, 0, 1000, kLabourTrained},  {24, 2, 0, 5000, kLabourExpert},
};
// Money of the civilian unit orders of slots 34-42, by civilian kind 0-8.
constexpr int16_t kCivilianCosts[kNumCivilianKinds] = {1500, 500, 1000, 1000, 2000, 1000, 1000, 2000, 5000};
constexpr int16_t kCivilianPaper = 2;
// Ship classes of slots 43-50 (0 none).
constexpr int16_t kShipOrderClasses[8] = {1, 2, 0, 0, 3, 4, 0, 0};

struct GoodsRow {
    int16_t kind, input1, input2, building;
};
// Indexed by slot minus kSlotFirstGoods, so the rows must stay in the order of the goods slots. An
// input of -1 means there is no second material. Lumber and paper name the same mill, and hardware
// and arms the same factory.
constexpr GoodsRow kGoodsOrders[9] = {
    {kFabric, kWool, kCotton, kTextileMill},
    {kLumber, kTimber, -1, kLumberMill},
    {kPaper, kTimber, -1, kLumberMill},
    {kSteel, kIron, kCoal, kSteelMill},
    {kFuel, kOil, -1, kOilRefinery},
    {kClothing, kFabric, -1, kClothingFactory},
    {kFurniture, kLumber, -1, kFurnitureFactory},
    {kHardware, kSteel, -1, kFactory},
    {kArms, kSteel, -1, kFactory},
};

// A new order for a slot, initialised for the city; null for the empty slots.
TProductionOrder* MakeOrder(TCity* city, int slot)
{
    if (slot == kSlotFoodProcessing) {
        auto* o = new TFoodProcessingOrder;
        o->Init(city, kCannedFood);
        return o;
    }
    if (slot >= kSlotFirstGoods && slot <= kSlotLastGoods) {
        const GoodsRow& row = kGoodsOrders[slot - kSlotFirstGoods];
        // Only the first goods slot, fabric from wool and cotton, gets a TOrItemOrder. Steel also
        // names two inputs but stays an ordinary TItemOrder.
        TItemOrder* o = slot == kSlotFirstGoods ? new TOrItemOrder : new TItemOrder;
        o->InitItem(city, row.kind, row.input1, row.input2, row.building);
        return o;
    }
    if (slot == kSlotTrainUntrained || slot == kSlotTrainTrained) {
        auto* o = new TTrainingOrder;
        o->Init(city, static_cast<int16_t>(slot == kSlotTrainUntrained ? 1 : 2));
        return o;
    }
    if (slot >= kSlotFirstMilitary && slot <= kSlotSpecialUnit) {
        const UnitOrderRow& row = kMilitaryOrders[slot - kSlotFirstMilitary];
        auto* o = new TUnitOrder;
        // A unit without horses passes -1 as its second input along with an amount of 0. The
        // fourth row, for example, orders kind 4 for 1 arms, 1 horse and a cost of 100 with
        // untrained labour.
        o->InitUnit(city, row.kind, kArms, row.arms, row.horses ? kHorses : -1, row.horses, row.cost,
                    row.level, true);
        return o;
    }
    if (slot >= kSlotFirstCivilian && slot <= kSlotLastCivilian) {
        // The civilian kind is the slot's offset in its range and also picks the cost: offset 0
        // costs 1500 and offset 8 costs 5000.
        const int16_t kind = static_cast<int16_t>(slot - kSlotFirstCivilian);
        auto* o = new TUnitOrder;
        o->InitUnit(city, kind, kPaper, kCivilianPaper, -1, 0, kCivilianCosts[kind], kLabourExpert, false);
        return o;
    }
    if (slot >= kSlotFirstShip && slot <= kSlotLastShip) {
        auto* o = new TShipOrder;
        // Slots whose table entry is class 0 still get an order object, so code walking the ship
        // slots must look at the class and not only for null.
        o->Init(city, kShipOrderClasses[slot - kSlotFirstShip]);
        return o;
    }
    if (slot == kSlotTransportCapacity) {
        auto* o = new TCapacityOrder;
        o->InitItem(city, kRailroad, kLumber, kSteel, kRailroad);
        return o;
    }
    if (slot == kSlotPowerPlant) {
        auto* o = new TPowerPlantOrder;
        o->Init(city, 0);
        return o;
    }
    // The transport and power plant tests come earlier and win for any slot that also lies in this
    // range. The building number is the slot's offset, so the expansion slots must follow the
    // order of the buildings.
    if (slot >= kSlotFirstExpansion && slot < kSlotPopGrowth) {
        const int16_t building = static_cast<int16_t>(slot - kSlotFirstExpansion);
        auto* o = new TExpansionOrder;
        o->InitItem(city, building, kLumber, kSteel, building);
        return o;
    }
    if (slot == kSlotPopGrowth) {
        auto* o = new TPopGrowthOrder;
        o->Init(city, 0);
        return o;
    }
    // TCity::Write and TCity::Read pass over a null slot without using a byte. Filling an empty
    // slot, or emptying a filled one, therefore changes the layout of a saved city.
    return nullptr;
}

// Strictly above the threshold: a state of 50 is not raised, 51 is. Without an owner nothing
// counts as raised.
bool NoticeRaised(const TCityOwner* owner, int16_t kind)
{
    return owner && owner->GetNoticeState(kind) > kNoticeRaised;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void TCity::Init(TCityOwner* owner)
{
    fOwner = owner;
    fPowerPlantBought = 0;
    fStocks.fill(0);
    fStockSupplement.fill(0);
    fComputerCounts.fill(0);
    fGoodsAllotment.fill(0);
    fArrivals.fill(0);
    for (int b = 0; b < kNumBuildings; ++b) {
        // Takes the whole capacity off both figures, as ChangeCapacity would for a loss of that
        // size: capacity 8 with 8 spare ends at 0 and 0. The spare figure must be worked out
        // before the capacity is cleared.
        fSpareCapacity[b] = Clamp16(fSpareCapacity[b] - fCapacity[b]);
        fCapacity[b] = 0;
        fBuildingRecords[b] = BuildingRec();
    }
    // Has to follow the loop, which alters every building's spare figure. Recruitment's room comes
    // from the number of provinces and not from fCapacity.
    fSpareCapacity[kRecruitment] = GetRecruitmentAllowance();
    // The two easiest levels give a person's power small mills and factories to start with.
    if (owner && owner->IsPlayedByPerson() && owner->GetDifficulty() <= 1) {
        // ChangeCapacity raises the spare figure along with the capacity, so the starting
        // buildings have their full room free at once.
        for (int16_t b : {kTextileMill, kSteelMill, kLumberMill}) ChangeCapacity(b, 2);
        for (int16_t b : {kClothingFactory, kFactory, kFurnitureFactory}) ChangeCapacity(b, 1);
    }
    fMillsIdle = 0;
    fLabourLeft = 0;
    fKind0Deliveries = 0;
    fPowerLabour = 0;
    fPopulation.reset(new TPopulationMgr);
    fPopulation->Init(this);
    MakeOrders();
    fTasks.reset(new TTaskList);
    fTasks->Setup();
    fPairs.reset(new TCityPairList);
    fProductionTurns = 0;
    fStatistics.fill(0);
    fCiviliansBuilt.fill(0);
    fShipCounts.fill(0);
    fOutputIndex = 0;
}

void TCity::MakeOrders()
{
    // All slots are emptied before the first new order is made. While the new orders are being
    // initialised, GetOrder can thus give null but never an order of the former set.
    for (auto& order : fOrders) order.reset();
    for (int slot = 0; slot < kNumOrderSlots; ++slot) fOrders[slot].reset(MakeOrder(this, slot));
}

// The city keeps ownership. The pointer dies when MakeOrders runs or when Read replaces a damaged
// order, so it should be fetched again rather than kept.
TProductionOrder* TCity::GetOrder(int slot) const
{
    return slot >= 0 && slot < kNumOrderSlots ? fOrders[slot].get() : nullptr;
}

// Only Clamp16 bounds the sum, so a stock may stand below 0 or above kMaxStock between turns.
// RunProductionTurn lifts the negative ones at its start and trims the large ones after
// production.
void TCity::AddToStock(int c, int32_t delta)
{
    if (!IsCommodity(c)) return;
    fStocks[c] = Clamp16(fStocks[c] + delta);
}

// Both figures move by the same delta, which leaves the part in use unchanged: capacity 4 with 1
// spare, raised by 2, becomes 6 with 3 spare, and 3 are still in use.
void TCity::ChangeCapacity(int16_t building, int32_t delta)
{
    if (building < 0 || building >= kNumBuildings) return;
    fCapacity[building] = Clamp16(fCapacity[building] + delta);
    fSpareCapacity[building] = Clamp16(fSpareCapacity[building] + delta);
}

int16_t TCity::GetCapitalTile() const
{
    return fCapitalTown && fOwner ? fOwner->GetTownTile(fCapitalTown) : kNoCapitalTile;
}

// ---------------------------------------------------------------------------------------------
// The turn

void TCity::ProduceSlots(int first, int last)
{
    // The last slot is included, and slots run in ascending order, so an order works with what
    // lower slots have already left behind.
    for (int slot = first; slot <= last; ++slot)
        if (TProductionOrder* order = GetOrder(slot)) order->Produce();
}

// The order of the steps matters: supplements and arrivals reach the stocks before any order
// produces, a bought power plant counts only after production, and orders are renewed once the
// population has had its turn. Military units and ships are not named here; DeliverUnitsAndShips
// produces those.
void TCity::RunProductionTurn()
{
    fProductionTurns = Clamp16(fProductionTurns + 1);
    CheckStocks();
    if (fOwner && !fOwner->IsHuman()) {
        // A supplement is a signed figure, so the stocks are checked a second time to keep a
        // negative one from leaving a stock below 0.
        for (int c = 0; c < kNumCommodities; ++c) AddToStock(c, fStockSupplement[c]);
        CheckStocks();
    }
    // Arrivals are cleared as soon as they are in stock, since they would otherwise be delivered
    // again next turn.
    for (int c = 0; c < kNumCommodities; ++c) AddToStock(c, fArrivals[c]);
    fArrivals.fill(0);

    // The goods orders add this turn's output to the index as they produce.
    const int64_t old = fOutputIndex;
    fOutputIndex = 0;
    ProduceSlots(0, kSlotTrainTrained);
    // Keeps nine tenths of the old index and adds ten times this turn's output: an old index of
    // 1000 and an output of 30 give 900 + 300 = 1200. A steady output of 30 levels off near 3000.
    // The sums are done in 64 bits because old * 9 could overflow 32.
    const int64_t decayed = old * 9 / 10 + int64_t(fOutputIndex) * 10;
    fOutputIndex = static_cast<int32_t>(std::clamp<int64_t>(decayed, INT32_MIN, INT32_MAX));

    ProduceSlots(kSlotFirstCivilian, kSlotLastCivilian);
    ProduceSlots(kSlotTransportCapacity, kSlotPopGrowth);

    if (fPowerPlantBought) {
        fPowerPlantBought = 0;
        // ChangeCapacity takes a difference, so this brings the capacity to exactly
        // kPowerPlantCapacity whatever it was before. With the flag already cleared,
        // BuyPowerPlant(false) can no longer refund this plant.
        ChangeCapacity(kPowerPlant, kPowerPlantCapacity - fCapacity[kPowerPlant]);
    }
    // Trimmed once arrivals and output are in; whatever still lies above kMaxStock here is lost.
    for (int16_t& stock : fStocks) stock = std::min(stock, kMaxStock);

    fPowerLabour = 0;
    if (fPopulation) {
        fPopulation->TurnUpdate();
        // A computer power's workers live on the consumer goods its minister set aside for them.
        if (fOwner && !fOwner->IsHuman()) fPopulation->UseGoodsAllotment(fGoodsAllotment);
    }

    // Renewed after TurnUpdate, so the orders start from the stocks and people that production has
    // left, with the power plant ahead of the goods orders.
    if (TProductionOrder* power = GetOrder(kSlotPowerPlant)) power->Renew();
    for (int slot = kSlotFirstGoods; slot <= kSlotLastGoods; ++slot)
        if (TProductionOrder* order = GetOrder(slot)) order->Renew();

    // Unused room does not pile up in these two: an allowance of 3 with 2 left starts the next
    // turn at 3, not 5.
    fSpareCapacity[kRecruitment] = GetRecruitmentAllowance();
    fSpareCapacity[kRailroad] = fCapacity[kRailroad];
    if (fOwner) fOwner->RefreshViews();
}

void TCity::UpdateIdleFlags()
{
    // A single free unit of labour does not count as left over; the flag needs at least 2.
    fLabourLeft = fPopulation && fPopulation->fFreeLabour > 1 ? 1 : 0;
    int mills = 0;
    for (int16_t b : {kTextileMill, kSteelMill, kLumberMill})
        if (fSpareCapacity[b] > 0) ++mills;
    // One mill with spare room is not enough. The flag is set when at least two of the three have
    // some, and it looks at room only, not at whether materials are there.
    fMillsIdle = mills >= 2 ? 1 : 0;
    if (fOwner) fOwner->TradeHook(fStocks.data());
}

void TCity::DeliverUnitsAndShips()
{
    for (int slot = kSlotFirstShip; slot <= kSlotLastShip; ++slot) {
        TProductionOrder* order = GetOrder(slot);
        // An order without a class delivers nothing, so it has nothing to record.
        if (!order || order->fQuantity == 0 || order->fKind == 0 || !fOwner) continue;
        // A ship class with no attack counts as a merchant. The history is recorded before
        // ProduceSlots runs, so it holds the quantity as ordered, whatever Produce then does with
        // it.
        const bool merchant = fOwner->GetShipClassAttack(order->fKind) == 0;
        fOwner->RecordHistory(merchant ? 1 : 0, order->fKind, order->fQuantity);
    }
    ProduceSlots(kSlotFirstMilitary, kSlotLastCivilian);
    ProduceSlots(kSlotFirstShip, kSlotLastShip);
}

void TCity::AddTradedGoods(const int16_t* amounts)
{
    // The caller's array must hold kNumTradedCommodities figures, fewer than AddAllGoods may read,
    // and negative ones take goods away.
    for (int c = 0; c < kNumTradedCommodities; ++c) AddToStock(c, amounts[c]);
}

void TCity::AddOwnerSupply()
{
    if (fOwner)
        for (int16_t c = 0; c < kNumCommodities; ++c) AddToStock(c, fOwner->GetDeliveredSupply(c));
    // Gems and gold are not kept as stock. Clearing them after the loop drops both what was just
    // supplied and anything held before, even when there is no owner.
    fStocks[kGems] = 0;
    fStocks[kGold] = 0;
}

void TCity::AddAllGoods(const int16_t* amounts)
{
    for (int c = 0; c < kNumCommodities; ++c) AddToStock(c, amounts[c]);
    fStocks[kGems] = 0;
    fStocks[kGold] = 0;
}

void TCity::RefreshTerritoryProduction()
{
    if (fOwner) fOwner->CollectTerritoryProduction();
}

void TCity::AddPair(int16_t a, int16_t b)
{
    if (!fPairs) return;
    uint8_t record[TCityPairList::kPairSize];
    // The two numbers are laid down as little-endian bytes, a in the first two and b in the next
    // two, so the record does not depend on the machine's byte order.
    os::StoreU16LE(record, static_cast<uint16_t>(a));
    os::StoreU16LE(record + 2, static_cast<uint16_t>(b));
    fPairs->Append(record);
}

void TCity::ClearPairs()
{
    if (fPairs) fPairs->DeleteAll();
}

int16_t TCity::MoveRawMaterials(int16_t commodity, int16_t amount)
{
    if (!fOwner || !IsCommodity(commodity)) return 0;
    // The smallest of the three limits decides: asked for 10 with 6 unmoved and room for 4, it
    // moves 4. The same figure goes to the stock and to the owner's count, which keeps the two in
    // step. A negative amount passes through as the smallest and takes goods back.
    int16_t moved =
        std::min({amount, fOwner->GetUnmovedSupply(commodity), fOwner->GetFreeTransportCapacity()});
    AddToStock(commodity, moved);
    fOwner->AddMoved(commodity, moved);
    return moved;
}

void TCity::BuyPowerPlant(bool buy)
{
    // The price is paid at once, but the capacity comes only in RunProductionTurn; until then the
    // purchase can be taken back for the full price. The flag makes a repeated call with the same
    // answer do nothing, so nobody pays or is refunded twice.
    if (buy && !fPowerPlantBought) {
        if (fOwner) fOwner->AdjustTreasury(-kPowerPlantPrice);
        fPowerPlantBought = 1;
    } else if (!buy && fPowerPlantBought) {
        if (fOwner) fOwner->AdjustTreasury(kPowerPlantPrice);
        fPowerPlantBought = 0;
    }
}

void TCity::SetBuildingRecord(int16_t building, uint8_t byte, int16_t a, int16_t b)
{
    if (building < 0 || building >= kNumBuildings) return;
    fBuildingRecords[building] = {byte, a, b};
}

uint8_t TCity::GetBuildingRecord(int16_t building, int16_t& a, int16_t& b) const
{
    if (building < 0 || building >= kNumBuildings) {
        a = b = 0;
        return 0;
    }
    a = fBuildingRecords[building].fA;
    b = fBuildingRecords[building].fB;
    return fBuildingRecords[building].fByte;
}

int16_t TCity::GetTransportCapacity() const
{
    return fOwner ? fOwner->GetTransportCapacity() : 0;
}

void TCity::SetTransportCapacity(int16_t value)
{
    if (fOwner) fOwner->SetTransportCapacity(value);
}

std::array<int16_t, kNumCommodities> TCity::GetNetDemand()
{
    std::array<int16_t, kNumCommodities> net{};
    if (fPopulation) net = fPopulation->GetDemand();
    for (int c = 0; c < kNumCommodities; ++c) {
        // A commodity without demand stays at 0, whatever its supplement.
        if (net[c] == 0) continue;
        int32_t v = net[c] - fStockSupplement[c];
        // Fish stands in for livestock: a demand of 10 with supplements of 3 livestock and 4 fish
        // leaves 3. A surplus ends at 0 and does not become a negative demand.
        if (c == kLivestock) v -= fStockSupplement[kFish];
        net[c] = Clamp16(std::max(v, 0));
    }
    return net;
}

bool TCity::IsProductionBuilding(int16_t building) const
{
    // Relies on the numbering of the buildings: whatever lies from kTextileMill to kOilRefinery
    // counts, so a building inserted between them would count too.
    return (building >= kTextileMill && building <= kOilRefinery) || building == kPowerPlant;
}

void TCity::CheckStocks()
{
    for (int16_t& stock : fStocks)
        if (stock < 0) stock = 0;
}

// ---------------------------------------------------------------------------------------------
// Figures

int16_t TCity::GetRecruitmentAllowance() const
{
    const int32_t provinces = fOwner ? fOwner->GetProvinceCount() : 0;
    // Eleven provinces allow 11 / 4 = 2 recruits, or 11 / 3 = 3 once the recruitment notice is
    // raised. The result is never below 1, even without provinces or an owner.
    const int32_t quotient = provinces / (NoticeRaised(fOwner, kNoticeRecruitment) ? 3 : 4);
    return static_cast<int16_t>(quotient < 2 ? 1 : quotient);
}

int16_t TCity::GetBuildingCapacity(int16_t building) const
{
    // Recruitment's entry in fCapacity is passed over, so the answer follows the present province
    // count at every call.
    if (building == kRecruitment) return GetRecruitmentAllowance();
    if (building < 0 || building >= kNumBuildings) return 0;
    return fCapacity[building];
}

namespace {
bool IsMill(int16_t b)
{
    return b == kTextileMill || b == kSteelMill || b == kLumberMill;
}
bool IsFactory(int16_t b)
{
    return b == kClothingFactory || b == kFactory || b == kFurnitureFactory;
}
} // namespace

int16_t TCity::GetBuildingWorkplaces(int16_t building) const
{
    // The first steps are fixed figures and larger buildings add a constant: a mill of capacity 4
    // has 8 workplaces and one of 8 has 16, while a factory of capacity 2 has 4 and one of 4 has
    // 8. An unbuilt mill still has 2, an unbuilt factory 1.
    const int32_t c = GetBuildingCapacity(building);
    if (IsMill(building) || building == kOilRefinery) {
        if (c == 0) return 2;
        if (c == 2) return 4;
        if (c == 4) return 8;
        return Clamp16(c + 8);
    }
    if (IsFactory(building)) {
        if (c == 0) return 1;
        if (c == 1) return 2;
        if (c == 2) return 4;
        return Clamp16(c + 4);
    }
    return Clamp16(c + 1);
}

int16_t TCity::GetBuildingSize(int16_t building) const
{
    // Measured in workplaces, not capacity. Mills of capacity 4, 8 and 24 have 8, 16 and 32
    // workplaces and so reach sizes 2, 3 and 4; factories reach them at capacities 2, 4 and 12.
    // The limits here and the figures in GetBuildingWorkplaces must change together.
    const int16_t w = GetBuildingWorkplaces(building);
    if (IsFactory(building)) {
        if (w < 4) return 1;
        if (w > 15) return 4;
        if (w > 7) return 3;
        return 2;
    }
    if (w < 8) return 1;
    if (w >= 32) return 4;
    if (w > 15) return 3;
    return 2;
}

int16_t TCity::GetBuildingStage(int16_t building) const
{
    // Unlike GetBuildingSize this goes by capacity, and mills and factories have a stage 0 for not
    // yet built. Mills change stage at 1, 16 and 32, factories at 1, 8 and 16.
    const int32_t c = GetBuildingCapacity(building);
    auto state = [this](int16_t kind) -> int16_t { return fOwner ? fOwner->GetNoticeState(kind) : 0; };
    if (IsMill(building)) {
        if (c == 0) return 0;
        if (c >= 32) return 3;
        return c > 15 ? 2 : 1;
    }
    if (IsFactory(building)) {
        if (c == 0) return 0;
        if (c > 15) return 3;
        return c > 7 ? 2 : 1;
    }
    switch (building) {
    case kOilRefinery:
    case kPowerPlant:
        return c > 0 ? 1 : 0;
    case kShipyard:
        return fOwner && fOwner->LocalPowerOwnsTechnology(kShipyardTechnology) ? 2 : 1;
    case kArmory:
        // The later notice is tested first so that it wins when both have been shown.
        if (state(kNoticeArmoryDone) == kNoticeShown) return 3;
        return state(kNoticeArmory) == kNoticeShown ? 2 : 1;
    case kUniversity:
        // One notice state carries all three stages: up to 50 gives 1, exactly 51 gives 2, and
        // anything higher gives 3.
        if (state(kNoticeUniversity) > kNoticeShown) return 3;
        return state(kNoticeUniversity) > kNoticeRaised ? 2 : 1;
    case kRailroad:
        return NoticeRaised(fOwner, kNoticeRailroad) ? 2 : 1;
    case kRecruitment:
        return NoticeRaised(fOwner, kNoticeRecruitment) ? 2 : 1;
    default:
        return 0; // trade school, cannery, warehouse
    }
}

int32_t TCity::GetFleetSpeedRating() const
{
    int32_t total = 0, sum = 0;
    for (int16_t cls = 0; cls < kNumShipClasses; ++cls) {
        const int32_t n = std::max<int16_t>(fShipCounts[cls], 0);
        total += n;
        if (n && fOwner) sum += n * fOwner->GetShipClassSpeed(cls);
    }
    // Average speed in tenths, rounded down: two ships of speed 3 and one of speed 4 give 10 * 10
    // / 3 = 33. No ships give 0, which also avoids dividing by zero.
    return total > 0 ? 10 * sum / total : 0;
}

int32_t TCity::GetFleetCargoRating() const
{
    int32_t total = 0, sum = 0;
    for (int16_t cls = 0; cls < kNumShipClasses; ++cls) {
        const int32_t n = std::max<int16_t>(fShipCounts[cls], 0);
        total += n;
        if (n && fOwner) sum += n * fOwner->GetShipClassCargo(cls);
    }
    // Average cargo in tenths, with half the divisor added to round to the nearest: three ships
    // carrying 8 in all give (1 + 80) / 3 = 27. Without ships the answer is 1, not 0.
    return total > 0 ? (total / 2 + 10 * sum) / total : 1;
}

int32_t TCity::LoseMerchantShips(int32_t cargo, int16_t* lost)
{
    if (!fOwner) return 0;
    // The same test serves the count and the draw below. If they differed, a draw could find no
    // ship, leave the count unchanged and keep the loop going.
    auto isMerchant = [this](int16_t cls) { return fOwner->GetShipClassAttack(cls) == 0; };
    int32_t count = 0;
    for (int16_t cls = 0; cls < kNumShipClasses; ++cls)
        if (isMerchant(cls) && fShipCounts[cls] > 0) count += fShipCounts[cls];
    int32_t lostCargo = 0;
    while (lostCargo < cargo && count > 0) {
        // Draws one ship with equal chance for each merchant, so a class is hit in proportion to
        // its numbers. With 2 ships of one class and 3 of a later one, r runs from 1 to 5 and a 3
        // falls on the later class.
        const int32_t r = RunTimeRand() % count + 1;
        int32_t running = 0;
        for (int16_t cls = 0; cls < kNumShipClasses; ++cls) {
            if (!isMerchant(cls) || fShipCounts[cls] <= 0) continue;
            running += fShipCounts[cls];
            if (running >= r) {
                --fShipCounts[cls];
                --count;
                // Losses are added to what the array holds, so the caller supplies kNumShipClasses
                // entries and clears them first if it wants this call's losses alone.
                ++lost[cls];
                lostCargo += fOwner->GetShipClassCargo(cls);
                break;
            }
        }
    }
    // The last ship taken may carry more than was still needed; the answer is held to the amount
    // asked for. It is lower only when the merchants ran out.
    return lostCargo >= cargo ? cargo : lostCargo;
}

// ---------------------------------------------------------------------------------------------
// Saved form

void TCity::Write(TStream& s) const
{
    // The order and width of the fields are the saved format, and Read takes them in the same
    // sequence. A new field needs a version test in Read, as the goods allotment at the end has.
    TObject::Write(s);
    s.WriteChar(fPowerPlantBought);
    s.WriteChar(fMillsIdle);
    s.WriteChar(fLabourLeft);
    for (const BuildingRec& r : fBuildingRecords) s.WriteChar(r.fByte);
    s.WriteShort(fFoodIdled);
    s.WriteShort(fStarved);
    s.WriteShort(fKind0Deliveries);
    s.WriteShort(fProductionTurns);
    s.WriteShort(fPowerLabour);

    // The two numbers of the building records are saved as two separate rows, not record by
    // record, so they are gathered here first.
    std::array<int16_t, kNumBuildings> first{}, second{};
    for (int b = 0; b < kNumBuildings; ++b) {
        first[b] = fBuildingRecords[b].fA;
        second[b] = fBuildingRecords[b].fB;
    }
    WriteBigEndianShorts(s, fStatistics.data(), kNumStatistics);
    WriteBigEndianShorts(s, fCiviliansBuilt.data(), kNumCivilianKinds);
    WriteBigEndianShorts(s, fShipCounts.data(), kNumShipClasses);
    WriteBigEndianShorts(s, fStocks.data(), kNumCommodities);
    WriteBigEndianShorts(s, fCapacity.data(), kNumBuildings);
    WriteBigEndianShorts(s, fSpareCapacity.data(), kNumBuildings);
    WriteBigEndianShorts(s, fComputerCounts.data(), kNumCommodities);
    WriteBigEndianShorts(s, fStockSupplement.data(), kNumCommodities);
    WriteBigEndianShorts(s, first.data(), kNumBuildings);
    WriteBigEndianShorts(s, second.data(), kNumBuildings);
    WriteBigEndianShorts(s, fArrivals.data(), kNumCommodities);
    s.WriteLong(fOutputIndex);

    // The population has no substitute when it is missing, unlike the tasks and pairs below, so
    // Init or Read must have made one before the city is written.
    fPopulation->Write(s);
    for (const auto& order : fOrders)
        if (order) order->Write(s);

    // The task list's own part is empty; the tasks follow it.
    const int32_t taskCount = fTasks ? fTasks->GetCount() : 0;
    s.WriteLong(taskCount);
    // TaskAt counts from 1, not from 0.
    for (int32_t i = 1; i <= taskCount; ++i) fTasks->TaskAt(i)->Write(s);

    if (fPairs) {
        fPairs->Write(s);
    } else {
        // An empty list is written in place of a missing one, since Read expects a list here in
        // any case.
        TCityPairList().Write(s);
    }
    WriteBigEndianShorts(s, fGoodsAllotment.data(), int(fGoodsAllotment.size()));
}

void TCity::Read(TStream& s)
{
    const int32_t version = EffectiveReadVersion();
    // Older saves hold one building and one order slot fewer. The last of each is then not read
    // and keeps what the city had before the call, so Init should come first.
    const int buildings = version >= kVersionRecruitmentAllowance ? kNumBuildings : kNumBuildings - 1;
    const int orders = version >= kVersionRecruitmentAllowance ? kNumOrderSlots : kNumOrderSlots - 1;

    TObject::Read(s);
    fPowerPlantBought = s.ReadChar();
    fMillsIdle = s.ReadChar();
    fLabourLeft = s.ReadChar();
    for (int b = 0; b < buildings; ++b) fBuildingRecords[b].fByte = s.ReadChar();
    fFoodIdled = s.ReadShort();
    fStarved = s.ReadShort();
    fKind0Deliveries = s.ReadShort();
    fProductionTurns = s.ReadShort();
    fPowerLabour = s.ReadShort();

    std::array<int16_t, kNumBuildings> first{}, second{};
    for (int b = 0; b < kNumBuildings; ++b) {
        // Filled from the present records, so a building that an older save lacks gets its own
        // figures back below instead of zeros.
        first[b] = fBuildingRecords[b].fA;
        second[b] = fBuildingRecords[b].fB;
    }
    ReadBigEndianShorts(s, fStatistics.data(), kNumStatistics);
    ReadBigEndianShorts(s, fCiviliansBuilt.data(), kNumCivilianKinds);
    ReadBigEndianShorts(s, fShipCounts.data(), kNumShipClasses);
    ReadBigEndianShorts(s, fStocks.data(), kNumCommodities);
    ReadBigEndianShorts(s, fCapacity.data(), buildings);
    ReadBigEndianShorts(s, fSpareCapacity.data(), buildings);
    ReadBigEndianShorts(s, fComputerCounts.data(), kNumCommodities);
    ReadBigEndianShorts(s, fStockSupplement.data(), kNumCommodities);
    ReadBigEndianShorts(s, first.data(), buildings);
    ReadBigEndianShorts(s, second.data(), buildings);
    ReadBigEndianShorts(s, fArrivals.data(), kNumCommodities);
    for (int b = 0; b < kNumBuildings; ++b) {
        fBuildingRecords[b].fA = first[b];
        fBuildingRecords[b].fB = second[b];
    }
    fOutputIndex = version >= kVersionOutputIndex ? s.ReadLong() : 0;

    if (!fPopulation) {
        fPopulation.reset(new TPopulationMgr);
        fPopulation->Init(this);
    }
    fPopulation->Read(s);
    for (int slot = 0; slot < orders; ++slot) {
        TProductionOrder* order = GetOrder(slot);
        if (!order) continue;
        order->Read(s);
        if (!order->IsSound()) {
            // A damaged order would index outside the tables; put back a fresh one.
            s.SetFailed();
            // The damaged order has already taken its bytes from the stream, so the orders after
            // it are still read from the right place.
            fOrders[slot].reset(MakeOrder(this, slot));
        }
    }

    if (!fTasks) fTasks.reset(new TTaskList);
    // Reading replaces the tasks of a city already in use and does not add to them.
    fTasks->FreeAll();
    const int32_t taskCount = s.ReadLong();
    if (taskCount < 0 || taskCount > kMaxTasks) {
        s.SetFailed();
    } else {
        // Stopping at the first failure keeps a cut-off file with a large count from filling the
        // list with blank tasks.
        for (int32_t i = 0; i < taskCount && !s.Failed(); ++i) {
            // The tag is taken here to choose the class, so task->Read begins just after it. Any
            // value other than kCityTaskTag makes a TShipBuildingTask.
            const uint8_t tag = s.ReadChar();
            TCityTask* task = tag == kCityTaskTag ? new TCityTask : new TShipBuildingTask;
            task->Init(0, this, 0);
            task->Read(s);
            fTasks->AddTask(task);
        }
    }

    if (!fPairs) fPairs.reset(new TCityPairList);
    fPairs->Read(s);
    // Cleared before the version test, so an older save does not leave the allotment of the city's
    // former state in place.
    fGoodsAllotment.fill(0);
    if (version >= kVersionGoodsAllotment) {
        ReadBigEndianShorts(s, fGoodsAllotment.data(), int(fGoodsAllotment.size()));
        // A damaged figure would put goods into the stocks that were never taken from them.
        for (int16_t& given : fGoodsAllotment)
            if (given < 0 || given > kMaxGoodsAllotment) {
                given = 0;
                s.SetFailed();
            }
    }
}
