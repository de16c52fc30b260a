// The great-power classes of a network game.
#include "net/NetworkedPowers.h"

#include "net/NetBuilders.h"
#include "net/NetStreams.h"
#include "net/TMultiplayerMgr.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TProxyGreatPower::kRuntimeClass = os::DeclareClass<TProxyGreatPower, TGreatPower>("TProxyGreatPower");
const os::RuntimeClass THostGreatPower::kRuntimeClass = os::DeclareClass<THostGreatPower, TGreatPower>("THostGreatPower");
const os::RuntimeClass TClientGreatPower::kRuntimeClass =
    os::DeclareClass<TClientGreatPower, TGreatPower>("TClientGreatPower");
const os::RuntimeClass TRemoteGreatPower::kRuntimeClass =
    os::DeclareClass<TRemoteGreatPower, TGreatPower>("TRemoteGreatPower");
const os::RuntimeClass TRemoteMinor::kRuntimeClass = os::DeclareClass<TRemoteMinor, TMinor>("TRemoteMinor");

namespace {

// The kind of commodity-offer record that notes an offer the power was not asked about.
constexpr int kOfferNotAsked = 1;

using os::MakeFourCC;

constexpr uint8_t kAnswerPending = 2;

// The power's pending diplomatic actions are cleared: its player answers on the own machine.
void ClearPendingActions(TGreatPower& power) { power.fDiplomaticAction.fill(-1); }

void SendProposal(int power, uint8_t kind, int a, int b, int c)
{
    NetMessage m = MakeNetMessage(kMsgProposal);
    m.Set(netf::kProposalKind, kind);
    m.Set(netf::kProposalA, a);
    m.Set(netf::kProposalB, b);
    m.Set(netf::kProposalC, c);
    SendNetMessage(m, power, false);
}

void SendAnswer(int power, uint8_t kind, int a, int b, int side, bool yes)
{
    NetMessage m = MakeNetMessage(kMsgProposalAnswer);
    m.Set(netf::kAnswerPower, power);
    m.Set(netf::kAnswerA, a);
    m.Set(netf::kAnswerB, b);
    m.Set(netf::kAnswerKind, kind);
    m.Set(netf::kAnswerSide, side);
    m.Set(netf::kAnswerYes, yes ? 1 : 0);
    SendNetMessage(m, kDestHost, false);
}

// The answer to an incoming offer goes to the host, which carries it out.
void SendOfferAnswer(int power, bool accept, int position)
{
    NetMessage m = MakeNetMessage(kMsgPowerListApply);
    m.Set(netf::kListApplyPower, power);
    m.Set(netf::kListApplyAccept, accept ? 1 : 0);
    m.Set(netf::kListApplyIndex, position);
    SendNetMessage(m, kDestHost, false);
}

// A country played elsewhere learns its capital from the host: the tile, and the name of its province.
void SetRemoteCapitalSite(TCountry& country, int tile, const std::string& name)
{
    country.fCapitalTile = tile;
    if (gMapMgr && gMapMgr->IsAllocated())
        if (const TileRec* t = gMapMgr->GetTile(tile)) gMapMgr->SetProvinceName(t->fProvince, name);
}

bool AnyOtherPersonInPlay(int power)
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (p == power || !gGreatPowers[p] || (gSimMgr && !gSimMgr->IsCountryActive(p))) continue;
        if (gGreatPowers[p]->IsNetworkProxy() || gGreatPowers[p]->fHuman) return true;
    }
    return false;
}

} // namespace

// --- On the host, for a person elsewhere -------------------------------------------------------------------

int32_t TProxyGreatPower::AdjustTreasury(int32_t delta)
{
    const int32_t result = TGreatPower::AdjustTreasury(delta);
    // A deal's money is reckoned by every machine as it carries the deal out: sent as well, it was counted
    // twice.
    if (gTradeMgr && gTradeMgr->IsExecutingDeal()) return result;
    // So is what a surrender or a conquest moves: every machine applies it from the country event.
    if (gCountryEventDepth > 0) return result;
    NetMessage m = MakeNetMessage(kMsgAddCash);
    m.Set(netf::kCashCountry, fID);
    m.Set(netf::kCashAmount, delta);
    SendNetMessage(m, fID, false);
    return result;
}

void TProxyGreatPower::SetTradePolicy(int country, int value)
{
    SendGameControl(MakeFourCC("trad"), (country << 16) | (value & 0xFFFF), fID);
    TGreatPower::SetTradePolicy(country, value);
}

bool TProxyGreatPower::HandleTradeOffer(int seller, int quantity, int price, int commodity)
{
    // A power that does not bid for the good, or has no merchant capacity free, is not asked.
    if (!WantsOffersFor(commodity)) {
        AddCommodityOffer(kOfferNotAsked, seller, 0, commodity, UnwantedOfferMark(commodity));
        return false;
    }
    // The player decides on the own machine: every machine hears of the offer.
    SendPowerNotice(fID, seller, quantity, price, commodity);
    return true;
}

void TProxyGreatPower::AddIncomingOffer(int country, int code)
{
    TGreatPower::AddIncomingOffer(country, code);
    NetMessage m = MakeNetMessage(kMsgPowerListAdd);
    m.Set(netf::kListAddPower, fID);
    m.Set(netf::kListAddCountry, country);
    m.Set(netf::kListAddCode, code);
    SendNetMessage(m, fID, false);
}

void TProxyGreatPower::QueueTurnStartEvent(TTurnStartEvent* event)
{
    if (event) SendTurnStartEvent(*event, fID);
    TObject::Free(event);
}

void TProxyGreatPower::AnswerIncomingOffers() { ClearPendingActions(*this); }

uint8_t TProxyGreatPower::AskPlayerOnNationAttacked(int nation, int attacker)
{
    if (gMultiplayerMgr) gMultiplayerMgr->NoteQuestionAsked(fID, {'i', int16_t(nation), int16_t(attacker), 0});
    SendProposal(fID, 'i', nation, attacker, 0);
    return kAnswerPending;
}

uint8_t TProxyGreatPower::AskPlayerToJoinWar(int a, int b, int side)
{
    if (gMultiplayerMgr) gMultiplayerMgr->NoteQuestionAsked(fID, {'a', int16_t(a), int16_t(b), int16_t(side)});
    SendProposal(fID, 'a', a, b, side);
    return kAnswerPending;
}

void TProxyGreatPower::ShowGameOver()
{
    if (gMultiplayerMgr) gMultiplayerMgr->AnnouncePowerLost(fID);
}

// --- On the host, its own ------------------------------------------------------------------------------------

bool THostGreatPower::HandleTradeOffer(int seller, int quantity, int price, int commodity)
{
    const bool taken = TGreatPower::HandleTradeOffer(seller, quantity, price, commodity);
    if (taken) SendPowerNotice(fID, seller, quantity, price, commodity);
    return taken;
}

void THostGreatPower::AnswerIncomingOffers()
{
    TGreatPower::AnswerIncomingOffers();
    if (!gMultiplayerMgr) return;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (!gGreatPowers[p] || !gGreatPowers[p]->IsRemote()) gMultiplayerMgr->ClearPlayerBit(p);
    // The offers panel tells the player that the others are still answering theirs.
    WorldPromptHooks().ShowDiplomacyFor(fID, fID, kOfferWaitingForOthers);
}

void THostGreatPower::ShowGameOver()
{
    // Announced once; the turn engine asks again at every turn's check for losses, and waits for the answer.
    if (!fGameOverAnnounced) {
        fGameOverAnnounced = 1;
        SendGameControl(MakeFourCC("lost"), fID | 0xFF00, kDestAllAndLocal);
    }
    if (!AnyOtherPersonInPlay(fID))
        TGreatPower::ShowGameOver();
    else
        TSimMgr::PostStep();
}

// --- On a client, its own -----------------------------------------------------------------------------------

void TClientGreatPower::AcceptIncomingOffer(int position) { SendOfferAnswer(fID, true, position); }

void TClientGreatPower::RefuseIncomingOffer(int position) { SendOfferAnswer(fID, false, position); }

void TClientGreatPower::AnswerIncomingOffers()
{
    TGreatPower::AnswerIncomingOffers();
    SendPhaseDone(fID);
    if (gMultiplayerMgr) gMultiplayerMgr->fPartSentOfMeeting = kPhEverybodyDoDiplomacy;
    WorldPromptHooks().ShowDiplomacyFor(fID, fID, kOfferWaitingForOthers);
}

uint8_t TClientGreatPower::AskPlayerOnNationAttacked(int nation, int attacker)
{
    const uint8_t answer = TGreatPower::AskPlayerOnNationAttacked(nation, attacker);
    SendAnswer(fID, 'i', nation, attacker, 0, answer == 1);
    return answer;
}

uint8_t TClientGreatPower::AskPlayerToJoinWar(int a, int b, int side)
{
    const uint8_t answer = TGreatPower::AskPlayerToJoinWar(a, b, side);
    SendAnswer(fID, 'a', a, b, side, answer == 1);
    return answer;
}

void TClientGreatPower::ShowGameOver()
{
    // Told why here, while the power stands (gone with its last province, it leaves the game in this step);
    // the host decides the rest and answers with 'lost'.
    if (gMultiplayerMgr) gMultiplayerMgr->TellOwnLoss(fID);
    SendGameControl(MakeFourCC("lose"), fID, kDestHost);
}

// --- On a client, the others ---------------------------------------------------------------------------------

void TRemoteGreatPower::SetCapitalSite(int tile, const std::string& name) { SetRemoteCapitalSite(*this, tile, name); }

void TRemoteGreatPower::AnswerIncomingOffers() { ClearPendingActions(*this); }

void TRemoteGreatPower::ShowGameOver()
{
    if (gSimMgr) gSimMgr->EliminateGreatPower(int16_t(fID));
}

void TRemoteMinor::SetCapitalSite(int tile, const std::string& name) { SetRemoteCapitalSite(*this, tile, name); }

// --- Making them -----------------------------------------------------------------------------------------------

TGreatPower* MakeNetworkGreatPower(int power, int playerKind)
{
    const int16_t role = gSimMgr ? gSimMgr->fNetworkRole : kRoleSingle;
    TGreatPower* gp = nullptr;
    if (role == kRoleHost && playerKind == kPlayerPerson)
        gp = new THostGreatPower;
    else if (role == kRoleHost && playerKind == kPlayerProxy)
        gp = new TProxyGreatPower;
    else if (role == kRoleClient && playerKind == kPlayerPerson)
        gp = new TClientGreatPower;
    else if (role == kRoleClient)
        gp = new TRemoteGreatPower;
    (void)power;
    return gp;
}

TMinor* MakeNetworkMinor(int country)
{
    if (!gSimMgr || gSimMgr->fNetworkRole != kRoleClient) return nullptr;
    (void)country;
    return new TRemoteMinor;
}
