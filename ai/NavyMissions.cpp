// The naval missions: their strength measures, the assemble-ready-act cycle, the task-force orders and
// each kind's requirements, priority and action at the target.
#include "ai/NavyMissions.h"

#include <algorithm>
#include <cmath>

#include "ai/ArmyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "military/UNavy.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

// Runs the fleets behind the naval missions, from working out the strength they need to giving
// task forces their orders. RunTurn refreshes the requirements and moves the mission between
// assemble, ready and act by how well the ships near the target or assembly zone cover them.
// IssueOrders then sends ships by that state, gathers those on the spot into one task force and,
// when acting, calls the kind's ActAtTarget. Escorts and scattered ships replace IssueOrders and
// skip that cycle. Ships and missions point at each other, so both sides must change together,
// through AddShip, RemoveShip and Free.
#define TV_MISSION_CLASS(Name, Base)                                                                         \
    const os::RuntimeClass Name::kRuntimeClass = os::DeclareClass<Name, Base>(#Name);                        \
    static const os::ClassRegistrar sRegister##Name(Name::kRuntimeClass);
TV_MISSION_CLASS(TNavyMission, TMission)
TV_MISSION_CLASS(TControlSeaZoneMission, TNavyMission)
TV_MISSION_CLASS(TEscortMission, TNavyMission)
TV_MISSION_CLASS(TScatteredShipsMission, TNavyMission)
TV_MISSION_CLASS(TBeachheadMission, TControlSeaZoneMission)
TV_MISSION_CLASS(TBlockadePortMission, TControlSeaZoneMission)
#undef TV_MISSION_CLASS

namespace {

constexpr float kZoneValueScale = 5000.0f;
constexpr float kOwnPortFactor = 1.5f;
constexpr float kOtherPortFactor = 1.25f;
// Sea control asks for a tenth more than the hostile strength found in the zone.
constexpr float kControlMargin = 1.1f;
// Used as the base where no hostile strength is found, so an empty zone still asks for ships.
constexpr float kNoEnemyRequirement = 100.0f;
// Lower than the 1.0 needed to advance, so a mission that acts does not swing back and forth over
// a small loss: at 0.9 it goes on, at 0.75 it assembles again.
constexpr float kFallBackCoverage = 0.8f;
constexpr float kWeakShipPenalty = 0.05f;
constexpr float kTurnPenalty = 0.01f;
constexpr int kMaxTurnPenaltySteps = 5;
constexpr int kLeadShipKind = 3;
constexpr int kDeclareWar = 305;
constexpr int kEscortRelationMargin = 110;
constexpr int kScatterStartCycle = 50;
constexpr float kScatteredValue = 0.001f;
constexpr float kMinBlockadeStrength = 10.0f;
constexpr float kSuitabilityRefused = -1000.0f;

TZone* Zone(int number)
{
    // Negative numbers stand for no zone and are not looked up, so callers can pass an unset zone
    // and test for null.
    return number >= 0 ? FindZoneByNumber(number) : nullptr;
}

bool AtWar(int a, int b)
{
    // A country is not at war with itself, and a negative owner is at war with nobody.
    return gDiplomacyMgr && a != b && a >= 0 && b >= 0 && gDiplomacyMgr->AreAtWar(a, b);
}

bool AtWarBefore(int a, int b)
{
    // Fleet actions at the target test this instead of AtWar, so a war that only AtWar reports
    // brings no attack yet.
    return gDiplomacyMgr && a != b && a >= 0 && b >= 0 && gDiplomacyMgr->AtWarBeforeThisTurn(a, b);
}

float HullQuotient(const TShip& ship)
{
    const int hull = GetShipHull(&ship);
    return hull > 0 ? float(ship.fCondition / hull) : 0.0f;
}

void WriteFloatBE(TStream& s, float v)
{
    uint8_t b[4];
    // The bytes are stored in big-endian order whatever the machine, and ReadFloatBE loads them
    // the same way.
    os::StoreU32BE(b, std::bit_cast<uint32_t>(v));
    s.WriteBytes(b, 4);
}

float ReadFloatBE(TStream& s)
{
    uint8_t b[4] = {};
    s.ReadBytes(b, 4);
    const float v = std::bit_cast<float>(os::LoadU32BE(b));
    // A NaN or infinity from the stream becomes 0, so it cannot spread through the sums in
    // Coverage.
    return std::isfinite(v) ? v : 0.0f;
}

// Whether the country or a nation of its empire has a province on the zone's coast.
bool ZoneBordersRealm(const TZone& zone, int country)
{
    int index = 0;
    for (int c = 0; c < kNumCountries; ++c) {
        const bool ours = c == country || (gCountries[c] && gCountries[c]->IsInEmpireOf(country));
        if (ours && zone.FindAdjacentProvinceOf(c, index)) return true;
    }
    return false;
}

void WriteRequirements(TStream& s, const float* r, int n)
{
    for (int i = 0; i < n; ++i) WriteFloatBE(s, r[i]);
}

} // namespace

// A port's first neighbour is taken as the sea zone it opens on, a convention other code here
// relies on too. The result is -1 for a zone that is missing, is no port or has no neighbours.
int SeaSideZone(int portZone)
{
    const TZone* port = Zone(portZone);
    if (!port || !port->IsPortZone() || port->fNeighbours.empty()) return -1;
    return GetZoneNumber(port->fNeighbours.front());
}

int HomePortZone(int country)
{
    // While nothing moves (a TProvinceStrengthScope) each country's home port is looked for once: the
    // naval missions ask for it in their turn and at every ship handed to them.
    const uint64_t scope = ProvinceStrengthScopeNumber();
    auto find = [country] {
        const TPortZone* home = FindPortZoneByOwnerTile(country);
        return home ? GetZoneNumber(home) : -1;
    };
    // Scope 0 means no scope is open; nothing may be kept then, because ports can change between
    // calls.
    if (scope == 0 || country < 0 || country >= kNumCountries) return find();
    struct Kept {
        uint64_t fScope = 0;
        int fZone = -1;
    };
    static std::array<Kept, kNumCountries> sKept{};
    Kept& kept = sKept[size_t(country)];
    // A new scope number makes the kept entry stale. A country without a home port is kept as -1,
    // so the failed search is not repeated either.
    if (kept.fScope != scope) kept = {scope, find()};
    return kept.fZone;
}

// --- TNavyMission: strength ----------------------------------------------------------------------

bool TNavyMission::Holds(const TShip* ship) const
{
    return std::any_of(fShips.begin(), fShips.end(), [&](const ShipEntry& e) { return e.fShip == ship; });
}

// Sums the ships' strength, each weighted by its distance in turns from the current zone, or in
// full when there is no such zone. The two arguments answer what-if questions: the fleet less one
// ship, or with one more.
NavyVector TNavyMission::PresentStrength(const TShip* without, const TShip* with) const
{
    const int current = GetCurrentZone();
    // Only the plain question is kept; a sum with a ship added or left out must not be stored as
    // the mission's own strength.
    const uint64_t scope = !without && !with ? ProvinceStrengthScopeNumber() : 0;
    if (scope != 0 && fPresentScope == scope && fPresentZone == current) return fPresent;
    NavyVector v{};
    TZone* zone = Zone(current);
    auto add = [&](const TShip& ship) {
        AddShipStrength(ship, v, zone ? DistanceWeight(ship.TurnsToReach(zone)) : 1.0f);
    };
    for (const ShipEntry& e : fShips)
        if (e.fShip != without) add(*e.fShip);
    // A ship the mission already holds was counted in the loop and is not added twice.
    if (with && !Holds(with)) add(*with);
    if (scope != 0) {
        fPresentScope = scope;
        fPresentZone = current;
        fPresent = v;
    }
    return v;
}

// Counts a ship in full when it can reach the target or the assembly zone within the given turns,
// and not at all otherwise. With 0 turns this means ships already there. Without a target zone
// every ship counts.
NavyVector TNavyMission::StrengthWithin(int turns) const
{
    NavyVector v{};
    TZone* target = Zone(fTargetZone);
    TZone* assembly = Zone(fAssemblyZone);
    for (const ShipEntry& e : fShips) {
        const bool counts = !target || e.fShip->TurnsToReach(target) <= turns ||
                            (assembly && e.fShip->TurnsToReach(assembly) <= turns);
        if (counts) AddShipStrength(*e.fShip, v, 1.0f);
    }
    return v;
}

float TNavyMission::CoverageOf(const NavyVector& supply, bool damp) const
{
    return Coverage(fRequirements.data(), supply.data(), 4, damp);
}

float TNavyMission::GetCoverage() const
{
    return CoverageOf(PresentStrength(), true);
}

float TNavyMission::GetRequirementTotal() const
{
    float total = 0;
    for (float r : fRequirements) total += r;
    return total;
}

int TNavyMission::AddForceNeeds(ForceNeeds& needs, bool)
{
    const NavyVector present = PresentStrength();
    int sum = 0;
    for (int k = 0; k < 4; ++k) {
        int32_t& n = needs[size_t(kNavyNeedBase + k)];
        // Requirement less present strength, cut toward zero: 50 against 20.6 adds 29. A surplus
        // is negative and lowers the entry. The sum is taken from the record after the addition,
        // so it includes what was there before.
        n += int32_t(std::trunc(fRequirements[size_t(k)] - present[size_t(k)]));
        sum += n;
    }
    return sum;
}

float TNavyMission::MarginalShipValue(const TShip& ship) const
{
    // A suspended mission puts no value on a ship, so the coverage sums are not worked out.
    if (fSuspended) return 0;
    if (Holds(&ship)) return GetCoverage() - CoverageOf(PresentStrength(&ship), false);
    return CoverageOf(PresentStrength(nullptr, &ship), false) - GetCoverage();
}

float TNavyMission::ShipSuitability(const TShip& ship, const float* mix) const
{
    const float q = HullQuotient(ship);
    if (!AcceptsWeakForces() && q < kShipHullThreshold) return kSuitabilityRefused;
    NavyVector p{};
    AddShipStrength(ship, p, 1.0f);
    float total = 0;
    for (float c : p) total += c;
    // A ship without strength has no shares to compare, and the division by the total below needs
    // it to be other than 0.
    if (total == 0) return kSuitabilityRefused;
    float d = 0;
    for (int k = 0; k < 4; ++k) d += (p[size_t(k)] / total - mix[k]) * (p[size_t(k)] / total - mix[k]);
    TZone* zone = Zone(GetCurrentZone());
    // Distance stops counting after five turns, so it costs at most 0.05 and weighs less than a
    // clearly wrong mix.
    const int turns = zone ? std::min(ship.TurnsToReach(zone), kMaxTurnPenaltySteps) : 0;
    const float e = AcceptsWeakForces() ? 0.0f : (1.0f - q) * kWeakShipPenalty;
    return -(d + kTurnPenalty * float(turns) + e);
}

// --- TNavyMission: ships -------------------------------------------------------------------------

void TNavyMission::AddShip(TShip* ship, bool runNow)
{
    if (!ship) return;
    // A ship belongs to one mission at a time, so the former one lets go before the link is set to
    // this one.
    if (ship->fMission && ship->fMission != this) {
        auto* previous = static_cast<TMission*>(ship->fMission);
        previous->RemoveShip(ship, false);
    }
    if (!Holds(ship)) fShips.push_back({ship, false});
    // The strength kept for the scope assumes the same ships; a change in the fleet must drop it
    // even though nothing has moved.
    fPresentScope = 0;
    ship->fMission = this;
    if (runNow) RunTurn();
}

void TNavyMission::RemoveShip(TShip* ship, bool)
{
    auto it = std::find_if(fShips.begin(), fShips.end(), [&](const ShipEntry& e) { return e.fShip == ship; });
    if (it == fShips.end()) return;
    fShips.erase(it);
    fPresentScope = 0;
    // The lead ship must be one of the mission's ships, so the pointer goes with the entry.
    if (fLeadShip == ship) fLeadShip = nullptr;
    // The link is cleared only if it still names this mission, so a link to another one is left
    // alone.
    if (ship->fMission == this) ship->fMission = nullptr;
}

void TNavyMission::ForgetTaskForce(TTaskForce* taskForce)
{
    // Reached from the hook that TMission's side installs for freed task forces; without it the
    // pointer would outlive the task force.
    if (fTaskForce == taskForce) fTaskForce = nullptr;
}

bool TNavyMission::ReleaseForces()
{
    while (!fShips.empty()) RemoveShip(fShips.back().fShip, false);
    return true;
}

void TNavyMission::ResolveReadForces()
{
    // A ship taken by another power is no longer the mission's.
    for (size_t i = fShips.size(); i-- > 0;)
        if (fShips[i].fShip->fOwner != fOwner) RemoveShip(fShips[i].fShip, false);
    if (!fPendingShips.empty()) {
        std::vector<int16_t> pending;
        // The positions are moved out first, which empties the pending list, so later calls from
        // RunTurn and IssueOrders do not add the ships again.
        pending.swap(fPendingShips);
        for (int16_t position : pending)
            if (TShip* ship = GetShipAt(position); ship && ship->fOwner == fOwner) AddShip(ship, false);
    }
    // The lead ship and the task force the mission had: without them it would lead with another ship and
    // gather its ships into a new task force, as the game that was never saved does not.
    if (fPendingLeadShip >= 0) {
        // The lead ship is accepted only if held, so this must follow the return of the ships.
        if (TShip* ship = GetShipAt(fPendingLeadShip); ship && Holds(ship)) fLeadShip = ship;
        fPendingLeadShip = -1;
    }
    if (fPendingTaskForce >= 0) {
        if (gNavyMgr) fTaskForce = gNavyMgr->GetTaskForceAt(fPendingTaskForce);
        fPendingTaskForce = -1;
        // The check asks that the ships of the task force link to this mission, so it too can come
        // only after the ships are back.
        ValidTaskForce();
    }
}

// The tests run from left to right, and the list is asked before any field of the task force is
// read, since the pointer may be to one already freed. A task force without ships passes the last
// test.
bool TNavyMission::TaskForceCounts() const
{
    // The navy frees task forces that end their orders; the mission's counts only while it is listed.
    // A task force the mission still holds has only the mission's ships in it.
    return fTaskForce && gNavyMgr && gNavyMgr->IsListed(fTaskForce) && fTaskForce->fOwner == fOwner &&
           std::none_of(fTaskForce->fShips.begin(), fTaskForce->fShips.end(),
                        [&](const ShipNode& n) { return n.fShip->fMission != this; });
}

TTaskForce* TNavyMission::ValidTaskForce()
{
    if (!TaskForceCounts()) fTaskForce = nullptr;
    return fTaskForce;
}

void TNavyMission::Free()
{
    // The navy lists the task force and ends it with its orders; the mission only lets go of it.
    fTaskForce = nullptr;
    // Links are cleared before the entries go, so no ship is left pointing at a mission that has
    // ended.
    for (ShipEntry& e : fShips)
        if (e.fShip->fMission == this) e.fShip->fMission = nullptr;
    fShips.clear();
    fPresentScope = 0;
    TMission::Free();
}

// --- TNavyMission: the cycle ---------------------------------------------------------------------

void TNavyMission::RunTurn()
{
    // Saved positions must become ships first, or the mission would look empty below and fall back
    // to assembling.
    ResolveReadForces();
    // The base step refreshes the requirements that the coverage tests below measure the ships
    // against.
    TMission::RunTurn();
    if (fShips.empty()) {
        fState = kNavalAssemble;
        return;
    }
    switch (fState) {
    case kNavalAssemble:
        // Ships within one turn must meet the requirements to leave the assemble state. If those
        // already in place meet them alone, the ready turn is skipped.
        if (CoverageOf(StrengthWithin(1), false) >= 1.0f)
            fState = CoverageOf(StrengthWithin(0), false) >= 1.0f ? kNavalAct : kNavalReady;
        break;
    case kNavalReady:
        // Ready lasts a single turn and leads to act without another test; a fleet that has become
        // too weak falls back only on the following turn.
        fState = kNavalAct;
        break;
    default:
        if (CoverageOf(StrengthWithin(1), false) < kFallBackCoverage) {
            fState = kNavalAssemble;
            // The old gathering point may no longer suit, so a new one is chosen along with the
            // fall back.
            fAssemblyZone = int16_t(ChooseAssemblyZone());
        }
        break;
    }
}

void TNavyMission::ClearHandledMarks()
{
    for (ShipEntry& e : fShips) e.fHandled = false;
}

void TNavyMission::IssueOrders()
{
    ResolveReadForces();
    ClearHandledMarks();
    switch (fState) {
    case kNavalAssemble: {
        // The zone is chosen late, the first time it is needed, and is then kept between turns.
        if (fAssemblyZone < 0) fAssemblyZone = int16_t(ChooseAssemblyZone());
        // The lead ship goes ahead to the target. This comes before SendShipsTo because it marks
        // the ship as handled, which keeps it out of the general move to the assembly zone.
        SendLeadShip(fTargetZone);
        SendShipsTo(fAssemblyZone);
        GatherAt(fAssemblyZone);
        if (fTaskForce) {
            fTaskForce->SetPosture(0);
            fTaskForce->Patrol(false);
        }
        break;
    }
    case kNavalReady:
        SendShipsTo(fTargetZone);
        GatherAt(fTargetZone);
        // The fleet only waits at the target in this state; its action there belongs to the act
        // state.
        if (fTaskForce) fTaskForce->ClearOrders();
        break;
    default:
        SendShipsTo(fTargetZone);
        GatherAt(fTargetZone);
        if (fTaskForce) ActAtTarget(*fTaskForce);
        break;
    }
    // A task force the action left without orders is handed to the navy idle, so it is never lost.
    if (fTaskForce && gNavyMgr && !gNavyMgr->IsListed(fTaskForce)) {
        TTaskForce* t = fTaskForce;
        // The pointer is emptied before ClearOrders and taken back only if the navy then lists the
        // task force, so the mission does not hold one the navy does not know.
        fTaskForce = nullptr;
        t->ClearOrders();
        if (gNavyMgr->IsListed(t)) fTaskForce = t;
    }
}

// Sends the unhandled ships off in one task force per zone they lie in. With two ships in one zone
// and a third elsewhere, two task forces sail. An unknown zone leaves ships and marks as they
// were.
void TNavyMission::SendShipsTo(int zoneNumber)
{
    TZone* zone = Zone(zoneNumber);
    if (!zone) return;
    for (size_t i = 0; i < fShips.size(); ++i) {
        if (fShips[i].fHandled) continue;
        fShips[i].fHandled = true;
        TShip* ship = fShips[i].fShip;
        // Splitting the ship off first means that ships sharing its old task force are not carried
        // along unless the loop below adds them.
        TTaskForce* t = ship->SplitFromTaskForce();
        for (size_t j = i + 1; j < fShips.size(); ++j)
            if (!fShips[j].fHandled && fShips[j].fShip->fZone == ship->fZone) {
                fShips[j].fShip->MoveToTaskForce(t);
                fShips[j].fHandled = true;
            }
        if (fTaskForce == t) fTaskForce = nullptr; // it sails on its own orders now
        t->SailTo(zone);
    }
}

// Sends the ship with the highest lead value ahead to the zone. A nearer former lead ship is not
// replaced at once: both sail, and the better one takes over when it is no farther away than the
// other.
void TNavyMission::SendLeadShip(int zoneNumber)
{
    if (fLeadShip && !Holds(fLeadShip)) fLeadShip = nullptr;
    TZone* zone = Zone(zoneNumber);
    if (!zone || fShips.empty()) return;
    TShip* candidate = nullptr;
    int best = 0;
    for (const ShipEntry& e : fShips) {
        const int value = e.fShip->GetMissionValue(kLeadShipKind);
        // Only a higher value replaces the candidate, so on a tie the earlier ship in the list
        // stays.
        if (!candidate || value > best) {
            candidate = e.fShip;
            best = value;
        }
    }
    std::vector<TShip*> moving;
    if (candidate == fLeadShip) {
        moving.push_back(fLeadShip);
    } else if (fLeadShip && fLeadShip->TurnsToReach(zone) < candidate->TurnsToReach(zone)) {
        moving = {fLeadShip, candidate};
    } else {
        fLeadShip = candidate;
        moving.push_back(candidate);
    }
    for (TShip* ship : moving) {
        // The mark keeps SendShipsTo from giving this ship a second order in the same turn.
        for (ShipEntry& e : fShips)
            if (e.fShip == ship) e.fHandled = true;
        TTaskForce* t = ship->SplitFromTaskForce();
        if (fTaskForce == t) fTaskForce = nullptr;
        if (ship->fZone == zone)
            t->ClearOrders();
        else
            t->SailTo(zone);
    }
}

void TNavyMission::GatherAt(int zoneNumber)
{
    TZone* zone = Zone(zoneNumber);
    // A task force in another zone is given up instead of being moved; the ships found in the zone
    // then form a new one.
    if (TTaskForce* t = ValidTaskForce(); t && t->fZone != zone) {
        // Cleared before Free, so the mission does not point at a task force that is being ended.
        fTaskForce = nullptr;
        t->Free();
    }
    if (!zone) return;
    for (const ShipEntry& e : fShips) {
        if (e.fShip->fZone != zone) continue;
        // Made when the first ship is found in the zone, so no task force is created without
        // ships.
        if (!fTaskForce) fTaskForce = new TTaskForce(zone, fOwner);
        e.fShip->MoveToTaskForce(fTaskForce);
    }
}

TMission* TNavyMission::NextMission()
{
    // A port that has turned hostile cannot serve as the gathering point, so another zone is
    // looked for before the mission is judged.
    if (const TZone* assembly = Zone(fAssemblyZone); assembly && assembly->IsPortZone() &&
                                                      assembly->IsHostileTo(fOwner))
        fAssemblyZone = int16_t(ChooseAssemblyZone());
    // Without an assembly zone the mission is dropped. IssueOrders chooses one in the assemble
    // state, and an escort sets its own in Start.
    return fAssemblyZone >= 0 ? this : nullptr;
}

int TNavyMission::ChooseAssemblyZone()
{
    const TZone* target = Zone(fTargetZone);
    const TZone* best = target ? target->FindBestNeighbour(fOwner) : nullptr;
    return best ? GetZoneNumber(best) : -1;
}

float TNavyMission::ZoneValue(int zoneNumber) const
{
    // Kept while nothing moves (a TProvinceStrengthScope), as the home port is.
    constexpr int kZonesKept = 128;
    const uint64_t scope = ProvinceStrengthScopeNumber();
    // Owners and zones outside the table are worked out afresh each time, as is everything when no
    // scope is open.
    if (scope == 0 || fOwner < 0 || fOwner >= kNumGreatPowers || zoneNumber < 0 || zoneNumber >= kZonesKept)
        return WorkOutZoneValue(zoneNumber);
    struct Kept {
        uint64_t fScope = 0;
        float fValue = 0;
    };
    static std::array<std::array<Kept, kZonesKept>, kNumGreatPowers> sKept{};
    // Kept per owner as well as per zone, because an owner's own ports raise the value more than
    // those of others.
    Kept& kept = sKept[size_t(fOwner)][size_t(zoneNumber)];
    if (kept.fScope != scope) kept = {scope, WorkOutZoneValue(zoneNumber)};
    return kept.fValue;
}

// The strategic value is multiplied once for each port that opens on the zone. A value of 1000
// with one own port and one of another country gives 1000 * 1.5 * 1.25 / 5000 = 0.375. An unknown
// zone is worth 0.
float TNavyMission::WorkOutZoneValue(int zoneNumber) const
{
    const TZone* zone = Zone(zoneNumber);
    if (!zone) return 0;
    float value = float(zone->GetStrategicValue());
    for (TPortZone* port = FirstPortZone(); port; port = NextPortZone(port))
        if (!port->fNeighbours.empty() && port->fNeighbours.front() == zone)
            value *= port->GetOwner() == fOwner ? kOwnPortFactor : kOtherPortFactor;
    return value / kZoneValueScale;
}

void TNavyMission::Write(TStream& s) const
{
    TMission::Write(s);
    s.WriteShort(fTargetZone);
    s.WriteShort(fAssemblyZone);
    WriteRequirements(s, fRequirements.data(), 4);
    for (const ShipEntry& e : fShips) s.WriteShort(GetShipIndex(e.fShip));
    // Positions not yet turned back into ships are written as well, so saving before they are
    // resolved loses none.
    for (int16_t position : fPendingShips) s.WriteShort(position);
    // The list has no count; -1 ends it, and Read stops there.
    s.WriteShort(-1);
    s.WriteLong(fState);
    // A lead ship or task force not yet found again after a read is written as it was read. A task force
    // that no longer counts (another mission's ship has joined it) is written as none: read, it would be
    // dropped at once, and the mission that was never saved drops it the next time it looks.
    const int lead = fLeadShip && Holds(fLeadShip) ? GetShipIndex(fLeadShip) : fPendingLeadShip;
    const int force = TaskForceCounts() ? gNavyMgr->GetTaskForceIndex(fTaskForce)
                      : fTaskForce      ? -1
                                        : fPendingTaskForce;
    s.WriteShort(int16_t(lead));
    s.WriteShort(int16_t(force));
}

void TNavyMission::Read(TStream& s)
{
    TMission::Read(s);
    // A legacy record has none of the fields below; reading on would eat into the data that
    // follows it.
    if (s.Failed() || fLegacy.fPresent) return;
    fTargetZone = s.ReadShort();
    fAssemblyZone = s.ReadShort();
    for (float& r : fRequirements) r = ReadFloatBE(s);
    fPendingShips.clear();
    for (int n = 0; !s.Failed(); ++n) {
        const int16_t position = s.ReadShort();
        if (position == -1) break;
        // The limit ends the loop on a damaged record that never reaches its -1.
        if (n >= kMaxMissionForces) s.SetFailed();
        else fPendingShips.push_back(position);
    }
    fState = s.ReadLong();
    if (!s.Failed() && (fState < kNavalAssemble || fState > kNavalAct)) s.SetFailed();
    // The record holds only positions; the pointers are found later by ResolveReadForces.
    fLeadShip = nullptr;
    fTaskForce = nullptr;
    fPendingLeadShip = -1;
    fPendingTaskForce = -1;
    // Older records lack these two fields, and the -1 set above then means that neither is known.
    if (EffectiveReadVersion() >= kVersionTurnCarryOver) {
        fPendingLeadShip = s.ReadShort();
        fPendingTaskForce = s.ReadShort();
        if (!s.Failed() && (fPendingLeadShip < -1 || fPendingTaskForce < -1)) s.SetFailed();
    }
}

// --- Sea control ---------------------------------------------------------------------------------

void TControlSeaZoneMission::Start()
{
    fForceGroups = 0;
    // Gives the mission a value before its first turn has been run.
    fValue = ZoneValue(fTargetZone);
}

void TControlSeaZoneMission::UpdateValue()
{
    fValue = ZoneValue(fTargetZone);
}

void TControlSeaZoneMission::UpdatePriority()
{
    const int home = HomePortZone(fOwner);
    const bool homeWaters = home >= 0 && SeaSideZone(home) == fTargetZone;
    // Hostile strength in the waters off the home port makes the mission more urgent, since a
    // lower number goes first. Elsewhere the default stands, whatever the enemy has there.
    fPriority = homeWaters && HostileNavyStrengthInZone(fOwner, Zone(fTargetZone)) > 0 ? 1 : kPriorityDefault;
}

void TControlSeaZoneMission::UpdateRequirements()
{
    const float h = HostileNavyStrengthInZone(fOwner, Zone(fTargetZone));
    // The base is spread over the four kinds as percentages from the mix table. Hostile strength
    // of 200 gives a base of 220, and a mix entry of 25 then asks for 55.
    const float base = h > 0 ? kControlMargin * h : kNoEnemyRequirement;
    for (int k = 0; k < 4; ++k) fRequirements[size_t(k)] = base * float(kNavyMixTable[0][size_t(k)]) / 100.0f;
}

bool TControlSeaZoneMission::Matches(int kind, int, int zone) const
{
    return (kind == kMissionTypeAttackOrSea || kind == kMissionTypeDefend) && zone == fTargetZone;
}

TMission* TControlSeaZoneMission::NextMission()
{
    const TZone* zone = Zone(fTargetZone);
    // The zone is worth holding only while the realm has a coast on it. Its mark is cleared before
    // the mission ends, so the zone does not stay marked without a mission.
    if (!zone || !ZoneBordersRealm(*zone, fOwner)) {
        if (TAutoGreatPower* power = Power()) power->SetZoneMark(fTargetZone, 0);
        return nullptr;
    }
    return TNavyMission::NextMission();
}

// Patrols when an enemy great power is present in the zone, and otherwise blockades an enemy home
// port that opens on it. With neither, it patrols. If several such ports open on the zone, the
// last one found is taken.
void TControlSeaZoneMission::ActAtTarget(TTaskForce& taskForce)
{
    taskForce.SetPosture(1);
    const TZone* zone = taskForce.fZone;
    bool present = false;
    TZone* blockade = nullptr;
    for (int g = 0; g < kNumGreatPowers; ++g) {
        if (!AtWarBefore(fOwner, g)) continue;
        // Presence is a bit mask with one bit per great power, so power 2 is tested with the value
        // 4.
        if (zone && (zone->fPresence & (1u << g))) present = true;
        TPortZone* home = FindPortZoneByOwnerTile(g);
        if (home && !home->fNeighbours.empty() && home->fNeighbours.front() == zone) blockade = home;
    }
    if (present || !blockade)
        taskForce.Patrol(false);
    else
        taskForce.Blockade(blockade);
}

int TControlSeaZoneMission::ChooseAssemblyZone()
{
    const int home = HomePortZone(fOwner);
    // Ships that guard the home waters gather in the home port itself instead of in a neighbour
    // picked by the base method.
    if (home >= 0 && SeaSideZone(home) == fTargetZone) return home;
    return TNavyMission::ChooseAssemblyZone();
}

// --- Escort --------------------------------------------------------------------------------------

void TEscortMission::Start()
{
    fForceGroups = 0;
    // The ships gather where they serve, which also gives NextMission the assembly zone it needs
    // to keep the mission.
    fAssemblyZone = fTargetZone;
}

void TEscortMission::UpdateValue()
{
    const TGreatPower* power = Power();
    const int transport = power ? power->fTransportCapacity : 0;
    // Merchant capacity of 30 against transport capacity of 20 raises the value by half. A missing
    // power or a capacity of 0 leaves it unchanged and avoids the division.
    const float share = power && transport != 0 ? float(power->fMerchantCapacity) / float(transport) : 1.0f;
    fValue = ZoneValue(SeaSideZone(fTargetZone)) * share;
}

void TEscortMission::UpdateRequirements()
{
    // Starting from 1 keeps the base above zero even when no hostile ship lies on any lane.
    float total = 1;
    const int year = gSimMgr ? gSimMgr->GetTurn() / 4 : 0; // years since 1815
    for (int nation = kNumGreatPowers; nation < kNumCountries; ++nation) {
        const TCountry* c = gCountries[nation];
        if (!c || IsConqueredStatus(c->fStatus)) continue;
        // A nation counts if it is in the owner's empire, or if it is in none by its status and
        // its relation is high enough. The bar rises by one a year: at turn 40 the relation must
        // be above 120.
        const bool friendly =
            c->IsInEmpireOf(fOwner) ||
            (!IsEmpireStatus(c->fStatus) && gDiplomacyMgr &&
             gDiplomacyMgr->GetRelation(nation, fOwner) > year + kEscortRelationMargin);
        if (!friendly) continue;
        const TZone* lane = Zone(SeaSideZone(HomePortZone(nation)));
        if (!lane) continue;
        NavyVector v{};
        // Only ships at war with the owner and lying off the nation's home port add to the need.
        for (const TShip* s = gFirstShip; s; s = s->fNext)
            if (s->fZone == lane && AtWar(s->fOwner, fOwner)) AddShipStrength(*s, v, 1.0f);
        total += BalancedNavyStrength(v, 1);
    }
    for (int k = 0; k < 4; ++k) fRequirements[size_t(k)] = float(kNavyMixTable[4][size_t(k)]) * total / 100.0f;
}

void TEscortMission::IssueOrders()
{
    ResolveReadForces();
    ClearHandledMarks();
    // There is no gathering and no action at the target: the ships just go to the port, whatever
    // the state.
    SendShipsTo(fTargetZone);
}

bool TEscortMission::Matches(int kind, int, int zone) const
{
    return (kind == kMissionTypeAttackOrSea || kind == kMissionTypeDefend) && zone == fTargetZone;
}

// --- Scattered ships -----------------------------------------------------------------------------

void TScatteredShipsMission::Start()
{
    fForceGroups = 0;
    fValue = kScatteredValue;
}

void TScatteredShipsMission::UpdateValue()
{
    // The value stays tiny and fixed, so at equal priority the ratio tends to place this reserve
    // behind missions with real value.
    fValue = kScatteredValue;
}

void TScatteredShipsMission::UpdateRequirements()
{
    const TAutoGreatPower* power = Power();
    // The added 1 keeps a need in the requirements when the reserve need is 0.
    const float need = (power ? power->fNavyReserveNeed : 0.0f) + 1.0f;
    for (int k = 0; k < 4; ++k) fRequirements[size_t(k)] = need * float(kNavyMixTable[0][size_t(k)]) / 100.0f;
}

bool TScatteredShipsMission::Matches(int kind, int province, int zone) const
{
    // Having no place of its own, it is found only by its type with zone and province both left
    // out.
    return kind == kMissionTypeScattered && zone < 0 && province == -1;
}

void TScatteredShipsMission::IssueOrders()
{
    ResolveReadForces();
    // The marks must all be clear here, because the walk below counts on finding an unmarked ship
    // until each has been given a zone.
    ClearHandledMarks();
    int index = 0;
    bool anyZone = false;
    // Looks for at least one sea zone on the owner's coast. Without one the walk below would skip
    // zones for ever; an empty zone list also ends here, before it is used as a divisor.
    for (TZone* z = gZoneList; z && !anyZone; z = z->fNext)
        anyZone = !z->IsPortZone() && z->FindAdjacentProvinceOf(fOwner, index);
    if (!anyZone || fShips.empty()) return;
    // The walk starts at position (turn % 50) of the whole zone list and goes round it (the list is kept
    // between calls).
    static std::vector<TZone*> all;
    all.clear();
    for (TZone* z = gZoneList; z; z = z->fNext) all.push_back(z);
    // The start shifts from turn to turn. On turn 63 with 10 zones it is 63 % 50 = 13, then 13 %
    // 10 = 3.
    const size_t start = size_t(gSimMgr ? gSimMgr->GetTurn() % kScatterStartCycle : 0) % all.size();
    size_t marked = 0;
    // Each suitable zone takes one ship per round. With more ships than zones the walk comes round
    // again and gives a zone another.
    for (size_t step = 0; marked < fShips.size(); ++step) {
        TZone* zone = all[(start + step) % all.size()];
        if (zone->IsPortZone() || !zone->FindAdjacentProvinceOf(fOwner, index)) continue;
        ShipEntry* nearest = nullptr;
        int16_t best = 0;
        for (ShipEntry& e : fShips) {
            if (e.fHandled) continue;
            const int16_t d = ZoneDistance(e.fShip->fZone, zone);
            // On equal distance the ship listed first is taken.
            if (!nearest || d < best) {
                nearest = &e;
                best = d;
            }
        }
        nearest->fHandled = true;
        ++marked;
        // A ship already in its zone is left as it is, in whatever task force it has.
        if (nearest->fShip->fZone != zone) nearest->fShip->SplitFromTaskForce()->SailTo(zone);
    }
}

// --- Beachhead -----------------------------------------------------------------------------------

void TBeachheadMission::UpdateRequirements()
{
    TControlSeaZoneMission::UpdateRequirements();
    const int norm = GetShipRatingNorm(3);
    if (!fInvasion || norm <= 0) return;
    // Turns the invasion's transport need into the scale of the requirements: a norm of 5 and a
    // need of 4 give 80. The guard above keeps the norm from being 0 here.
    const float lift = 100.0f / float(norm) * float(fInvasion->GetTransportNeed());
    // The lift can only raise what sea control asks for, so the landing does not weaken the cover
    // of the zone.
    fRequirements[3] = std::max(fRequirements[3], lift);
}

bool TBeachheadMission::Matches(int kind, int province, int zone) const
{
    return kind == kMissionTypeInvade && province != -1 && fInvasion && province == fInvasion->fTargetProvince &&
           zone == fTargetZone;
}

TArmyMission* TBeachheadMission::AsArmyMission()
{
    // Callers that look for an army mission through the beachhead reach the invasion it serves, or
    // null when there is none.
    return fInvasion;
}

bool TBeachheadMission::ReleaseForces()
{
    // Once past assembling, an active beachhead keeps its ships and answers false; suspension lets
    // them go in any state.
    if (!fSuspended && fState != kNavalAssemble) return false;
    return TNavyMission::ReleaseForces();
}

void TBeachheadMission::ActAtTarget(TTaskForce& taskForce)
{
    if (!fInvasion || !gMapMgr) return;
    const int province = fInvasion->fTargetProvince;
    ProvinceRec* record = gMapMgr->GetProvince(province);
    if (!record) return;
    const int enemy = record->fOwner;
    // There are three cases: a war from before this turn starts the landing, no war leads to a
    // declaration, and a war that AtWar alone reports makes the fleet wait.
    if (AtWarBefore(fOwner, enemy)) {
        taskForce.Invade(record);
    } else if (!AtWar(fOwner, enemy) && enemy >= 0 && enemy < kNumCountries) {
        TGreatPower* power = Power();
        // The declaration is set only if it is not already the action chosen toward that country.
        if (power && power->fDiplomaticAction[size_t(enemy)] != kDeclareWar)
            power->SetDiplomaticAction(enemy, kDeclareWar);
    }
}

// --- Blockade ------------------------------------------------------------------------------------

void TBlockadePortMission::Start()
{
    TControlSeaZoneMission::Start();
}

void TBlockadePortMission::UpdateRequirements()
{
    // Sea control sets the base for the zone first; the port's own ships can then only raise it.
    TControlSeaZoneMission::UpdateRequirements();
    const auto* port = dynamic_cast<const TPortZone*>(Zone(fPortZone));
    if (!port) return;
    const int portOwner = port->GetOwner();
    bool counts = true;
    // The ships of a country that is no great power count only if it is at war with at least one
    // great power. Those of a great power count in any case.
    if (portOwner >= kNumGreatPowers) {
        counts = false;
        for (int g = 0; g < kNumGreatPowers; ++g)
            if (gGreatPowers[g] && AtWar(portOwner, g)) counts = true;
    }
    float s = 0;
    if (counts) {
        NavyVector v{};
        // Takes the owner's ships that lie in port zones, in any port and not just the one to be
        // blockaded.
        for (const TShip* ship = gFirstShip; ship; ship = ship->fNext)
            if (ship->fOwner == portOwner && ship->fZone && ship->fZone->IsPortZone() && HullQuotient(*ship) >= 1)
                AddShipStrength(*ship, v, 1.0f);
        s = BalancedNavyStrength(v, 4);
    }
    // Half the strength in port is asked for, but at least 10. A strength of 60 gives 30, and a
    // mix entry of 40 then asks for 12; a strength of 10 gives 5 and is raised to 10.
    const float floor = std::max(0.5f * s, kMinBlockadeStrength);
    for (int k = 0; k < 4; ++k)
        fRequirements[size_t(k)] =
            std::max(fRequirements[size_t(k)], floor * float(kNavyMixTable[1][size_t(k)]) / 100.0f);
}

TMission* TBlockadePortMission::NextMission()
{
    const auto* port = dynamic_cast<const TPortZone*>(Zone(fPortZone));
    // The power's war targets are the countries it is at war with.
    if (!port || !AtWar(fOwner, port->GetOwner())) {
        // The mark cleared is that of the port, not of the sea zone the ships lie in.
        if (TAutoGreatPower* power = Power()) power->SetZoneMark(fPortZone, 0);
        return nullptr;
    }
    // Goes past the sea control version on purpose of the rule there: a blockaded port need not
    // lie on a coast of the realm.
    return TNavyMission::NextMission();
}

bool TBlockadePortMission::Matches(int kind, int, int zone) const
{
    return kind == kMissionTypeBlockade && zone == fTargetZone;
}

void TBlockadePortMission::ActAtTarget(TTaskForce& taskForce)
{
    taskForce.Blockade(Zone(fPortZone));
}

void TBlockadePortMission::Write(TStream& s) const
{
    TNavyMission::Write(s);
    // Comes after the shared naval record, and Read takes it from the same place.
    s.WriteShort(fPortZone);
}

void TBlockadePortMission::Read(TStream& s)
{
    TNavyMission::Read(s);
    // A legacy record carries no port field here; the port is filled in when MakeMission makes the
    // mission again.
    if (!s.Failed() && !fLegacy.fPresent) fPortZone = s.ReadShort();
}
