// The interior minister's city phase: feeding, supply, production planning and the order machinery.
#include "ai/InteriorMinister.h"

#include "ai/RunFacts.h"
#include "ai/StrengthEvaluation.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityTasks.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

// Plans a computer power's city and civilians around one table of wants, fWant, indexed by order
// number. RunTurn feeds the city, runs production on last turn's orders, then places military,
// labour, expansion and goods orders; ExecuteOrder fits each to labour, materials and capacity,
// and BringSupply records shortages as new wants. RunCivilians turns the raw-material wants into
// weights that choose town sites, civilian jobs and land abroad. What one step leaves in the
// wants, stocks and held-back goods is what the next one works with, so the order of the calls
// matters. The four city minister classes differ in their plan lists.
const os::RuntimeClass TPlanningInteriorMinister::kRuntimeClass =
    os::DeclareClass<TPlanningInteriorMinister, TCityInteriorMinister>("TPlanningInteriorMinister");
const os::RuntimeClass TSteelCityMinister::kRuntimeClass =
    os::DeclareClass<TSteelCityMinister, TPlanningInteriorMinister>("TSteelCityMinister");
const os::RuntimeClass TRailCityMinister::kRuntimeClass =
    os::DeclareClass<TRailCityMinister, TPlanningInteriorMinister>("TRailCityMinister");
const os::RuntimeClass TShipBuilderCityMinister::kRuntimeClass =
    os::DeclareClass<TShipBuilderCityMinister, TPlanningInteriorMinister>("TShipBuilderCityMinister");
const os::RuntimeClass TEvenCityMinister::kRuntimeClass =
    os::DeclareClass<TEvenCityMinister, TPlanningInteriorMinister>("TEvenCityMinister");

namespace {

// An order number is also the index of its want in fWant, and for goods it is the commodity number
// too: ExecuteOrder(kFabric) places the fabric order, and BringSupply adds to Want(c) for a
// commodity c.
constexpr int kOrderFood = 7;
constexpr int kOrderArms = 16;
constexpr int kOrderTrained = 23;
constexpr int kOrderExpert = 24;
constexpr int kOrderFirstUnit = 25;
constexpr int kOrderLastUnit = 32;
constexpr int kOrderLastMilitary = 33;
constexpr int kOrderFirstCivilian = 34;
constexpr int kOrderFirstShip = 43;
constexpr int kOrderLastShip = 50;
constexpr int kOrderTransport = 51;
constexpr int kOrderPowerPlant = 52;
constexpr int kOrderFirstExpansion = 53;
constexpr int kOrderLastExpansion = 59;
constexpr int kOrderPopGrowth = 60;

// Flags of BringSupply: the first records missing transport capacity as a want for order 51, the
// second records what neither stock nor supply covers as a want for the commodity, and the third
// asks for the amount on top of the stock.
constexpr int kBringRecordTransport = 1;
constexpr int kBringRecordWant = 2;
constexpr int kBringIgnoreStock = 8;
constexpr int kBringNormal = 7;
constexpr int kBringSpare = 8;

constexpr int kTechPower = 19; // oil: fuel, the refinery and the power plant
constexpr int kGoodsReserveTurn = 3;
constexpr int kAblePopulation = 7;
constexpr int32_t kScenarioMoneyFloor = -80000;
// Indexed by difficulty 0 to 4. A treasury below the floor stops all military and civilian orders
// except wanted ships; one equal to it does not.
constexpr int32_t kMoneyFloor[5] = {-20000, -40000, -60000, -80000, -100000};
constexpr int kGoldPrice = 200;
constexpr int kGemPrice = 500;
constexpr float kExpansionRatio[3] = {2.0f, 2.0f, 2.0f};
// Kinds with equal numbers form one branch, within which TryUpgradeTo may pick a unit whose next
// upgrade is not the kind asked for.
constexpr int16_t kUnitBranchByKind[30] = {0, 0, 0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 1, 1, 2,
                                           2, 0, 0, 0, 0, 1, 3, 2, 2, 4, 4, 4, 4, 4, 4};
constexpr int kComputerStartingTreasury = 10000;

int Turn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

bool OwnsTech(int power, int tech)
{
    return gTechMgr && gTechMgr->Owns(power, tech);
}

// The money bands of the treasury, as the four trapezoids of the minister's fuzzy set.
void MakeMoneyBands(TFuzzySet& bands)
{
    bands.Init();
    // Neighbouring bands overlap, so a treasury between two of them falls in either by chance. At
    // 12500 the third gives 2500 / 5000 = 0.5 and the fourth 2500 / 10000 = 0.25, so the third is
    // drawn about two times in three.
    bands.AddVar(-100000000.0f, -100000.0f, -20000.0f, -10000.0f);
    bands.AddVar(-15000.0f, -5000.0f, -5000.0f, 1000.0f);
    bands.AddVar(0.0f, 5000.0f, 10000.0f, 15000.0f);
    bands.AddVar(10000.0f, 20000.0f, 1000000.0f, 1000000000.0f);
}

void WriteIntList(TStream& s, const std::vector<int32_t>& list)
{
    s.WriteLong(int32_t(list.size()));
    for (int32_t v : list) s.WriteLong(v);
}

// The count is checked before the list is touched, so a bad one neither clears the list nor starts
// a huge read; it marks the stream as failed. A failure among the values returns false with the
// list partly filled.
bool ReadIntList(TStream& s, std::vector<int32_t>& list)
{
    const int32_t count = s.ReadLong();
    if (s.Failed() || count < 0 || count > kMaxListRecords) {
        s.SetFailed();
        return false;
    }
    list.clear();
    for (int32_t i = 0; i < count && !s.Failed(); ++i) list.push_back(s.ReadLong());
    return !s.Failed();
}

} // namespace

// TFuzzySet::Choose returns -1 when it draws no band. The sign of the treasury then decides: the
// first band for a debt, the last for zero or more. The result can therefore index kReserveByBand.
int ReserveBandOf(int32_t treasury, int chosen)
{
    if (chosen >= 0 && chosen < int(kReserveByBand.size())) return chosen;
    return treasury < 0 ? 0 : int(kReserveByBand.size()) - 1;
}

TPlanningInteriorMinister* MakeInteriorMinister(int kind)
{
    switch (kind) {
    case 0:
        return new TSteelCityMinister;
    case 1:
        return new TRailCityMinister;
    case 2:
        return new TShipBuilderCityMinister;
    case 3:
        return new TEvenCityMinister;
    default:
        return nullptr;
    }
}

// --- Set-up ---------------------------------------------------------------------------------------

void TPlanningInteriorMinister::Init(int power)
{
    TMinister::Init(power);
    fPlanning1 = fPlanning2 = 0;
    fCounters.fill(0);
    fShipClassWanted = 0;
    fCivilianKindToBuild = -1;
    fUnitKindToBuild = -1;
    fRunCap = 50;
    fPlanA.clear();
    fPlanB.clear();
    // SetPlanLists appends, so the lists must be empty here; a second call without the clear would
    // double the plans.
    SetPlanLists();
    fCyclePosition = 1;
    fTownTarget = -1;
    fReserved = 0;
    fWant.fill(0);
    fProduction.fill(0);
    fExpansionDemand.fill(0);
    fResourceWeight.fill(0);
    fSupplyWeight.fill(0);
    fResourceShortage.fill(0);
    fCivilianWork = 0;
    fLabourShortfall = 0;
    fArmsHeldBack = 0;
    fLumberHeldBack = 0;
    fPurchases.clear();
    fCivilianWants.fill(0);
    MakeMoneyBands(fMoneyBands);
}

void TPlanningInteriorMinister::SetPlanLists()
{
    fPlanA.insert(fPlanA.end(), {16, 15, 13, 9, 11, 8});
    fPlanB.insert(fPlanB.end(), {2, 4, 0, 3, 5, 1, 6});
}

void TSteelCityMinister::SetPlanLists()
{
    fPlanA.insert(fPlanA.end(), {15, 16, 11, 14, 9, 12, 13, 8});
    fPlanB.insert(fPlanB.end(), {0, 0, 1, 2, 2, 3, 4, 4, 5, 2, 2, 3, 4, 4, 5, 2, 2, 3, 4, 2});
}

void TRailCityMinister::SetPlanLists()
{
    fPlanA.insert(fPlanA.end(), {14, 9, 15, 16, 11, 12, 13, 8});
    fPlanB.insert(fPlanB.end(), {0, 0, 1, 4, 4, 4, 5, 2, 2, 2, 3, 4, 4, 4, 5, 2, 2, 2, 3, 5, 3, 4, 2});
}

void TShipBuilderCityMinister::SetPlanLists()
{
    fPlanA.insert(fPlanA.end(), {14, 9, 15, 16, 11, 12, 13, 8});
    fPlanB.insert(fPlanB.end(), {4, 4, 5, 2, 2, 3, 0, 0, 1, 4, 4, 5, 2, 2, 3, 0, 0, 1, 4, 2});
}

void TEvenCityMinister::SetPlanLists()
{
    fPlanA.insert(fPlanA.end(), {15, 16, 13, 14, 9, 11, 8, 12});
    fPlanB.insert(fPlanB.end(), {4, 2, 0, 4, 2, 0, 3, 1, 5, 4, 2, 0, 3, 1, 5, 4, 2, 0, 4, 2, 0});
}

TCity* TPlanningInteriorMinister::City() const
{
    TGreatPower* power = Power();
    return power ? power->fCity : nullptr;
}

// A human power is left as it is. For a computer power the treasury is set, not raised, and
// expansions are wanted for buildings 0, 1, 2 and 4 (order 53 + building). PlanExpansions places
// them, and what it cannot place stays wanted.
void TPlanningInteriorMinister::ApplyStartingBonus(TCity&)
{
    TGreatPower* power = Power();
    if (!power || power->fHuman) return;
    power->fTreasury = kComputerStartingTreasury;
    Want(53) = 2;
    Want(54) = 1;
    Want(55) = 2;
    Want(57) = 2;
}

void TPlanningInteriorMinister::CapitalFounded()
{
    if (TGreatPower* power = Power()) AllocateInitialTransport(*power);
}

// The first wish stands until PlaceMilitaryOrders has handled it; others are dropped meanwhile. A
// class other than 2 counts as 1.
void TPlanningInteriorMinister::RequestShipping(int shipClass)
{
    if (fShipClassWanted == 0) fShipClassWanted = shipClass == 2 ? 2 : 1;
}

// --- The city phase -------------------------------------------------------------------------------

void TPlanningInteriorMinister::RunTurn()
{
    TGreatPower* power = Power();
    TCity* city = City();
    if (!power || !city) return;
    // The production per building the last turn's orders left (the same figures its end computed; not
    // saved, so a loaded game finds them here too).
    ComputeProductionPerBuilding();
    // Transport is shared out afresh each turn, so the allotments go to zero before BringSupply
    // claims capacity again.
    for (int c = 0; c < kNumCommodities; ++c) power->SetTransport(c, 0);
    FeedAndSupply(*city);
    // Last turn's quantities must stand until the city has run its production; only then are they
    // cleared for the new orders.
    city->RunProductionTurn();
    for (int n = kOrderFood; n <= kOrderPopGrowth; ++n)
        if (TProductionOrder* order = city->GetOrder(n)) order->SetQuantity(0);
    // The sequence decides who goes short, as each step takes labour, stock and transport that the
    // later ones then lack. A labour shortfall from the military orders reaches PlanLabour in the
    // same turn, while the expansion demand recorded by PlaceGoodsOrders waits for the next turn's
    // PlanExpansions.
    PlaceMilitaryOrders();
    PlanLabour();
    PlanExpansions();
    SetGoodsTargets();
    PlaceGoodsOrders();
    UseSpareTransport();
    ComputeProductionPerBuilding();
    ReportNeeds(*city);
    bool warshipOnSlips = false;
    for (int n = kOrderFirstShip; n <= kOrderLastShip; ++n)
        if (const TProductionOrder* o = city->GetOrder(n);
            o && o->fQuantity > 0 && city->fOwner && city->fOwner->GetShipClassAttack(o->fKind) > 0)
            warshipOnSlips = true;
    NoteArmsHold(fPower, power->fTreasury, fArmsHeldBack > 0, warshipOnSlips);
}

void TPlanningInteriorMinister::ComputeProductionPerBuilding()
{
    fProduction.fill(0);
    TCity* city = City();
    if (!city) return;
    // Food is skipped, and the cast and the range test drop orders without a planned building.
    // Orders sharing a building add up: 3 and 5 give 8.
    for (int n = 0; n <= 22; ++n) {
        if (n == kOrderFood) continue;
        const auto* order = dynamic_cast<const TItemOrder*>(city->GetOrder(n));
        if (order && order->fBuilding >= 0 && order->fBuilding < kNumPlanBuildings)
            fProduction[size_t(order->fBuilding)] =
                Clamp16(fProduction[size_t(order->fBuilding)] + order->fQuantity);
    }
}

// A twentieth of all production, rounded down: 45 gives 2, and less than 20 gives 0. It sizes the
// worker reserve in PlanLabour and the routine arms order in SetGoodsTargets, and is only as fresh
// as the last ComputeProductionPerBuilding.
int16_t TPlanningInteriorMinister::GetIndustryScale() const
{
    int32_t sum = 0;
    for (int16_t v : fProduction) sum += v;
    return Clamp16(sum / 20);
}

// Works out what the population needs beyond the stock, fish counting toward livestock, and brings
// it in before other cargo can take the transport. Food still missing is made up from whichever of
// the four foods can be had; gold and then the goods from kCannedFood to kArms follow.
void TPlanningInteriorMinister::FeedAndSupply(TCity& city)
{
    TGreatPower* power = Power();
    if (!power) return;
    std::array<int16_t, kNumCommodities> s{};
    if (city.fPopulation) {
        const auto& demand = city.fPopulation->GetDemand();
        for (int c = 0; c < kNumCommodities; ++c) {
            int32_t v = demand[size_t(c)] - city.fStocks[size_t(c)];
            if (c == kLivestock) v -= city.fStocks[kFish];
            s[size_t(c)] = Clamp16(std::max(v, 0));
        }
    }
    int32_t missing = s[kGrain] - BringSupply(kGrain, s[kGrain], kBringNormal);
    missing += s[kProduce] - BringSupply(kProduce, s[kProduce], kBringNormal);
    // Fish is tried first for the livestock demand, and livestock is fetched only if too little
    // arrives. This call records no want for fish, so a lasting shortage is booked on livestock.
    const int16_t fish = BringSupply(kFish, s[kLivestock], kBringRecordTransport);
    if (fish < s[kLivestock]) {
        const int16_t meat = BringSupply(kLivestock, s[kLivestock], kBringNormal);
        missing += std::max(0, s[kLivestock] - fish - meat);
    }
    if (missing != 0)
        for (Commodity c : {kGrain, kProduce, kLivestock, kFish}) {
            if (missing <= 0) break;
            missing -= BringSupply(c, missing, kBringIgnoreStock | kBringRecordTransport);
        }
    BringSupply(kGold, power->fSupply[kGold], kBringRecordTransport);
    // BringSupply takes the stock off the amount, so stock plus supply asks for exactly the whole
    // supply.
    for (int c = kCannedFood; c <= kArms; ++c)
        BringSupply(c, city.fStocks[size_t(c)] + power->fSupply[size_t(c)], kBringRecordTransport);
}

// Covers an amount from stock, then from supply not yet transported, within the free transport
// capacity, and returns the part covered. For 10 wanted with 4 in stock, 5 untransported and room
// for 3: 3 arrive, 2 lack transport, 1 lacks supply, and the result is 7. With both recording
// flags, Want(51) grows by 2 and Want(c) by 1.
int16_t TPlanningInteriorMinister::BringSupply(int c, int amount, int flags)
{
    TGreatPower* power = Power();
    TCity* city = City();
    if (!power || !city || !IsIndex(c) || amount <= 0) return int16_t(std::max(amount, 0));
    int32_t d = amount;
    if (!(flags & kBringIgnoreStock)) {
        if (city->fStocks[size_t(c)] >= amount) return int16_t(amount);
        d = amount - city->fStocks[size_t(c)];
    }
    const int32_t untransported = std::max(0, power->fSupply[size_t(c)] - power->fTransport[size_t(c)]);
    const int32_t free = std::max(0, power->fTransportCapacity - power->fTransportUsed);
    const int32_t f = std::min(d, untransported);
    int32_t arriving = 0;
    int32_t transportShort = 0;
    if (free < f) {
        transportShort = f - free;
        if (flags & kBringRecordTransport)
            Want(kOrderTransport) = Clamp16(Want(kOrderTransport) + transportShort);
        arriving = free;
    } else {
        arriving = f;
    }
    power->SetTransport(c, power->fTransport[size_t(c)] + arriving);
    d -= arriving;
    // Gold and gems become money on arrival and do not enter the stock: 3 gems add 1500 to the
    // treasury.
    if (c == kGold)
        power->AdjustTreasury(kGoldPrice * arriving);
    else if (c == kGems)
        power->AdjustTreasury(kGemPrice * arriving);
    else if (arriving > 0) {
        city->AddToStock(c, arriving);
        city->CheckStocks();
    }
    if (d == 0) return int16_t(amount);
    if (flags & kBringRecordWant) {
        // The part held up by transport is already in the supply, so wanting more of the commodity
        // would not help it.
        const int32_t uncovered = d - transportShort;
        if (uncovered > 0) Want(c) = Clamp16(Want(c) + uncovered);
    }
    return Clamp16(amount - d);
}

// Handles one civilian, the merchant wish, the arms held back, the purchase list and the standing
// wants, in that order. With fewer than 7 people no civilian or new unit is ordered, and
// population growth is wanted instead.
void TPlanningInteriorMinister::PlaceMilitaryOrders()
{
    TGreatPower* power = Power();
    TCity* city = City();
    if (!power || !city) return;
    const int population = city->fPopulation ? city->fPopulation->fHeadCount : 0;
    const bool able = population >= kAblePopulation;
    if (!able && Want(kOrderPopGrowth) == 0) Want(kOrderPopGrowth) = 2;
    const int32_t floor =
        gSimMgr && gSimMgr->fScenario ? kScenarioMoneyFloor : kMoneyFloor[std::clamp(GameDifficulty(), 0, 4)];
    const bool belowFloor = power->fTreasury < floor;
    NoteCityFacts(belowFloor, fPurchases.size());
    if (!belowFloor && fCivilianKindToBuild >= 0 && fCivilianKindToBuild < kNumCivilianKinds && able) {
        const int n = kOrderFirstCivilian + fCivilianKindToBuild;
        Want(n) = 1;
        ExecuteOrder(n);
        // Cleared whether or not the order went through. No loop here visits the civilian orders
        // again, so a civilian that could not be trained has to be requested anew.
        fCivilianKindToBuild = -1;
    }
    if (Turn() == 0) fShipClassWanted = 2;
    if (fShipClassWanted != 0)
        if (const int n = MerchantOrderFor(fShipClassWanted); n >= 0) {
            Want(n) = 1;
            fShipClassWanted = 0;
        }
    // The arms held back come back every turn, below the money floor too: a ship order cut short holds them
    // again, and the rest is the army's.
    if (fArmsHeldBack != 0) {
        city->AddToStock(kArms, fArmsHeldBack);
        city->CheckStocks();
        fArmsHeldBack = 0;
    }
    if (belowFloor) {
        // Below the money floor nothing is ordered but the merchant ship wished: it costs no money, and the
        // merchant fleet is the power's only way to sell and so to recover. A power whose merchant ships
        // were sunk while it was in debt would never trade again, and its debt would only grow.
        for (int n = kOrderFirstShip; n <= kOrderLastShip; ++n)
            if (Want(n) > 0) ExecuteOrder(n);
        return;
    }
    // True from turn 16 on (16 / 4 = 4). Until then the purchases stay in the list.
    if (Turn() / 4 > 3 && !fPurchases.empty()) {
        static std::vector<int32_t> purchases; // a copy, kept between turns
        purchases.assign(fPurchases.begin(), fPurchases.end());
        // The ships first: a ship order cut short holds back the arms it found, and they come back to the
        // stock above; were the army's orders ahead of it in the list carried out first, its upgrades would
        // take them again every turn and the ship would never be built.
        std::stable_partition(purchases.begin(), purchases.end(),
                              [](int32_t entry) { return entry >= kShipPurchaseBase; });
        // An entry of kShipPurchaseBase or more stands for a ship class, a smaller one for a unit
        // kind. For a unit an upgrade is tried first, whatever the population; a new one is
        // ordered only if that fails and there are enough people. The highest matching order
        // number is taken.
        for (int32_t entry : purchases) {
            int found = -1;
            if (entry >= kShipPurchaseBase) {
                for (int n = kOrderLastShip; n >= kOrderFirstShip && found < 0; --n)
                    if (const TProductionOrder* o = city->GetOrder(n);
                        o && o->fKind == entry - kShipPurchaseBase)
                        found = n;
            } else if (entry >= 0 && !TryUpgradeTo(entry) && able) {
                for (int n = kOrderLastUnit; n >= kOrderFirstUnit && found < 0; --n)
                    if (const TProductionOrder* o = city->GetOrder(n); o && o->fKind == entry) found = n;
            }
            if (found < 0) continue;
            Want(found) = 1;
            ExecuteOrder(found);
            // Cleared so that the loops below do not order it again; a purchase that could not be
            // met is dropped.
            Want(found) = 0;
        }
        fPurchases.clear();
    }
    for (int n = kOrderFirstShip; n <= kOrderLastShip; ++n)
        if (Want(n) > 0) ExecuteOrder(n);
    if (able)
        for (int n = kOrderFirstUnit; n <= kOrderLastMilitary; ++n)
            if (Want(n) > 0) ExecuteOrder(n);
}

// Asks whether the shipyard offers the class and whether each material but arms is within reach,
// counting stock, supply and what the mills can make. Labour and transport are not looked at, so
// true does not mean the order succeeds this turn. Arms are left out because ExecuteOrder holds
// them back from turn to turn.
bool TPlanningInteriorMinister::CanBuildShipClass(int shipClass) const
{
    const TGreatPower* power = Power();
    const TCity* city = City();
    if (!power || !city || shipClass <= 0 || shipClass >= kNumShipClasses) return false;
    bool inShipyard = false;
    for (int n = kOrderFirstShip; n <= kOrderLastShip; ++n)
        if (const TProductionOrder* o = city->GetOrder(n); o && o->fKind == shipClass) inShipyard = true;
    if (!inShipyard) return false;
    auto need = [shipClass](int c) {
        for (size_t i = 0; i < TShipOrder::kShipMaterials.size(); ++i)
            if (TShipOrder::kShipMaterials[i] == c) return int32_t(TShipOrder::GetNeed(int16_t(shipClass), int(i)));
        return int32_t(0);
    };
    auto held = [&](int c) { return int32_t(city->fStocks[size_t(c)]) + power->fSupply[size_t(c)]; };
    // The steel mill makes a steel of an iron ore and a coal: its capacity counts only as far as those are
    // within reach, less the coal the class burns itself.
    const int32_t steelMade = std::max<int32_t>(
        0, std::min({int32_t(city->GetBuildingCapacity(kSteelMill)), held(kIron), held(kCoal) - need(kCoal)}));
    for (const int c : TShipOrder::kShipMaterials) {
        if (c == kArms || need(c) <= 0) continue;
        int32_t reach = held(c);
        if (c == kLumber) reach += city->GetBuildingCapacity(kLumberMill);
        if (c == kFabric) reach += city->GetBuildingCapacity(kTextileMill);
        // With a mill capacity of 6, 4 iron, 9 coal and 2 coal needed by the ship itself,
        // steelMade is the least of 6, 4 and 7, so 4.
        if (c == kSteel) reach += steelMade;
        if (need(c) > reach) return false;
    }
    return true;
}

// Looks for the wished class, then for the best class without attack strength: one that
// CanBuildShipClass accepts beats one it rejects, and between equals the larger cargo wins. A full
// tie keeps the higher order number, as the search runs downward. Returns -1 when the yard offers
// none.
int TPlanningInteriorMinister::MerchantOrderFor(int shipClass) const
{
    const TCity* city = City();
    if (!city || !city->fOwner) return -1;
    for (int n = kOrderLastShip; n >= kOrderFirstShip; --n)
        if (const TProductionOrder* o = city->GetOrder(n); o && o->fKind == shipClass) return n;
    // The wish names a trader or an indiaman: once they are out of use it would never be met, and the power's
    // merchant fleet, its only way to sell, would dwindle for good as raiders sink it.
    int best = -1, bestCargo = 0;
    bool bestBuildable = false;
    for (int n = kOrderLastShip; n >= kOrderFirstShip; --n) {
        const TProductionOrder* o = city->GetOrder(n);
        if (!o || o->fKind <= 0 || o->fKind >= kNumShipClasses ||
            city->fOwner->GetShipClassAttack(o->fKind) != 0)
            continue;
        const int cargo = city->fOwner->GetShipClassCargo(o->fKind);
        const bool buildable = CanBuildShipClass(o->fKind);
        if (best < 0 || (buildable && !bestBuildable) || (buildable == bestBuildable && cargo > bestCargo)) {
            best = n;
            bestCargo = cargo;
            bestBuildable = buildable;
        }
    }
    return best;
}

// A duplicate is refused only among the first fWaitingPurchases entries, so the same entry can be
// added several times behind them. The min keeps the bound inside the list once
// PlaceMilitaryOrders has emptied it.
bool TPlanningInteriorMinister::Order(int32_t entry)
{
    const auto waiting = fPurchases.begin() + long(std::min(fWaitingPurchases, fPurchases.size()));
    if (std::find(fPurchases.begin(), waiting, entry) != waiting) return false;
    fPurchases.push_back(entry);
    return true;
}

// Works on one unit: the first whose next upgrade is the kind, or else the first of the same
// branch that has an upgrade. If it cannot be upgraded now, its arms and fuel are brought in or
// recorded as wants for a later try, and false lets the caller order a new unit.
bool TPlanningInteriorMinister::TryUpgradeTo(int kind)
{
    TGreatPower* power = Power();
    if (!power || kind < 0 || kind >= 30) return false;
    auto tryUnit = [this](TMilitaryUnit& unit) {
        if (unit.Upgrade()) return true;
        int upgradeKind = 0, arms = 0, money = 0, fuel = 0;
        unit.GetUpgradeCosts(upgradeKind, arms, money, fuel);
        BringSupply(kArms, arms, kBringNormal);
        BringSupply(kFuel, fuel, kBringNormal);
        return false;
    };
    for (TMilitaryUnit* unit : power->fUnits)
        if (unit->GetUpgradeKind() == kind) return tryUnit(*unit);
    const int unitClass = GetKindUnitClass(kind);
    if (unitClass == 8 || unitClass == 9) return false;
    for (TMilitaryUnit* unit : power->fUnits) {
        const int k = unit->fKind;
        if (k < 0 || k >= 30 || kUnitBranchByKind[k] != kUnitBranchByKind[kind]) continue;
        if (unit->GetUnitClass() == 0 || unit->GetUpgradeKind() < 0) continue;
        return tryUnit(*unit);
    }
    return false;
}

// Turns Want(n) into an order quantity. It bounds the want, secures labour, brings in materials
// and then asks the order for its maximum. What stands in the way is recorded: workers as training
// and growth wants, building capacity as expansion demand, labour as fLabourShortfall. The unmet
// part of the want stays for a later turn unless the caller clears it.
void TPlanningInteriorMinister::ExecuteOrder(int n)
{
    TCity* city = City();
    TProductionOrder* order = city ? city->GetOrder(n) : nullptr;
    if (!order || n < 0 || n >= kNumWants) return;
    // A building of capacity 4 keeps at most 2 * 4 + 2 = 10 of its goods wanted, so unmet wants do
    // not pile up turn after turn.
    if (n < 23 && n != kOrderFood)
        if (const auto* item = dynamic_cast<const TItemOrder*>(order))
            Want(n) = Clamp16(std::min<int32_t>(Want(n), 2 * city->GetBuildingCapacity(item->fBuilding) + 2));
    // Applied on each call, whatever the order: food is not wanted beyond the population growth
    // still wanted.
    Want(kOrderFood) = std::min(Want(kOrderFood), Want(kOrderPopGrowth));
    int32_t q = std::max<int16_t>(Want(n), 0);
    RequirementRec needs{};
    order->GetRequirements(needs, q);
    int32_t shortfall = 0;
    const int16_t labour = SecureLabour(needs[kReqLabour]);
    if (labour < needs[kReqLabour]) {
        shortfall = needs[kReqLabour] - labour;
        // Each unit is taken to need 2 labour. Six units needing 12 with only 7 secured give q = 3
        // and a shortfall of 5. The needs are worked out again so that no material is fetched for
        // units that cannot be made.
        q = labour / 2;
        order->GetRequirements(needs, q);
    }
    if (n == 8) {
        BringSupply(kCotton, 2 * needs[kCotton], kBringNormal);
        const int32_t fibres = city->fStocks[kCotton] + city->fStocks[kWool];
        if (fibres < 2 * needs[kCotton]) BringSupply(kWool, 2 * needs[kCotton] - fibres, kBringNormal);
    } else {
        for (int c = 0; c < kNumCommodities; ++c)
            if (needs[size_t(c)] != 0) BringSupply(c, needs[size_t(c)], kBringNormal);
    }
    if (const TPopulationMgr* people = city->fPopulation.get()) {
        if (needs[kReqUntrained] - people->fAvailable.fUntrained > 0)
            Want(kOrderPopGrowth) = Clamp16(needs[kReqUntrained] - people->fAvailable.fUntrained);
        if (needs[kReqTrained] - people->fAvailable.fTrained > 0)
            Want(kOrderTrained) = Clamp16(needs[kReqTrained] - people->fAvailable.fTrained);
        if (needs[kReqExpert] - people->fAvailable.fExpert > 0)
            Want(kOrderExpert) = Clamp16(needs[kReqExpert] - people->fAvailable.fExpert);
    }
    // Asked after the materials have come in, so that it can reflect them. If this bound is the
    // tighter one, labour did not hold the order back and the shortfall noted above is dropped.
    const int32_t maximum = order->GetMaxQuantity();
    if (maximum < q) {
        shortfall = 0;
        // Goods stopped by their building add the excess to its demand for PlanExpansions: 7
        // wanted with a maximum of 4 adds 3.
        if (n >= 8 && n <= kOrderArms && order->fLimit == kLimitCapacity)
            if (const auto* item = dynamic_cast<const TItemOrder*>(order);
                item && item->fBuilding >= 0 && item->fBuilding < kNumPlanBuildings)
                fExpansionDemand[size_t(item->fBuilding)] =
                    Clamp16(fExpansionDemand[size_t(item->fBuilding)] + q - maximum);
        // Arms are held back for the ship only when its other materials can be gathered: held for a class
        // that cannot be built, they would be taken from the army for good.
        if (n >= kOrderFirstShip && n <= kOrderLastShip && order->fKind > 0 && order->fKind < kNumShipClasses &&
            CanBuildShipClass(order->fKind)) {
            // The arms found, up to the ship's need, leave the stock so that army orders later in
            // the turn cannot spend them. PlaceMilitaryOrders returns them next turn before it
            // tries the ships again.
            const int16_t a = std::min<int16_t>(TShipOrder::GetNeed(order->fKind, 2), city->fStocks[kArms]);
            if (a > 0) {
                city->AddToStock(kArms, -a);
                city->CheckStocks();
                fArmsHeldBack = Clamp16(fArmsHeldBack + a);
            }
        }
        q = std::max<int32_t>(maximum, 0);
    }
    order->SetQuantity(Clamp16(q));
    if (shortfall > 0) fLabourShortfall = Clamp16(fLabourShortfall + shortfall);
    Want(n) = Clamp16(std::max<int32_t>(0, Want(n) - q));
}

// Returns how much of the need free labour can cover, without reserving it. If it falls short and
// the power technology is owned, the power plant's order is raised first, in steps of 6: a need of
// 10 with 3 free adds (7 / 6 + 1) * 6 = 12.
int16_t TPlanningInteriorMinister::SecureLabour(int need)
{
    TCity* city = City();
    if (!city || !city->fPopulation) return 0;
    const int32_t h = city->fPopulation->fFreeLabour;
    if (h >= need) return Clamp16(need);
    if (!OwnsTech(fPower, kTechPower)) return Clamp16(std::max(h, 0));
    int32_t step = ((need - h) / 6 + 1) * 6;
    if (TProductionOrder* plant = city->GetOrder(kOrderPowerPlant)) {
        const int32_t c = plant->fQuantity;
        const int32_t m = plant->GetMaxQuantity();
        // With 6 running, a step of 12 and a maximum of 10, 8 more fuel is wanted and the step
        // shrinks to 4. A maximum below the running quantity makes the step negative, and the
        // order is left alone.
        if (m < c + step) {
            Want(kFuel) = Clamp16(Want(kFuel) + c + step - m);
            step = m - c;
        }
        if (step > 0) plant->SetQuantity(Clamp16(c + step));
    }
    return Clamp16(std::max(0, std::min<int32_t>(need, city->fPopulation->fFreeLabour)));
}

// Plans recruiting and training within the recruitment capacity e, then sets goods aside for the
// workers. r is the number of untrained and of trained workers to keep. After a labour shortfall,
// places go to training untrained workers above r, then to making experts of trained ones above r,
// then to recruits. Otherwise both groups are only filled up to r. Wants already present are kept
// in a and d and added on top.
int16_t TPlanningInteriorMinister::PlanLabour()
{
    TCity* city = City();
    if (!city || !city->fPopulation) return 0;
    const TPopulationMgr& people = *city->fPopulation;
    int32_t u = people.fAvailable.fUntrained;
    int32_t t = people.fAvailable.fTrained;
    const int32_t a = Want(kOrderTrained);
    const int32_t d = Want(kOrderExpert);
    const int32_t r = GetIndustryScale() + 2;
    int32_t e = city->GetBuildingCapacity(kRecruitment);
    Want(kOrderTrained) = 0;
    Want(kOrderExpert) = 0;
    if (fLabourShortfall != 0) {
        // With r = 5, 8 untrained and a = 1, two places train workers (8 - 1 - 5 = 2, then 1); the
        // third finds 0 and turns to the trained.
        for (int32_t i = 0; i < e; ++i) {
            if (u - a - r > 0) {
                --u;
                ++Want(kOrderTrained);
            } else if (t - d - r > 0) {
                --t;
                ++Want(kOrderExpert);
            } else {
                Want(kOrderPopGrowth) = Clamp16(Want(kOrderPopGrowth) + 1);
            }
        }
        fLabourShortfall = 0;
    } else {
        if (u < r) {
            const int32_t grow = std::min(e, r - u);
            Want(kOrderPopGrowth) = Clamp16(grow);
            e -= grow;
        }
        if (t < r) Want(kOrderTrained) = Clamp16(std::min(e, r - t));
    }
    Want(kOrderTrained) = Clamp16(Want(kOrderTrained) + a);
    Want(kOrderExpert) = Clamp16(Want(kOrderExpert) + d);
    ExecuteOrder(kOrderTrained);
    ExecuteOrder(kOrderExpert);
    ExecuteOrder(kOrderPopGrowth);
    // These two are dropped if unmet, while the growth want lives on, capped at 4, and limits the
    // food order in ExecuteOrder.
    Want(kOrderTrained) = 0;
    Want(kOrderExpert) = 0;
    // Consumer goods for the workers: up to two of each; Lumber is held back when no Furniture is left.
    constexpr int16_t kLumberForWorkers = 2;
    const int16_t clothing =
        std::min<int16_t>(kMaxGoodsAllotment, std::max<int16_t>(0, city->Stock(kClothing)));
    const int16_t furniture =
        std::min<int16_t>(kMaxGoodsAllotment, std::max<int16_t>(0, city->Stock(kFurniture)));
    city->AddToStock(kClothing, -clothing);
    city->AddToStock(kFurniture, -furniture);
    city->fGoodsAllotment = {clothing, furniture};
    // The lumber stays out of the stock while expansions and goods targets are planned;
    // PlaceGoodsOrders puts it back before it places the furniture order.
    if (furniture == 0 && city->Stock(kLumber) > 1) {
        city->AddToStock(kLumber, -kLumberForWorkers);
        fLumberHeldBack = kLumberForWorkers;
    }
    Want(kOrderPopGrowth) = std::min<int16_t>(Want(kOrderPopGrowth), 4);
    return Want(kOrderPopGrowth);
}

// Adds at most one new building expansion a turn to those still wanted. The building with the
// highest recorded demand wins; with no demand at all, odd turns draw a pair of buildings and
// enlarge the one lagging behind.
void TPlanningInteriorMinister::PlanExpansions()
{
    TCity* city = City();
    if (!city) return;
    if (Want(kOrderTransport) > 0) {
        ExecuteOrder(kOrderTransport);
        Want(kOrderTransport) = 0;
    }
    const bool power = OwnsTech(fPower, kTechPower);
    if (power && city->GetBuildingCapacity(kPowerPlant) == 0 && !city->fPowerPlantBought)
        city->BuyPowerPlant(true);
    // Below every recorded demand, so without the technology the refinery cannot come out on top.
    if (!power) fExpansionDemand[kOilRefinery] = -1;
    std::array<int, 7> order = {0, 1, 2, 3, 4, 5, 6};
    // A selection by demand, highest first; equal demands change places on a coin.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j) {
            const int16_t a = fExpansionDemand[size_t(order[i])];
            const int16_t b = fExpansionDemand[size_t(order[j])];
            if (b > a || (b == a && (RunTimeRand() & 1))) std::swap(order[i], order[j]);
        }
    const int top = order[0];
    int chosen = -1;
    if (fExpansionDemand[size_t(top)] == 0) {
        if (Turn() % 2 == 1) {
            const int d = RunTimeRand() % (power ? 4 : 3);
            if (d == 3) {
                chosen = kOilRefinery;
            } else {
                // Buildings 2 * d and 2 * d + 1 form a pair. Capacities 6 and 2 give a ratio of 3,
                // above 2, so the second is enlarged; 4 and 2 give exactly 2, so the first is. A
                // second building of capacity 0 is chosen once the first has any.
                const int16_t first = city->GetBuildingCapacity(int16_t(2 * d));
                const int16_t second = city->GetBuildingCapacity(int16_t(2 * d + 1));
                const bool useSecond =
                    second > 0 ? float(first) / float(second) > kExpansionRatio[d] : first > 0;
                chosen = useSecond ? 2 * d + 1 : 2 * d;
            }
            // A building with more than 2 of its capacity unused is not enlarged: capacity 8 with
            // production 5 is passed over.
            if (city->GetBuildingCapacity(int16_t(chosen)) - fProduction[size_t(chosen)] > 2) chosen = -1;
        }
    } else {
        chosen = top;
        // An odd building as large as its even partner waits for it: at capacities 4 and 4, demand
        // for building 1 enlarges building 0. The demand for building 1 remains, since only the
        // building ordered has its demand cleared below.
        if (top % 2 == 1 &&
            city->GetBuildingCapacity(int16_t(top)) >= city->GetBuildingCapacity(int16_t(top - 1)))
            chosen = top - 1;
    }
    if (chosen >= 0) Want(kOrderFirstExpansion + chosen) = 1;
    for (int n = kOrderFirstExpansion; n <= kOrderLastExpansion; ++n) {
        if (Want(n) <= 0) continue;
        ExecuteOrder(n);
        if (Want(n) < 2) fExpansionDemand[size_t(n - kOrderFirstExpansion)] = 0;
    }
}

// Sets wants for materials from building capacity and for finished goods from the material above a
// reserve. The reserve comes from a money band drawn at random, so the same treasury can give
// different targets from turn to turn.
void TPlanningInteriorMinister::SetGoodsTargets()
{
    TGreatPower* power = Power();
    TCity* city = City();
    if (!power || !city) return;
    // One more than the capacity, so that an order limited only by its building leaves a
    // remainder, which ExecuteOrder books as expansion demand.
    Want(kLumber) = Clamp16(city->GetBuildingCapacity(kLumberMill) + 1);
    Want(kFabric) = Clamp16(city->GetBuildingCapacity(kTextileMill) + 1);
    Want(kSteel) = Clamp16(city->GetBuildingCapacity(kSteelMill) + 1);
    if (city->fStocks[kPaper] < 3 && Want(kPaper) == 0) Want(kPaper) = 1;
    if (Turn() < kGoodsReserveTurn) return;
    const int band = ReserveBandOf(power->fTreasury, fMoneyBands.Choose(power->fTreasury));
    const int32_t r = kReserveByBand[size_t(band)];
    // Two of the material go into one product: 14 lumber, a reserve of 4 and 2 kept for ships
    // allow (14 - 4 - 2) / 2 = 4 furniture.
    const int32_t e = (city->fStocks[kLumber] - r - ShipMaterialsKept(kLumber)) / 2;
    if (e > 0)
        Want(kFurniture) = Clamp16(std::min<int32_t>(e, city->GetBuildingCapacity(kFurnitureFactory) + 1));
    const int32_t f = (city->fStocks[kFabric] - r - ShipMaterialsKept(kFabric)) / 2;
    if (f > 0)
        Want(kClothing) = Clamp16(std::min<int32_t>(f, city->GetBuildingCapacity(kClothingFactory) + 1));
    int32_t g = (city->fStocks[kSteel] - r - ShipMaterialsKept(kSteel)) / 2;
    if (g < 1) return;
    g = std::min<int32_t>(g, city->GetBuildingCapacity(kFactory) + 1);
    // Arms still wanted, for a ship or an upgrade for instance, claim all the spare steel;
    // otherwise they get only a routine amount.
    if (Want(kArms) > 0) {
        Want(kArms) = Clamp16(g);
    } else {
        Want(kArms) = GetIndustryScale();
        // Negative when the industry scale exceeds g; ExecuteOrder then orders none and sets the
        // want back to 0.
        Want(kHardware) = Clamp16(g - Want(kArms));
    }
}

// Adds up the material for ship orders still unmet after PlaceMilitaryOrders. A class that
// CanBuildShipClass rejects keeps nothing, so it does not lock up material the factories could
// use.
int32_t TPlanningInteriorMinister::ShipMaterialsKept(int c) const
{
    const TCity* city = City();
    if (!city) return 0;
    int32_t kept = 0;
    for (size_t i = 0; i < TShipOrder::kShipMaterials.size(); ++i) {
        if (TShipOrder::kShipMaterials[i] != c) continue;
        for (int n = kOrderFirstShip; n <= kOrderLastShip; ++n)
            if (const TProductionOrder* o = city->GetOrder(n); o && fWant[size_t(n)] > 0 && CanBuildShipClass(o->fKind))
                kept += int32_t(fWant[size_t(n)]) * TShipOrder::GetNeed(o->fKind, int(i));
    }
    return kept;
}

// Finished goods go first because their ExecuteOrder calls add missing materials to the wants,
// which the material orders then serve. Going first also means first call on labour, so the rows
// of kFinished rotate the lead between arms, clothing and furniture.
void TPlanningInteriorMinister::PlaceGoodsOrders()
{
    TCity* city = City();
    if (!city) return;
    if (fLumberHeldBack != 0) {
        city->AddToStock(kLumber, fLumberHeldBack);
        city->CheckStocks();
        fLumberHeldBack = 0;
    }
    static constexpr int kFinished[3][4] = {{kArms, kHardware, kClothing, kFurniture},
                                            {kClothing, kFurniture, kArms, kHardware},
                                            {kFurniture, kClothing, kArms, kHardware}};
    for (int n : kFinished[Turn() % 3]) ExecuteOrder(n);
    if (OwnsTech(fPower, kTechPower)) ExecuteOrder(kFuel);
    ExecuteOrder(kOrderFood);
    // Clothing still unmet while population growth is wanted moves fabric ahead of paper, lumber
    // and steel; otherwise it comes last.
    const bool early = Want(kOrderPopGrowth) >= 1 && Want(kClothing) >= 1;
    if (early) ExecuteOrder(kFabric);
    ExecuteOrder(kPaper);
    if (city->fStocks[kLumber] < city->fStocks[kSteel]) {
        ExecuteOrder(kLumber);
        ExecuteOrder(kSteel);
    } else {
        ExecuteOrder(kSteel);
        ExecuteOrder(kLumber);
    }
    if (!early) ExecuteOrder(kFabric);
}

// Fills the capacity the orders left: horses up to 5, then one of each commodity per round. A
// round that moves nothing ends the loop, which would otherwise never stop once the supply ran
// out. Power labour nobody used is then given back.
void TPlanningInteriorMinister::UseSpareTransport()
{
    TGreatPower* power = Power();
    TCity* city = City();
    if (!power || !city) return;
    if (city->fStocks[kHorses] < 5) BringSupply(kHorses, 5 - city->fStocks[kHorses], kBringSpare);
    while (power->fTransportCapacity - power->fTransportUsed > 0) {
        const int16_t before = power->fTransportUsed;
        for (int c = 0; c < kNumCommodities && power->fTransportCapacity - power->fTransportUsed > 0; ++c)
            BringSupply(c, 1, kBringSpare);
        if (power->fTransportUsed == before) break;
    }
    const int32_t labour = city->fPopulation ? city->fPopulation->fFreeLabour : 0;
    const int32_t d = std::min<int32_t>(city->fPowerLabour, labour);
    // Taken back in sixes, as SecureLabour adds it: with 14 power labour and 20 free, the plant's
    // order drops by 12.
    if (d >= 6)
        if (TProductionOrder* plant = city->GetOrder(kOrderPowerPlant))
            plant->SetQuantity(Clamp16(plant->fQuantity - (d / 6) * 6));
}

// Passes the raw-material wants to the foreign minister and names at most one urgent import, in
// the order hunger, steel, lumber, low canned food. The wants are not cleared here; TallyResources
// does that.
void TPlanningInteriorMinister::ReportNeeds(TCity& city)
{
    TGreatPower* power = Power();
    TForeignMinister* foreign = power ? power->fForeignMinister : nullptr;
    if (!foreign) return;
    if (Want(kCotton) != 0 || Want(kWool) != 0)
        foreign->AddCommodityNeed(RunTimeRand() % 100 >= 75 ? kWool : kCotton, Want(kCotton));
    for (int c = kTimber; c <= kOil; ++c)
        if (Want(c) != 0) foreign->AddCommodityNeed(c, Want(c));
    int32_t idled = 0, starving = 0;
    if (city.fPopulation) city.fPopulation->PreviewFood(idled, starving);
    const int32_t hungry = idled + starving;
    const int32_t population = city.fPopulation ? city.fPopulation->fHeadCount : 0;
    // In the last case, 12 people with 4 canned food are below the limit of 6, and the import is
    // the smaller of 8 and 6.
    if (hungry != 0)
        foreign->SetUrgentImport(kCannedFood, Clamp16(hungry));
    else if (city.fStocks[kSteel] == 0)
        foreign->SetUrgentImport(kSteel, 4);
    else if (city.fStocks[kLumber] == 0)
        foreign->SetUrgentImport(kLumber, 4);
    else if (city.fStocks[kCannedFood] < population / 2)
        foreign->SetUrgentImport(kCannedFood, std::min<int32_t>(population - city.fStocks[kCannedFood], 6));
}

// --- Saved form -------------------------------------------------------------------------------------

void TPlanningInteriorMinister::Write(TStream& s) const
{
    // The fields carry no tags, so Read must take them back in exactly this order and width; a new
    // field needs a read version of its own. fLumberHeldBack and the money bands are not written,
    // as Read sets both itself.
    TMinister::Write(s);
    s.WriteShort(fPlanning1);
    s.WriteShort(fPlanning2);
    s.WriteShort(fMerchantWish);
    s.WriteShort(fTransportWish);
    WriteShortsBE(s, fCounters.data(), int(fCounters.size()));
    for (int16_t v : {fCyclePosition, fShipClassWanted, fCivilianWork, fCivilianKindToBuild, fUnitKindToBuild,
                      fRunCap, fTownTarget, fReserved})
        s.WriteShort(v);
    WriteShortsBE(s, fWant.data(), kNumWants);
    s.WriteShort(fLabourShortfall);
    WriteShortsBE(s, fExpansionDemand.data(), kNumPlanBuildings);
    WriteShortsBE(s, fResourceWeight.data(), 23);
    WriteShortsBE(s, fSupplyWeight.data(), 23);
    WriteShortsBE(s, fResourceShortage.data(), 23);
    s.WriteShort(fArmsHeldBack);
    WriteIntList(s, fPlanA);
    WriteIntList(s, fPlanB);
    WriteIntList(s, fPurchases);
    WriteShortsBE(s, fCivilianWants.data(), 23);
    WriteShortsBE(s, fProduction.data(), kNumPlanBuildings);
}

void TPlanningInteriorMinister::Read(TStream& s)
{
    TMinister::Read(s);
    // Older files carry no record of the minister: the one the set-up made stays.
    if (EffectiveReadVersion() < kVersionMinisterRecords || s.Failed()) return;
    fPlanning1 = s.ReadShort();
    fPlanning2 = s.ReadShort();
    fMerchantWish = s.ReadShort();
    fTransportWish = s.ReadShort();
    ReadShortsBE(s, fCounters.data(), int(fCounters.size()));
    for (int16_t* v : {&fCyclePosition, &fShipClassWanted, &fCivilianWork, &fCivilianKindToBuild,
                       &fUnitKindToBuild, &fRunCap, &fTownTarget, &fReserved})
        *v = s.ReadShort();
    ReadShortsBE(s, fWant.data(), kNumWants);
    fLabourShortfall = s.ReadShort();
    ReadShortsBE(s, fExpansionDemand.data(), kNumPlanBuildings);
    ReadShortsBE(s, fResourceWeight.data(), 23);
    ReadShortsBE(s, fSupplyWeight.data(), 23);
    ReadShortsBE(s, fResourceShortage.data(), 23);
    fArmsHeldBack = s.ReadShort();
    // A list that fails its check ends the reading, and the fields after it keep the values they
    // had.
    if (!ReadIntList(s, fPlanA) || !ReadIntList(s, fPlanB) || !ReadIntList(s, fPurchases)) return;
    ReadShortsBE(s, fCivilianWants.data(), 23);
    // Older files hold no production: the next purchases find none, and the city phase computes it anew.
    fProduction.fill(0);
    if (EffectiveReadVersion() >= kVersionTurnCarryOver) ReadShortsBE(s, fProduction.data(), kNumPlanBuildings);
    // Not in the file: a value left from before would add lumber to the loaded city's stock.
    fLumberHeldBack = 0;
    MakeMoneyBands(fMoneyBands);
}

// --- The civilian phase -----------------------------------------------------------------------------

namespace {

constexpr int kCivDevelopOrder = 10;
constexpr int kCivRailOrder = 5;
constexpr int kCivDepotOrder = 6;
constexpr int kCivPortOrder = 7;
constexpr int kCivProspectOrder = 8;
constexpr int kCivBuyOrder = 13;
constexpr int kEngineer = 4;
constexpr int kMiner = 0;
constexpr int kCivFortifyOrder = 12;
constexpr int kNumFortCosts = 3;
constexpr int32_t kFortCost[kNumFortCosts] = {5000, 7500, 10000};
constexpr int kProspector = 1;
constexpr int kLandBuyer = 7;
// The maps give the network itself distance 1, so 8 means seven steps away from it.
constexpr int kRailReach = 8;
constexpr int kMinorLandsTurn = 4;
constexpr int kTownFlag = kTileDepot; // a town or port object stands on the tile
constexpr int kTechHills = 12, kTechMountains = 23, kTechSwamps = 6;
constexpr int kTechPortHills = 11, kTechPortMountains = 19, kTechPortSwamps = 5;
constexpr int32_t kDevelopCost[4] = {0, 100, 1000, 5000};

// The civilian kind that develops each raw material; -1 none.
constexpr int8_t kDeveloperKindByCommodity[kNumCommodities] = {2,  5,  3,  0,  0,  -1, 8, -1, -1, -1, -1, -1,
                                                               -1, -1, -1, -1, -1, 2,  2, -1, 5,  0,  0};

bool IsRawMaterial(int c)
{
    return (c >= 0 && c <= 6) || (c >= 17 && c <= 22);
}

bool IsMineral(int c)
{
    return c == kCoal || c == kIron || c == kOil || c == kGems || c == kGold;
}

// Resources that may be developed on land bought abroad.
bool DevelopableOnBoughtLand(int c)
{
    return (c >= kCotton && c <= kIron) || c == kOil || c == kGems || c == kGold;
}

bool DevelopableClass(int terrainClass)
{
    return terrainClass == 2 || terrainClass == 3 || (terrainClass >= 5 && terrainClass <= 13);
}

bool InTownArea(int tile)
{
    return gMapMgr->GetServiceNumber(tile) != -1;
}

// Whether the tile or one of its neighbours (a town's area) has the resource in one of its slots.
bool AreaHoldsResource(int tile, int resource)
{
    auto holds = [resource](int t) {
        const TileRec* rec = gMapMgr->GetTile(t);
        return rec && (rec->fResource[0] == resource || rec->fResource[1] == resource);
    };
    if (holds(tile)) return true;
    for (int d = 0; d < kNumDirections; ++d)
        if (holds(GetNeighborTile(tile, d))) return true;
    return false;
}

// Gives 0, the maps' mark for a tile not reached, for a tile off the map or an empty map, so
// callers need no test of their own.
uint8_t At(const std::vector<uint8_t>& map, int tile)
{
    return IsValidTile(tile) && size_t(tile) < map.size() ? map[size_t(tile)] : 0;
}

// Whether the engineer can work toward a town target on the tile: by rail within 9 steps of the network, by a
// port on the tile itself, or by a port on the coast it steps to from a port distance of 3 or more.
bool EngineerReaches(int tile, const std::vector<uint8_t>& rail, const std::vector<uint8_t>& port)
{
    const uint8_t g = At(rail, tile);
    return (g >= 1 && g <= 9) || gMapMgr->CanHavePort(tile) || At(port, tile) >= 3;
}

} // namespace

// Spreads breadth first over the power's own passable tiles: tiles not reached stay 0, seeds get 1
// and each step adds 1. Seeds are taken as given, with no test of owner or terrain.
void TPlanningInteriorMinister::MakeDistanceMap(const std::vector<int>& seeds, const std::array<bool, 8>& passable,
                                                std::vector<uint8_t>& map)
{
    map.assign(size_t(kNumTiles), 0);
    std::vector<int>& frontier = fFrontier;
    frontier.clear();
    for (int t : seeds)
        if (IsValidTile(t) && map[size_t(t)] == 0) {
            map[size_t(t)] = 1;
            frontier.push_back(t);
        }
    // The power, the passable terrains, the tiles, their neighbour rows and the distances are read through
    // locals: the frontier's growth could otherwise be taken to change them, and each would be read again
    // for every neighbour. A neighbour already reached is passed over before its tile is looked at; a
    // terrain past the table is never passable.
    const int me = fPower;
    std::array<bool, 256> open{};
    for (size_t k = 0; k < passable.size(); ++k) open[k] = passable[k];
    uint8_t* const distance = map.data();
    const TileRec* const tiles = gMapMgr->fTiles.data();
    const int limit = std::min(kNumTiles, int(gMapMgr->fTiles.size()));
    const TileNeighbourTables& tables = TileNeighbours();
    const auto& rows = gMapMgr->fFlat != 0 ? tables.fFlat : tables.fWrapped;
    for (size_t i = 0; i < frontier.size(); ++i) {
        const int t = frontier[i];
        // Held at 255, because adding 1 would wrap to 0, the mark for a tile not reached, and the
        // tile could be queued again.
        const uint8_t next = distance[t] == 255 ? 255 : uint8_t(distance[t] + 1);
        for (const int16_t n : rows[size_t(t)]) {
            if (n < 0 || n >= limit || distance[n] != 0) continue;
            const TileRec& rec = tiles[n];
            if (rec.fOwner != me || !open[rec.fTerrain]) continue;
            distance[n] = next;
            frontier.push_back(n);
        }
    }
}

// Distance 1 is the network itself: the power's tiles that MarkConnectedTowns marks. Terrains 2, 3
// and 4 open with their technologies, and terrain 5 stays closed. Without a power there are no
// seeds and the map is all 0.
void TPlanningInteriorMinister::MakeRailDistanceMap(const std::vector<int>& tiles, std::vector<uint8_t>& out)
{
    TGreatPower* power = Power();
    static std::vector<uint8_t> connected; // kept between turns
    connected.clear();
    if (power) power->MarkConnectedTowns(&connected);
    std::vector<int>& seeds = fSeeds;
    seeds.clear();
    for (int t : tiles)
        if (At(connected, t)) seeds.push_back(t);
    std::array<bool, 8> passable = {true,
                                    true,
                                    OwnsTech(fPower, kTechHills),
                                    OwnsTech(fPower, kTechMountains),
                                    OwnsTech(fPower, kTechSwamps),
                                    false,
                                    true,
                                    true};
    MakeDistanceMap(seeds, passable, out);
}

// Distance 1 marks where a port could start: own passable tiles outside town areas with open sea
// access. The technologies differ from those for rail, so the two maps can open different terrain.
void TPlanningInteriorMinister::MakePortDistanceMap(const std::vector<int>& tiles, std::vector<uint8_t>& out)
{
    std::array<bool, 8> passable = {true,
                                    true,
                                    OwnsTech(fPower, kTechPortHills),
                                    OwnsTech(fPower, kTechPortMountains),
                                    OwnsTech(fPower, kTechPortSwamps),
                                    false,
                                    true,
                                    true};
    std::vector<int>& seeds = fSeeds;
    seeds.clear();
    const TBlockadeScope blockades; // every coastal tile asks about its sea
    for (int t : tiles) {
        const TileRec& rec = gMapMgr->fTiles[size_t(t)];
        if (!InTownArea(t) && rec.fTerrain < 8 && passable[rec.fTerrain] && gMapMgr->HasOpenSeaAccess(t))
            seeds.push_back(t);
    }
    MakeDistanceMap(seeds, passable, out);
}

// Gathers the tile lists and distance maps, lets TallyResources set the weights, then settles one
// goal for the engineer: a town to connect, a town to found or, failing both, a fort. The other
// civilians follow: mines near towns, then jobs at home and on bought land, then minor nations'
// land.
void TPlanningInteriorMinister::RunCivilians()
{
    TGreatPower* power = Power();
    if (!power) return;
    power->TGreatPower::RunCivilianTurn();
    if (!gMapMgr || !gMapMgr->IsAllocated() || !power->fCity) return;
    // One walk over the map gathers the power's own tiles, the land it has bought abroad and the minor
    // nations' land: no tile changes hands or buyer during the power's civilian phase.
    std::vector<int>& tiles = fOwnTiles;
    tiles.clear();
    fBoughtTiles.clear();
    fMinorTiles.clear();
    // The power and the tiles are read into locals: the lists' growth could otherwise be taken to change
    // them, and both would be read again for every tile.
    const int me = fPower;
    const TileRec* map = gMapMgr->fTiles.data();
    for (int t = 0; t < kNumTiles; ++t) {
        const TileRec& rec = map[t];
        const int owner = rec.fOwner;
        if (owner == me) tiles.push_back(t);
        if (owner >= kFirstMinor && owner < kNumCountries) fMinorTiles.push_back(t);
        if (rec.fLandBuyer == me) fBoughtTiles.push_back(t);
    }
    MakeRailDistanceMap(tiles, fRailMap);
    MakePortDistanceMap(tiles, fPortMap);
    const std::vector<uint8_t>& rail = fRailMap;
    const std::vector<uint8_t>& port = fPortMap;
    TallyResources(tiles, rail);
    // A target from an earlier phase is kept, since reaching it can take several jobs.
    if (fTownTarget == -1) ChooseTownToConnect(rail, port);
    std::vector<TownSite>& sites = fTownSites;
    bool sitesFound = false;
    // Takes the raw material with the heaviest weight first. If no site offers it, its weight
    // drops to 0 and the next follows, so the loop ends with a target or with no weight left.
    while (fTownTarget == -1) {
        int best = -1;
        for (int c = 0; c < kNumCommodities; ++c)
            if (IsRawMaterial(c) && fResourceWeight[size_t(c)] > 0 &&
                (best < 0 || fResourceWeight[size_t(c)] > fResourceWeight[size_t(best)]))
                best = c;
        if (best < 0) break;
        if (!sitesFound) FindTownSites(tiles, rail, port, sites);
        sitesFound = true;
        ChooseTownSiteFor(best, sites);
        if (fTownTarget == -1) fResourceWeight[size_t(best)] = 0;
    }
    if (fTownTarget == -1) {
        FortifyWithIdleEngineer();
    } else if (const TileRec* target = gMapMgr->GetTile(fTownTarget); !target || target->fOwner != fPower) {
        fTownTarget = -1;
    } else {
        TCivUnit* idle = nullptr;
        bool any = false;
        for (TCivUnit* unit : power->fCivilians) {
            if (unit->fKind != kEngineer) continue;
            any = true;
            if (!idle && unit->fOrder == 0) idle = unit;
        }
        if (!any)
            SetUnitRequest(kEngineer);
        else if (idle)
            SendEngineer(*idle, rail, port);
    }
    // Idle miners first open the mines next to the towns (a miner is asked for when there is none).
    DevelopMinesNearTowns();
    AssignCivilianJobs(fBoughtTiles);
    WorkMinorLands(fMinorTiles);
    NoteIdleCivilians(*power);
}

// Sorts each raw-material want by how it can be met. room estimates what developing town land
// would add, 4 for each open level; outlying counts resources a new town could reach. Wants beyond
// the room feed fResourceWeight, which picks town sites, or fSupplyWeight, which values land
// abroad.
void TPlanningInteriorMinister::TallyResources(const std::vector<int>& tiles,
                                               const std::vector<uint8_t>& rail)
{
    // fResourceWeight is not cleared here: it builds up over the phases until a town is placed for
    // the material or no site offers it.
    fSupplyWeight.fill(0);
    fCivilianWants.fill(0);
    std::array<int32_t, kNumCommodities> room{}, outlying{};
    for (int t : tiles) {
        const TileRec& rec = gMapMgr->fTiles[size_t(t)];
        if (!InTownArea(t)) {
            bool counts = At(rail, t) > kRailReach && gMapMgr->CanHavePort(t);
            if (!counts) {
                int16_t around[kNumDirections];
                gMapMgr->GetTileNeighbors(t, around);
                for (int16_t n : around) {
                    const uint8_t d = At(rail, n);
                    if ((d >= 1 && d <= kRailReach) || (IsValidTile(n) && gMapMgr->CanHavePort(n))) {
                        counts = true;
                        break; // the other neighbours change nothing (the port test is a question only)
                    }
                }
            }
            if (counts)
                for (int8_t r : rec.fResource)
                    if (r >= 0 && r < kNumCommodities) ++outlying[size_t(r)];
        } else if (DevelopableClass(rec.fTerrainClass)) {
            // Room to develop counts only where a civilian may develop (the jobs' own test): land no civilian
            // can ever work would seem to meet the wants at home, and no town would be founded for them.
            for (int8_t r : rec.fResource) {
                if (r < 0 || r >= kNumCommodities) continue;
                const bool mineral = IsMineral(r);
                const int allowed = gMapMgr->GetBestAllowedLevel(t, mineral ? 1 : 0, fPower);
                const int level = gMapMgr->GetResourceLevel(t, mineral);
                if (allowed > level) room[size_t(r)] += 4 * (allowed - level);
            }
        }
    }
    for (int c = 0; c < kNumCommodities; ++c) {
        if (!IsRawMaterial(c)) continue;
        const int32_t w = Want(c);
        if (w == 0) continue;
        fCivilianWants[size_t(c)] = Clamp16(room[size_t(c)]);
        // A gap of up to 2 is ignored. A want of 9 with room for 4 leaves 5: with outlying tiles
        // the resource weight grows by 5, without them the supply weight grows by the full 9.
        if (w - room[size_t(c)] > 2) {
            if (outlying[size_t(c)] != 0)
                fResourceWeight[size_t(c)] = Clamp16(fResourceWeight[size_t(c)] + w - room[size_t(c)]);
            else
                fSupplyWeight[size_t(c)] = Clamp16(fSupplyWeight[size_t(c)] + w);
        }
        // The want now lives on in the weights; left standing, it would be counted again in the
        // next phase.
        Want(c) = 0;
    }
    for (int c = 0; c < kNumCommodities; ++c)
        fResourceShortage[size_t(c)] =
            fSupplyWeight[size_t(c)] != 0 ? Clamp16(fResourceShortage[size_t(c)] + 1) : int16_t(0);
    // Set in each phase, so gold remains a reason to found a town when nothing is short, even
    // after its weight was cleared.
    fResourceWeight[kGold] = 2;
}

// Takes the first unconnected town in the power's list that passes the distance tests; there is no
// rating. If none does, fTownTarget stays -1 and RunCivilians looks for a new site.
void TPlanningInteriorMinister::ChooseTownToConnect(const std::vector<uint8_t>& rail,
                                                    const std::vector<uint8_t>& port)
{
    TGreatPower* power = Power();
    if (!power) return;
    for (const TTown* town : power->fTowns) {
        if (town->fConnected || !IsValidTile(town->fTile)) continue;
        // A town the engineer cannot reach would be chosen and dropped again every phase: the engineer would
        // stand idle for good, neither founding towns nor fortifying.
        if (!EngineerReaches(town->fTile, rail, port)) continue;
        const uint8_t g = At(rail, town->fTile);
        const uint8_t d = At(port, town->fTile);
        if (g < 12 || (d >= 3 && d <= 7)) {
            fTownTarget = town->fTile;
            return;
        }
    }
}

// Keeps tiles outside town areas that rail or a port can reach and that have no town flag beside
// them. Yields are left untallied, since ChooseTownSiteFor needs them only for sites holding the
// wanted material.
void TPlanningInteriorMinister::FindTownSites(const std::vector<int>& tiles, const std::vector<uint8_t>& rail,
                                              const std::vector<uint8_t>& port, std::vector<TownSite>& sites)
{
    sites.clear();
    for (int t : tiles) {
        if (InTownArea(t)) continue;
        const uint8_t g = At(rail, t);
        const uint8_t d = At(port, t);
        const bool canPort = gMapMgr->CanHavePort(t);
        if (!((g >= 1 && g <= kRailReach) || canPort || (d >= 3 && d <= 5))) continue;
        bool nearTown = false;
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(t, around);
        for (int16_t n : around)
            if (const TileRec* rec = gMapMgr->GetTile(n); rec && (rec->fFlags & kTownFlag)) nearTown = true;
        if (nearTown) continue;
        sites.push_back({t, canPort, false, {}});
    }
}

// The material only admits a site; the rating covers its other yields too, so the winner need not
// be the richest in that material. The first site wins a tie. Tallies stay in the sites for the
// next material tried.
void TPlanningInteriorMinister::ChooseTownSiteFor(int c, std::vector<TownSite>& sites)
{
    int best = -1;
    int32_t bestValue = 0;
    for (TownSite& site : sites) {
        // A site tallies a raw material only from a tile of its area holding it: a site whose area holds
        // none would tally 0 of it.
        if (IsRawMaterial(c) && !AreaHoldsResource(site.fTile, c)) continue;
        if (!site.fTallied) {
            site.fTally = TallySitePotential(site.fTile, fPower);
            site.fTallied = true;
        }
        if (site.fTally[size_t(c)] == 0) continue;
        const int32_t value = RateTownSite(site.fTile, site.fTally, site.fPort);
        if (best < 0 || value > bestValue) {
            best = site.fTile;
            bestValue = value;
        }
    }
    if (best >= 0) fTownTarget = int16_t(best);
}

// Adds each tally times its resource weight, then each food the city lacks beyond stock and supply
// times the site's tally of it. A grain demand of 10 with 4 in stock and 3 in supply leaves 3, so
// a site tallying 2 grain gains 6.
int32_t TPlanningInteriorMinister::RateTownSite(int tile, const std::array<int16_t, 23>& t, bool port)
{
    TGreatPower* power = Power();
    TCity* city = City();
    int32_t value = 0;
    for (int c = 0; c <= kOil; ++c) value += int32_t(t[size_t(c)]) * fResourceWeight[size_t(c)];
    if (power && city && city->fPopulation) {
        const auto& demand = city->fPopulation->GetDemand();
        auto shortfall = [&](int c) {
            int32_t v = demand[size_t(c)] - city->fStocks[size_t(c)];
            if (c == kLivestock) v -= city->fStocks[kFish];
            return std::max(v, 0);
        };
        const int32_t grain = shortfall(kGrain) - power->fSupply[kGrain];
        if (grain > 0) value += grain * t[kGrain];
        const int32_t produce = shortfall(kProduce) - power->fSupply[kProduce];
        if (produce > 0) value += produce * t[kProduce];
        const int32_t meat = shortfall(kLivestock) - power->fSupply[kLivestock] - power->fSupply[kFish];
        if (meat > 0) value += meat * (t[kFish] + t[kLivestock]);
    }
    if (port) value = value * 3 / 2;
    return value;
}

// Walks down the distances to a tile of distance 1. From distance 4 it passes 3 and 2, returns the
// tile of distance 1 and leaves the one of distance 2 in previous. A start at 0 or 1 does not
// move, and previous then equals the result, which SendEngineer tests for.
int StepTowardNetwork(int tile, const std::vector<uint8_t>& map, int& previous)
{
    previous = tile;
    int at = tile;
    while (IsValidTile(at) && At(map, at) > 1) {
        const uint8_t here = At(map, at);
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(at, around);
        int next = -1;
        for (int16_t n : around)
            if (At(map, n) == here - 1) {
                next = n;
                break;
            }
        if (next < 0) break;
        previous = at;
        at = next;
    }
    return at;
}

// Gives the engineer one job toward fTownTarget. Without rail in reach or a port possible on the
// target, it goes to build a port on the coast; within reach of rail it extends the line;
// otherwise it builds on the target itself, which is then done. In the first two cases the target
// stays for later phases.
void TPlanningInteriorMinister::SendEngineer(TCivUnit& engineer, const std::vector<uint8_t>& rail,
                                             const std::vector<uint8_t>& port)
{
    const int t = fTownTarget;
    const uint8_t g = At(rail, t);
    const bool canPort = gMapMgr->CanHavePort(t);
    auto send = [&engineer](int at, int order, int target) {
        engineer.SetLocation(at);
        engineer.SetOrder(order, target);
    };
    if (!EngineerReaches(t, rail, port)) {
        fTownTarget = -1;
        return;
    }
    if ((g == 0 || g > 9) && !canPort) {
        int previous = -1;
        const int s = StepTowardNetwork(t, port, previous);
        // Another of the power's civilians there is at work on it already; the engineer itself standing
        // there (its last job ended on that tile) is no reason to wait.
        for (const TCivUnit* unit = gMapMgr->GetFirstCivilian(s); unit; unit = unit->NextOnTile())
            if (unit != &engineer && unit->fOwner == fPower) return;
        send(s, kCivPortOrder, s);
        return;
    }
    // A target that can have a port still gets rail at distances 2 to 6; from 7 on, or without a
    // rail path, the port is built at once. At distance 1 the rail is already there and only the
    // depot is left.
    if (g != 1 && (!canPort || (g >= 1 && g <= 6))) {
        int previous = -1;
        const int s = StepTowardNetwork(t, rail, previous);
        const TileRec* rec = gMapMgr->GetTile(s);
        if (rec && (rec->fFlags & kTilePort) && !(rec->fFlags & kTownFlag)) {
            send(s, kCivDepotOrder, s);
        } else if (previous != s) {
            // The link joins the network tile s to the next tile out, where the engineer is put,
            // so the line grows toward the target one tile per job.
            gMapMgr->AddRailUnderConstruction(s, previous);
            send(previous, kCivRailOrder, s);
        }
        return;
    }
    send(t, g == 1 ? kCivDepotOrder : kCivPortOrder, t);
    // The new town will serve these materials, so their weights are cleared; otherwise the next
    // phase would seek another town for the same want.
    const SiteTally tally = TallySitePotential(t, fPower);
    for (int c = 0; c < kNumCommodities; ++c)
        if (IsRawMaterial(c) && tally[size_t(c)] != 0) fResourceWeight[size_t(c)] = 0;
    fTownTarget = -1;
}

// Does nothing without an idle engineer, a province to fortify below fort level 3, a capital tile
// free of other civilians and enough money: a fort of level 1 needs 7500 in the treasury.
void TPlanningInteriorMinister::FortifyWithIdleEngineer()
{
    TGreatPower* power = Power();
    if (!power || !gMapMgr) return;
    TCivUnit* engineer = nullptr;
    for (TCivUnit* unit : power->fCivilians)
        if (unit->fKind == kEngineer && unit->fOrder == 0) {
            engineer = unit;
            break;
        }
    if (!engineer) return;
    const ProvinceRec* p = gMapMgr->GetProvince(ChooseProvinceToFortify(fPower));
    if (!p || p->fFortLevel >= kNumFortCosts || !IsValidTile(p->fCapitalTile)) return;
    const int tile = p->fCapitalTile;
    for (const TCivUnit* unit = gMapMgr->GetFirstCivilian(tile); unit; unit = unit->NextOnTile())
        if (unit != engineer) return;
    if (power->fTreasury < kFortCost[p->fFortLevel]) return;
    engineer->SetLocation(tile);
    engineer->SetOrder(kCivFortifyOrder, tile);
}

// Sends idle miners to mineral tiles in the town areas that can still be raised, in the order of
// the town list. AssignCivilianJobs runs later and finds those miners busy. If the power has no
// miner, one is requested unless the city already has one ordered or in training.
void TPlanningInteriorMinister::DevelopMinesNearTowns()
{
    TGreatPower* power = Power();
    TCity* city = City();
    if (!power || !city || !gMapMgr) return;
    // Searched again for each tile, because a miner just sent has an order and is no longer idle.
    auto idleMiner = [power]() -> TCivUnit* {
        for (TCivUnit* unit : power->fCivilians)
            if (unit->fKind == kMiner && unit->fOrder == 0) return unit;
        return nullptr;
    };
    auto develop = [&](int t) {
        if (!gMapMgr->HasMineralResource(t) || gMapMgr->HasObjectOfKind(t, kMiner)) return;
        if (gMapMgr->GetResourceLevel(t, true) >= gMapMgr->GetBestAllowedLevel(t, 1, fPower)) return;
        if (TCivUnit* miner = idleMiner()) {
            miner->SetLocation(t);
            miner->SetOrder(kCivDevelopOrder, t);
            NoteCivilianJob(*power, t);
        }
    };
    static std::vector<TTown*> towns; // a copy, kept between turns
    towns.assign(power->fTowns.begin(), power->fTowns.end());
    for (const TTown* town : towns) {
        if (!IsValidTile(town->fTile)) continue;
        develop(town->fTile);
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(town->fTile, around);
        const int32_t area = gMapMgr->GetServiceNumber(town->fTile);
        for (int16_t n : around) {
            const TileRec* rec = gMapMgr->GetTile(n);
            if (!rec || rec->fOwner != fPower || gMapMgr->GetServiceNumber(n) != area) continue;
            develop(n);
        }
    }
    for (const TCivUnit* unit : power->fCivilians)
        if (unit->fKind == kMiner) return;
    const TProductionOrder* order = city->GetOrder(kOrderFirstCivilian + kMiner);
    if (order && order->fQuantity != 0) return;
    if (city->fTasks && city->fTasks->HasTaskOfKind(int16_t(kOrderFirstCivilian + kMiner))) return;
    SetUnitRequest(kMiner);
}

// Asks for a kind the power lacks when a material it develops was wanted and has room at home, as
// TallyResources found. Kinds missing from kDeveloperKindByCommodity, such as the engineer, are
// not requested here.
void TPlanningInteriorMinister::RequestMissingCivilians()
{
    TGreatPower* power = Power();
    if (!power || !gTechMgr) return;
    for (int kind = kNumCivilianKinds - 1; kind >= 0; --kind) {
        if (kind == kProspector || kind == kLandBuyer) continue;
        if (!gTechMgr->fCivilianKindAvail[size_t(fPower)][size_t(kind)]) continue;
        bool have = false;
        for (const TCivUnit* unit : power->fCivilians)
            if (unit->fKind == kind) have = true;
        if (have) continue;
        for (int c = 0; c < kNumCommodities; ++c)
            if (kDeveloperKindByCommodity[c] == kind && fCivilianWants[size_t(c)] != 0) {
                SetUnitRequest(kind);
                break;
            }
    }
}

// Gives each idle civilian but the engineers the first listed tile with a resource of its kind
// that can be raised. Town areas come first, then the target's surroundings, then bought land.
// Prospectors and land buyers match nothing in the table and stay idle for WorkMinorLands. A tile
// may be listed twice; the test for a civilian already developing it settles that.
void TPlanningInteriorMinister::AssignCivilianJobs(const std::vector<int>& boughtTiles)
{
    TGreatPower* power = Power();
    if (!power) return;
    RequestMissingCivilians();
    std::vector<int>& candidates = fJobTiles;
    candidates.clear();
    auto addAround = [&](int tile, bool sameArea) {
        if (!IsValidTile(tile)) return;
        candidates.push_back(tile);
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(tile, around);
        const int32_t area = gMapMgr->GetServiceNumber(tile);
        for (int16_t n : around) {
            const TileRec* rec = gMapMgr->GetTile(n);
            if (!rec) continue;
            if (sameArea && (rec->fOwner != fPower || gMapMgr->GetServiceNumber(n) != area)) continue;
            candidates.push_back(n);
        }
    };
    for (const TTown* town : power->fTowns) addAround(town->fTile, true);
    // The target may not be a town yet, so its neighbours are taken without comparing service
    // areas.
    addAround(fTownTarget, false);
    candidates.insert(candidates.end(), boughtTiles.begin(), boughtTiles.end());
    // The civilians as they stand before any is given work (a copy kept from turn to turn).
    std::vector<TCivUnit*>& units = fIdleCivilians;
    units.assign(power->fCivilians.begin(), power->fCivilians.end());
    for (TCivUnit* unit : units) {
        if (unit->fKind == kEngineer || unit->fOrder != 0) continue;
        for (int t : candidates) {
            const TileRec& rec = gMapMgr->fTiles[size_t(t)];
            // A civilian works only the power's own land, or land the power bought from a minor nation: it may
            // never stand on another great power's land, and a nation's land it did not buy is not its to work.
            const bool own = rec.fOwner == fPower;
            const bool bought = !own && rec.fLandBuyer == fPower && IsMinorId(rec.fOwner);
            if (!own && !bought) continue;
            // The tile's own tests first, the civilians standing on it last: most tiles hold nothing the
            // civilian develops, and the questions ask nothing of each other.
            if (!DevelopableClass(rec.fTerrainClass)) continue;
            int level = -1;
            for (int8_t r : rec.fResource) {
                if (r < 0 || r >= kNumCommodities || kDeveloperKindByCommodity[r] != unit->fKind) continue;
                if (bought && !DevelopableOnBoughtLand(r)) continue;
                const bool mineral = IsMineral(r);
                const int current = gMapMgr->GetResourceLevel(t, mineral);
                if (current < gMapMgr->GetBestAllowedLevel(t, mineral ? 1 : 0, fPower)) {
                    level = current;
                    break;
                }
            }
            if (level < 0 || gMapMgr->HasObjectOfKindAndOrder(t, unit->fKind, kCivDevelopOrder)) continue;
            unit->SetLocation(t);
            unit->SetOrder(kCivDevelopOrder, t);
            // Charged by the level before the work: level 0 is free, 1 costs 100, 2 costs 1000,
            // and 3 or more costs 5000.
            power->AdjustTreasury(-kDevelopCost[std::clamp(level, 0, 3)]);
            NoteCivilianJob(*power, t);
            break;
        }
    }
}

// Keeps two parallel lists of at most n entries, highest score first: 6 put into 9, 5, 3 with n =
// 3 gives 9, 6, 5. A coin decides whether a tie goes before its equal, so tiles of equal score are
// not simply taken in map order.
void InsertTopN(float score, int id, std::vector<float>& scores, std::vector<int>& ids, int n)
{
    if (n <= 0) return;
    size_t at = 0;
    while (at < scores.size()) {
        if (score > scores[at]) break;
        if (score == scores[at] && (RunTimeRand() & 1)) break;
        ++at;
    }
    if (at >= size_t(n)) return;
    scores.insert(scores.begin() + long(at), score);
    ids.insert(ids.begin() + long(at), id);
    if (scores.size() > size_t(n)) {
        scores.pop_back();
        ids.pop_back();
    }
}

// Sends idle prospectors and land buyers to the best tiles of minor nations open to the power.
// Prospectors go by standing alone, buyers by land value times standing. Each ranking is only as
// long as the number of units it serves.
void TPlanningInteriorMinister::WorkMinorLands(const std::vector<int>& minorTiles)
{
    TGreatPower* power = Power();
    if (!power || !gDiplomacyMgr || Turn() < kMinorLandsTurn) return;
    std::array<float, kNumCountries> standing{};
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        if (!gCountries[m] || gDiplomacyMgr->AtWarWithAnyone(m)) continue;
        int highest = 0;
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != fPower && gCountries[p]) highest = std::max(highest, gDiplomacyMgr->GetRelation(p, m));
        // Compares the power's relation with the best one any other great power has: 60 against 80
        // gives 0.75. The floor of 0.1 avoids a division by zero. A nation at war with anyone
        // keeps 0.
        standing[size_t(m)] = float(gDiplomacyMgr->GetRelation(fPower, m)) / std::max(0.1f, float(highest));
    }
    // The lists are kept between turns, so their room is made once.
    static std::vector<TCivUnit*> prospectors, buyers;
    prospectors.clear();
    buyers.clear();
    for (TCivUnit* unit : power->fCivilians) {
        if (unit->fOrder != 0) continue;
        if (unit->fKind == kProspector) prospectors.push_back(unit);
        if (unit->fKind == kLandBuyer) buyers.push_back(unit);
    }
    // A hundredth of the credit limit counts as money, and each buyer needs 2000: a treasury of
    // 5000 and a limit of 100000 make 6000, enough for 3 buyers.
    const int32_t money = std::max<int32_t>(0, power->fTreasury + power->fCreditLimit / 100);
    if (int32_t(buyers.size()) > money / 2000) buyers.resize(size_t(money / 2000));
    if (prospectors.empty() && buyers.empty()) return;
    const bool oil = OwnsTech(fPower, kTechPower);
    // Land is valued by the supply weights from TallyResources, with fixed additions that give
    // coal and iron a value even without a shortage. Gems and gold follow the largest value, so
    // they come after it: a largest of 10 gives 40 and 20.
    std::array<int32_t, kNumCommodities> landValue{};
    landValue[kCotton] = fSupplyWeight[kCotton] + 1;
    landValue[kWool] = fSupplyWeight[kWool] + 1;
    landValue[kTimber] = fSupplyWeight[kTimber];
    landValue[kCoal] = fSupplyWeight[kCoal] + 5;
    landValue[kIron] = fSupplyWeight[kIron] + 5;
    if (oil) landValue[kOil] = fSupplyWeight[kOil] + 10;
    const int32_t largest = *std::max_element(landValue.begin(), landValue.end());
    landValue[kGems] = 4 * largest;
    landValue[kGold] = 2 * largest;
    static std::vector<float> prospectScores, buyScores;
    static std::vector<int> prospectTiles, buyTiles;
    prospectScores.clear();
    buyScores.clear();
    prospectTiles.clear();
    buyTiles.clear();
    // Whether each nation's land is open to the power (independent or in its empire, an embassy of level 2):
    // asked once a nation, not once a tile.
    std::array<bool, kNumCountries> open{};
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        const TCountry* minor = gCountries[m];
        open[size_t(m)] = minor && (minor->fStatus == kStatusIndependent || minor->IsInEmpireOf(fPower)) &&
                          gDiplomacyMgr->GetEmbassyLevel(fPower, m) == 2;
    }
    for (int t : minorTiles) {
        const TileRec& rec = gMapMgr->fTiles[size_t(t)];
        const int m = rec.fOwner;
        if (m < kFirstMinor || m >= kNumCountries || !open[size_t(m)]) continue;
        if (!DevelopableClass(rec.fTerrainClass) || rec.fLandBuyer != -1) continue;
        const bool prospectTerrain =
            rec.fTerrain == 2 || rec.fTerrain == 3 || (oil && (rec.fTerrain == 4 || rec.fTerrain == 6));
        if (prospectTerrain) {
            // Unexplored land of these terrains goes to the prospectors and is not rated for
            // purchase, so the ranking does not draw on minerals the power has not found. A value
            // of 127 counts as known to any power.
            const bool known = (rec.fProspected & (1u << fPower)) || rec.fProspected == 127;
            if (!known) {
                if (!gMapMgr->HasObjectOfKindAndOrder(t, kProspector, kCivProspectOrder))
                    InsertTopN(standing[size_t(m)], t, prospectScores, prospectTiles,
                               int(prospectors.size()));
                continue;
            }
        }
        int32_t sum = 0;
        for (int8_t r : rec.fResource)
            if (r >= 0 && r < kNumCommodities) sum += landValue[size_t(r)];
        InsertTopN(float(sum) * standing[size_t(m)], t, buyScores, buyTiles, int(buyers.size()));
    }
    size_t next = 0;
    for (TCivUnit* unit : prospectors) {
        while (next < prospectTiles.size() && prospectScores[next] == 0.0f) ++next;
        if (next >= prospectTiles.size()) break;
        unit->SetLocation(prospectTiles[next]);
        unit->SetOrder(kCivProspectOrder, prospectTiles[next]);
        ++next;
    }
    for (size_t i = 0; i < buyers.size() && i < buyTiles.size(); ++i) {
        buyers[i]->SetLocation(buyTiles[i]);
        buyers[i]->SetOrder(kCivBuyOrder, buyTiles[i]);
        power->AdjustTreasury(-gMapMgr->GetTileResourceValue(buyTiles[i]));
    }
}
