// The host's own reckoning of a power played at another machine: the goods, growth and money that machine's
// reports may show.
#include "net/HostLedger.h"

#include <algorithm>

#include "net/NetMsg.h"
#include "net/NetPeerChecks.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr int kExpertLabour = 4;       // an expert's labour, the most any worker gives
constexpr int kGoodsLabour = 2;        // labour a unit of a goods order takes
constexpr int kPowerLabourPerFuel = 6; // the power plant's labour for each unit of fuel
// The mills and factories whose capacity bounds the goods orders (textile mill to oil refinery).
constexpr int kFirstMill = kTextileMill;
constexpr int kLastMill = kOilRefinery;

bool IsCountry(const NetMessage& m)
{
    return m.Type() == kMsgCountryState;
}

int32_t ReportedStock(const NetMessage& m, size_t c)
{
    return m.Get(IsCountry(m) ? netf::kStateStock : netf::kCityStock, c);
}

int OutputOf(const TCity& city, int slot)
{
    if (slot == kSlotFoodProcessing) return kCannedFood;
    const TProductionOrder* order = city.fOrders[size_t(slot)].get();
    return order ? order->fKind : -1;
}

int BuildingOf(const TCity& city, int slot)
{
    const auto* item = dynamic_cast<const TItemOrder*>(city.fOrders[size_t(slot)].get());
    return item ? item->fBuilding : -1;
}

int64_t Clamp32(int64_t v)
{
    return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}

using StockFigures = std::array<int64_t, kNumCommodities>;

// The goods taken from stock together, of either good of a group: the fabric mill's two fibres a unit (wool
// or cotton), the food processing's meat (livestock first, then fish), the workforce's meal.
constexpr std::array<int, 2> kFibres = {kWool, kCotton};
constexpr std::array<int, 2> kMeats = {kLivestock, kFish};
constexpr std::array<int, 5> kFoods = {kGrain, kProduce, kFish, kLivestock, kCannedFood};
constexpr int32_t kAmpleFood = 1 << 20; // more of each food than any workforce eats

// What a state's goods orders took from stock for their materials (+) or gave back (-), as the orders commit
// them when their quantities are set: against the quantities the host holds, or, once the held orders have
// produced, from none (the city phase renews the orders afresh). A city state carries no orders: its
// power's are the held ones.
struct OrderMaterials {
    StockFigures each{}; // by good
    int64_t fibres = 0;  // of wool and cotton together
    int64_t meat = 0;    // of livestock and fish together
};

OrderMaterials MaterialsTaken(const NetMessage& state, const TCity& city, bool produced)
{
    OrderMaterials taken;
    for (int slot = kSlotFoodProcessing; slot <= kSlotLastGoods; ++slot) {
        const TProductionOrder* order = city.fOrders[size_t(slot)].get();
        if (!order) continue;
        const int64_t held = std::max<int16_t>(0, order->fQuantity);
        const int64_t now =
            IsCountry(state) ? std::clamp<int64_t>(state.Get(netf::kStateOrders, size_t(slot)), 0, INT16_MAX) : held;
        const int64_t change = now - (produced ? 0 : held);
        if (slot == kSlotFoodProcessing) {
            // Two grain, a produce and a meat for every two cans; a cut gives the meat back as livestock.
            const int64_t pairs = change / 2;
            taken.each[kGrain] += 2 * pairs;
            taken.each[kProduce] += pairs;
            if (pairs >= 0)
                taken.meat += pairs;
            else
                taken.each[kLivestock] += pairs;
            continue;
        }
        const auto* item = dynamic_cast<const TItemOrder*>(order);
        if (!item) continue;
        const bool both = IsCommodity(item->fInput1) && IsCommodity(item->fInput2);
        if (both && dynamic_cast<const TOrItemOrder*>(item)) {
            taken.fibres += 2 * change;
            continue;
        }
        // One of each of two materials a unit, or two of a single one.
        for (const int c : {item->fInput1, item->fInput2})
            if (IsCommodity(c)) taken.each[size_t(c)] += both ? change : 2 * change;
    }
    return taken;
}

// A fall a group of goods owes together, taken first from falls of its goods the host could not name, then
// as a rise of them within what is left of the turn's intake (`room`); false when the goods could not have
// fallen by it. What is given back to the group (a negative amount) covers its rises.
template <size_t N>
bool TakeGroupFall(const std::array<int, N>& goods, int64_t amount, StockFigures& beyond, const StockFigures& room)
{
    if (amount < 0) {
        for (const int c : goods) {
            const int64_t back = std::min(-amount, std::max<int64_t>(0, beyond[size_t(c)]));
            beyond[size_t(c)] -= back;
            amount += back;
        }
        return true;
    }
    for (const int c : goods) {
        const int64_t fallen = std::min(amount, std::max<int64_t>(0, -beyond[size_t(c)]));
        beyond[size_t(c)] += fallen;
        amount -= fallen;
    }
    for (const int c : goods) {
        const int64_t risen = std::min(amount, std::max<int64_t>(0, room[size_t(c)] - beyond[size_t(c)]));
        beyond[size_t(c)] += risen;
        amount -= risen;
    }
    return amount == 0;
}

// What the power may hold of a good this turn, at most: what it holds, what may come back, and what its towns
// and its goods orders may bring in beyond what they brought already.
int64_t CouldHold(const TCity& city, const PowerLedger& l, size_t c)
{
    return int64_t(city.fStocks[c]) + std::max(0, l.returnable[c]) +
           std::max<int64_t>(0, int64_t(l.towns[c]) + l.production[c] - l.gained[c]);
}

int64_t GrantAmount(int grant)
{
    return grant == -1 ? 0 : grant & kGrantAmountMask;
}

int64_t MissionCost(int action)
{
    return action == kActConsulate ? kConsulateCost : action == kActEmbassy ? kEmbassyCost : 0;
}

// What the gold and gems its towns bring in are worth at most.
int64_t GoldAndGemsWorth(const TGreatPower& power)
{
    const StockLedger towns = TownIntakeBound(power);
    return int64_t(kGoldValue) * towns[kGold] + int64_t(kGemValue) * towns[kGems];
}

// The most the treasury stands at after the money lenders sold the power's stocks: they sell good after good
// while it is below 0, so it ends below what the last good sold brought.
int64_t LenderSaleTop(const TGreatPower& power)
{
    if (!power.fCity || !gTradeMgr) return INT64_MIN;
    const StockLedger towns = TownIntakeBound(power);
    int64_t top = 0;
    for (size_t c = 0; c < size_t(kNumTradedCommodities); ++c) {
        const int64_t held = std::max<int64_t>(0, int64_t(power.fCity->fStocks[c]) + towns[c]);
        const int64_t price = std::max<int64_t>(0, gTradeMgr->GetPrice(int(c)));
        top = std::max(top, (held * price + kLenderPriceDivisor - 1) / kLenderPriceDivisor);
    }
    return top;
}

// The lenders' money of a report that the host does not take: bounded by what one good could bring alone.
constexpr int64_t kAnyLenderMoney = INT64_MAX / 4;

} // namespace

void MeetLedger(PowerLedger& ledger, const TGreatPower& power)
{
    ledger = PowerLedger{};
    ledger.known = true;
    for (size_t c = 0; c < ledger.returnable.size(); ++c)
        ledger.returnable[c] = power.fCity ? power.fCity->fStocks[c] : 0;
}

StockLedger TownIntakeBound(const TGreatPower& power)
{
    StockLedger bound{};
    const auto supply = power.TerritorySupply();
    for (size_t c = 0; c < bound.size(); ++c)
        bound[c] = int32_t(std::clamp<int64_t>(supply[c], 0, INT32_MAX / 4));
    return bound;
}

int32_t MealOf(int32_t workers)
{
    if (workers <= 0) return 0;
    const FoodOutcome left =
        TPopulationMgr::ComputeMeal(workers, kAmpleFood, kAmpleFood, kAmpleFood, kAmpleFood, kAmpleFood);
    return int32_t(kFoods.size()) * kAmpleFood -
           (left.fGrain + left.fProduce + left.fFish + left.fLivestock + left.fCanned);
}

void NoteCityPhase(PowerLedger& ledger, int32_t turn)
{
    if (!ledger.known || ledger.producedTurn == turn) return;
    ledger.producedTurn = turn;
    ledger.cityOwed = true;
}

StockLedger OrdersOutput(const TGreatPower& power)
{
    StockLedger output{};
    if (!power.fCity) return output;
    const TCity& city = *power.fCity;
    for (int slot = kSlotFoodProcessing; slot <= kSlotLastGoods; ++slot) {
        const TProductionOrder* order = city.fOrders[size_t(slot)].get();
        const int c = OutputOf(city, slot);
        if (order && IsCommodity(c)) output[size_t(c)] += std::max<int32_t>(0, order->fQuantity);
    }
    return output;
}

bool IndustryAllowed(const NetMessage& state, const TGreatPower& power, const PowerLedger& ledger,
                     PowerLedger& after)
{
    if (!power.fCity) return false;
    const TCity& city = *power.fCity;
    after = ledger;
    PowerLedger& l = after;
    const int32_t turn = gSimMgr ? gSimMgr->fTurn : 0;
    if (l.turn != turn) {
        l.turn = turn;
        l.towns = {};
        l.production = {};
        l.gained = {};
        l.capacityGained = 0;
        l.workersGained = 0;
    }
    // What the towns bring in and the goods orders make once a turn, reckoned at their most of the turn: new
    // towns link up, and the orders that produce are the ones the host holds when the city phase's state
    // comes.
    const StockLedger towns = TownIntakeBound(power);
    const StockLedger made = OrdersOutput(power);
    for (size_t c = 0; c < l.towns.size(); ++c) {
        l.towns[c] = std::max(l.towns[c], towns[c]);
        l.production[c] = std::max(l.production[c], made[c]);
    }
    const PowerLedger turnSoFar = l; // what the turn brought before this state
    // A city phase since the last state: the held goods orders produced and the workforce ate.
    const bool cityState = IsCountry(state) && state.PhaseCode() == kPhEverybodyDoCity;
    const bool cityPhase = cityState && l.producedTurn != turn;
    const bool produced = cityPhase || l.cityOwed;
    if (cityPhase) l.producedTurn = turn;
    l.cityOwed = false;
    // What the stocks may hold: the held stock, less what the goods orders took, may rise by what came back
    // first, then by what is left of the turn's intake. A stock that did not fall by what it owes rose.
    const OrderMaterials taken = MaterialsTaken(state, city, produced);
    StockFigures beyond{};
    StockFigures room{};
    bool foodLeft = false;
    for (size_t c = 0; c < size_t(kNumCommodities); ++c) {
        const int64_t stock = ReportedStock(state, c);
        if (stock < 0) return false;
        if (std::find(kFoods.begin(), kFoods.end(), int(c)) != kFoods.end() && stock > 0) foodLeft = true;
        beyond[c] = stock - city.fStocks[c] + taken.each[c] - std::max(0, l.returnable[c]);
        room[c] = std::max<int64_t>(0, int64_t(l.towns[c]) + l.production[c] - l.gained[c]);
    }
    if (!TakeGroupFall(kFibres, taken.fibres, beyond, room) || !TakeGroupFall(kMeats, taken.meat, beyond, room))
        return false;
    if (produced && foodLeft) {
        // The workforce ate its meal, as many workers as the host holds or the state gives (the fewer); a
        // workforce that ate all there was (no food left) ate less.
        const TPopulationMgr* pop = city.fPopulation.get();
        const int64_t held = pop ? pop->fHeadCount : 0;
        const int64_t now = IsCountry(state) ? state.Get(netf::kStatePopulation) : held;
        const int32_t workers = int32_t(std::clamp<int64_t>(std::min(held, now), 0, INT16_MAX));
        if (!TakeGroupFall(kFoods, MealOf(workers), beyond, room)) return false;
    }
    for (size_t c = 0; c < size_t(kNumCommodities); ++c) {
        if (beyond[c] > room[c]) return false;
        // What the money lenders may have sold of it: the fall the state shows from the host's copy (what may
        // come back is no stock to sell) and, at the city phase, where they sell after the towns' goods came in
        // and before the goods orders make theirs, what is left of the turn's intake.
        const int64_t sellable = (cityState ? room[c] : 0) - beyond[c] - std::max(0, ledger.returnable[c]);
        l.saleable[c] = int32_t(std::clamp<int64_t>(sellable, 0, INT32_MAX / 2));
        if (beyond[c] > 0) l.gained[c] = int32_t(l.gained[c] + beyond[c]);
        // A fall the host cannot name may come back (an order cut, a sale unsold); a rise first takes back
        // what fell before.
        l.returnable[c] = int32_t(std::clamp<int64_t>(-beyond[c], 0, INT32_MAX / 2));
    }
    if (!IsCountry(state)) return true;

    // The mills and factories grow by their expansions, a unit of lumber and one of steel each, once a turn.
    int64_t grown = 0;
    for (int b = kFirstMill; b <= kLastMill; ++b)
        grown += std::max(0, state.Get(netf::kStateCapacities, size_t(b)) - city.fCapacity[size_t(b)]);
    const int64_t materials =
        std::min(CouldHold(city, turnSoFar, kLumber), CouldHold(city, turnSoFar, kSteel));
    if (grown > 0 && int64_t(l.capacityGained) + grown > materials) return false;
    l.capacityGained = int32_t(Clamp32(l.capacityGained + grown));

    // The workforce grows by its recruits (at most the recruitment allowance a turn) and the civilians
    // disbanded back into it; no worker gives more labour than an expert.
    const TPopulationMgr* pop = city.fPopulation.get();
    const int64_t heldWorkers = pop ? pop->fHeadCount : 0;
    const int64_t pooled = int64_t(state.Get(netf::kStateUntrained, 0)) + state.Get(netf::kStateTrained, 0) +
                           state.Get(netf::kStateExpert, 0);
    const int64_t workers = std::max<int64_t>(state.Get(netf::kStatePopulation), pooled);
    const int64_t recruits =
        std::max<int64_t>(1, int64_t(power.fProvinces.size()) / 3) + int64_t(power.fCivilians.size());
    const int64_t joined = std::max<int64_t>(0, workers - heldWorkers);
    if (joined > 0 && int64_t(l.workersGained) + joined > recruits) return false;
    l.workersGained = int32_t(Clamp32(l.workersGained + joined));
    // The power plant gives labour for the fuel it burns.
    const int64_t plant = std::max<int64_t>(state.Get(netf::kStatePopB), state.Get(netf::kStateFigure16));
    if (plant > kPowerLabourPerFuel * (CouldHold(city, turnSoFar, kFuel) + 1)) return false;
    const int64_t labour = kExpertLabour * std::max<int64_t>(0, workers) + std::max<int64_t>(0, plant);

    // The goods orders: within the capacity of their building, and the labour they take within the
    // workforce's.
    std::array<int64_t, kNumBuildings> used{};
    int64_t labourUsed = 0;
    for (int slot = kSlotFoodProcessing; slot <= kSlotLastGoods; ++slot) {
        const int64_t q = state.Get(netf::kStateOrders, size_t(slot));
        if (q < 0 || q > INT16_MAX) return false;
        if (!city.fOrders[size_t(slot)]) continue;
        if (slot == kSlotFoodProcessing) {
            labourUsed += q + 1; // rounded up to even
            continue;
        }
        labourUsed += kGoodsLabour * q;
        const int b = BuildingOf(city, slot);
        if (b >= 0 && b < kNumBuildings) used[size_t(b)] += q;
    }
    for (int b = 0; b < kNumBuildings; ++b)
        if (used[size_t(b)] > std::max(0, state.Get(netf::kStateCapacities, size_t(b)))) return false;
    return labourUsed <= labour;
}

// --- Money -------------------------------------------------------------------------------------------------

int64_t EarningsAllowance(const TGreatPower& power, int32_t phase, bool inDebtOnly, int64_t lenderMoney)
{
    const int64_t held = power.fTreasury;
    int64_t top = held + (phase == kPhEverybodyDoCity ? GoldAndGemsWorth(power) : 0);
    if (lenderMoney > 0 && (!inDebtOnly || held < 0))
        top = std::max(top, std::min(LenderSaleTop(power), top + lenderMoney));
    return top - held;
}

int64_t LenderPrice(const StockLedger& goods)
{
    if (!gTradeMgr) return 0;
    int64_t sum = 0;
    for (const int c : kLenderSaleOrder)
        sum += int64_t(std::max(0, goods[size_t(c)])) * std::max<int64_t>(0, gTradeMgr->GetPrice(c));
    return sum / kLenderPriceDivisor;
}

int64_t TakeLenderSale(PowerLedger& ledger, int64_t money)
{
    if (money <= 0) return 0;
    if (!gTradeMgr) return -1;
    // In quarters of money: the lenders pay a quarter of the price of each unit.
    const int64_t wanted = money * kLenderPriceDivisor;
    StockLedger sold{};
    int64_t paid = 0;
    for (const int c : kLenderSaleOrder) {
        if (paid >= wanted) break;
        const int64_t price = std::max<int64_t>(0, gTradeMgr->GetPrice(c));
        const int64_t goods = std::max(0, ledger.lenderGoods[size_t(c)]);
        if (price == 0 || goods == 0) continue;
        const int64_t units = std::min(goods, (wanted - paid + price - 1) / price);
        sold[size_t(c)] = int32_t(units);
        paid += units * price;
    }
    if (paid < wanted) return -1;
    // The goods sold fell for good: a fall they were comes back no more, and what was more than a fall was
    // the turn's intake, which they used.
    for (size_t c = 0; c < sold.size(); ++c) {
        const int32_t fell = std::min(sold[c], std::max(0, ledger.returnable[c]));
        ledger.returnable[c] -= fell;
        ledger.gained[c] = int32_t(Clamp32(int64_t(ledger.gained[c]) + sold[c] - fell));
        ledger.lenderGoods[c] -= sold[c];
    }
    return paid / kLenderPriceDivisor;
}

int64_t Refundable(const TGreatPower& power)
{
    int64_t sum = HeldCivilianWorkCost(power);
    for (size_t c = 0; c < size_t(kNumCountries); ++c)
        sum += GrantAmount(power.fGrant[c]) + MissionCost(power.fDiplomaticAction[c]);
    return sum;
}

bool TakeMoneyReport(const NetMessage& state, const TGreatPower& power, PowerLedger& ledger, int32_t turn)
{
    const int32_t phase = state.PhaseCode();
    const int64_t reported = state.Get(netf::kStateTreasury);
    // Above the host's figure, the towns' gold and gems and what the player may have called off, only the
    // money lenders could have paid the rest. While the host's figure is below 0 their money is taken, so
    // their sale must show in the goods ledger: the goods the state shows fallen must be worth it. Otherwise
    // the host takes none of it (SettleMoneyReport), and the report stays within what one good could bring.
    const int64_t held = power.fTreasury;
    const int64_t refundable = Refundable(power);
    const int64_t besideLenders = EarningsAllowance(power, phase, false, 0);
    const bool inDebt = held < 0;
    const int64_t lenderMoney = inDebt ? LenderPrice(ledger.saleable) : kAnyLenderMoney;
    if (inDebt && reported > held + besideLenders + refundable + lenderMoney) return false;
    // Every way the power's machine could have come by more than the host's figure, at once; anything above
    // is money from nowhere.
    if (reported > held + EarningsAllowance(power, phase, false, lenderMoney) + refundable) return false;
    // The report already shows what the streams and the city state of its wait cost, which the host charges
    // itself when they come: the lenders' money is reckoned when the wait ends, against the host's figure then,
    // up to the worth of the goods that fell.
    const int64_t earnings = EarningsAllowance(power, phase, true, lenderMoney);
    if (ledger.reportPhase != phase || ledger.reportTurn != turn) {
        ledger.earnings = earnings;
        ledger.besideLenders = besideLenders;
        ledger.lenderGoods = {};
    } else {
        ledger.earnings = std::max(ledger.earnings, earnings);
        ledger.besideLenders = std::max(ledger.besideLenders, besideLenders);
    }
    ledger.lenderReport = inDebt;
    if (inDebt) ledger.lenderGoods = ledger.saleable;
    ledger.reportPhase = phase;
    ledger.reportTurn = turn;
    ledger.reported = int32_t(reported);
    return true;
}

void SettleMoneyReport(TGreatPower& power, PowerLedger& ledger)
{
    if (ledger.reportPhase == -1) return;
    // What the host charged and refunded in the wait is in its figure as in the report; the machine's own
    // spending lowers the report, what the industry earned raises it, at most by what it may have earned.
    const int64_t held = power.fTreasury;
    int64_t settled = std::min<int64_t>(ledger.reported, held + ledger.earnings);
    // What of it only the lenders could have paid is the price of goods they sold: those are sold for good.
    const int64_t fromLenders = settled - (held + ledger.besideLenders);
    if (ledger.lenderReport && fromLenders > 0 && TakeLenderSale(ledger, fromLenders) < 0)
        settled = held + ledger.besideLenders + LenderPrice(ledger.lenderGoods);
    power.fTreasury = int32_t(Clamp32(settled));
    ledger.reportPhase = ledger.reportTurn = -1;
    ledger.earnings = 0;
    ledger.besideLenders = 0;
    ledger.lenderReport = false;
    ledger.lenderGoods = {};
}

int64_t MoneyAvailable(const TGreatPower& power, const PowerLedger& ledger, int32_t phase, int32_t turn)
{
    const bool reported = ledger.reportPhase == phase && ledger.reportTurn == turn;
    return std::max<int64_t>(0, int64_t(power.fTreasury) + (reported ? ledger.earnings : 0) +
                                    power.fCreditLimit / 100);
}

int64_t DiplomacyCharge(const NetMessage& state, const TGreatPower& power)
{
    int64_t charge = 0;
    for (size_t c = 0; c < size_t(kNumCountries); ++c) {
        const int action = state.Get(netf::kCityBank0, c);
        if (action != power.fDiplomaticAction[c])
            charge += MissionCost(action) - MissionCost(power.fDiplomaticAction[c]);
        const int grant = state.Get(netf::kCityBank1, c);
        if (grant != power.fGrant[c]) charge += GrantAmount(grant) - GrantAmount(power.fGrant[c]);
    }
    return charge;
}

void TakeDiplomacy(const NetMessage& state, TGreatPower& power)
{
    ChargeTreasury(power, DiplomacyCharge(state, power));
    for (size_t c = 0; c < size_t(kNumCountries); ++c)
        power.fCommittedGrants =
            int32_t(Clamp32(power.fCommittedGrants + GrantAmount(state.Get(netf::kCityBank1, c)) -
                            GrantAmount(power.fGrant[c])));
}

void ChargeTreasury(TGreatPower& power, int64_t amount)
{
    power.fTreasury = int32_t(Clamp32(int64_t(power.fTreasury) - amount));
}

void RenewGrants(TGreatPower& power)
{
    for (size_t c = 0; c < size_t(kNumCountries); ++c) {
        const int grant = power.fGrant[c];
        if (grant == -1) continue;
        power.fGrant[c] = -1;
        if (!(grant & kGrantRenewed)) continue;
        // Given again whatever the treasury: the power's machine may have dropped it for want of money, which
        // its next city state shows, and the host then gives the money back.
        power.fGrant[c] = int16_t(grant);
        power.fCommittedGrants += int32_t(GrantAmount(grant));
        ChargeTreasury(power, GrantAmount(grant));
    }
}

void RaiseCreditLine(TGreatPower& power)
{
    power.RaiseCreditLimit(GoldAndGemsWorth(power));
}
