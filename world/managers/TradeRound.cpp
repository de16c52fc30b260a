// The trade round: the countries place their orders, every seller is paired with every buyer allowed
// to buy from it, and the pairs are offered to the buyers commodity by commodity in deal order. A
// computer power or a nation answers at once; a person's answer comes back through ExecuteDeal and a
// TNextTradeCommand, which goes on with the next deal.
#include <algorithm>
#include <cmath>

#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TNextTradeCommand::kRuntimeClass =
    os::DeclareClass<TNextTradeCommand, TObject>("TNextTradeCommand");
static const os::ClassRegistrar sRegisterTNextTradeCommand(TNextTradeCommand::kRuntimeClass);

void (*gPostTradeCommand)(TNextTradeCommand* command) = nullptr;
void (*gTradeDealExecuted)(int buyer, int seller, int amount, int32_t price, int commodity) = nullptr;
void (*gSendTradeDeal)(bool toHost, int buyer, int seller, int amount, int32_t price, int commodity,
                       bool clearBid) = nullptr;
void (*gSendTradeManagerState)() = nullptr;

namespace {

// Finished goods first, then intermediate goods, then raw materials.
constexpr int kDealOrder[kNumTradedCommodities] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6};
constexpr int kOfferReceived = 1; // a purchase, or an offer the buyer turned down
constexpr int kSale = 0;
constexpr int kNoRuler = -1;

int NetworkRole()
{
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

bool Exists(int country)
{
    return IsCountryId(country) && gCountries[country] != nullptr;
}

bool InPlay(int country)
{
    return gSimMgr ? gSimMgr->IsCountryActive(country) : IsCountryInPlay(country);
}

TGreatPower* PowerAt(int country)
{
    return IsGreatPowerId(country) ? gGreatPowers[country] : nullptr;
}

// The country that rules this one: its overlord in an empire, its conqueror, or itself.
int RulerOf(int country)
{
    if (!Exists(country)) return kNoRuler;
    const int status = gCountries[country]->fStatus;
    if (status >= kStatusEmpireBase) return status - kStatusEmpireBase;
    if (IsConqueredStatus(status)) return status - kStatusConqueredBase;
    return country;
}

int DealPosition(int commodity)
{
    for (int i = 0; i < kNumTradedCommodities; ++i)
        if (kDealOrder[i] == commodity) return i;
    return kNumTradedCommodities;
}

// The first position from `from` on whose deal list holds a deal; 17 when there is none.
int16_t NextFilledPosition(const TTradeMgr& market, int from)
{
    for (int position = std::max(0, from); position < kNumTradedCommodities; ++position) {
        const TDealList* list = market.GetDealList(kDealOrder[position]);
        if (list && list->GetCount() > 0) return int16_t(position);
    }
    return kDealsDone;
}

// Offers one deal to its buyer; true when a person must answer it.
bool OfferDeal(const DealRec& deal, int commodity, DealRec& offered)
{
    if (!Exists(deal.fSeller) || !Exists(deal.fBuyer)) return false;
    TCountry& seller = *gCountries[deal.fSeller];
    int amount = seller.GetOfferedRemaining(commodity);
    // A great power ships to a nation in its own merchant fleet. An offer that finds its cargo space gone
    // is told in the power's deal book: what is left of it could not go to this nation.
    if (IsGreatPowerId(deal.fSeller) && !IsGreatPowerId(deal.fBuyer)) {
        const int free = seller.GetFreeMerchantCapacity();
        if (amount >= 1 && free < 1)
            if (TGreatPower* power = PowerAt(deal.fSeller))
                power->AddCommodityOffer(kSale, deal.fBuyer, 0, commodity, kDealMarkNoCargo);
        amount = std::min<int>(amount, free);
    }
    if (amount < 1) {
        // The seller's goods went to the buyers before this one: a person who bid for them reads in the deal
        // book that the offer came to nothing, as for every other offer never put.
        if (TGreatPower* buyer = PowerAt(deal.fBuyer); buyer && buyer->fHuman)
            buyer->AddCommodityOffer(kOfferReceived, deal.fSeller, 0, commodity, kDealMarkSoldOut);
        return false;
    }
    offered = deal;
    offered.fAmountOffered = Clamp16(amount);
    return gCountries[deal.fBuyer]->HandleTradeOffer(deal.fSeller, amount, deal.fPrice, commodity);
}

} // namespace

int TTradeMgr::DealOrderAt(int position)
{
    return position >= 0 && position < kNumTradedCommodities ? kDealOrder[position] : -1;
}

int TTradeMgr::EarlierInDealOrder(int a, int b)
{
    return DealPosition(a) <= DealPosition(b) ? a : b;
}

const TDealList* TTradeMgr::GetDealList(int commodity) const
{
    return IsTradedCommodity(commodity) ? fDeals[size_t(commodity)].get() : nullptr;
}

// --- The round's start -------------------------------------------------------------------------------

void TTradeMgr::BeginRound()
{
    // The powers clear their round first, so what the nations pay them for bought land stays counted.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (InPlay(p) && gGreatPowers[p]) gGreatPowers[p]->StartTradeRound();
    TMinor::PrepareTradeTurns();
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (InPlay(p) && gGreatPowers[p]) gGreatPowers[p]->PlaceTradeOrders();
    fCommodityCursor = 0;
    fDealIndex = 1;
}

void TTradeMgr::MinorsOffer()
{
    for (TMinor* nation : gMinors)
        if (nation) nation->PlanTrade();
    TallyMinors();
}

int32_t TTradeMgr::PriceForPair(int buyer, int seller, int price, int basePrice) const
{
    if (!Exists(buyer) || !Exists(seller)) return -1;
    if (gDiplomacyMgr && gDiplomacyMgr->AreAtWar(buyer, seller)) return -1;
    if (RulerOf(seller) == buyer) return std::min(price, basePrice);
    if (RulerOf(buyer) == seller) return std::max(price, basePrice);
    // The seller's policy toward the buyer when a power sells; the buyer's toward the nation otherwise,
    // read the other way round (a subsidy the power grants its own buyers raises what it pays).
    const bool powerSells = IsGreatPowerId(seller);
    const int v = powerSells ? gCountries[seller]->fTradePolicy[size_t(buyer)]
                             : gCountries[buyer]->fTradePolicy[size_t(seller)];
    if (v == kTradePolicyNormal) return price;
    if (v == kTradePolicyEmbargo) return -1;
    const double percent = powerSells ? double(v) : double(200 - v);
    const double value = std::trunc(double(price) * percent * 0.01);
    return int32_t(std::clamp(value, 0.0, 2147483647.0));
}

void TTradeMgr::CollectBids()
{
    // Country ids run with the great powers first: the sellers and buyers are the ids below a bound, the
    // powers alone (kNumGreatPowers) or the powers then the nations (kNumCountries).

    for (int c = 0; c < kNumTradedCommodities; ++c) {
        CommodityMarketRec& r = fMarket[size_t(c)];
        // Who may sell to whom: raw materials from anyone to the powers; intermediate goods between the
        // powers, food also from the nations; finished goods from the powers to the powers and nations.
        const bool raw = c <= kOil;
        const bool finished = IsFinishedGood(c);
        const int sellers = raw || c == kCannedFood ? kNumCountries : kNumGreatPowers;
        const int buyers = finished ? kNumCountries : kNumGreatPowers;
        for (int s = 0; s < sellers; ++s) {
            if (!Exists(s)) continue;
            const int16_t q = r.fOrders[size_t(s)];
            if (q <= 0) continue;
            r.fOfferedThisRound[size_t(s)] = Clamp16(r.fOfferedThisRound[size_t(s)] + q);
            for (int b = 0; b < buyers; ++b) {
                if (b == s || !Exists(b) || r.fOrders[size_t(b)] >= 0) continue;
                if (gDiplomacyMgr && (gDiplomacyMgr->IsEmbargoed(b, s) || gDiplomacyMgr->AreAtWar(b, s)))
                    continue;
                const int32_t price = PriceForPair(b, s, r.fPrice, r.fBasePrice);
                if (price < 0) continue;
                DealRec deal;
                deal.fBuyer = int16_t(b);
                deal.fSeller = int16_t(s);
                deal.fAmountOffered = q;
                deal.fRelation = int16_t(gDiplomacyMgr ? gDiplomacyMgr->GetRelation(b, s) : 0);
                deal.fPrice = price;
                deal.fCommodity = int16_t(c);
                fDeals[size_t(c)]->Insert(deal);
            }
        }
    }
}

// --- The deals ---------------------------------------------------------------------------------------

void TTradeMgr::StartDeals()
{
    fDealIndex = 1;
    fCommodityCursor = NextFilledPosition(*this, 0);
    fRoundOpen = true;
    fWaiting = false;
    fResumesWaiting = 0;
    NextDeal();
}

void TTradeMgr::NextDeal()
{
    // Nothing to go on with outside a round: a stray command must not end the phase twice.
    if (!fRoundOpen) return;
    if (fDealsRunning) {
        ++fResumesWaiting;
        return;
    }
    fDealsRunning = true;
    fWaiting = false;
    while (fCommodityCursor < kDealsDone) {
        const int c = kDealOrder[fCommodityCursor];
        const TDealList& list = *fDeals[size_t(c)];
        bool answered = false;
        DealRec offered;
        if (fDealIndex >= 1 && fDealIndex <= list.GetCount())
            answered = OfferDeal(list.Get(fDealIndex), c, offered);
        ++fDealIndex;
        if (fDealIndex > list.GetCount()) {
            fCommodityCursor = NextFilledPosition(*this, fCommodityCursor + 1);
            fDealIndex = 1;
        }
        if (!answered) continue;
        // An answer that came in while the offer was being put goes on at once.
        if (fResumesWaiting > 0) {
            --fResumesWaiting;
            continue;
        }
        AwaitAnswer(offered);
        fDealsRunning = false;
        return;
    }
    fDealsRunning = false;
    FinishRound();
}

void TTradeMgr::FinishRound()
{
    fRoundOpen = false;
    fWaiting = false;
    fResumesWaiting = 0;
    for (TGreatPower* power : gGreatPowers)
        if (power) power->ClearTradeBids();
    RaiseLargestOffers();
    if (NetworkRole() == 1) {
        if (gSendProceed) gSendProceed();
    } else {
        TSimMgr::PostStep();
    }
}

void TTradeMgr::RaiseLargestOffers()
{
    for (CommodityMarketRec& r : fMarket)
        for (int country = 0; country < kNumCountries; ++country)
            r.fLargestOffer[size_t(country)] =
                std::max(r.fLargestOffer[size_t(country)], r.fOfferedThisRound[size_t(country)]);
}

void TTradeMgr::ExecuteDeal(int buyer, int seller, int amount, int32_t price, int commodity, bool clearBid,
                            bool fromNetwork)
{
    // A network client passes its player's answer to the host and waits for the host's copy.
    if (NetworkRole() == 2 && !fromNetwork) {
        if (gSendTradeDeal) gSendTradeDeal(true, buyer, seller, amount, price, commodity, clearBid);
        return;
    }
    if (NetworkRole() == 1 && gSendTradeDeal)
        gSendTradeDeal(false, buyer, seller, amount, price, commodity, clearBid);
    // The offer the round waits on has its answer; a second answer to it is no longer one.
    if (fWaiting && buyer == fWaitingOffer.fBuyer && seller == fWaitingOffer.fSeller &&
        commodity == fWaitingOffer.fCommodity)
        fWaiting = false;
    if (!Exists(buyer) || !Exists(seller) || buyer == seller || !IsTradedCommodity(commodity)) return;
    TCountry& b = *gCountries[buyer];
    TCountry& s = *gCountries[seller];
    TGreatPower* buyingPower = PowerAt(buyer);
    TGreatPower* sellingPower = PowerAt(seller);
    if (clearBid && buyingPower) buyingPower->ClearTradeBid(commodity);
    if (amount <= 0) {
        if (buyingPower) buyingPower->AddCommodityOffer(kOfferReceived, seller, amount, commodity, price);
        return;
    }
    fExecutingDeal = true;
    b.RecordTrade(commodity, amount, price);
    s.RecordTrade(commodity, -amount, price);
    fExecutingDeal = false;
    if (sellingPower && !buyingPower) s.UseMerchantCapacity(amount);
    if (gDiplomacyMgr && gDiplomacyMgr->GetEmbassyLevel(buyer, seller) >= 1)
        gDiplomacyMgr->SetRelation(buyer, seller, gDiplomacyMgr->GetRelation(buyer, seller) + 1);
    if (sellingPower) sellingPower->AddCommodityOffer(kSale, buyer, amount, commodity, price);
    if (buyingPower) buyingPower->AddCommodityOffer(kOfferReceived, seller, amount, commodity, price);
    if (gTradeDealExecuted) gTradeDealExecuted(buyer, seller, amount, price, commodity);
}

void TTradeMgr::RunCommodityDeals(int commodity)
{
    if (!IsTradedCommodity(commodity)) return;
    const TDealList& list = *fDeals[size_t(commodity)];
    DealRec offered;
    for (int32_t i = 1; i <= list.GetCount(); ++i) OfferDeal(list.Get(i), commodity, offered);
}

void TTradeMgr::RunAllDeals()
{
    for (int position = 0; position < kNumTradedCommodities; ++position)
        RunCommodityDeals(kDealOrder[position]);
    for (TGreatPower* power : gGreatPowers)
        if (power) power->ClearTradeBids();
    RaiseLargestOffers();
}

std::vector<int16_t> TTradeMgr::ListDealsOf(int commodity, int seller) const
{
    std::vector<int16_t> buyers;
    const TDealList* list = GetDealList(commodity);
    if (!list) return buyers;
    for (int32_t i = 1; i <= list->GetCount(); ++i) {
        const DealRec d = list->Get(i);
        if (d.fSeller == seller) buyers.push_back(d.fBuyer);
    }
    return buyers;
}

// --- The command that goes on with the round -----------------------------------------------------------

void TNextTradeCommand::InitAndPost()
{
    auto* command = new TNextTradeCommand;
    command->fNumber = kCommandNumber;
    if (gPostTradeCommand) {
        gPostTradeCommand(command);
        return;
    }
    command->Execute();
    command->Free();
}

void TNextTradeCommand::Execute()
{
    if (fNumber == kCommandNumber && gTradeMgr) gTradeMgr->NextDeal();
}
