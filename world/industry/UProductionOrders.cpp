// Production orders: maxima, commitment of inputs, delivery and renewal of each order family.
#include "world/industry/UProductionOrders.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"
#include "world/industry/UPopulation.h"

// Runs the orders of an industry, which are paid for when their quantity is set and delivered
// later. SetQuantity checks the new quantity against GetMaxQuantity and passes it with its change
// to Commit, where a negative change refunds. Produce or Build then delivers without charging
// materials again, and goods and power orders use Renew to commit their standing wish anew. Orders
// share the city's stocks and capacity and the population's labour, so a maximum holds only until
// another order commits. Goods orders also record held inputs in fReserved, which their maximum
// counts together with the stock.
const os::RuntimeClass TProductionOrder::kRuntimeClass = os::DeclareClass<TProductionOrder, TObject>("TProductionOrder");
static const os::ClassRegistrar sRegisterTProductionOrder(TProductionOrder::kRuntimeClass);
const os::RuntimeClass TItemOrder::kRuntimeClass = os::DeclareClass<TItemOrder, TProductionOrder>("TItemOrder");
static const os::ClassRegistrar sRegisterTItemOrder(TItemOrder::kRuntimeClass);
const os::RuntimeClass TOrItemOrder::kRuntimeClass = os::DeclareClass<TOrItemOrder, TItemOrder>("TOrItemOrder");
static const os::ClassRegistrar sRegisterTOrItemOrder(TOrItemOrder::kRuntimeClass);
const os::RuntimeClass TCapacityOrder::kRuntimeClass = os::DeclareClass<TCapacityOrder, TItemOrder>("TCapacityOrder");
static const os::ClassRegistrar sRegisterTCapacityOrder(TCapacityOrder::kRuntimeClass);
const os::RuntimeClass TExpansionOrder::kRuntimeClass = os::DeclareClass<TExpansionOrder, TItemOrder>("TExpansionOrder");
static const os::ClassRegistrar sRegisterTExpansionOrder(TExpansionOrder::kRuntimeClass);
const os::RuntimeClass TUnitOrder::kRuntimeClass = os::DeclareClass<TUnitOrder, TProductionOrder>("TUnitOrder");
static const os::ClassRegistrar sRegisterTUnitOrder(TUnitOrder::kRuntimeClass);
const os::RuntimeClass TPowerPlantOrder::kRuntimeClass = os::DeclareClass<TPowerPlantOrder, TProductionOrder>("TPowerPlantOrder");
static const os::ClassRegistrar sRegisterTPowerPlantOrder(TPowerPlantOrder::kRuntimeClass);
const os::RuntimeClass TTrainingOrder::kRuntimeClass = os::DeclareClass<TTrainingOrder, TProductionOrder>("TTrainingOrder");
static const os::ClassRegistrar sRegisterTTrainingOrder(TTrainingOrder::kRuntimeClass);
const os::RuntimeClass TFoodProcessingOrder::kRuntimeClass = os::DeclareClass<TFoodProcessingOrder, TProductionOrder>("TFoodProcessingOrder");
static const os::ClassRegistrar sRegisterTFoodProcessingOrder(TFoodProcessingOrder::kRuntimeClass);
const os::RuntimeClass TPopGrowthOrder::kRuntimeClass = os::DeclareClass<TPopGrowthOrder, TProductionOrder>("TPopGrowthOrder");
static const os::ClassRegistrar sRegisterTPopGrowthOrder(TPopGrowthOrder::kRuntimeClass);
const os::RuntimeClass TShipOrder::kRuntimeClass = os::DeclareClass<TShipOrder, TProductionOrder>("TShipOrder");
static const os::ClassRegistrar sRegisterTShipOrder(TShipOrder::kRuntimeClass);

namespace {

constexpr int32_t kMaxTrainingQuantity = 99;
constexpr int32_t kNoWorkerLimit = 9999;
// A ship class that needs no materials gets this maximum.
constexpr int32_t kNoShipMaterialLimit = 10000;
constexpr int32_t kLabourPerGoodsUnit = 2;
constexpr int32_t kLabourPerFuel = 6;
constexpr int16_t kNoticeNavy = 0;
constexpr int16_t kNoticeArmy = 1;
constexpr int16_t kNoticeVeterans = 6;
constexpr int16_t kNoticeExperts = 7;
constexpr int16_t kNoticePending = 50;
constexpr int16_t kNoticeShown = 51;

// Per ship of classes 0-13: lumber, fabric, arms, steel, coal, fuel.
constexpr int16_t kShipNeeds[kNumShipClasses][6] = {
    {0, 0, 0, 0, 0, 0},  {4, 2, 0, 0, 0, 0},   {7, 3, 0, 0, 0, 0},    {5, 2, 2, 0, 0, 0},
    {8, 3, 5, 0, 0, 0},  {6, 0, 0, 2, 10, 0},  {6, 2, 0, 0, 0, 0},    {6, 0, 3, 0, 10, 0},
    {4, 0, 6, 4, 10, 0}, {8, 0, 15, 10, 20, 0}, {0, 0, 0, 8, 20, 0},  {2, 0, 8, 6, 20, 0},
    {0, 0, 24, 30, 0, 20}, {0, 0, 18, 22, 0, 20},
};

// -1 marks an unused input.
bool IsInputOrNone(int16_t c) { return c == -1 || IsCommodity(c); }

// Raises notice `kind` by the bands of a growing figure, unless it is pending already. Each band
// is {low, high, level}: figure in [low, high] and the notice's last level below `level`.
struct AlertBand {
    int32_t low, high;
    int16_t level;
};

// Bands are tried in order and the first that holds the figure decides, whether or not it raises a
// notice. A figure outside the bands raises none.
void RaiseGrowthNotice(TCityOwner& owner, int16_t kind, int32_t figure, const AlertBand (&bands)[6])
{
    const int16_t state = owner.GetNoticeState(kind);
    if (state == kNoticePending) return;
    // A shown notice is coded as 51 plus its level. An army of 75 lies in the band of level 3;
    // state 53 means level 2 was shown, so level 3 is due.
    const int32_t shownLevel = state == 0 ? 0 : state - kNoticeShown;
    for (const AlertBand& band : bands) {
        if (figure >= band.low && figure <= band.high) {
            // The first band asks for a notice never shown; the others for a lower level.
            const bool due = band.level == 1 ? shownLevel == 0 : shownLevel < band.level;
            if (due) owner.SetAlert(kind, band.level);
            return;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The base

void TProductionOrder::Init(TCity* city, int16_t kind)
{
    fCity = city;
    // A borrowed pointer: the city keeps ownership of its population.
    fPopulation = city ? city->fPopulation.get() : nullptr;
    fKind = kind;
    fQuantity = 0;
    fReserved.fill(0);
    fLabourUsed = 0;
    fLimit = kLimitMaterials;
    fTotalProduced = 0;
}

// Commit is given the difference so that only the change is charged: going from 4 to 7 calls
// Commit(7, 3), going from 4 to 2 calls Commit(2, -2). A quantity below zero or above the maximum
// is refused before anything moves.
bool TProductionOrder::SetQuantity(int16_t q)
{
    if (q < 0 || q > GetMaxQuantity()) return false;
    const int16_t old = fQuantity;
    fQuantity = q;
    if (!Commit(q, q - old)) {
        // Only the quantity is put back, so a Commit that refuses must do so before it touches
        // stocks, labour or money.
        fQuantity = old;
        return false;
    }
    if (fCity && fCity->fOwner) fCity->fOwner->RefreshViews();
    return true;
}

// Without an override an order accepts no quantity but zero.
int32_t TProductionOrder::GetMaxQuantity() { return 0; }

// Returns a reference into the city's stock, so the order needs its city before a maximum is asked
// for.
int16_t& TProductionOrder::Stock(int c) { return fCity->Stock(c); }
int16_t TProductionOrder::FreeLabour() const { return fPopulation ? fPopulation->fFreeLabour : 0; }
int32_t TProductionOrder::Treasury() const
{
    return fCity && fCity->fOwner ? fCity->fOwner->GetTreasury() : 0;
}
bool TProductionOrder::OwnerIsHuman() const { return fCity && fCity->fOwner && fCity->fOwner->IsHuman(); }
int32_t TProductionOrder::SpendableMoney() const
{
    const int64_t credit = fCity && fCity->fOwner ? fCity->fOwner->GetCreditLimit() : 0;
    // A hundredth of the credit limit counts as spendable: a treasury of 500 and credit of 20000
    // give 700. The sum is made in 64 bits and a debt beyond the credit share gives 0, so the
    // maxima divided from it are not negative.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(Treasury()) + credit / 100, 0, INT32_MAX));
}

void TProductionOrder::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fKind);
    s.WriteShort(fQuantity);
    s.WriteShort(fLimit);
    // fKind goes into the record twice and Read takes it twice; removing either would shift the
    // fields that follow. fLabourUsed is not saved.
    s.WriteShort(fKind);
    for (int16_t r : fReserved) s.WriteShort(r);
    s.WriteLong(fTotalProduced);
}

void TProductionOrder::Read(TStream& s)
{
    TObject::Read(s);
    fKind = s.ReadShort();
    fQuantity = s.ReadShort();
    fLimit = s.ReadShort();
    fKind = s.ReadShort();
    for (int16_t& r : fReserved) r = s.ReadShort();
    fTotalProduced = s.ReadLong();
}

// ---------------------------------------------------------------------------------------------
// Goods

void TItemOrder::InitItem(TCity* city, int16_t kind, int16_t input1, int16_t input2, int16_t building)
{
    Init(city, kind);
    fInput1 = input1;
    fInput2 = input2;
    fBuilding = building;
    fWanted = 0;
}

int32_t TItemOrder::MaterialsMaximum()
{
    const bool has1 = fInput1 >= 0;
    const bool has2 = fInput2 >= 0;
    // What this order already holds counts as available, because the result is a total quantity
    // and not an increase.
    const int32_t in1 = has1 ? fReserved[fInput1] + Stock(fInput1) : 0;
    const int32_t in2 = has2 ? fReserved[fInput2] + Stock(fInput2) : 0;
    if (has1 && has2) return std::min(in1, in2);
    // A single input is used two to a unit, two inputs one of each: 5 reserved and 7 in stock make
    // 6 units alone, but 12 beside an ample second input.
    if (has1) return in1 / 2;
    if (has2) return in2 / 2;
    return kNoWorkerLimit;
}

int32_t TItemOrder::GetMaxQuantity()
{
    // Capacity and labour taken by the present quantity are added back in. With 4 spare, quantity
    // 2, 6 free labour and ample materials, capacity allows 6 and labour 3 + 2 = 5, so the answer
    // is 5 with kLimitLabour. The comparisons are strict, so on a tie the earlier reason stays in
    // fLimit.
    int32_t best = fCity->fSpareCapacity[fBuilding] + fQuantity;
    fLimit = kLimitCapacity;
    const int32_t labour = FreeLabour() / kLabourPerGoodsUnit + fQuantity;
    if (labour < best) {
        best = labour;
        fLimit = kLimitLabour;
    }
    const int32_t materials = MaterialsMaximum();
    if (materials < best) {
        best = materials;
        fLimit = kLimitMaterials;
    }
    return best;
}

void TItemOrder::CommitMaterials(int32_t d)
{
    const bool twoInputs = fInput1 >= 0 && fInput2 >= 0;
    // Raising by 3 moves 3 of each of two inputs, or 6 of a single one, from stock to reserve; a
    // negative d moves them back.
    const int32_t each = twoInputs ? d : 2 * d;
    for (int16_t c : {fInput1, fInput2}) {
        if (c < 0) continue;
        fCity->AddToStock(c, -each);
        fReserved[c] = Clamp16(fReserved[c] + each);
    }
}

void TItemOrder::CommitLabourAndCapacity(int32_t q, int32_t d)
{
    if (fPopulation) fPopulation->fFreeLabour = Clamp16(fPopulation->fFreeLabour - kLabourPerGoodsUnit * d);
    fLabourUsed = Clamp16(fLabourUsed + kLabourPerGoodsUnit * d);
    // Spare capacity falls with the quantity and is given back by Produce.
    fCity->fSpareCapacity[fBuilding] = Clamp16(fCity->fSpareCapacity[fBuilding] - d);
    // Each commitment becomes the standing wish, so Renew has to restore the wish after settling
    // for less.
    fWanted = static_cast<int16_t>(q);
}

bool TItemOrder::Commit(int32_t q, int32_t d)
{
    CommitMaterials(d);
    CommitLabourAndCapacity(q, d);
    return true;
}

void TItemOrder::Produce()
{
    const int16_t q = fQuantity;
    // The machines are free again, while the inputs left the stock at commitment and here just
    // leave the reserve. fQuantity is kept: Renew starts from it. The labour is not returned, as
    // the population reckons it anew each turn.
    fCity->fSpareCapacity[fBuilding] = Clamp16(fCity->fSpareCapacity[fBuilding] + q);
    fCity->AddToStock(fKind, q);
    fCity->fOutputIndex = static_cast<int32_t>(std::clamp<int64_t>(int64_t(fCity->fOutputIndex) + q, INT32_MIN, INT32_MAX));
    if (fInput1 >= 0) fReserved[fInput1] = 0;
    if (fInput2 >= 0) fReserved[fInput2] = 0;
    fLabourUsed = 0;
    fTotalProduced = static_cast<int32_t>(std::clamp<int64_t>(int64_t(fTotalProduced) + q, INT32_MIN, INT32_MAX));
}

void TItemOrder::Renew()
{
    // The maximum is taken while the quantity still holds last turn's value: only its materials
    // figure is exact then, so only a shortage of materials lowers the order below the wish.
    const int32_t m = GetMaxQuantity();
    // SetQuantity asks for the maximum again and so overwrites fLimit; the reason found here must
    // be saved first.
    const int16_t limit = fLimit;
    const int16_t wish = fWanted;
    // From zero the difference equals the whole quantity, so inputs, labour and capacity are paid
    // in full for the new turn.
    fQuantity = 0;
    if (m < wish && limit == kLimitMaterials) {
        SetQuantity(Clamp16(m));
        // With a wish of 10 and materials for 6, the order runs at 6 but still wants 10 next time.
        fWanted = wish;
    } else {
        // If capacity or labour makes SetQuantity refuse, the quantity stays at 0 and fWanted
        // still holds the wish.
        SetQuantity(wish);
    }
}

void TItemOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    const bool twoInputs = fInput1 >= 0 && fInput2 >= 0;
    // The same input rule as CommitMaterials: q of each of two, or twice q of one.
    for (int16_t c : {fInput1, fInput2})
        if (c >= 0) record[c] = Clamp16(twoInputs ? q : 2 * q);
    record[kReqLabour] = Clamp16(kLabourPerGoodsUnit * q);
}

void TItemOrder::Write(TStream& s) const
{
    TProductionOrder::Write(s);
    s.WriteShort(fWanted);
    s.WriteShort(fInput1);
    s.WriteShort(fInput2);
    s.WriteShort(fBuilding);
}

void TItemOrder::Read(TStream& s)
{
    TProductionOrder::Read(s);
    fWanted = s.ReadShort();
    fInput1 = s.ReadShort();
    fInput2 = s.ReadShort();
    fBuilding = s.ReadShort();
}

bool TItemOrder::IsSound() const
{
    // These numbers index the stock, reserve and capacity arrays, and the output commodity is
    // fKind itself, so values out of range must not reach Produce or Commit.
    return IsCommodity(fKind) && IsInputOrNone(fInput1) && IsInputOrNone(fInput2) && fBuilding >= 0 &&
           fBuilding < kNumBuildings;
}

// ---------------------------------------------------------------------------------------------
// Fabric from either fibre

int32_t TOrItemOrder::MaterialsMaximum()
{
    int32_t fibres = 0;
    for (int16_t c : {fInput1, fInput2})
        if (c >= 0) fibres += fReserved[c] + Stock(c);
    // Any mix of the fibres will do, so the stocks are pooled: 3 of one and 4 of the other make 3
    // units.
    return fibres / 2;
}

void TOrItemOrder::CommitMaterials(int32_t d)
{
    // With one fibre there is nothing to balance; the base takes two of it per unit.
    if (fInput1 < 0 || fInput2 < 0) {
        TItemOrder::CommitMaterials(d);
        return;
    }
    // Two fibres a unit, one of each while both last; lowering returns them the same way.
    const bool raise = d >= 0;
    const int32_t n = raise ? d : -d;
    // Raising draws on the stocks, lowering on the reserves, so the same arithmetic serves both
    // directions.
    const int32_t have1 = raise ? Stock(fInput1) : fReserved[fInput1];
    const int32_t have2 = raise ? Stock(fInput2) : fReserved[fInput2];
    int32_t take1 = n, take2 = n;
    // The scarcer fibre is used up and the other covers the rest. For 5 units with 2 of the first
    // and 20 of the second, 2 and 8 are taken, still 10 in total. On a raise the other is
    // sufficient because the maximum ensured two fibres per unit.
    if (have1 < n) {
        take1 = std::max(have1, 0);
        take2 = 2 * n - take1;
    } else if (have2 < n) {
        take2 = std::max(have2, 0);
        take1 = 2 * n - take2;
    }
    // Stock and reserve move by equal and opposite amounts, so that lowering can find what raising
    // took.
    const int32_t sign = raise ? 1 : -1;
    fCity->AddToStock(fInput1, -sign * take1);
    fCity->AddToStock(fInput2, -sign * take2);
    fReserved[fInput1] = Clamp16(fReserved[fInput1] + sign * take1);
    fReserved[fInput2] = Clamp16(fReserved[fInput2] + sign * take2);
}

// States the even split of one of each fibre per unit, although Commit accepts other mixes.
void TOrItemOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    for (int16_t c : {fInput1, fInput2})
        if (c >= 0) record[c] = Clamp16(q);
    record[kReqLabour] = Clamp16(kLabourPerGoodsUnit * q);
}

// ---------------------------------------------------------------------------------------------
// Transport capacity and building expansions

void TCapacityOrder::Produce()
{
    if (fCity->fOwner)
        fCity->SetTransportCapacity(Clamp16(fCity->GetTransportCapacity() + fQuantity));
    // Clearing the wish makes the order a single delivery: the inherited Renew then asks for 0.
    fWanted = 0;
    fQuantity = 0;
    if (fInput1 >= 0) fReserved[fInput1] = 0;
    if (fInput2 >= 0) fReserved[fInput2] = 0;
    fLabourUsed = 0;
}

int32_t TExpansionOrder::GetMaxQuantity()
{
    // Neither labour nor spare capacity holds back an expansion. Totals of 8 and 5, reserves
    // included, allow 5.
    fLimit = kLimitMaterials;
    int32_t best = kNoWorkerLimit;
    for (int16_t c : {fInput1, fInput2})
        if (c >= 0) best = std::min<int32_t>(best, fReserved[c] + Stock(c));
    return best;
}

bool TExpansionOrder::Commit(int32_t q, int32_t d)
{
    // Replaces the base commitment so that no labour or capacity is taken; the wish is still
    // recorded for Renew.
    CommitMaterials(d);
    fWanted = static_cast<int16_t>(q);
    return true;
}

void TExpansionOrder::Produce()
{
    // The quantity is the change in capacity itself; the inputs were paid for when it was ordered.
    fCity->ChangeCapacity(fBuilding, fQuantity);
    fWanted = 0;
    fQuantity = 0;
    if (fInput1 >= 0) fReserved[fInput1] = 0;
    if (fInput2 >= 0) fReserved[fInput2] = 0;
}

void TExpansionOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    for (int16_t c : {fInput1, fInput2})
        if (c >= 0) record[c] = Clamp16(std::max(q, 0));
}

// ---------------------------------------------------------------------------------------------
// Units

void TUnitOrder::InitUnit(TCity* city, int16_t kind, int16_t input1, int16_t amount1, int16_t input2,
                          int16_t amount2, int16_t cost, int16_t labourLevel, bool military)
{
    Init(city, kind);
    fInput1 = input1;
    fInput1Amount = amount1;
    fInput2 = input2;
    fInput2Amount = amount2;
    fCost = cost;
    fLabourLevel = labourLevel;
    fMilitary = military ? 1 : 0;
}

// The row runs kind, first input, its amount, second input, its amount, cost, labour level;
// fMilitary stays as it was. Change the kind while the quantity is 0, because a later refund uses
// the prices then in force and not those that were paid.
void TUnitOrder::SetKind(const int16_t (&row)[7])
{
    fKind = row[0];
    fInput1 = row[1];
    fInput1Amount = row[2];
    fInput2 = row[3];
    fInput2Amount = row[4];
    fCost = row[5];
    fLabourLevel = row[6];
}

int32_t TUnitOrder::GetMaxQuantity()
{
    const int32_t labour = FreeLabour();
    const TLaborPool* available = fPopulation ? &fPopulation->fAvailable : nullptr;
    int32_t best;
    switch (fLabourLevel) {
    case kLabourUntrained: best = std::min<int32_t>(labour, available ? available->fUntrained : 0); break;
    case kLabourTrained: best = std::min<int32_t>(labour / 2, available ? available->fTrained : 0); break;
    case kLabourExpert: best = std::min<int32_t>(labour / 4, available ? available->fExpert : 0); break;
    default: best = kNoWorkerLimit; break;
    }
    fLimit = kLimitLabour;
    // An input with no amount per unit sets no limit.
    for (auto [c, amount] : {std::pair{fInput1, fInput1Amount}, std::pair{fInput2, fInput2Amount}}) {
        if (c < 0 || amount <= 0) continue;
        const int32_t byStock = Stock(c) / amount;
        if (byStock < best) {
            best = byStock;
            fLimit = kLimitMaterials;
        }
    }
    // Money bounds a human owner alone; Commit charges the treasury of any owner.
    if (OwnerIsHuman() && fCost != 0) {
        const int32_t byMoney = SpendableMoney() / fCost;
        if (byMoney < best) {
            best = byMoney;
            fLimit = kLimitMoney;
        }
    }
    // best counts additional units, as the present quantity has already been paid for.
    return fQuantity + best;
}

bool TUnitOrder::Commit(int32_t q, int32_t d)
{
    if (fInput1 >= 0) fCity->AddToStock(fInput1, -d * fInput1Amount);
    if (fInput2 >= 0) fCity->AddToStock(fInput2, -d * fInput2Amount);
    // Workers leave the workforce at commitment, not at delivery, and a negative d brings them
    // back. The maximum has checked that the level holds enough, so the take need not climb to
    // more skilled workers.
    if (fPopulation && fLabourLevel != kLabourNone) fPopulation->RemoveWorkers(fLabourLevel, d);
    if (fCity->fOwner) fCity->fOwner->AdjustTreasury(-d * fCost);
    return true;
}

void TUnitOrder::Produce()
{
    const int16_t q = fQuantity;
    // An empty order must leave no history entry and no delivery count.
    if (q == 0) return;
    TCityOwner* owner = fCity->fOwner;
    const int16_t tile = fCity->GetCapitalTile();
    if (owner && fMilitary) {
        static constexpr AlertBand kArmyBands[6] = {
            {15, 39, 1}, {40, 69, 2}, {70, 119, 3}, {120, 169, 4}, {220, 269, 5}, {270, 319, 6},
        };
        // Read once before the loop, so units of one batch are alike: veterans if notice 6 has
        // been shown.
        const bool veteran = owner->GetNoticeState(kNoticeVeterans) >= kNoticeShown;
        for (int i = 0; i < q; ++i) {
            owner->CreateMilitaryUnit(fKind, tile, veteran);
            RaiseGrowthNotice(*owner, kNoticeArmy, owner->GetArmySize(), kArmyBands);
        }
    } else if (owner) {
        // The bound protects the per-kind counters from a kind outside the civilian range.
        if (fKind >= 0 && fKind < kNumCivilianKinds)
            fCity->fCiviliansBuilt[fKind] = Clamp16(fCity->fCiviliansBuilt[fKind] + q);
        constexpr int16_t kDevelopmentKind = 4;   // looks for its tile in the other way
        for (int i = 0; i < q; ++i) {
            const int16_t placed = owner->FindPlacementTile(tile, fKind == kDevelopmentKind ? 1 : 0);
            // Each unit looks for its own tile; a negative answer creates none.
            if (placed >= 0) owner->CreateCivilianUnit(fKind, placed);
        }
    }
    // The history category is 3 for military units and 2 for civilians.
    if (owner) owner->RecordHistory(fMilitary ? 3 : 2, fKind, q);
    // Units are not ordered again by themselves; a new quantity must be set and paid for.
    fQuantity = 0;
    // Counts deliveries and not units: a batch of 3 adds 1.
    if (!fMilitary && fKind == 0) fCity->fKind0Deliveries = Clamp16(fCity->fKind0Deliveries + 1);
}

void TUnitOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    // Needs grow with the amount per unit: 4 units at 3 each ask for 12.
    if (fInput1 >= 0) record[fInput1] = Clamp16(q * fInput1Amount);
    if (fInput2 >= 0) record[fInput2] = Clamp16(q * fInput2Amount);
    const int entry = fLabourLevel == kLabourTrained ? kReqTrained
                      : fLabourLevel == kLabourExpert ? kReqExpert
                                                      : kReqUntrained;
    record[entry] = Clamp16(q);
}

void TUnitOrder::Write(TStream& s) const
{
    TProductionOrder::Write(s);
    // Both inputs come before both amounts here, unlike in InitUnit; Read keeps to this order.
    s.WriteShort(fInput1);
    s.WriteShort(fInput2);
    s.WriteShort(fInput1Amount);
    s.WriteShort(fInput2Amount);
    s.WriteShort(fCost);
    s.WriteShort(fLabourLevel);
    s.WriteChar(fMilitary);
}

void TUnitOrder::Read(TStream& s)
{
    TProductionOrder::Read(s);
    fInput1 = s.ReadShort();
    fInput2 = s.ReadShort();
    fInput1Amount = s.ReadShort();
    fInput2Amount = s.ReadShort();
    fCost = s.ReadShort();
    fLabourLevel = s.ReadShort();
    fMilitary = s.ReadChar();
}

bool TUnitOrder::IsSound() const
{
    // The level chooses a worker pool. A negative amount or cost would turn a purchase into a gain
    // in Commit, so neither passes.
    const bool level = fLabourLevel == kLabourNone || fLabourLevel == kLabourUntrained ||
                       fLabourLevel == kLabourTrained || fLabourLevel == kLabourExpert;
    return IsInputOrNone(fInput1) && IsInputOrNone(fInput2) && fInput1Amount >= 0 && fInput2Amount >= 0 &&
           fCost >= 0 && level;
}

// ---------------------------------------------------------------------------------------------
// Power plant

int32_t TPowerPlantOrder::GetMaxQuantity() { return fQuantity + kLabourPerFuel * Stock(kFuel); }

// The quantity is labour, at 6 for each fuel: 3 fuel in stock allow 18 more. Lowering by 12 while
// 8 labour is free is refused, and this happens before any change, as SetQuantity's rollback
// requires.
bool TPowerPlantOrder::Commit(int32_t q, int32_t d)
{
    // Power already spent on orders cannot be taken back.
    if (FreeLabour() < -d) return false;
    fWanted = static_cast<int16_t>(q);
    // Raising by 12 burns 2 fuel and lowering by 6 returns 1; the division drops any part of 6.
    fCity->AddToStock(kFuel, -(d / kLabourPerFuel));
    fCity->fPowerLabour = static_cast<int16_t>(q);
    if (fPopulation) {
        // Labour moves by the difference from what the population holds and not by d. After
        // TurnUpdate has cleared that figure, the full output is added again.
        const int16_t previous = fPopulation->fPowerLabour;
        fPopulation->fPowerLabour = static_cast<int16_t>(q);
        fPopulation->fFreeLabour = Clamp16(fPopulation->fFreeLabour + q - previous);
    }
    return true;
}

void TPowerPlantOrder::Renew()
{
    const int32_t m = GetMaxQuantity();
    // Saved because Commit overwrites fWanted with whatever quantity is set below.
    const int16_t wish = fWanted;
    fQuantity = 0;
    if (m >= wish) {
        SetQuantity(wish);
    } else {
        SetQuantity(Clamp16(m));
        // A wish of 30 cut to 18 by lack of fuel remains 30 for later turns.
        fWanted = wish;
    }
}

void TPowerPlantOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    record[kFuel] = Clamp16(kLabourPerFuel * q);
}

void TPowerPlantOrder::Write(TStream& s) const
{
    TProductionOrder::Write(s);
    s.WriteShort(fWanted);
}

void TPowerPlantOrder::Read(TStream& s)
{
    TProductionOrder::Read(s);
    // Follows the base fields, as in Write.
    fWanted = s.ReadShort();
}

// ---------------------------------------------------------------------------------------------
// Training

int32_t TTrainingOrder::GetMaxQuantity()
{
    // Kind 2 trains experts from trained workers; the other kind trains untrained ones. This
    // choice sets every price below.
    const bool toExpert = fKind == 2;
    const int32_t labour = FreeLabour();
    const TLaborPool* available = fPopulation ? &fPopulation->fAvailable : nullptr;
    // A trainee gives up his own labour for the turn, 2 for a trained worker and 1 for an
    // untrained one, so both the labour and the workers must be there.
    int32_t best = toExpert ? std::min<int32_t>(labour / 2, available ? available->fTrained : 0)
                            : std::min<int32_t>(labour, available ? available->fUntrained : 0);
    fLimit = kLimitLabour;
    if (OwnerIsHuman()) {
        // The fee is 1000 for an expert and 100 for a trained worker, the same as Commit charges.
        const int32_t byMoney = SpendableMoney() / (toExpert ? 1000 : 100);
        if (byMoney < best) {
            best = byMoney;
            fLimit = kLimitMoney;
        }
    }
    // With 9 free labour, 10 trained workers and 6 paper, an order for experts gets 4 by labour
    // but 3 by paper, and the limit becomes materials.
    const int32_t byPaper = Stock(kPaper) / (toExpert ? 2 : 1);
    if (byPaper < best) {
        best = byPaper;
        fLimit = kLimitMaterials;
    }
    // The cap covers the whole order, including the part already set.
    return std::min(fQuantity + best, kMaxTrainingQuantity);
}

bool TTrainingOrder::Commit(int32_t q, int32_t d)
{
    const bool toExpert = fKind == 2;
    fCity->AddToStock(kPaper, -(toExpert ? 2 * d : d));
    if (fCity->fOwner) fCity->fOwner->AdjustTreasury(-(toExpert ? 1000 : 100) * d);
    // Trainees are withheld from other orders but remain in fAll with their old skill until
    // Produce; lowering the order frees them again.
    if (fPopulation) fPopulation->TakeFromAvailable(toExpert ? kLabourTrained : kLabourUntrained, d);
    return true;
}

void TTrainingOrder::Produce()
{
    const int16_t q = fQuantity;
    if (fPopulation) {
        TLaborPool& all = fPopulation->fAll;
        if (fKind == 2) {
            if (TCityOwner* owner = fCity->fOwner) {
                const int16_t state = owner->GetNoticeState(kNoticeExperts);
                // The trainees are not yet among the experts, so q is added: 8 experts and 2
                // trainees pass the mark of 9.
                if (all.fExpert + q > 9 && state < kNoticePending)
                    owner->SetAlert(kNoticeExperts, 2);
                else if (all.fExpert + q > 29 && state <= kNoticeShown)
                    owner->SetAlert(kNoticeExperts, 3);
            }
            // Only workers still in the workforce can be trained.
            const int16_t moved = std::clamp<int16_t>(q, 0, std::max<int16_t>(all.fTrained, 0));
            // Only fAll changes skill here. The available pool follows when TurnUpdate copies fAll
            // over it, and the head count is unaffected.
            all.fTrained = static_cast<int16_t>(all.fTrained - moved);
            all.fExpert = Clamp16(all.fExpert + moved);
        } else {
            const int16_t moved = std::clamp<int16_t>(q, 0, std::max<int16_t>(all.fUntrained, 0));
            // Clamped like the expert case: workers who died since the order was set cannot be
            // promoted.
            all.fUntrained = static_cast<int16_t>(all.fUntrained - moved);
            all.fTrained = Clamp16(all.fTrained + moved);
        }
    }
    fQuantity = 0;
}

void TTrainingOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    const bool toExpert = fKind == 2;
    // Two sheets for an expert and one for a trained worker, matching Commit.
    record[kPaper] = Clamp16(toExpert ? 2 * q : q);
    record[toExpert ? kReqTrained : kReqUntrained] = Clamp16(q);
    record[kReqLabour] = Clamp16(toExpert ? 2 * q : q);
}

// The other methods treat any kind but 2 as basic training, so a wrong number would go unnoticed
// there.
bool TTrainingOrder::IsSound() const { return fKind == 1 || fKind == 2; }

// ---------------------------------------------------------------------------------------------
// Canned food

namespace {
int32_t RoundUpToEven(int32_t q) { return q + (q & 1); }
} // namespace

// Food is canned in pairs, so an odd wish is rounded up first: 5 becomes 6, and it is 6 that must
// fit under the maximum.
bool TFoodProcessingOrder::SetQuantity(int16_t q)
{
    if (q < 0) return false;
    const int32_t even = RoundUpToEven(q);
    // 32767 would round to 32768, which no longer fits 16 bits.
    if (even > INT16_MAX) return false;
    return TProductionOrder::SetQuantity(static_cast<int16_t>(even));
}

int32_t TFoodProcessingOrder::GetMaxQuantity()
{
    const int32_t byLabour = FreeLabour() / 2;
    // Counted in pairs of cans, each using 2 grain, 1 produce, 1 meat and 2 labour. With 9 grain,
    // 5 produce, 3 meat and ample labour, the smallest of 5, 4 and 3 gives 3 pairs, or 6 more
    // cans.
    const int32_t byMaterials = std::min({static_cast<int32_t>(Stock(kProduce)), Stock(kGrain) / 2,
                                          Stock(kFish) + Stock(kLivestock)});
    // On a tie the limit is reported as materials.
    fLimit = byLabour < byMaterials ? kLimitLabour : kLimitMaterials;
    return fQuantity + 2 * std::min(byLabour, byMaterials);
}

bool TFoodProcessingOrder::Commit(int32_t q, int32_t d)
{
    // SetQuantity makes quantities even, so the change is even too and halving it loses nothing.
    const int32_t k = d / 2;
    fCity->AddToStock(kGrain, -2 * k);
    fCity->AddToStock(kProduce, -k);
    if (fPopulation) fPopulation->fFreeLabour = Clamp16(fPopulation->fFreeLabour - 2 * k);
    fLabourUsed = Clamp16(fLabourUsed + 2 * k);
    if (k >= 0) {
        // Meat comes from livestock first, then fish.
        const int32_t fromLivestock = std::clamp<int32_t>(Stock(kLivestock), 0, k);
        fCity->AddToStock(kLivestock, -fromLivestock);
        // Fish makes up what livestock lacks. The maximum counted both together, so the rest is
        // there.
        fCity->AddToStock(kFish, -(k - fromLivestock));
    } else {
        // k is negative here, so this adds. The split of the meat taken is not recorded, and it
        // all comes back as livestock: lowering by 4 cans returns 2.
        fCity->AddToStock(kLivestock, -k);
    }
    return true;
}

void TFoodProcessingOrder::Produce()
{
    // The ingredients were taken at commitment, so delivery just adds the cans and clears the
    // order.
    fCity->AddToStock(kCannedFood, fQuantity);
    fQuantity = 0;
    fLabourUsed = 0;
}

void TFoodProcessingOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    const int32_t even = RoundUpToEven(q);
    record[kGrain] = Clamp16(even);
    record[kProduce] = Clamp16(even / 2);
    // The meat is listed under livestock, although fish can serve for it in Commit.
    record[kLivestock] = Clamp16(even / 2);
    record[kReqLabour] = Clamp16(even);
}

// ---------------------------------------------------------------------------------------------
// Population growth

int32_t TPopGrowthOrder::GetMaxQuantity()
{
    // Each recruit costs one clothing, one furniture and one canned food, so the smallest of the
    // three stocks decides.
    int32_t best = fQuantity + std::min({Stock(kClothing), Stock(kFurniture), Stock(kCannedFood)});
    fLimit = kLimitMaterials;
    // The recruitment slot of the capacity array holds what is left of the allowance. Stocks for 8
    // with an allowance of 5 and quantity 0 give 5 with kLimitCapacity.
    const int32_t byAllowance = fQuantity + fCity->fSpareCapacity[kRecruitment];
    if (byAllowance < best) {
        best = byAllowance;
        fLimit = kLimitCapacity;
    }
    return best;
}

bool TPopGrowthOrder::Commit(int32_t q, int32_t d)
{
    fCity->AddToStock(kClothing, -d);
    fCity->AddToStock(kFurniture, -d);
    fCity->AddToStock(kCannedFood, -d);
    // A lowered order returns its share of the allowance along with the goods.
    fCity->fSpareCapacity[kRecruitment] = Clamp16(fCity->fSpareCapacity[kRecruitment] - d);
    return true;
}

void TPopGrowthOrder::Produce()
{
    const int16_t q = fQuantity;
    if (fPopulation && q > 0) {
        // Recruits join untrained and must enter both pools and the head count together. Their
        // labour is not added here; TurnUpdate reckons it from the pools.
        fPopulation->fAll.fUntrained = Clamp16(fPopulation->fAll.fUntrained + q);
        fPopulation->fAvailable.fUntrained = Clamp16(fPopulation->fAvailable.fUntrained + q);
        fPopulation->fHeadCount = Clamp16(fPopulation->fHeadCount + q);
    }
    // Renewed even when nobody was recruited; an unused allowance is not saved up.
    fCity->fSpareCapacity[kRecruitment] = fCity->GetRecruitmentAllowance();
    fQuantity = 0;
}

void TPopGrowthOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    record[kClothing] = record[kFurniture] = record[kCannedFood] = Clamp16(q);
}

// ---------------------------------------------------------------------------------------------
// Ships

int16_t TShipOrder::GetNeed(int16_t shipClass, int materialIndex)
{
    // An index outside the table reads as no need, so the callers need no range checks of their
    // own.
    if (shipClass < 0 || shipClass >= kNumShipClasses || materialIndex < 0 || materialIndex >= 6) return 0;
    return kShipNeeds[shipClass][materialIndex];
}

int32_t TShipOrder::GetMaxQuantity()
{
    int32_t best = kNoShipMaterialLimit;
    for (int i = 0; i < 6; ++i) {
        const int16_t need = GetNeed(fKind, i);
        // Materials the class does not use are passed over, which also avoids dividing by zero.
        // Class 4 needs 8 lumber, 3 fabric and 5 arms; stocks of 20, 9 and 7 allow the smallest of
        // 2, 3 and 1.
        if (need > 0) best = std::min<int32_t>(best, Stock(kShipMaterials[i]) / need);
    }
    fLimit = kLimitMaterials;
    return fQuantity + best;
}

bool TShipOrder::Commit(int32_t q, int32_t d)
{
    for (int i = 0; i < 6; ++i) {
        const int16_t need = GetNeed(fKind, i);
        // Materials are paid at the needs of the current class, so a refund is exact as long as
        // fKind has not changed since.
        if (need > 0) fCity->AddToStock(kShipMaterials[i], -d * need);
    }
    return true;
}

// Tests the stock for one more ship, beyond those already paid for in fQuantity.
bool TShipOrder::CanBuildOne()
{
    for (int i = 0; i < 6; ++i)
        if (Stock(kShipMaterials[i]) < GetNeed(fKind, i)) return false;
    return true;
}

// Checks that one ship's needs can be added to the record without passing the 16-bit limit; the
// sum itself is made in 32 bits.
bool TShipOrder::FitsWithRequirements(const RequirementRec& record) const
{
    for (int i = 0; i < 6; ++i)
        if (int32_t(record[kShipMaterials[i]]) + GetNeed(fKind, i) > INT16_MAX) return false;
    return true;
}

void TShipOrder::Build()
{
    const int16_t q = fQuantity;
    // Class 0 means that no class is chosen.
    if (fKind == 0 || q == 0) return;
    fCity->fShipCounts[fKind] = Clamp16(fCity->fShipCounts[fKind] + q);
    TCityOwner* owner = fCity->fOwner;
    if (owner)
        for (int i = 0; i < q; ++i) owner->CreateShip(fKind, fCity->fCapitalTown);
    fReserved.fill(0);
    // Cleared after the ships exist, so a repeated call builds nothing.
    fQuantity = 0;
    if (owner) {
        static constexpr AlertBand kNavyBands[6] = {
            {25, 49, 1}, {50, 99, 2}, {100, 199, 3}, {200, 299, 4}, {300, 399, 5}, {400, 499, 6},
        };
        // Raised once after the whole batch, so the figure includes every new ship; the army
        // notice is instead checked unit by unit.
        RaiseGrowthNotice(*owner, kNoticeNavy, owner->GetNavalFigure(), kNavyBands);
    }
}

// Fills in the needs of q ships, a negative q counting as none: 2 ships of class 5 ask for 12
// lumber, 4 steel and 20 coal.
void TShipOrder::GetRequirements(RequirementRec& record, int32_t q) const
{
    ClearRequirements(record);
    for (int i = 0; i < 6; ++i)
        record[kShipMaterials[i]] = Clamp16(std::max(q * GetNeed(fKind, i), 0));
}

// The class indexes the ship counts in Build, which makes no range check itself.
bool TShipOrder::IsSound() const { return fKind >= 0 && fKind < kNumShipClasses; }
