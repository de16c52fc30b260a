// The host's checks of what a client's messages ask, against what that power may do now.
#include "net/NetPeerChecks.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "military/UArmyMgr.h"
#include "net/HostLedger.h"
#include "net/NetGate.h"
#include "net/NetMsg.h"
#include "net/TMultiplayerMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/EngineerWorks.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// The diplomacy screen's tools, as its checks of an action number them.
constexpr int kCheckEmpire = 2; // 3 alliance, 4 non-aggression, 5 peace, 6 war follow
constexpr int kCheckGrant = 7;
constexpr int kCheckRecurringGrant = 8;
constexpr int kCheckTradePolicy = 9;
constexpr int kCheckEmbargo = 11;
constexpr int kCheckConsulate = 14;
constexpr int kCheckEmbassy = 15;
constexpr int kNoAction = -1;
constexpr int kPolicyNormal = 100;
constexpr int kPolicyEmbargo = 300;
constexpr int kBuyBid = -1;
constexpr size_t kMaxAskedQuestions = 16;

TGreatPower* PowerAt(int p) { return p >= 0 && p < kNumGreatPowers ? gGreatPowers[size_t(p)] : nullptr; }

// The check of the screen's tool that sets an action; -1 for an action no screen sets.
int CheckOfAction(int action)
{
    if (action >= kActEmpire && action <= kActWar) return kCheckEmpire + (action - kActEmpire);
    if (action == kActConsulate) return kCheckConsulate;
    if (action == kActEmbassy) return kCheckEmbassy;
    return -1;
}

// The diplomacy manager's check, without leaving its refusal behind for the host's own screen.
bool ScreenAllows(int power, int country, int check)
{
    if (!gDiplomacyMgr) return false;
    const int16_t refusal = gDiplomacyMgr->fRefusal;
    const bool allowed = gDiplomacyMgr->CheckAction(power, country, check);
    gDiplomacyMgr->fRefusal = refusal;
    return allowed;
}

bool IsProvince(int p) { return p >= 0 && p < kNumProvinces; }
bool IsTile(int t) { return t >= 0 && t < kNumTiles; }

// Whether the country rules the province: its own, or one of its empire's.
bool Rules(int country, int province)
{
    const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!p) return false;
    if (p->fOwner == country) return true;
    const TCountry* owner = p->fOwner >= 0 && p->fOwner < kNumCountries ? gCountries[size_t(p->fOwner)] : nullptr;
    return owner && owner->IsInEmpireOf(country);
}

bool MarchAllowed(const TMilitaryUnit& unit)
{
    const int from = unit.fLocation;
    const int to = unit.fTarget;
    if (!IsProvince(to) || to == from || !gMapMgr || !gMapMgr->IsAllocated()) return false;
    if (Rules(unit.fOwner, to)) return true;
    if (!IsProvince(from)) return false;
    if (gMapMgr->AreProvincesAdjacent(from, to)) return true;
    // Over the sea: from an open port, with the power's invading fleet able to carry troops there.
    return gMapMgr->ProvinceHasOpenPort(from) && gGetInvasionCapacity && gGetInvasionCapacity(unit.fOwner, to) > 0;
}

// A civilian's work: what it costs and what the host checks against the treasury.
bool IsWorkOrder(int order)
{
    switch (order) {
    case kCivBuildRail:
    case kCivBuildDepot:
    case kCivBuildPort:
    case kCivProspect:
    case kCivDevelop:
    case kCivBuildFort:
    case kCivBuyLand: return true;
    default: return false;
    }
}

bool IsCivilianOrder(int order)
{
    switch (order) {
    case kCivIdle:
    case kCivMoved:
    case kCivStandBy:
    case kCivLater:
    case kCivDoneForTurn: return true;
    default: return IsWorkOrder(order);
    }
}

} // namespace

AskedQuestion QuestionOfAnswer(const NetMessage& answer)
{
    AskedQuestion q;
    q.kind = uint8_t(answer.Get(netf::kAnswerKind));
    q.a = int16_t(answer.Get(netf::kAnswerA));
    q.b = int16_t(answer.Get(netf::kAnswerB));
    q.side = q.kind == 'a' ? int16_t(answer.Get(netf::kAnswerSide)) : int16_t(0);
    return q;
}

bool ActionOnOffer(int power, int country, int action)
{
    const int check = CheckOfAction(action);
    if (check < 0 || !ScreenAllows(power, country, check)) return false;
    // (The power's own setting of the action refuses a treaty without an embassy.)
    return action > kActNonAggression || gDiplomacyMgr->GetEmbassyLevel(power, country) == 2;
}

bool IsGrantOnOffer(int grant)
{
    if (grant < 0 || (grant & ~(kGrantAmountMask | kGrantRenewed)) != 0) return false;
    const int amount = grant & kGrantAmountMask;
    return std::find(kGrantAmountsOnOffer.begin(), kGrantAmountsOnOffer.end(), amount) != kGrantAmountsOnOffer.end();
}

bool DealAnswersWaitingOffer(const NetMessage& deal, int power)
{
    if (!gTradeMgr || !gTradeMgr->IsWaitingForAnswer()) return false;
    const DealRec& offer = gTradeMgr->WaitingOffer();
    const int amount = deal.Get(netf::kDealThird);
    return offer.fBuyer == power && deal.Get(netf::kDealFirst) == power && deal.Get(netf::kDealSecond) == offer.fSeller &&
           deal.Get(netf::kDealFifth) == offer.fCommodity && deal.Get(netf::kDealFourth) == offer.fPrice &&
           amount >= 0 && amount <= offer.fAmountOffered;
}

bool CityStateAllowed(const NetMessage& state, int power)
{
    const TGreatPower* p = PowerAt(power);
    if (!p) return false;
    for (size_t c = 0; c < size_t(kNumTradedCommodities); ++c) {
        const int bid = state.Get(netf::kCityBids, c);
        if (bid != kBuyBid && (bid < 0 || bid > state.Get(netf::kCityStock, c))) return false;
    }
    for (size_t c = 0; c < size_t(kNumCountries); ++c) {
        const int country = int(c);
        const int action = state.Get(netf::kCityBank0, c);
        if (action != kNoAction && action != p->fDiplomaticAction[c] && !ActionOnOffer(power, country, action))
            return false;
        const int grant = state.Get(netf::kCityBank1, c);
        if (grant != kNoAction && grant != p->fGrant[c]) {
            const int check = (grant & kGrantRenewed) ? kCheckRecurringGrant : kCheckGrant;
            if (!IsGrantOnOffer(grant) || !ScreenAllows(power, country, check)) return false;
        }
        const int policy = state.Get(netf::kCityWar, c);
        // A policy back to the normal one needs nothing; another one is the screen's tool's.
        if (policy != kPolicyNormal && policy != p->fTradePolicy[c] &&
            !ScreenAllows(power, country, policy == kPolicyEmbargo ? kCheckEmbargo : kCheckTradePolicy))
            return false;
    }
    return true;
}

bool UnitOrdersAllowed(std::span<TMilitaryUnit* const> units)
{
    for (const TMilitaryUnit* unit : units) {
        if (unit->fOrder < kOrderIdle || unit->fOrder > kOrderDone) return false;
        if (unit->fOrder == kOrderMove ? !MarchAllowed(*unit) : (unit->fTarget != -1 && !IsProvince(unit->fTarget)))
            return false;
    }
    return true;
}

// A rail is begun between the engineer's tile and the one it came from, which are neighbours.
bool RailAllowed(const TCivUnit& unit)
{
    if (!gMapMgr || !gMapMgr->IsAllocated() || !IsTile(unit.fLocation)) return false;
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(unit.fLocation, around);
    return std::find(std::begin(around), std::end(around), unit.fTarget) != std::end(around);
}

bool CivilianOrdersAllowed(std::span<TCivUnit* const> units)
{
    for (const TCivUnit* unit : units) {
        if (!IsCivilianOrder(unit->fOrder) || (unit->fTarget != -1 && !IsTile(unit->fTarget))) return false;
        if (unit->fOrder == kCivBuildRail && !RailAllowed(*unit)) return false;
    }
    return true;
}

namespace {

// What a work order costs where the civilian stands for it (the tile the screen's click took it to).
int64_t WorkCost(int kind, int order, int tile)
{
    int cost = 0;
    switch (order) {
    case kCivBuildRail: cost = TCivMgr::RailCost(tile); break;
    case kCivBuildDepot: cost = kDepotCost; break;
    case kCivBuildPort: cost = kPortCost; break;
    case kCivBuildFort: cost = TCivMgr::FortCost(tile); break;
    case kCivDevelop: cost = TCivMgr::DevelopCost(tile, TCivMgr::DevelopsMineralLevel(kind)); break;
    case kCivBuyLand: cost = gMapMgr ? gMapMgr->GetTileResourceValue(tile) : 0; break;
    default: break;
    }
    return std::max(0, cost);
}

} // namespace

int64_t CivilianWorkCost(std::span<TCivUnit* const> units, const TGreatPower& power)
{
    std::unordered_map<int32_t, const TCivUnit*> held;
    for (const TCivUnit* unit : power.fCivilians) held.emplace(unit->fSerial, unit);
    int64_t cost = 0;
    for (const TCivUnit* read : units) {
        const auto it = held.find(read->fSerial);
        if (it == held.end()) continue; // not taken
        const TCivUnit& was = *it->second;
        const bool same = read->fOrder == was.fOrder && read->fTarget == was.fTarget && read->fLocation == was.fLocation;
        if (same) continue;
        if (IsWorkOrder(read->fOrder)) cost += WorkCost(read->fKind, read->fOrder, read->fLocation);
        // Work called off (or run out first on the player's machine) may have been paid back there.
        if (IsWorkOrder(was.fOrder)) cost -= WorkCost(was.fKind, was.fOrder, was.fLocation);
    }
    return cost;
}

int64_t HeldCivilianWorkCost(const TGreatPower& power)
{
    int64_t cost = 0;
    for (const TCivUnit* unit : power.fCivilians)
        if (IsWorkOrder(unit->fOrder)) cost += WorkCost(unit->fKind, unit->fOrder, unit->fLocation);
    return cost;
}

namespace {

// The host's units (or civilians) of a list by serial; false when a serial is there twice.
template <class Unit> bool BySerial(const std::vector<Unit*>& held, std::unordered_map<int32_t, const Unit*>& out)
{
    for (const Unit* unit : held)
        if (!out.emplace(unit->fSerial, unit).second) return false;
    return true;
}

// Each unit read is named once, and each the host holds is as `matches` judges it against the host's copy.
template <class Unit, class Match>
bool EachHeldOnce(std::span<Unit* const> read, const std::vector<Unit*>& held, Match matches)
{
    std::unordered_map<int32_t, const Unit*> host;
    if (!BySerial(held, host)) return false;
    std::unordered_set<int32_t> seen;
    for (const Unit* unit : read) {
        const auto it = host.find(unit->fSerial);
        // A unit the host does not hold is not taken (new units come from the host's production); one named
        // twice, or not as the host holds it, refuses the message.
        if (!seen.insert(unit->fSerial).second) return false;
        if (it != host.end() && !matches(*unit, *it->second)) return false;
    }
    return true;
}

// Whether a kind is the one a unit of the other kind, of that owner, is upgraded to.
bool IsUpgradeOf(int upgraded, int kind, int owner)
{
    TMilitaryUnit probe;
    probe.fKind = int16_t(kind);
    probe.fOwner = int16_t(owner);
    return probe.GetUpgradeKind() == upgraded;
}

// The toolbar's orders and an idle civilian's: no work and no move, so the civilian stays where it took them.
bool IsRestingOrder(int order)
{
    return order == kCivIdle || order == kCivStandBy || order == kCivLater || order == kCivDoneForTurn;
}

// A civilian as it would stand on `tile` to take an order there, for the map's rules of where it may go and work.
struct CivilianProbe {
    TCivUnit unit;
    CivilianProbe(const TCivUnit& held, int tile)
    {
        unit.fKind = held.fKind;
        unit.fOwner = held.fOwner;
        unit.fLocation = int16_t(tile); // not placed in the tile's chain: the probe is only asked
    }
};

// Whether the work order is the one the civilian's click gives on a tile its range shows as selectable.
bool WorkOfKind(int kind, int order)
{
    switch (order) {
    case kCivProspect: return kind == kCivProspector;
    case kCivBuyLand: return kind == kCivLandBuyer;
    case kCivBuildRail:
    case kCivBuildDepot:
    case kCivBuildPort:
    case kCivBuildFort: return kind == kCivEngineer;
    case kCivDevelop: return kind != kCivProspector && kind != kCivLandBuyer && kind != kCivEngineer;
    default: return false;
    }
}

// Whether the engineer's dialog offers the building on the tile it stands on.
bool BuildingOffered(int order, int tile, int power)
{
    const EngineerOptions options = ComputeEngineerOptions(tile, power);
    switch (order) {
    case kCivBuildDepot: return options.fDepot;
    case kCivBuildPort: return options.fPort;
    default: return options.fFort;
    }
}

// Whether `read` is a civilian given one order this turn where it stood ready on `origin`: a rest where it stands,
// a move to land it may enter, a building on its own tile, or work on a tile its range shows as selectable (a
// rail only to a neighbour), with the tile it left as the order's target as the civilians' screen gives it.
bool OrderFrom(const TCivUnit& read, const TCivUnit& held, int origin)
{
    if (IsRestingOrder(read.fOrder)) return read.fLocation == origin;
    if (read.fTarget != origin || !gMapMgr || !gMapMgr->IsAllocated()) return false;
    CivilianProbe at(held, origin);
    if (read.fOrder == kCivMoved) return CivilianCanMoveTo(at.unit, read.fLocation);
    if (!WorkOfKind(held.fKind, read.fOrder)) return false;
    // A depot, port or fort is built where the engineer stands.
    const bool building = read.fOrder == kCivBuildDepot || read.fOrder == kCivBuildPort || read.fOrder == kCivBuildFort;
    if (building)
        return read.fLocation == origin && gMapMgr->CivilianWorkRefusal(at.unit, origin) == kCivWorkAllowed &&
               BuildingOffered(read.fOrder, origin, held.fOwner);
    // Work elsewhere takes the civilian there; the engineer's is a rail to a neighbour.
    return (read.fOrder != kCivBuildRail || read.fLocation != origin) &&
           gMapMgr->CivilianWorkRefusal(at.unit, read.fLocation) == kCivWorkAllowed;
}

// What the player may have made of a civilian the host holds: nothing, a rest where it stands, or one order from
// where it stood ready: where the host holds it (a job may have run out on the player's machine first), or for a
// busy or moved one the tile its report calls it back to (the tile its order noted).
bool CivilianOrderAllowed(const TCivUnit& read, const TCivUnit& held)
{
    const bool unchanged = read.fOrder == held.fOrder && read.fTarget == held.fTarget;
    if (read.fLocation == held.fLocation && (unchanged || IsRestingOrder(read.fOrder))) return true;
    if (OrderFrom(read, held, held.fLocation)) return true;
    const bool callsBack = !IsRestingOrder(held.fOrder) && held.fTarget != -1 && held.fTarget != 0;
    return callsBack && OrderFrom(read, held, held.fTarget);
}

} // namespace

bool UnitsMatchHostCopy(std::span<TMilitaryUnit* const> units, const TCountry& country)
{
    return EachHeldOnce(units, country.fUnits, [](const TMilitaryUnit& read, const TMilitaryUnit& held) {
        // Of one line of kinds: the player's upgrade, or one the host's copy already has.
        return read.fLocation == held.fLocation &&
               (read.fKind == held.fKind || read.fKind == held.GetUpgradeKind() || IsUpgradeOf(held.fKind, read.fKind, held.fOwner));
    });
}

bool CiviliansMatchHostCopy(std::span<TCivUnit* const> units, const TGreatPower& power)
{
    return EachHeldOnce(units, power.fCivilians, [](const TCivUnit& read, const TCivUnit& held) {
        return read.fKind == held.fKind && CivilianOrderAllowed(read, held);
    });
}

// --- The manager's part: what the host asked, and what it admits ---------------------------------------------

bool TMultiplayerMgr::PayForCivilianWork(std::span<TCivUnit* const> units, TGreatPower& power)
{
    const int slot = power.fID;
    if (slot < 0 || slot >= kNumSlots) return false;
    // The work is paid from the host's own copy of the treasury, as the civilians' screen pays it; what its
    // machine reports of its money comes on top of that only within what the host can account for.
    const int64_t cost = CivilianWorkCost(units, power);
    const int32_t turn = gSimMgr ? gSimMgr->fTurn : 0;
    if (cost > 0 && cost > MoneyAvailable(power, fLedgers[size_t(slot)], fPhaseCode, turn)) return false;
    ChargeTreasury(power, cost);
    return true;
}

void TMultiplayerMgr::SettleLedgers(int32_t phase)
{
    const int32_t turn = gSimMgr ? gSimMgr->fTurn : 0;
    for (int slot = 0; slot < kNumGreatPowers; ++slot) {
        PowerLedger& ledger = fLedgers[size_t(slot)];
        TGreatPower* p = PowerAt(slot);
        if (p && ledger.reportPhase == phase && ledger.reportTurn == turn)
            SettleMoneyReport(*p, ledger);
        else
            ledger.reportPhase = ledger.reportTurn =
                -1; // a report of a wait that ended without it counts for nothing
        if (phase == kPhEverybodyDoCity) NoteCityPhase(ledger, turn);
    }
}

// The powers a person plays at another machine: the host's stand-ins of them.
namespace {
template <class Do> void ForPowersPlayedElsewhere(Do act)
{
    if (!gSimMgr || gSimMgr->fNetworkRole != kRoleHost) return;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TGreatPower* power = PowerAt(p); power && power->IsNetworkProxy() && gSimMgr->IsCountryActive(p))
            act(*power);
}
} // namespace

void TMultiplayerMgr::RenewGrantsElsewhere()
{
    ForPowersPlayedElsewhere([](TGreatPower& p) { RenewGrants(p); });
}

void TMultiplayerMgr::ReckonCreditElsewhere()
{
    ForPowersPlayedElsewhere([](TGreatPower& p) { RaiseCreditLine(p); });
}

void TMultiplayerMgr::NoteQuestionAsked(int power, const AskedQuestion& question)
{
    if (power < 0 || power >= kNumSlots) return;
    std::deque<AskedQuestion>& asked = fAskedQuestions[size_t(power)];
    // Bounded: a question never answered gives way to the newer ones.
    if (asked.size() >= kMaxAskedQuestions) asked.pop_front();
    if (asked.empty()) fQuestionSince[size_t(power)] = NetNowSeconds();
    asked.push_back(question);
}

bool TMultiplayerMgr::AdmitFromPeer(const NetMessage& m, const NetSenderView& sender)
{
    if (sender.senderIsHost || sender.role != kRoleHost) return true;
    const int slot = sender.senderSlot;
    switch (m.Type()) {
    case kMsgClaimSlot:
        // The seats of a running game change hands only through the host.
        return fSessionState != kSessionGoing;
    case kMsgTradeDeal: return DealAnswersWaitingOffer(m, slot);
    case kMsgProposalAnswer: {
        if (slot < 0 || slot >= kNumSlots) return false;
        std::deque<AskedQuestion>& asked = fAskedQuestions[size_t(slot)];
        const auto it = std::find(asked.begin(), asked.end(), QuestionOfAnswer(m));
        if (it == asked.end()) return false;
        asked.erase(it);
        // The next question's wait starts with this answer.
        fQuestionSince[size_t(slot)] = asked.empty() ? 0 : NetNowSeconds();
        return true;
    }
    case kMsgCityState:
    case kMsgCountryState: {
        const bool city = m.Type() == kMsgCityState;
        TGreatPower* p = PowerAt(slot);
        if (!p || !PhaseResultOpen(m, slot) || (city && !CityStateAllowed(m, slot))) return false;
        PowerLedger& ledger = fLedgers[size_t(slot)];
        // A power first heard of in a running or restored game may give back as much as it holds; at a new
        // game's start (its first meeting) it holds what the host gave it, and nothing has fallen that could
        // come back.
        if (!ledger.known) {
            MeetLedger(ledger, *p);
            if (m.PhaseCode() == kPhKickOff) ledger.returnable.fill(0);
        }
        PowerLedger after;
        if (!IndustryAllowed(m, *p, ledger, after)) return false;
        const int32_t turn = gSimMgr ? gSimMgr->fTurn : 0;
        if (!city) {
            // The money its machine reckons is taken when the wait ends, within what the host accounts for.
            if (!TakeMoneyReport(m, *p, after, turn)) return false;
        } else {
            // Its new missions and grants together are within its means, and are paid from the host's copy.
            const int64_t charge = DiplomacyCharge(m, *p);
            if (charge > 0 && charge > MoneyAvailable(*p, after, m.PhaseCode(), turn)) return false;
            TakeDiplomacy(m, *p);
        }
        ledger = after;
        return true;
    }
    case kMsgNavyStream:
    case kMsgUnitsStream:
    case kMsgCiviliansStream: return PhaseResultOpen(m, slot);
    default: return true;
    }
}
