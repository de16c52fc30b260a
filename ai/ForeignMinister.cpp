// The computer power's foreign minister: the trade round and the diplomacy turn.
#include "ai/ForeignMinister.h"

#include <algorithm>

#include "ai/InteriorMinister.h"
#include "ai/TAutoGreatPower.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/ForcesFigureScope.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

// Runs a computer power's trading and its diplomacy. In a trade round PlanImports settles what to
// buy and then turns to sales, AnswerTradeOffer buys against the figures in fNeeds, and
// EndTradeRound clears those figures for the next round. RunDiplomacyTurn walks through its stages
// in a fixed order, from courting minor nations to granting aid, and they act by setting policies,
// grants and diplomatic actions on the power object. Country lists come sorted from worst relation
// to best, so code that looks for the best friend walks them backwards. The stages use Power()
// without testing it, relying on the check made in RunDiplomacyTurn.
const os::RuntimeClass TPersonalityForeignMinister::kRuntimeClass =
    os::DeclareClass<TPersonalityForeignMinister, TForeignMinister>("TPersonalityForeignMinister");

namespace {

// A negative bid asks to buy; the positive bids set further down offer that many units for sale.
constexpr int kBuyBid = -1;
// Treasury below this sum is left out of the aid budget in GrantAid.
constexpr int kAidReserve = 10000;
constexpr int kSmallestGrant = 1000;
constexpr int kAidForFullEmbassy = 5000;
constexpr int kRelationForMinorPartner = 49;
constexpr int kRelationForEmbargo = 150;
constexpr int kMaxRelation = 255;
constexpr int kSubsidyForEmbassy = 95;
constexpr int kSubsidyInDebt = 75;
constexpr int kYearsOfReconciliation = 70;
constexpr int kHorseDraws = 20;
// The season of the year in which each great power proposes treaties.
constexpr int kTreatySeason[kNumGreatPowers] = {0, 3, 1, 2, 1, 2, 0};
// Army size and troop lift a power needs before it thinks of war, by difficulty.
constexpr int kArmyForWar[5] = {21, 18, 15, 13, 11};
// Compared with the power's fleet figure, for targets it shares no border with; the army table
// above serves for neighbours.
constexpr int kLiftForWar[5] = {27, 23, 19, 16, 14};
constexpr int kFinishedGoods[3] = {kClothing, kFurniture, kHardware};

// Without a diplomacy manager these wrappers answer with neutral values: no war, relation 0, no
// embassy and a normal treaty state.
bool AtWar(int a, int b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AreAtWar(a, b);
}

int Relation(int a, int b)
{
    return gDiplomacyMgr ? gDiplomacyMgr->GetRelation(a, b) : 0;
}

int EmbassyLevel(int a, int b)
{
    return gDiplomacyMgr ? gDiplomacyMgr->GetEmbassyLevel(a, b) : 0;
}

int TreatyState(int a, int b)
{
    return gDiplomacyMgr ? gDiplomacyMgr->GetTreatyState(a, b) : kTreatyNormal;
}

// Null for a number outside the great powers or a power no longer in play, so callers can use it
// as both filter and lookup.
TGreatPower* ActivePower(int p)
{
    if (p < 0 || p >= kNumGreatPowers || !IsCountryInPlay(p)) return nullptr;
    return gGreatPowers[p];
}

int Turn()
{
    return gSimMgr ? gSimMgr->fTurn : 0;
}

// The independent countries (great powers or minor nations) by relation toward the power, worst first.
ShortList<int, kNumCountries> ByRelation(int power, bool greatPowers)
{
    ShortList<int, kNumCountries> out;
    if (!gDiplomacyMgr) return out;
    TSortedByRelationshipList list;
    gDiplomacyMgr->CollectByRelation(power, greatPowers, list);
    // The relationship list counts from 1, while the returned list counts from 0.
    for (int32_t i = 1; i <= list.GetCount(); ++i) out.push_back(list.Get(i).fCountry);
    return out;
}

bool IsIndependent(int country)
{
    return country >= 0 && country < kNumCountries && gCountries[country] &&
           gCountries[country]->fStatus == kStatusIndependent;
}

int16_t TradePolicy(const TGreatPower& power, int country)
{
    return power.fTradePolicy[size_t(country)];
}

} // namespace

// --- Shared pieces -------------------------------------------------------------------------------

void TSortByPriceList::InsertSorted(int commodity, int key)
{
    if (fCount >= int(fRecords.size())) return; // one record a commodity at most
    const auto end = fRecords.begin() + fCount;
    // The list stays in ascending key order, and a new record goes in front of those with an equal
    // key. The capacity check above leaves room for moving the tail up by one.
    const auto it = std::find_if(fRecords.begin(), end, [key](const Rec& r) { return r.fKey >= key; });
    std::move_backward(it, end, end + 1);
    *it = {int16_t(commodity), int16_t(key)};
    ++fCount;
}

int TSortByPriceList::CommodityAt(int position) const
{
    if (position < 1 || position > GetCount()) return TForeignMinister::kNoCommodity;
    return fRecords[size_t(position - 1)].fCommodity;
}

// Reads the ascending list from its end. Equal prices keep the order of kFinishedGoods: with
// clothing 100, furniture 100 and hardware 80 the list holds hardware, furniture, clothing, and
// the result is clothing, furniture, hardware.
ShortList<int, 3> GoodsByPriceDescending()
{
    TSortByPriceList list;
    for (int c : kFinishedGoods) list.InsertSorted(c, gTradeMgr ? gTradeMgr->GetPrice(c) : 0);
    ShortList<int, 3> out;
    for (int i = list.GetCount(); i >= 1; --i) out.push_back(list.CommodityAt(i));
    return out;
}

int TPersonalityForeignMinister::Stock(int commodity) const
{
    const TGreatPower* p = Power();
    return p ? p->GetStock(commodity) : 0;
}

int TPersonalityForeignMinister::Price(int commodity)
{
    return gTradeMgr ? gTradeMgr->GetPrice(commodity) : 0;
}

int TPersonalityForeignMinister::Capacity() const
{
    const TGreatPower* p = Power();
    return p ? p->fMerchantCapacity : 0;
}

int TPersonalityForeignMinister::FreeCargo() const
{
    const TGreatPower* p = Power();
    return p ? p->fFreeMerchantCapacity : 0;
}

int TPersonalityForeignMinister::CargoSpace(int commodity) const
{
    const TGreatPower* p = Power();
    return p ? p->GetFreeCapacityFor(commodity) : 0;
}

int32_t TPersonalityForeignMinister::Treasury() const
{
    const TGreatPower* p = Power();
    return p ? p->fTreasury : 0;
}

bool TPersonalityForeignMinister::HasOil() const
{
    return gTechMgr && gTechMgr->Owns(fPower, kTechOil);
}

bool TPersonalityForeignMinister::AtWarWithNobody() const
{
    return !gDiplomacyMgr || !gDiplomacyMgr->AtWarWithAnyone(fPower);
}

// Ignores numbers outside the traded commodities, so a caller may pass one it has not checked.
void TPersonalityForeignMinister::Bid(int commodity, int quantity) const
{
    if (TGreatPower* p = Power(); p && commodity >= 0 && commodity < kNumTradedCommodities)
        p->SetTradeBid(commodity, quantity);
}

// On equal stock the second commodity is chosen.
int TPersonalityForeignMinister::LowerStock(int a, int b) const
{
    return Stock(a) < Stock(b) ? a : b;
}

void TPersonalityForeignMinister::SetImports(int a, int b, int c, int d)
{
    fImportChoices = {int16_t(a), int16_t(b), int16_t(c), int16_t(d)};
}

void TPersonalityForeignMinister::BidForImports() const
{
    for (int16_t c : fImportChoices)
        if (c != kNoCommodity) Bid(c, kBuyBid);
}

// ExecuteDeal takes the opposite of the partial flag, hence the negation.
void TPersonalityForeignMinister::Deal(int seller, int amount, int price, int commodity, bool partial) const
{
    if (gTradeMgr) gTradeMgr->ExecuteDeal(fPower, seller, amount, price, commodity, !partial, false);
}

// Sells arms only in peacetime and above the given price. A stock of 30 or more offers a tenth, so
// 45 offers 4; a stock of 7 to 29 offers 2; below 7 no bid is set.
void TPersonalityForeignMinister::OfferArmsByTenths(int priceAbove) const
{
    if (Price(kArms) <= priceAbove || !AtWarWithNobody()) return;
    const int stock = Stock(kArms);
    if (stock / 10 > 2) Bid(kArms, stock / 10);
    else if (stock >= 7) Bid(kArms, 2);
}

void TPersonalityForeignMinister::OfferArmsPair(int priceAbove) const
{
    if (Price(kArms) > priceAbove && Stock(kArms) >= 7 && AtWarWithNobody()) Bid(kArms, 2);
}

// Shares the target out one unit at a time, dearest good first, skipping a good whose stock is
// used up. With a target of 5 and stocks of 1, 4 and 0 in price order, the bids become 1, 4 and 0.
void TPersonalityForeignMinister::OfferGoodsRoundRobin(int target) const
{
    if (target <= 0) return;
    const ShortList<int, 3> goods = GoodsByPriceDescending();
    std::array<int, 3> bids{};
    int total = 0;
    // Three steps make one pass over the goods, so 3 * target steps let a single good fill the
    // target alone. The limit also ends the loop when the stocks together fall short of the
    // target.
    for (int step = 0, i = 0; step < 3 * target && total < target; ++step, i = (i + 1) % 3) {
        if (bids[size_t(i)] < Stock(goods[size_t(i)])) {
            ++bids[size_t(i)];
            ++total;
        }
    }
    for (size_t i = 0; i < goods.size(); ++i)
        if (bids[i] > 0) Bid(goods[i], bids[i]);
}

// Asks randomly drawn minor nations for a consulate. With outsideOwnRegions set, a nation is
// passed over if one of its provinces lies in a land group where the power or its empire already
// holds a province.
void TPersonalityForeignMinister::RequestRandomEmbassies(int count, bool outsideOwnRegions)
{
    TGreatPower* power = Power();
    if (!power) return;
    std::vector<int> asked;
    std::vector<int> ownGroups;
    if (outsideOwnRegions && gMapMgr) {
        auto collect = [&](const TCountry& c) {
            for (int32_t p : c.fProvinces)
                if (const ProvinceRec* r = gMapMgr->GetProvince(p)) ownGroups.push_back(r->fLandGroup);
        };
        collect(*power);
        for (int m = kFirstMinor; m < kNumCountries; ++m)
            if (gCountries[m] && gCountries[m]->IsInEmpireOf(fPower)) collect(*gCountries[m]);
    }
    // Reads the nation's record without a null check, so the draw loop must rule out empty slots
    // first.
    auto sharesRegion = [&](int minor) {
        if (!gMapMgr) return false;
        for (int32_t p : gCountries[minor]->fProvinces)
            if (const ProvinceRec* r = gMapMgr->GetProvince(p);
                r && std::find(ownGroups.begin(), ownGroups.end(), r->fLandGroup) != ownGroups.end())
                return true;
        return false;
    };
    // Repeated, empty and rejected draws use up attempts as well, so fewer than count nations may
    // be asked. The limit of 16 draws keeps the loop finite when too few nations qualify.
    for (int draw = 0; draw < 16 && int(asked.size()) < count; ++draw) {
        const int minor = RunTimeRand() % 16 + kFirstMinor;
        if (std::find(asked.begin(), asked.end(), minor) != asked.end() || !gCountries[minor]) continue;
        if (outsideOwnRegions && sharesRegion(minor)) continue;
        asked.push_back(minor);
        power->SetDiplomaticAction(minor, kActConsulate);
    }
}

// --- Ranking -------------------------------------------------------------------------------------

int16_t TPersonalityForeignMinister::GetCountryScore(int country) const
{
    int sum = 0, inPlay = 0;
    for (int c = 0; c < kNumCountries; ++c) {
        if (!gCountries[c] || !IsCountryInPlay(c)) continue;
        ++inPlay;
        if (c != country) sum += Relation(country, c);
    }
    return inPlay > 1 ? Clamp16(sum / (inPlay - 1)) : 0;
}

// --- The trade round -----------------------------------------------------------------------------

void TPersonalityForeignMinister::BeginTradeTurn()
{
    // Per-round state is reset here, before the imports are planned. The money trouble flag is
    // only raised at this point; EndTradeRound takes it down again.
    fFirstOffer.fill(1);
    fRoundAllowance = 0;
    if (Treasury() < 0) fMoneyTrouble = 1;
}

bool TPersonalityForeignMinister::HasGoodsForFullCargo() const
{
    const int capacity = Capacity();
    return Stock(kClothing) >= capacity || Stock(kFurniture) >= capacity || Stock(kHardware) >= capacity;
}

// Sets up the round's bids. The order matters: the import choices are ranked first, the urgent
// import is then written into the needs, and the buy flags are read after that so they include it.
void TPersonalityForeignMinister::PlanImports()
{
    BeginTradeTurn();
    // Asks for more shipping after enough rounds that ended with no free cargo space, or when the
    // stock of one finished good alone would fill the merchant fleet. The counter restarts even
    // when there is no interior minister to ask.
    if (fRoundsWithoutCargo >= fShippingInterval || HasGoodsForFullCargo()) {
        if (auto* power = dynamic_cast<TAutoGreatPower*>(Power()))
            if (TPlanningInteriorMinister* interior = power->Interior()) interior->RequestShipping(fShippingLevel);
        fRoundsWithoutCargo = 0;
    }
    ChooseImports();
    if (fUrgentImport != kNoCommodity) {
        // The urgent import gets its own bid because the choices were ranked before its quantity
        // entered the needs, so it may not be among them.
        Bid(fUrgentImport, kBuyBid);
        fNeeds[size_t(fUrgentImport)] = fUrgentQuantity;
    }
    fBuyCoal = fNeeds[kCoal] > 0;
    fBuyIron = fNeeds[kIron] > 0;
    fBuyHorses = fNeeds[kHorses] > 0;
    BidForImports();
    OfferGoods();
}

// Builds the import choices from the needs together with the choices already set. A need of 1 is
// entered with rank 2, above the rank of 1 given to a choice without a need, and a commodity
// already listed is not entered twice.
void TPersonalityForeignMinister::ChooseImports()
{
    // Kept between calls so the list's room is made once.
    static TIndexAndRankList ranks;
    // The list is shared by the foreign ministers, so the previous call's records must go first.
    ranks.Clear();
    auto listed = [&](int c) {
        return std::any_of(ranks.fRecords.begin(), ranks.fRecords.end(),
                           [c](const IndexAndRankRec& r) { return r.fIndex == c; });
    };
    for (int c = 0; c < kNumTradedCommodities; ++c)
        if (fNeeds[size_t(c)] != 0) ranks.Insert({int16_t(c), Clamp16(fNeeds[size_t(c)] + 1), 0});
    for (int16_t c : fImportChoices)
        if (!listed(c)) ranks.Insert({c, 1, 0});
    // A list shorter than four leaves the rest of the choices empty.
    for (int i = 0; i < kNumImportChoices; ++i) {
        const IndexAndRankRec* r = ranks.At(i + 1);
        fImportChoices[size_t(i)] = r ? r->fIndex : kNoCommodity;
    }
}

// Puts raw materials up for sale when they are dear. The threshold is drawn afresh for each
// commodity between 200 and 299: a price of 200 never sells, 250 sells on half of the draws, and
// 300 or more sells on each of them.
void TPersonalityForeignMinister::OfferRawMaterials()
{
    ShortList<int, 7> raws;
    for (int c : {kCotton, kWool, kTimber, kCoal, kIron}) raws.push_back(c);
    if (HasOil()) raws.push_back(kOil);
    raws.push_back(kHorses);
    for (int c : raws) {
        const int r = RunTimeRand() % 100;
        if (Price(c) <= 200 + r) continue;
        const int stock = Stock(c);
        // Offers half the stock, at most 5: a stock of 8 offers 4 and a stock of 20 offers 5. A
        // single unit halves to 0.
        Bid(c, stock == 0 ? 0 : std::min(stock / 2, 5));
    }
}

void TPersonalityForeignMinister::RequestSupplies()
{
    if (fUrgentImport != kNoCommodity) {
        // The best-related independent great power; nobody to ask when there is none.
        const ShortList<int, kNumCountries> powers = ByRelation(fPower, true);
        if (!powers.empty())
            if (TGreatPower* supplier = ActivePower(powers.back())) supplier->PostSupplyRequest(fUrgentImport, fPower);
    }
    // Looks for a random supplier that is in play, is not the power itself and is not at war with
    // it. Unsuitable draws count toward the limit, so the request may go unsent.
    if (fNeeds[kHorses] > 0)
        for (int draw = 0; draw < kHorseDraws; ++draw) {
            const int p = RunTimeRand() % kNumGreatPowers;
            TGreatPower* supplier = ActivePower(p);
            if (!supplier || p == fPower || AtWar(p, fPower)) continue;
            supplier->PostSupplyRequest(kHorses, fPower);
            break;
        }
}

// Buys as much as the offer, the need and the cargo space allow. With 20 offered, a need of 12 and
// space for 8, it buys 8 and leaves a need of 4 for later offers. A deal of 0 is still passed on,
// and the offer counts as answered.
bool TPersonalityForeignMinister::AnswerNeededOffer(int seller, int quantity, int price, int commodity)
{
    int amount = 0;
    if (commodity == fUrgentImport) {
        amount = std::min(quantity, int(fUrgentQuantity));
        amount = std::min(amount, CargoSpace(commodity));
    } else {
        int16_t& need = fNeeds[size_t(commodity)];
        if (need > 0) amount = std::min({quantity, int(need), CargoSpace(commodity)});
        amount = std::max(0, amount);
        need = Clamp16(need - amount);
    }
    amount = std::max(0, amount);
    Deal(seller, amount, price, commodity, false);
    return true;
}

// The needs shrink as deals are made, so once a commodity's need has reached 0, further offers of
// it in the same round go to AnswerUnneededOffer, unless it is the urgent import.
bool TPersonalityForeignMinister::AnswerTradeOffer(TGreatPower&, int seller, int quantity, int price, int commodity)
{
    if (commodity < 0 || commodity >= kNumTradedCommodities) return false;
    if (commodity == fUrgentImport || fNeeds[size_t(commodity)] != 0)
        return AnswerNeededOffer(seller, quantity, price, commodity);
    return AnswerUnneededOffer(seller, quantity, price, commodity);
}

void TPersonalityForeignMinister::EndTradeRound()
{
    fUrgentImport = kNoCommodity;
    fUrgentQuantity = 0;
    fMoneyTrouble = 0;
    // Counts rounds in which the cargo space was used up; PlanImports compares the count with the
    // shipping interval.
    if (FreeCargo() == 0) fRoundsWithoutCargo = Clamp16(fRoundsWithoutCargo + 1);
    fNeeds.fill(0);
    fBuyCoal = fBuyIron = fBuyHorses = 0;
}

// --- The diplomacy turn --------------------------------------------------------------------------

void TPersonalityForeignMinister::RunDiplomacyTurn()
{
    if (!Power()) return;
    if (Turn() == 1) FirstTurnDiplomacy();
    if (Turn() == 2) SecondTurnDiplomacy();
    CourtMinorNations();
    ProposeTreaties();
    SetEmbargoes();
    GrantAid();
}

// Raises subsidies to win over minor nations: on every fourth turn to help sell finished goods,
// and whenever cargo space is free to reach a raw material that has been idle. The final loop then
// brings the resulting policies back within limits.
void TPersonalityForeignMinister::CourtMinorNations()
{
    TGreatPower& power = *Power();
    const ShortList<int, kNumCountries> minors = ByRelation(fPower, false);
    // Finished goods on offer: clothing, furniture, hardware or arms bid for sale.
    bool goodsOnOffer = false;
    for (int c = kClothing; c <= kArms; ++c)
        if (power.GetTradeBid(c) > 0) goodsOnOffer = true;
    // The walk starts at the best relation and stops at the first nation that is not yet a trade
    // favourite, stands above the relation limit and is under no embargo, so one nation at most
    // gains here.
    if (Turn() % 4 == 0 && goodsOnOffer)
        for (auto it = minors.rbegin(); it != minors.rend(); ++it) {
            const int m = *it;
            if (gDiplomacyMgr && gDiplomacyMgr->IsTradeFavourite(fPower, m)) continue;
            if (Relation(fPower, m) <= kRelationForMinorPartner || TradePolicy(power, m) == kTradePolicyEmbargo)
                continue;
            power.RaiseSubsidy(m);
            break;
        }
    if (power.fFreeMerchantCapacity > 0) {
        int wanted = -1;
        // The lowest-numbered raw material idle for more than two turns is taken, even if others
        // have been idle longer.
        for (int c = 0; c < kNumRawMaterials && wanted < 0; ++c)
            if (power.fIdleTurns[size_t(c)] > 2) wanted = c;
        if (wanted >= 0 && gTradeMgr)
            for (auto it = minors.rbegin(); it != minors.rend(); ++it) {
                const int m = *it;
                if (gTradeMgr->fMarket[size_t(wanted)].fLargestOffer[size_t(m)] == 0 ||
                    TradePolicy(power, m) == kTradePolicyEmbargo)
                    continue;
                // A nation without an embassy is asked for a consulate first; a subsidy follows on
                // a later turn, once relations are set up.
                if (EmbassyLevel(fPower, m) < 1) power.SetDiplomaticAction(m, kActConsulate);
                else power.RaiseSubsidy(m);
                break;
            }
    }
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        if (!gCountries[m]) continue;
        const int16_t policy = TradePolicy(power, m);
        // The embargo value lies above the subsidy values, so the upper bound keeps an embargo
        // from being turned into a subsidy.
        if (EmbassyLevel(fPower, m) >= 1 && IsIndependent(m) && policy > kSubsidyForEmbassy &&
            policy < kTradePolicyEmbargo)
            power.SetTradePolicy(m, kSubsidyForEmbassy);
        // The policy is read again because the step above may have changed it. In debt, a value
        // below 75 is moved up to 75; higher values, embargoes included, stay as they are.
        if (power.fTreasury < 0 && TradePolicy(power, m) < kSubsidyInDebt) power.SetTradePolicy(m, kSubsidyInDebt);
    }
}

// Treaties with minor nations and the choice of war targets are handled each turn. Alliances and
// peace with great powers wait for the power's own season: power 1, with season 3, acts on turns
// 3, 7, 11 and so on.
void TPersonalityForeignMinister::ProposeTreaties()
{
    TGreatPower& power = *Power();
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        if (!gCountries[m] || EmbassyLevel(fPower, m) != 2) continue;
        // The nation's own test, which it answers the offer by.
        const TMinor* nation = gMinors[m - kFirstMinor];
        const bool wouldJoin = nation && nation->ConsidersJoining(fPower, kActEmpire);
        // A nation that would join is not offered a non-aggression pact instead, even when the
        // one-sided war test holds back the offer of empire.
        if (wouldJoin && !IsWarOneSided(m, fPower)) power.SetDiplomaticAction(m, kActEmpire);
        else if (!wouldJoin && TreatyState(fPower, m) == kTreatyNormal) power.SetDiplomaticAction(m, kActNonAggression);
    }
    if (!power.HasWarTargets()) ChooseWarTargets();
    if (fPower < 0 || fPower >= kNumGreatPowers || Turn() % 4 != kTreatySeason[fPower]) return;

    // At least 1, so the ratios below never divide by zero.
    const int land = std::max(1, int(power.GetArmyStrength()));
    const int sea = std::max(1, int(power.GetNavyStrength()));
    float allyLand = 0, allySea = 0;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != fPower && ActivePower(p) && TreatyState(fPower, p) == kTreatyAlliance) {
            allyLand += gGreatPowers[p]->GetArmyStrength();
            allySea += gGreatPowers[p]->GetNavyStrength();
        }
    bool threatened = false;
    for (int k = 0; k < kNumGreatPowers; ++k) {
        const TGreatPower* other = ActivePower(k);
        if (!other || k == fPower) continue;
        const bool border = gMapMgr && gMapMgr->DoCountriesBorder(fPower, k);
        // Neighbours are measured by army, others by navy, and allies count for a quarter of their
        // strength. Against an own army of 40 with allies of 40, a neighbour's 60 gives 60 / 50 =
        // 1.2.
        const float ratio = border ? other->GetArmyStrength() / (float(land) + 0.25f * allyLand)
                                   : other->GetNavyStrength() / (float(sea) + 0.25f * allySea);
        if (ratio > power.GetLeaning2()) threatened = true;
    }
    if (threatened) {
        const ShortList<int, kNumCountries> powers = ByRelation(fPower, true);
        // Proposes to the best-related power that is not yet an ally and passes the war test, one
        // proposal at a time.
        for (auto it = powers.rbegin(); it != powers.rend(); ++it)
            if (TreatyState(fPower, *it) != kTreatyAlliance && !IsWarOneSided(*it, fPower)) {
                power.SetDiplomaticAction(*it, kActAlliance);
                break;
            }
    }
    const int years = Turn() / 4;
    for (int k = 0; k < kNumGreatPowers; ++k) {
        const TGreatPower* other = ActivePower(k);
        if (!other || k == fPower || !gDiplomacyMgr || !gDiplomacyMgr->AtWarBeforeThisTurn(fPower, k)) continue;
        // A high enough threat ratio leads straight to a peace offer; the territorial conditions
        // below apply to the remaining wars.
        if (power.GetLeaning4() < power.GetThreatRatio(k)) {
            power.SetDiplomaticAction(k, kActPeace);
            continue;
        }
        if (years >= kYearsOfReconciliation || WantsWarWith(k) || !gMapMgr) continue;
        bool theyHoldOurs = false;
        for (int32_t p : other->fProvinces)
            if (const ProvinceRec* r = gMapMgr->GetProvince(p); r && r->fFirstOwner == fPower) theyHoldOurs = true;
        int oursOfTheirs = 0;
        for (int32_t p : power.fProvinces)
            if (const ProvinceRec* r = gMapMgr->GetProvince(p); r && r->fFirstOwner == k) ++oursOfTheirs;
        // Peace also suits a power that has lost none of its first provinces to the enemy and has
        // taken enough of the enemy's. The number asked for grows by one each ten years: 1 in
        // years 0 to 9, 3 in year 25.
        if (!theyHoldOurs && oursOfTheirs >= (years + 10) / 10) power.SetDiplomaticAction(k, kActPeace);
    }
}

void TPersonalityForeignMinister::ChooseWarTargets()
{
    TGreatPower* power = Power();
    // Weighing one power after another asks for the same armies' and fleets' sizes again and again;
    // nothing here changes them.
    const TForcesFigureScope sameForces;
    // Goes by power number, not by advantage, and stops as soon as the power has a war target.
    for (int k = 0; k < kNumGreatPowers && !power->HasWarTargets(); ++k)
        if (k != fPower && ActivePower(k) && WantsWarWith(k)) power->AddWarTarget(k);
}

// Requires a minimum force for the difficulty, then compares the power's leaning with the mean of
// two strength ratios, by army for neighbours and by navy for others. The ratios are cut to whole
// numbers before averaging, so 1.9 counts as 1.
bool TPersonalityForeignMinister::WantsWarWith(int k) const
{
    const TGreatPower* power = Power();
    if (!power || !gSimMgr) return false;
    const int d = std::clamp(int(gSimMgr->fDifficulty), 0, 4);
    const int years = Turn() / 4;
    const int endYear = std::max(1, int(gSimMgr->fEndYear));
    if (gMapMgr && gMapMgr->DoCountriesBorder(fPower, k)) {
        if (power->GetArmySize() <= kArmyForWar[d]) return false;
        const int a = int(power->ArmyRatio(k));
        const int b = int(power->ArmyRatioWithRelations(k));
        const int t[5] = {endYear, endYear / 2, endYear / 3, endYear / 5, 0};
        // Whole-number division holds back land wars: q is 0 until year t[d], which leaves the
        // leaning compared with 0. With an end year of 100, q becomes 1 in year 100 at difficulty
        // 0, year 33 at difficulty 2 and year 0 at difficulty 4. The naval branch has no such
        // delay.
        const int q = (years + endYear) / (endYear + t[d]);
        return power->GetLeaning1() <= float(q * ((a + b) / 2));
    }
    if (power->GetFleetFigure() <= kLiftForWar[d]) return false;
    const int a = int(power->NavyRatio(k));
    const int b = int(power->NavyRatioWithRelations(k));
    return power->GetLeaning1() <= float((a + b) / 2);
}

void TPersonalityForeignMinister::SetEmbargoes()
{
    TGreatPower& power = *Power();
    bool empire = false;
    for (int m = kFirstMinor; m < kNumCountries; ++m)
        if (gCountries[m] && gCountries[m]->IsInEmpireOf(fPower)) empire = true;
    // The setting is renewed for each power in play, so an embargo is lifted once the relation
    // reaches 150 or no minor nation is left in the empire.
    for (int k = 0; k < kNumGreatPowers; ++k)
        if (k != fPower && ActivePower(k)) power.SetEmbargo(k, empire && Relation(fPower, k) < kRelationForEmbargo);
}

// Spends half of the treasury above the reserve. A treasury of 22000 gives a budget of 6000; the
// first grant is 5000, and the remaining 1000 ends the giving. Nations with a full embassy come
// first, then those at level 1, best relation first.
void TPersonalityForeignMinister::GrantAid()
{
    TGreatPower& power = *Power();
    int budget = int(float(power.fTreasury - kAidReserve) * 0.5f);
    if (budget <= kSmallestGrant) return;
    const ShortList<int, kNumCountries> nations = ByRelation(fPower, false);
    // The steps keep a grant within the budget as long as at least 1000 is left, which the loops
    // check before giving.
    auto grantFor = [](int left) { return left < 3000 ? 1000 : left < 5000 ? 3000 : left < 10000 ? 5000 : 10000; };
    auto give = [&](int nation) {
        const int grant = grantFor(budget);
        // A refused grant costs no budget and does not count as aid given.
        if (!power.SetGrant(nation, grant)) return;
        budget -= grant;
        fAidGiven[size_t(nation)] = Clamp16(fAidGiven[size_t(nation)] + grant);
    };
    for (auto it = nations.rbegin(); it != nations.rend() && budget > kSmallestGrant; ++it)
        if (Relation(fPower, *it) < kMaxRelation && EmbassyLevel(fPower, *it) == 2) give(*it);
    for (auto it = nations.rbegin(); it != nations.rend() && budget > kSmallestGrant; ++it) {
        if (EmbassyLevel(fPower, *it) != 1) continue;
        give(*it);
        // Aid adds up over turns, so several small grants can also earn the full embassy.
        if (fAidGiven[size_t(*it)] >= kAidForFullEmbassy && gDiplomacyMgr) gDiplomacyMgr->SetEmbassyLevel(2, fPower, *it);
    }
    if (budget <= kSmallestGrant) return;
    // Reached only with budget to spare: one nation without an embassy, the best-related one below
    // the top relation, is asked for a consulate.
    for (auto it = nations.rbegin(); it != nations.rend(); ++it)
        if (Relation(fPower, *it) < kMaxRelation && EmbassyLevel(fPower, *it) == 0) {
            power.SetDiplomaticAction(*it, kActConsulate);
            break;
        }
}

// Positions count from 1 here but from 0 in the power's accept and refuse calls. A position
// outside the list is ignored; an offer from an unknown sender or with an unhandled code is
// refused.
void TPersonalityForeignMinister::AnswerProposal(int position)
{
    TGreatPower* power = Power();
    if (!power || position < 1 || position > int(power->fIncomingOffers.size())) return;
    const DiplomaticNoticeRec offer = power->fIncomingOffers[size_t(position - 1)];
    const int sender = offer.fCountry;
    bool accept = false;
    if (sender < 0 || sender >= kNumCountries || !gCountries[sender]) {
        accept = false;
    } else if (power->fDiplomaticAction[size_t(sender)] == offer.fCode) {
        // The power has set the same action toward the sender, so the two proposals cross and no
        // further test is made.
        accept = true;
    } else {
        switch (offer.fCode) {
        case kActAlliance: accept = TreatyState(fPower, sender) == kTreatyNormal && power->WantsAllianceWith(sender); break;
        case kActNonAggression: accept = true; break;
        case kActPeace: accept = power->ConsiderPeaceWith(sender); break;
        case kActProtection: accept = !IsWarOneSided(sender, fPower); break;
        default: accept = false; break;
        }
    }
    if (accept) power->AcceptIncomingOffer(position - 1);
    else power->RefuseIncomingOffer(position - 1);
}
