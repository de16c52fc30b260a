// The navy manager: the list of live task forces, the navy turn of the military phase (port pass,
// engagements, moves, invasions, repairs), the end of the phase, and the whole navy's saved form.
#include <algorithm>

#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"

// Keeps the list of live task forces and plays the navy's turn on it. BeginMilitaryPhase clears
// the old invasion marks, forms fleets and resets fDone. ResolveMovesAndBattles then runs the
// engagement passes around the moves, landings and raids, and prunes. FinishMilitaryPhase prunes
// once more. The steps share fDone: a fleet that has it set starts no further engagement and
// carries out no mission. Ships and admirals stand in global lists of their own, which are
// cleared, saved and loaded here together with the task forces.
const os::RuntimeClass TNavyMgr::kRuntimeClass = os::DeclareClass<TNavyMgr, TObject>("TNavyMgr");

TNavyMgr* gNavyMgr = nullptr;

namespace {

// Without a diplomacy manager nobody is hostile: no pass finds a pair, and PruneTaskForces drops
// every invasion.
bool Hostile(int a, int b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AtWarBeforeThisTurn(a, b);
}

bool PowerExists(int p)
{
    return p >= 0 && p < kNumGreatPowers && gCountries[p];
}

bool IsHost()
{
    return gSimMgr && gSimMgr->fNetworkRole == 1;
}

void SendProvince(int province)
{
    if (IsHost() && gSendProvinceRecord) gSendProvinceRecord(province);
}

// The fleets DoPortPass leaves at sea have kMissionStay, so they fight as patrols without any
// order from a player.
bool IsPatrol(const TTaskForce* t)
{
    return t->fMission == kMissionPatrol || t->fMission == kMissionStay;
}

// Settles the pair by the engagement chain; true when A is done afterwards.
bool Settle(TTaskForce* a, TTaskForce* b)
{
    int result = 0;
    // The order matters: WillEngage may draw a random number, and CanForceBattle may draw another
    // and mark the fleet that escapes as done. Neither is asked twice for one pair in a pass.
    if (TTaskForce::WillEngage(a, b) && TTaskForce::CanForceBattle(a, b)) TTaskForce::Engage(a, b, result);
    return a->fDone != 0;
}

// One pass of the engagement chain: A walks the list, B walks it again from the head for each A. Task
// forces left without ships by a battle stay listed (done) until the list is pruned.
template <class OuterTest, class InnerTest>
void EngagementPass(TNavyMgr& navy, OuterTest outer, InnerTest inner)
{
    for (TTaskForce* a = navy.fFirstTaskForce; a; a = a->fNext) {
        // Only A's fDone is tested in this pass. A fleet B emptied by an earlier battle is still
        // visited, and WillEngage turns it down.
        if (a->fDone || !outer(a)) continue;
        for (TTaskForce* b = navy.fFirstTaskForce; b; b = b->fNext) {
            // The pair's own test (where they are, what they do) before the war between their owners:
            // both only look, and the first is the cheaper.
            if (b == a || !inner(a, b) || !Hostile(b->fOwner, a->fOwner)) continue;
            // An A that is not done goes on to the next B, so one fleet can meet several enemies
            // in the same pass.
            if (Settle(a, b)) break;
        }
    }
}

} // namespace

// Reset goes first, so that no task force is left holding ships when those are freed. The object
// must come from new, and nothing may touch it after this call.
void TNavyMgr::Free()
{
    Reset();
    FreeAllShips();
    FreeAllAdmirals();
    if (gNavyMgr == this) gNavyMgr = nullptr;
    delete this;
}

void TNavyMgr::Reset()
{
    // The links between ships and task forces are cut on both sides before anything is freed, so
    // the ships outlive a Reset. Callers that want them gone free them afterwards.
    for (TShip* s = GetFirstShip(); s; s = s->fNext) s->fTaskForce = nullptr;
    // The loop ends only because Free takes the task force off the list; it always looks at the
    // head again.
    while (fFirstTaskForce) {
        TTaskForce* t = fFirstTaskForce;
        for (ShipNode& node : t->fShips) node.fShip = nullptr;
        t->fShips.clear();
        t->Free();
    }
    if (gOcean) gOcean->SelectZone(nullptr);
}

void TNavyMgr::RemoveCountry(int owner)
{
    for (TTaskForce* t = fFirstTaskForce; t;) {
        // The successor is taken before Free, since the node cannot be read afterwards. The two
        // loops below do the same.
        TTaskForce* next = t->fNext;
        if (t->fOwner == owner) t->Free();
        t = next;
    }
    for (TShip* s = GetFirstShip(); s;) {
        TShip* next = s->fNext;
        if (s->fOwner == owner) s->Free();
        s = next;
    }
    for (TAdmiral* a = gFirstAdmiral; a;) {
        TAdmiral* next = a->fNext;
        if (a->fOwner == owner) a->Free();
        a = next;
    }
}

void TNavyMgr::DissolveTaskForces(int owner)
{
    for (TTaskForce* t = fFirstTaskForce; t;) {
        TTaskForce* next = t->fNext;
        if (t->fOwner == owner) t->Dissolve();
        t = next;
    }
    for (TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fOwner == owner) s->fHoldState = 0;
    if (gSimMgr && owner == gSimMgr->GetCurrentPower()) SayFleetsDissolved();
}

// Takes over the task force. An empty one is freed at once, so after false the caller must not use
// the pointer again. One already listed stays in its place; a new one goes to the head.
bool TNavyMgr::AddTaskForce(TTaskForce* t)
{
    if (!t) return false;
    if (t->fShips.empty()) {
        t->Free();
        return false;
    }
    if (IsListed(t)) return true;
    t->fPrevious = nullptr;
    t->fNext = fFirstTaskForce;
    if (fFirstTaskForce) fFirstTaskForce->fPrevious = t;
    fFirstTaskForce = t;
    return true;
}

// Takes the task force off the list without freeing it. Its links are cleared, so AddTaskForce can
// list it again.
void TNavyMgr::Unlink(TTaskForce* t)
{
    if (!t || !IsListed(t)) return;
    if (t->fPrevious) t->fPrevious->fNext = t->fNext;
    if (t->fNext) t->fNext->fPrevious = t->fPrevious;
    if (fFirstTaskForce == t) fFirstTaskForce = t->fNext;
    t->fNext = t->fPrevious = nullptr;
}

bool TNavyMgr::IsListed(const TTaskForce* t) const
{
    for (const TTaskForce* x = fFirstTaskForce; x; x = x->fNext)
        if (x == t) return true;
    return false;
}

int TNavyMgr::GetTaskForceIndex(const TTaskForce* t) const
{
    int n = 0;
    for (const TTaskForce* x = fFirstTaskForce; x; x = x->fNext, ++n)
        if (x == t) return n;
    return -1;
}

TTaskForce* TNavyMgr::GetTaskForceAt(int position) const
{
    if (position < 0) return nullptr;
    TTaskForce* t = fFirstTaskForce;
    for (int n = 0; t && n < position; ++n) t = t->fNext;
    return t;
}

// Adds up the troop room of the owner's fleets with orders to invade the province. A null zone
// counts fleets wherever they are; a negative province gives 0, even if some fleet has no target.
int TNavyMgr::GetInvasionCapacity(int owner, int province, TZone* zone) const
{
    int sum = 0;
    for (const TTaskForce* t = fFirstTaskForce; t; t = t->fNext)
        if (t->fOwner == owner && t->fMission == kMissionInvade && t->GetTargetProvinceIndex() == province &&
            province >= 0 && (!zone || t->fZone == zone))
            sum += t->GetTroopCapacity();
    return sum;
}

bool TNavyMgr::InvasionCarriedOut(int owner, int province) const
{
    // The mask has eight bits per province, hence the limit on owner. Owner 3, for example, tests
    // the value 8.
    return province >= 0 && province < kNumProvinceSlots && owner >= 0 && owner < 8 &&
           (fInvasionMask[size_t(province)] & (1u << owner)) != 0;
}

void TNavyMgr::BeginMilitaryPhase(int)
{
    // The marks stay readable until the next military phase begins; only provinces whose mask
    // changes are sent.
    for (int p = 0; p < kNumProvinceSlots; ++p)
        if (fInvasionMask[size_t(p)]) {
            fInvasionMask[size_t(p)] = 0;
            SendProvince(p);
        }
    DoPortPass();
    for (TTaskForce* t = fFirstTaskForce; t; t = t->fNext) t->fDone = 0;
}

void TNavyMgr::DoPortPass()
{
    if (gOcean) gOcean->SelectZone(nullptr);
    for (TZone* zone = gZoneList; zone; zone = zone->fNext)
        for (int p = 0; p < kNumGreatPowers; ++p) {
            if (!PowerExists(p)) continue;
            TTaskForce* formed = zone->FormTaskForce(p);
            if (!formed) continue;
            if (zone->IsPortZone()) {
                // Only damaged ships are selected for repair: with a hull of 10, a ship at 7 is
                // chosen and one at 10 is not.
                for (ShipNode& node : formed->fShips)
                    node.fSelected = node.fShip->fCondition < GetShipHull(node.fShip);
                formed->fMission = kMissionRepair;
                formed->CommitOrders();
                // Formed anew after the repair orders are committed, for the ships left over in
                // the port; null means there are none.
                formed = zone->FormTaskForce(p);
                if (!formed) continue;
            }
            for (ShipNode& node : formed->fShips) node.fSelected = true;
            // PruneTaskForces drops both missions at the end of the turn, so these fleets last one
            // turn and are formed again in the next.
            formed->fMission = zone->IsPortZone() ? kMissionEscort : kMissionStay;
            formed->DropUnselected();
            // The test of AddTaskForce's result also keeps a task force it has just freed from
            // reaching the ocean.
            if (AddTaskForce(formed) && gOcean) gOcean->DeselectTaskForce(formed);
        }
}

bool TTaskForce::WillEngage(TTaskForce* a, TTaskForce* b)
{
    if (a->fShips.empty() || b->fShips.empty()) return false;
    if (a->fMission == kMissionBlockade || b->fMission == kMissionBlockade || b->fMission == kMissionInvade)
        return true;
    // Averages of 60 against 45 with 13 ships in all give 50 + 15 + 3 = 68, so rolls 0 to 67
    // engage. The chance is not clamped: at 100 or more the fleets are sure to meet, at 0 or less
    // they never do.
    int chance = 50 + a->GetAverageSpeed10() - b->GetAverageSpeed10();
    const int total = a->GetShipCount() + b->GetShipCount();
    if (total > 10) chance += total - 10;
    return RunTimeRand() % 100 < chance;
}

bool TTaskForce::IsOutmatchedBy(const TTaskForce* x, const TTaskForce* y)
{
    // The sums are held whole: a large fleet's value never wraps round.
    const int64_t f = x->fPosture == 0 ? 200 : x->fPosture == 1 ? 100 : 50;
    return x->GetTotalValue() * 100 < f * y->GetTotalValue();
}

bool TTaskForce::TryEscape(TTaskForce* x, TTaskForce* y)
{
    // A selected speed of 4 against an average figure of 35 gives 10 x 9 - 35 = 55 percent.
    // Success marks the fleet done, which also ends its own mission for the turn.
    const int chance = 10 * (x->GetSelectedSpeed() + 5) - y->GetAverageSpeed10();
    if (RunTimeRand() % 100 < chance) {
        x->fDone = 1;
        return true;
    }
    return false;
}

bool TTaskForce::CanForceBattle(TTaskForce* a, TTaskForce* b)
{
    if (IsOutmatchedBy(a, b)) {
        // Both can count as outmatched, for instance equal fleets at posture 0; then neither wants
        // the battle and no escape is rolled. Nor is one rolled when B is already done.
        if (IsOutmatchedBy(b, a) || b->fDone) return false;
        return !TryEscape(a, b);
    }
    // If B slips away, only B is marked done, so A may still look for another enemy.
    if (IsOutmatchedBy(b, a)) return !TryEscape(b, a);
    return true;
}

bool TTaskForce::Engage(TTaskForce* a, TTaskForce* b, int& result)
{
    if (a->fShips.empty() || b->fShips.empty()) return false;
    ResolveSeaBattle(a, b);
    result = 0;
    return false;
}

// The order of the steps decides who meets whom, and fDone carries over from one to the next. The
// loops read fNext after CarryOutMission, so a mission must not free its own task force; emptied
// ones wait for the pruning.
bool TNavyMgr::ResolveMovesAndBattles()
{
    // 1. Patrols against blockaders.
    EngagementPass(*this, IsPatrol, [](TTaskForce* a, TTaskForce* b) {
        return b->fZone == a->fZone && b->fMission == kMissionBlockade;
    });
    // 2. Blockaders against ships sailing to or from the blockaded port.
    EngagementPass(
        *this, [](TTaskForce* a) { return a->fMission == kMissionBlockade; },
        [](TTaskForce* a, TTaskForce* b) {
            // Tested before the moves, while a fleet leaving the port still has it as its fZone.
            // One that escapes here is done and does not sail in step 3.
            return b->fMission == kMissionSail &&
                   (b->fZone == a->fTargetZone || b->fTargetZone == a->fTargetZone);
        });
    // 3. Moves.
    for (TTaskForce* t = fFirstTaskForce; t; t = t->fNext)
        if (t->fMission == kMissionSail && !t->fDone) t->CarryOutMission();
    // 4. Patrols against all others in their zone.
    EngagementPass(*this, IsPatrol, [](TTaskForce* a, TTaskForce* b) {
        // Runs after the moves, so patrols also meet fleets that have just arrived. Blockaders had
        // their turn in step 1.
        return b->fZone == a->fZone && b->fMission != kMissionBlockade;
    });
    // 5. Sailing ships against invaders.
    EngagementPass(
        *this, [](TTaskForce* a) { return a->fMission == kMissionSail; },
        [](TTaskForce* a, TTaskForce* b) { return b->fZone == a->fZone && b->fMission == kMissionInvade; });
    // 6. Invasions and repairs.
    for (TTaskForce* t = fFirstTaskForce; t; t = t->fNext)
        if ((t->fMission == kMissionInvade || t->fMission == kMissionRepair) && !t->fDone)
            t->CarryOutMission();
    // 7. Raids on merchant shipping.
    RaidMerchantShipping(1);
    RaidMerchantShipping(2);
    // 8. Pruning, held ships, markers.
    fFirstTaskForce = PruneTaskForces(fFirstTaskForce);
    for (TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fHoldState == 1) s->fHoldState = 0;
    UpdateNavalMarkers();
    return false;
}

// Frees the task forces whose orders are used up and returns the first survivor, which the caller
// must store as the new head. Patrols, blockades and idle fleets stay while they have ships.
TTaskForce* PruneTaskForces(TTaskForce* first)
{
    TTaskForce* keep = nullptr;
    for (TTaskForce* t = first; t;) {
        TTaskForce* next = t->fNext;
        bool drop = t->fShips.empty();
        switch (t->fMission) {
        case kMissionNone:
        case kMissionSail:
        case kMissionStay:
        case kMissionEscort:
        case kMissionRepair:
            drop = true;
            break;
        case kMissionInvade: {
            const int province = t->GetTargetProvinceIndex();
            const ProvinceRec* record = t->fTargetProvince;
            // An invasion outlasts the turn only while the province still belongs to an enemy;
            // once it changes hands to the invader, the order goes.
            drop = drop || province < 0 || !record || !Hostile(t->fOwner, record->fOwner);
            break;
        }
        default:
            break;
        }
        if (drop) {
            t->Free();
        } else if (!keep) {
            keep = t;
        }
        t = next;
    }
    return keep;
}

void TNavyMgr::FinishMilitaryPhase()
{
    fFirstTaskForce = PruneTaskForces(fFirstTaskForce);
    for (TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fHoldState == 1) s->fHoldState = 0;
}

// Writes ships, admirals and task forces, each group as a count followed by its records; ReadNavy
// depends on this sequence. An owner of -1 writes every country's.
void TNavyMgr::WriteNavy(TStream& s, int owner) const
{
    auto counts = [owner](int o) { return owner == -1 || o == owner; };
    int16_t ships = 0;
    for (const TShip* x = GetFirstShip(); x; x = x->fNext) ships += counts(x->fOwner);
    s.WriteShort(ships);
    for (const TShip* x = GetLastShip(); x; x = x->fPrevious)
        if (counts(x->fOwner)) x->Write(s);
    int16_t admirals = 0;
    for (const TAdmiral* a = gFirstAdmiral; a; a = a->fNext) admirals += counts(a->fOwner);
    s.WriteShort(admirals);
    // Written from the last, as the ships are: each admiral read goes to the head of the list, so the
    // order holds from a save to a load.
    const TAdmiral* last = gFirstAdmiral;
    while (last && last->fNext) last = last->fNext;
    for (const TAdmiral* a = last; a; a = a->fPrevious)
        if (counts(a->fOwner)) a->Write(s);
    int16_t forces = 0;
    for (const TTaskForce* t = fFirstTaskForce; t; t = t->fNext) forces += counts(t->fOwner);
    s.WriteShort(forces);
    for (const TTaskForce* t = fFirstTaskForce; t; t = t->fNext)
        if (counts(t->fOwner)) t->Write(s);
}

// Replaces the whole navy, or one country's when owner is given. The old one is removed before the
// first read, so a failed stream leaves only what was read until then.
void TNavyMgr::ReadNavy(TStream& s, int owner)
{
    if (owner == -1) {
        Reset();
        FreeAllShips();
        FreeAllAdmirals();
    } else {
        RemoveCountry(owner);
    }
    const int16_t ships = s.ReadShort();
    if (s.Failed() || ships < 0) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < ships && !s.Failed(); ++i) {
        auto* ship = new TShip;
        ship->Read(s);
        // A record of another owner is still read in full, to keep the stream in step, and only
        // then freed.
        if (s.Failed() || (owner != -1 && ship->fOwner != owner)) ship->Free();
    }
    const int16_t admirals = s.ReadShort();
    if (s.Failed() || admirals < 0) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < admirals && !s.Failed(); ++i) {
        auto* admiral = new TAdmiral;
        admiral->Read(s);
        if (s.Failed() || (owner != -1 && admiral->fOwner != owner)) admiral->Free();
    }
    const int16_t forces = s.ReadShort();
    if (s.Failed() || forces < 0) {
        s.SetFailed();
        return;
    }
    // Read in list order, each to the head: kept in a list and listed from the last, so the order holds.
    std::vector<TTaskForce*> read;
    for (int i = 0; i < forces && !s.Failed(); ++i) {
        auto* t = new TTaskForce;
        t->Read(s);
        if (s.Failed() || (owner != -1 && t->fOwner != owner) || t->fShips.empty()) {
            t->Free();
            continue;
        }
        read.push_back(t);
    }
    // With A, B, C saved, C is added first and A last, which puts A at the head again.
    for (size_t i = read.size(); i-- > 0;) AddTaskForce(read[i]);
}

void DeleteNavyQuietly()
{
    // The ocean is not told of each task force that goes: its selection goes with the whole navy.
    TOcean* ocean = gOcean;
    // Reset and the other calls that test gOcean skip it while it is null; the pointer is put back
    // at the end.
    gOcean = nullptr;
    if (gNavyMgr) {
        gNavyMgr->Free();
    } else {
        FreeAllShips();
        FreeAllAdmirals();
    }
    gOcean = ocean;
}
