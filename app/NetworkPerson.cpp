// The scripted person of a joining machine.
#include "app/NetworkPerson.h"

#include <algorithm>

#include "net/NetPeerChecks.h"
#include "net/TMultiplayerMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

TNetworkPerson* sPerson = nullptr;

// The most a person buys or offers of one good in a round: a careful player's share.
constexpr int kShare = 5;

TGreatPower* OwnPower()
{
    const int power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    return power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
}

bool IsOwn(int power) { return gSimMgr && power == gSimMgr->GetCurrentPower(); }

} // namespace

TNetworkPerson::TNetworkPerson()
{
    sPerson = this;
    InstallWorldPromptHooks(this);
    fSavedOfferDesk = gTurnEngineHooks.fForwardToMainView;
    gTurnEngineHooks.fForwardToMainView = &OfferDesk;
    fSavedDealExecuted = gTradeDealExecuted;
    gTradeDealExecuted = &DealExecuted;
}

TNetworkPerson::~TNetworkPerson()
{
    gTradeDealExecuted = fSavedDealExecuted;
    gTurnEngineHooks.fForwardToMainView = fSavedOfferDesk;
    InstallWorldPromptHooks(nullptr);
    sPerson = nullptr;
}

void TNetworkPerson::PlayMap()
{
    TGreatPower* power = OwnPower();
    if (!power) return;
    // The Board of Trade: a purchase of the good it holds least of, a sale of the one it holds most of.
    int least = 0;
    int most = 0;
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        power->SetTradeBid(c, 0);
        if (power->GetStock(c) < power->GetStock(least)) least = c;
        if (power->GetStock(c) > power->GetStock(most)) most = c;
    }
    power->SetTradeBid(least, -1);
    ++fCounts.fBids;
    const int sale = std::min<int>(kShare, power->GetStock(most));
    if (most != least && sale > 0) {
        power->SetTradeBid(most, sale);
        if (power->GetTradeBid(most) > 0) ++fCounts.fSalesOffered;
    }
    power->KeepTradeBids();
    SeekAnAlly(*power);
    GiveGrant(*power);
    RunIndustry(*power);
}

void TNetworkPerson::GiveGrant(TGreatPower& power)
{
    if (!gDiplomacyMgr || !gSimMgr) return;
    for (int c = 0; c < kNumGreatPowers; ++c) {
        if (c == power.fID || !gGreatPowers[size_t(c)] || !gSimMgr->IsCountryActive(c)) continue;
        const int grant = power.fGrant[size_t(c)];
        if (grant != -1) {
            // Every fifth turn the grant is withdrawn, and its money comes back.
            if (gSimMgr->fTurn % 5 == 0 && power.SetGrant(c, -1)) ++fCounts.fGrants;
            return;
        }
    }
    for (int c = 0; c < kNumGreatPowers; ++c) {
        if (c == power.fID || !gGreatPowers[size_t(c)] || !gSimMgr->IsCountryActive(c)) continue;
        if (gDiplomacyMgr->GetEmbassyLevel(power.fID, c) != 2 || power.fTreasury < 5000) continue;
        if (gDiplomacyMgr->CheckAction(power.fID, c, 8) && power.SetGrant(c, 1000 + kGrantRenewed))
            ++fCounts.fGrants;
        return;
    }
}

void TNetworkPerson::RunIndustry(TGreatPower& power)
{
    TCity* city = power.fCity;
    if (!city) return;
    // The mill grows by one while it is small and the lumber and steel are there.
    constexpr int kMillWanted = 4;
    TProductionOrder* expansion = city->GetOrder(int(kSlotFirstExpansion) + int(kLumberMill));
    if (expansion && city->fCapacity[kLumberMill] < kMillWanted && expansion->fQuantity == 0 &&
        expansion->GetMaxQuantity() >= 1 && expansion->SetQuantity(1))
        ++fCounts.fIndustry;
    // The mill makes what it can of lumber, at most two.
    TProductionOrder* lumber = city->GetOrder(kLumber); // a goods order's slot is its output
    if (lumber && lumber->fQuantity == 0) {
        const int32_t most = std::min<int32_t>(2, lumber->GetMaxQuantity());
        if (most > 0 && lumber->SetQuantity(int16_t(most))) ++fCounts.fIndustry;
    }
}

void TNetworkPerson::SeekAnAlly(TGreatPower& power)
{
    if (!gDiplomacyMgr) return;
    const int own = power.fID;
    const auto take = [&power, this](int country, int16_t action) {
        if (power.fDiplomaticAction[size_t(country)] == action || !ActionOnOffer(power.fID, country, action)) return false;
        // As the diplomacy screen sets it: a consulate or an embassy is paid for at once.
        if (!power.SetDiplomaticAction(country, action)) return false;
        ++fCounts.fActions;
        return true;
    };
    const auto inPlay = [own](int c) {
        return c != own && gGreatPowers[size_t(c)] && (!gSimMgr || gSimMgr->IsCountryActive(c));
    };
    // A power a person plays holds a player in its slot; the others the computer plays.
    const auto computer = [](int c) { return !gMultiplayerMgr || gMultiplayerMgr->fPlayerIds[size_t(c)] == 0; };
    int ally = -1;
    for (int c = 0; c < kNumGreatPowers && ally < 0; ++c)
        if (inPlay(c) && gDiplomacyMgr->GetTreatyState(own, c) == kTreatyAlliance) ally = c;
    if (ally >= 0) {
        // With an ally, a war on a computer power that neither fights yet, which the ally is then asked to
        // join; one war at a time, and of two persons allied the first declares it.
        if (!computer(ally) && ally < own) return;
        for (int c = 0; c < kNumGreatPowers; ++c)
            if (inPlay(c) && gDiplomacyMgr->AreAtWar(own, c)) return;
        for (int c = 0; c < kNumGreatPowers; ++c)
            if (inPlay(c) && c != ally && computer(c) && !gDiplomacyMgr->AreAtWar(ally, c) &&
                gDiplomacyMgr->GetTreatyState(ally, c) != kTreatyAlliance && take(c, kActWar))
                return;
        return;
    }
    // Else, toward the other great powers in turn from its own on: a consulate, then an embassy, then an
    // alliance, each once the diplomacy screen allows it.
    for (int k = 1; k < kNumGreatPowers; ++k) {
        const int c = (own + k) % kNumGreatPowers;
        if (!inPlay(c)) continue;
        const int level = gDiplomacyMgr->GetEmbassyLevel(own, c);
        if (take(c, level == 0 ? kActConsulate : level == 1 ? kActEmbassy : kActAlliance)) return;
    }
}

uint8_t TNetworkPerson::ShowDiplomacyOffer(int power, int kind, int, int)
{
    if (!IsOwn(power)) return 0;
    if (kind == kOfferJoinWar || kind == kOfferJoinWar + 1) {
        ++fCounts.fWarsJoined;
        return 1;
    }
    ++fCounts.fNationsAttacked;
    return 0;
}

bool TNetworkPerson::ShowDiplomacyFor(int power, int, int code)
{
    // The note that the others are still answering asks nothing.
    if (!IsOwn(power) || code == kOfferWaitingForOthers) return false;
    ++fCounts.fProposals;
    return true;
}

void TNetworkPerson::OfferDesk(int buyer, int seller, int quantity, int price, int commodity)
{
    TNetworkPerson* person = sPerson;
    if (person && person->fSavedOfferDesk) person->fSavedOfferDesk(buyer, seller, quantity, price, commodity);
    if (!person || !IsOwn(buyer) || quantity <= 0 || !gTradeMgr) return;
    // A share of what is offered, when the treasury can pay for it; else the offer is turned down.
    const TGreatPower* power = OwnPower();
    int amount = std::min({quantity, kShare, power ? int(power->fFreeMerchantCapacity) : 0});
    if (!power || price <= 0 || int64_t(power->fTreasury) < int64_t(amount) * price) amount = 0;
    ++person->fCounts.fOffersAnswered;
    if (amount > 0) ++person->fCounts.fOffersTaken;
    gTradeMgr->ExecuteDeal(buyer, seller, amount, price, commodity, false, false);
}

void TNetworkPerson::DealExecuted(int buyer, int seller, int amount, int32_t price, int commodity)
{
    TNetworkPerson* person = sPerson;
    if (person && IsOwn(seller) && amount > 0) ++person->fCounts.fSold;
    if (person && person->fSavedDealExecuted) person->fSavedDealExecuted(buyer, seller, amount, price, commodity);
}
