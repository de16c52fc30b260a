// Great powers: their side of the world market — orders per commodity, the merchant capacity that
// carries them, the record of what was traded and with whom, and the offers the player answers.
#include "world/countries/UGreatPower.h"

#include <algorithm>
#include <cstddef>

#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/countries/Ministers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr int kNumShipClassesForCargo = 14;
constexpr int16_t kBuyBid = -1;
constexpr int kOfferFromCountry = 0;
constexpr int kOfferNotAsked = 1;
constexpr int kFirstFinishedGood = 13;
constexpr int kLastFinishedGood = 16;
constexpr int kFirstSupplierGood = 7; // canned food .. steel: suppliers named in the news
constexpr int kLastSupplierGood = 11;
// A horse supplier is drawn at random among the powers; after this many draws without one, the
// powers are searched in id order from a random start so that the search always ends.
constexpr int kHorseSupplierDraws = 64;

bool IsTraded(int c)
{
    return c >= 0 && c < kNumTradedCommodities;
}

bool IsActive(int country)
{
    return IsCountryInPlay(country);
}

// The comparison of the offer lists: records are kept in the order they arrive.
void InsertOffer(std::vector<CommodityOfferRec>& list, const CommodityOfferRec& record)
{
    list.push_back(record);
}

} // namespace

void TGreatPower::UseMerchantCapacity(int amount)
{
    fFreeMerchantCapacity = Clamp16(fFreeMerchantCapacity - amount);
}
void TGreatPower::UseCargoForPurchase(int amount)
{
    fFreeMerchantCapacity = Clamp16(fFreeMerchantCapacity - amount);
}

int16_t TGreatPower::GetOfferedRemaining(int c) const
{
    return IsCommodity(c) ? Clamp16(fTradeBid[size_t(c)] + fTraded[size_t(c)]) : 0;
}

int16_t TGreatPower::GetTradeBid(int c) const
{
    return IsCommodity(c) ? fTradeBid[size_t(c)] : 0;
}

void TGreatPower::RecordTrade(int c, int quantity, int price)
{
    if (!IsCommodity(c)) return;
    fTraded[size_t(c)] = Clamp16(fTraded[size_t(c)] + quantity);
    const int64_t cost64 = int64_t(quantity) * price;
    const int32_t cost = int32_t(std::clamp<int64_t>(cost64, INT32_MIN + 1, INT32_MAX));
    AdjustTreasury(-cost);
    if (quantity > 0) {
        UseCargoForPurchase(quantity);
        fPurchasesTotal -= cost;
    } else if (quantity < 0) {
        fSalesTotal -= cost;
        if (c >= kFirstFinishedGood && c <= kLastFinishedGood) fFinishedGoodsSold += -quantity;
    }
}

bool TGreatPower::WantsOffersFor(int c) const
{
    return IsCommodity(c) && fFreeMerchantCapacity > 0 && fTradeBid[size_t(c)] < 0;
}

int32_t TGreatPower::UnwantedOfferMark(int c) const
{
    // No cargo space left says it all; with space left, the power's bid for the goods is gone.
    return fFreeMerchantCapacity > 0 && GetTradeBid(c) >= 0 ? kDealMarkNoMoreWanted : 0;
}

bool TGreatPower::HandleTradeOffer(int seller, int quantity, int price, int c)
{
    // An offer not asked is recorded with why, so the deal book tells the person the truth of it.
    const auto notAsked = [&](int32_t why) {
        AddCommodityOffer(kOfferNotAsked, seller, 0, c, why);
        return false;
    };
    if (!WantsOffersFor(c)) return notAsked(UnwantedOfferMark(c));
    // A person is asked on the offer desk and the round waits for the answer, unless turns are being run off
    // or nobody can be asked.
    if (fHuman) {
        if (PersonAbsent()) return notAsked(kDealMarkPersonAway);
        if (!WorldPromptHooks().PutTradeOffer(fID, seller, quantity, price, c)) return notAsked(kDealMarkNotPut);
        return true;
    }
    // A computer power's foreign minister answers at once.
    if (!fForeignMinister || !fForeignMinister->AnswerTradeOffer(*this, seller, quantity, price, c)) return notAsked(0);
    return false;
}

int16_t TGreatPower::GetFreeCapacityFor(int c) const
{
    const int16_t free = fFreeMerchantCapacity;
    const TForeignMinister* minister = fForeignMinister;
    auto offered = [](int commodity) { return gTradeMgr && gTradeMgr->GetTotalOffered(commodity) != 0; };
    auto earlier = [c](int other) { return c != other && TTradeMgr::EarlierInDealOrder(c, other) == c; };
    auto less = [free](int n) { return int16_t(std::max(0, free - n)); };
    if (!minister) return free;
    if (minister->fBuyIron && offered(kIron)) return earlier(kIron) ? less(2) : free;
    if (minister->fBuyHorses && offered(kHorses)) return earlier(kHorses) ? less(2) : free;
    if (minister->fBuyCoal && offered(kCoal)) {
        if (earlier(kCoal)) return less(2);
        if (c == kCoal) return minister->fBuyIron ? less(1) : free;
    }
    return free;
}

void TGreatPower::SettleTradeBids()
{
    for (int c = 0; c < kNumCommodities; ++c) {
        // The round's deals move their goods here, once the raids on the shipping have taken or returned
        // their share: what was bought comes into stock, what was sold leaves it.
        AddStock(c, fTraded[size_t(c)]);
        fTraded[size_t(c)] = 0;
        AddStock(c, fTradeBid[size_t(c)]);
        if (fStandingBid[size_t(c)] != 0 || fTradeBid[size_t(c)] != 0)
            fIdleTurns[size_t(c)] = 0;
        else
            fIdleTurns[size_t(c)] = Clamp16(fIdleTurns[size_t(c)] + 1);
        fTradeBid[size_t(c)] = 0;
    }
}

void TGreatPower::ComputeMerchantCapacity()
{
    int32_t cargo = 0;
    if (fCity)
        for (int shipClass = 0; shipClass < kNumShipClassesForCargo; ++shipClass)
            cargo += int32_t(fCityOwner.GetShipClassCargo(int16_t(shipClass))) *
                     fCity->fShipCounts[size_t(shipClass)];
    fMerchantCapacity = Clamp16(cargo);
    fFreeMerchantCapacity = fMerchantCapacity;
}

void TGreatPower::RefreshTradeBids()
{
    for (int c = 0; c < kNumCommodities; ++c) {
        fTradeBid[size_t(c)] = fStandingBid[size_t(c)];
        if (fTradeBid[size_t(c)] == kBuyBid) ++fBuyBidCount;
        // A sale cannot exceed the stock; a buy bid is unaffected.
        if (GetStock(c) < fTradeBid[size_t(c)]) fTradeBid[size_t(c)] = GetStock(c);
    }
    for (auto& row : fMinorTrade) row.fill(0);
}

void TGreatPower::StartTradeRound()
{
    ComputeMerchantCapacity();
    fBuyBidCount = 0;
    fPurchasesTotal = 0;
    fSalesTotal = 0;
    RefreshTradeBids();
}

void TGreatPower::ClearCommodityOffers()
{
    for (auto& offers : fCommodityOffers) offers.clear();
}

void TGreatPower::RecordMinorTrade(int amount, int c, int minor)
{
    if (!IsCommodity(c) || !IsMinorId(minor)) return;
    AdjustTreasury(amount);
    fMinorTrade[size_t(minor - kFirstMinor)][size_t(c)] += amount;
    fMinorTradeTotal += amount;
}

int TGreatPower::GetMinorTradeFor(int c) const
{
    if (!IsCommodity(c)) return 0;
    int64_t sum = 0;
    for (const auto& row : fMinorTrade) sum += row[size_t(c)];
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int TGreatPower::GetMinorTradeSum() const
{
    int64_t sum = 0;
    for (const auto& row : fMinorTrade)
        for (int32_t v : row) sum += v;
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int TGreatPower::GetNetIncome() const
{
    const int64_t net = int64_t(GetMinorTradeSum()) + fSalesTotal + fPurchasesTotal - fUpkeep -
                        fInterestPaid - GetDiplomacyPaid();
    return int(std::clamp<int64_t>(net, INT32_MIN, INT32_MAX));
}

void TGreatPower::PlaceTradeOrders()
{
    const int difficulty = gSimMgr ? gSimMgr->fDifficulty : 2;
    if (difficulty != 0 || !gSimMgr || gSimMgr->fRunningPhase != kPhKickOff) return;
    for (int c : {int(kCannedFood), int(kCotton), int(kWool), int(kTimber)}) SetTradeBid(c, kBuyBid);
    KeepTradeBids();
}

void TGreatPower::AnnounceSuppliers()
{
    // A person's bids ask suppliers as below, wherever the person sits; the computer's minister asks its own.
    if (!PlayedByPerson()) {
        if (fForeignMinister) fForeignMinister->AnnounceSuppliers();
        return;
    }
    bool anyBid = false;
    for (int c = kFirstSupplierGood; c <= kLastSupplierGood; ++c)
        if (fTradeBid[size_t(c)] == kBuyBid) anyBid = true;
    if (anyBid && gDiplomacyMgr) {
        TSortedByRelationshipList list;
        gDiplomacyMgr->CollectByRelation(fID, true, list);
        int supplier = -1;
        for (int c = kFirstSupplierGood; c <= kLastSupplierGood; ++c) {
            if (fTradeBid[size_t(c)] != kBuyBid) continue;
            for (int32_t i = list.GetCount(); supplier == -1 && i >= 1; --i) {
                const int candidate = list.Get(i).fCountry;
                if (candidate >= 0 && candidate < kNumGreatPowers && gGreatPowers[candidate] &&
                    !gGreatPowers[candidate]->PlayedByPerson())
                    supplier = candidate;
            }
            if (supplier != -1) gGreatPowers[supplier]->PostSupplyRequest(c, fID);
        }
    }
    if (fTradeBid[kHorses] != kBuyBid) return;
    // A random power in play, other than this one and not at war with it. The draws are bounded and
    // then give way to an ordered search, so the search ends when no power can supply.
    auto qualifies = [this](int p) {
        return p != fID && IsActive(p) && gGreatPowers[p] &&
               !(gDiplomacyMgr && gDiplomacyMgr->AreAtWar(fID, p));
    };
    int supplier = -1;
    for (int draw = 0; draw < kHorseSupplierDraws && supplier == -1; ++draw) {
        const int p = RunTimeRand() % kNumGreatPowers;
        if (qualifies(p)) supplier = p;
    }
    if (supplier == -1) {
        const int start = RunTimeRand() % kNumGreatPowers;
        for (int k = 0; k < kNumGreatPowers && supplier == -1; ++k)
            if (qualifies((start + k) % kNumGreatPowers)) supplier = (start + k) % kNumGreatPowers;
    }
    if (supplier != -1) gGreatPowers[supplier]->PostSupplyRequest(kHorses, fID);
}

void TGreatPower::PostSupplyRequest(int c, int asker)
{
    if (gNewsMgr) gNewsMgr->PostCountEvent(fID, asker, c);
}

bool TGreatPower::AreFinishedGoodsSold() const
{
    for (int c = kFirstFinishedGood; c <= kLastFinishedGood; ++c)
        if (fTradeBid[size_t(c)] > 0 && fTradeBid[size_t(c)] + fTraded[size_t(c)] > 0) return false;
    return true;
}

void TGreatPower::SetTradeBid(int c, int quantity)
{
    if (c == -10 || !IsCommodity(c)) return;
    fTradeBid[size_t(c)] = Clamp16(std::min<int>(quantity, fMerchantCapacity));
}

bool TGreatPower::IsBidding(int c) const
{
    return IsCommodity(c) && fTradeBid[size_t(c)] < 0;
}

void TGreatPower::KeepTradeBids()
{
    fStandingBid = fTradeBid;
}

void TGreatPower::ClearTradeBid(int c)
{
    if (IsCommodity(c)) fTradeBid[size_t(c)] = 0;
}

void TGreatPower::ClearTradeBids()
{
    fTradeBid.fill(0);
}

void TGreatPower::AddTradeQuantity(int c, int delta)
{
    if (IsCommodity(c)) fTraded[size_t(c)] = Clamp16(fTraded[size_t(c)] + delta);
}

void TGreatPower::AddCommodityOffer(int kind, int country, int quantity, int c, int32_t value)
{
    if (!IsTraded(c)) return;
    const bool fromMinor = country >= kFirstMinor;
    const int16_t flag = (kind == kOfferNotAsked || (kind == kOfferFromCountry && fromMinor)) ? 1 : 0;
    InsertOffer(fCommodityOffers[size_t(c)],
                {int16_t(kind), int16_t(country), Clamp16(quantity), flag, value});
}

int TGreatPower::GetCommodityOfferCount(int c) const
{
    return IsTraded(c) ? int(fCommodityOffers[size_t(c)].size()) : 0;
}

bool TGreatPower::HasUnansweredOffer(int c) const
{
    if (!IsTraded(c)) return false;
    for (const CommodityOfferRec& r : fCommodityOffers[size_t(c)])
        if (r.fQuantity == 0) return true;
    return false;
}

bool TGreatPower::GetCommodityOffer(int c, int position, int16_t& kind, int16_t& quantity, int16_t& country,
                                    int32_t& value) const
{
    if (!IsTraded(c) || position < 1 || position > int(fCommodityOffers[size_t(c)].size())) return false;
    const CommodityOfferRec& r = fCommodityOffers[size_t(c)][size_t(position - 1)];
    kind = r.fKind;
    quantity = r.fQuantity;
    country = r.fCountry;
    value = r.fValue;
    return true;
}

void TGreatPower::AnswerCommodityOffer(int c, int country, int32_t value)
{
    if (!IsTraded(c)) return;
    for (CommodityOfferRec& r : fCommodityOffers[size_t(c)])
        if (r.fCountry == country) {
            r.fValue = value;
            r.fQuantity = 0;
            return;
        }
}
