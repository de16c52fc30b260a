// The army manager's land-combat phase and its stacks.
#include "military/UArmyMgr.h"

#include <algorithm>
#include <array>

#include "military/UArmyBattle.h"

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/MapViewHooks.h"
#include "world/hooks/NetworkHooks.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TArmyStack::kRuntimeClass = os::DeclareClass<TArmyStack, TObject>("TArmyStack");
static const os::ClassRegistrar sRegisterTArmyStack(TArmyStack::kRuntimeClass);
const os::RuntimeClass TArmyMgr::kRuntimeClass = os::DeclareClass<TArmyMgr, TObject>("TArmyMgr");
static const os::ClassRegistrar sRegisterTArmyMgr(TArmyMgr::kRuntimeClass);

// Free resets this pointer when it names the manager being freed, and TArmyBattle::EndBattle tests
// it before handing over a result.
TArmyMgr* gArmyMgr = nullptr;

// Speeds run from 1 to 3 and are indexed by fKind. GatherStacks depends on that range when it
// forms an index into the priority table.
const std::array<int16_t, 30> kUnitSpeedByKind = {1, 2, 1, 1, 3, 2, 2, 1, 1, 2, 1, 1, 3, 2, 2,
                                                  1, 1, 2, 1, 1, 3, 3, 2, 1, 1, 2, 3, 2, 2, 2};
// Indexed by slowest + 4 * fastest speed in the stack. All units at speed 1 give entry 5, priority
// 1; speeds 1 and 3 mixed give entry 13, priority 3; all at speed 3 give entry 15, priority 5. The
// zero entries belong to pairs that cannot occur, such as a slowest speed above the fastest.
const std::array<uint8_t, 16> kStackPriorityTable = {0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 3, 0, 0, 3, 4, 5};

namespace {

// The result can be null for a valid id too, when that country's slot is empty, so callers test
// it.
TCountry* CountryAt(int id)
{
    return id >= 0 && id < kNumCountries ? gCountries[id] : nullptr;
}

// Ends a march: the unit stands in the province and has no destination left. The province is
// passed by value, so RetreatStack can hand in the unit's own fTarget although the new order
// replaces it.
void MarchIn(TMilitaryUnit* unit, int province)
{
    unit->SetLocation(province);
    unit->SetOrder(kOrderIdle, -1);
}

// The battle the combat phase starts: the land battle on the tactical engine.
TArmyBattle* MakeLandBattle()
{
    auto* battle = new TArmyBattle;
    battle->Init();
    return battle;
}

} // namespace

// StartLandBattle calls through this pointer, so another factory can be put in its place; when it
// is null, MakeLandBattle is used.
TArmyBattle* (*gMakeArmyBattle)() = &MakeLandBattle;

// --- Stacks --------------------------------------------------------------------------------------

void TArmyStack::Init(int owner, int target, int origin)
{
    // Meant for a stack that holds no units: the count goes to 0 but fUnits is not emptied. The
    // ids are narrowed to 8 and 16 bits, which keeps -1 intact.
    fOwner = int8_t(owner);
    fTarget = int16_t(target);
    fOrigin = int16_t(origin);
    fCount = 0;
    fPriority = 0;
    fKey = 0;
    fReserved = 0;
}

// New units go to the front, so the list runs from last added to first. A walk under way keeps its
// place: with A, B and B due next (cursor 1), adding C gives C, A, B and cursor 2, so B still
// comes next and C is not visited in that walk.
void TArmyStack::AddUnit(TMilitaryUnit* unit)
{
    fUnits.insert(fUnits.begin(), unit);
    fCount = int16_t(fUnits.size());
    if (fCursorValid) ++fCursor;
}

// Takes the unit off the list without touching the unit itself; an unknown unit is ignored. If it
// stood before the cursor, the cursor steps back: in A, B, C with C due next (cursor 2), removing
// A leaves B, C and cursor 1, so C is not skipped.
void TArmyStack::RemoveUnit(TMilitaryUnit* unit)
{
    const auto it = std::find(fUnits.begin(), fUnits.end(), unit);
    if (it == fUnits.end()) return;
    const size_t at = size_t(it - fUnits.begin());
    fUnits.erase(it);
    fCount = int16_t(fUnits.size());
    if (fCursorValid && at < fCursor) --fCursor;
}

// Starts a walk and returns the front unit, or null for an empty stack. The cursor holds the index
// of the unit due next, and a stack has just one, so two walks over the same stack cannot overlap.
TMilitaryUnit* TArmyStack::FirstUnit()
{
    fCursor = 0;
    fCursorValid = !fUnits.empty();
    if (!fCursorValid) return nullptr;
    fCursor = 1;
    return fUnits[0];
}

// Once the end is reached the cursor is invalid, and further calls return null until FirstUnit
// starts a new walk.
TMilitaryUnit* TArmyStack::NextUnit()
{
    if (!fCursorValid || fCursor >= fUnits.size()) {
        fCursorValid = false;
        return nullptr;
    }
    return fUnits[fCursor++];
}

// Only units with strength left learn from the battle: 35 points for the winning side, 20 for the
// losing one, capped at kMaxExperience. A survivor at 10 goes to 45 or 30.
void TArmyStack::AddExperience(bool won)
{
    for (TMilitaryUnit* unit : fUnits)
        if (unit->fStrength > 0)
            unit->fExperience = int16_t(std::min(unit->fExperience + (won ? 35 : 20), kMaxExperience));
}

// Units are saved as serials, with their number earlier in the header. fCount must therefore match
// the list, which AddUnit and RemoveUnit ensure by resetting it from the list's size.
void TArmyStack::Write(TStream& s) const
{
    s.WriteShort(fPriority);
    s.WriteShort(fKey);
    s.WriteChar(fOwner);
    s.WriteChar(fFortPercent);
    s.WriteShort(fCount);
    s.WriteChar(fReserved);
    s.WriteShort(fTarget);
    s.WriteShort(fOrigin);
    for (const TMilitaryUnit* unit : fUnits) s.WriteLong(unit->fSerial);
}

void TArmyStack::Read(TStream& s)
{
    const int16_t priority = s.ReadShort();
    const int16_t key = s.ReadShort();
    const int8_t owner = int8_t(s.ReadChar());
    const int8_t fort = int8_t(s.ReadChar());
    const int16_t count = s.ReadShort();
    const int8_t reserved = int8_t(s.ReadChar());
    const int16_t target = s.ReadShort();
    const int16_t origin = s.ReadShort();
    // Reading needs an empty stack. The fields are set only after the whole header has been read,
    // so a failure here leaves the stack unchanged.
    if (s.Failed() || count < 0 || !fUnits.empty()) {
        s.SetFailed();
        return;
    }
    fPriority = priority;
    fKey = key;
    fOwner = owner;
    fFortPercent = fort;
    fReserved = reserved;
    fTarget = target;
    fOrigin = origin;
    const TCountry* country = CountryAt(owner);
    // Serials are read even when the owner does not exist, so that the stream stays in step for
    // whatever follows. A serial not found among the owner's units is dropped, and AddUnit counts
    // only the units found.
    for (int i = 0; i < count && !s.Failed(); ++i) {
        const int32_t serial = s.ReadLong();
        if (s.Failed() || !country) continue;
        for (TMilitaryUnit* unit : country->fUnits)
            if (unit->fSerial == serial && serial != 0) {
                AddUnit(unit);
                break;
            }
    }
    fCursorValid = false;
    fCursor = 0;
}

// Target and owner together identify a stack, so armies of two countries marching on one province
// stay apart. Gives null when there is no such stack yet.
TArmyStack* TArmyStackList::Find(int target, int owner) const
{
    for (TArmyStack* stack : fStacks)
        if (stack->fTarget == target && stack->fOwner == owner) return stack;
    return nullptr;
}

// Highest key first, which puts the fastest stacks ahead in the combat phase.
void TArmyStackList::SortByKey()
{
    std::stable_sort(fStacks.begin(), fStacks.end(),
                     [](const TArmyStack* a, const TArmyStack* b) { return a->fKey > b->fKey; });
}

void TArmyStackList::FreeAll()
{
    for (TArmyStack* stack : fStacks) stack->Free();
    fStacks.clear();
}

// --- The manager ------------------------------------------------------------------------------------

TArmyMgr::TArmyMgr()
{
    fSelectedProvince = -1;
    // -1 means no known owner; UpdateProvinceOwners skips such provinces, so nothing changes hands
    // before GatherStacks has filled the array.
    fCombatOwner.fill(-1);
}

void TArmyMgr::Init()
{
    delete fStacks;
    fStacks = new TArmyStackList;
    fProvincesChanged = 0;
    fPendingAttacker = nullptr;
    fPendingDefender = nullptr;
    fPendingBattle = nullptr;
    fReports.clear();
    fReportsPending = 0;
}

void TArmyMgr::Free()
{
    delete fStacks;
    fStacks = nullptr;
    fReports.clear();
    if (fPendingAttacker) fPendingAttacker->Free();
    if (fPendingDefender) fPendingDefender->Free();
    if (fPendingBattle) fPendingBattle->Free();
    fPendingAttacker = fPendingDefender = nullptr;
    fPendingBattle = nullptr;
    FreeEndedBattles();
    // The global is cleared before the object goes, and TObject::Free comes last because the lines
    // above still use the members.
    if (gArmyMgr == this) gArmyMgr = nullptr;
    TObject::Free();
}

// Battles go before stacks, because the sides of a battle still point at the stacks they fought
// with.
void TArmyMgr::FreeEndedBattles()
{
    for (TArmyBattle* battle : fEndedBattles) battle->Free();
    for (TArmyStack* stack : fEndedStacks) stack->Free();
    fEndedBattles.clear();
    fEndedStacks.clear();
}

void TArmyMgr::RunCombatPhase()
{
    // No battle of an earlier phase is still running its own code at this point, so those that
    // ResolveNextStack and FinishCombat set aside can go now.
    FreeEndedBattles();
    if (!fStacks) fStacks = new TArmyStackList;
    // A machine in network role 2 resolves no combat itself: it only drops its stacks, settles its
    // units and posts the step that lets the turn go on.
    if (gSimMgr && gSimMgr->fNetworkRole == 2) {
        RemoveDeadUnits();
        TSimMgr::PostStep();
        return;
    }
    GatherStacks();
    // Stacks are numbered from 1 in the list, so the walk starts at 1 and runs up to and including
    // Count().
    fStackCursor = 1;
    ResolveNextStack();
}

namespace {

// A march onto a province that does not border the unit's own crosses the sea. Into a province its own
// side holds it goes by the army's transport, paid for when the move was ordered; a landing on anyone
// else's land happens only when an invading fleet of the unit's power carried out its invasion of that
// province this turn.
bool CrossingCarriedOut(const TMilitaryUnit& unit)
{
    // A unit with no location has no sea to cross here and passes, as does a march to a bordering
    // province.
    if (unit.fLocation < 0 || gMapMgr->AreProvincesAdjacent(unit.fLocation, unit.fTarget)) return true;
    if (gMapMgr->GetProvinceRuler(unit.fTarget) == unit.fOwner) return true;
    // Without the hook, no landing on foreign land counts as carried out, and GatherStacks keeps
    // the unit where it is.
    return gInvasionCarriedOut && gInvasionCarriedOut(unit.fOwner, unit.fTarget);
}

} // namespace

// Prepares the phase: groups marching units into stacks by target and owner, gives each stack a
// key and sorts by it, then copies the present rulers into fCombatOwner. The resolving methods
// work on that copy; the map's own owners change only in UpdateProvinceOwners.
void TArmyMgr::GatherStacks()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    // The province's units are copied before the pass (an order may move a unit in its chain) into a list
    // kept between turns.
    static std::vector<TMilitaryUnit*> units;
    // Which great powers the computer plays, asked once for the pass rather than for every idle unit.
    std::array<bool, kNumGreatPowers> computerPlayed{};
    for (int g = 0; g < kNumGreatPowers; ++g) {
        const auto* power = dynamic_cast<const TGreatPower*>(CountryAt(g));
        computerPlayed[size_t(g)] = power && !power->PlayedByPerson();
    }
    for (int p = 0; p < kNumProvinces; ++p) {
        gMapMgr->ListProvinceUnits(p, units);
        for (TMilitaryUnit* unit : units) {
            if (unit->fTarget == -1) {
                // Only a unit without a destination recovers strength, 100 a turn up to 500: 250
                // becomes 350, while 450 becomes 500.
                unit->fStrength = unit->fStrength > 400 ? int16_t(500) : int16_t(unit->fStrength + 100);
                if (unit->fOwner >= 0 && unit->fOwner < kNumGreatPowers && computerPlayed[size_t(unit->fOwner)])
                    unit->SetOrder(kOrderGarrison, -1);
                continue;
            }
            if (!CrossingCarriedOut(*unit)) {
                // No fleet of its power carried it over this turn: the unit stays ashore.
                unit->SetOrder(kOrderIdle, -1);
                continue;
            }
            TArmyStack* stack = fStacks->Find(unit->fTarget, unit->fOwner);
            if (!stack) {
                stack = new TArmyStack;
                // The stack's origin is the province of the first unit found for it; units from
                // other provinces with the same target and owner join the same stack.
                stack->Init(unit->fOwner, unit->fTarget, p);
                fStacks->AddFront(stack);
            }
            stack->AddUnit(unit);
        }
    }
    for (int i = 1; i <= fStacks->Count(); ++i) {
        TArmyStack* stack = fStacks->At(i);
        // Each starts at the opposite end of the speed range, so the first unit already sets both
        // correctly.
        int slowest = 3;
        int fastest = 1;
        for (const TMilitaryUnit* unit : stack->Units()) {
            const int speed =
                unit->fKind >= 0 && unit->fKind < 30 ? kUnitSpeedByKind[size_t(unit->fKind)] : 1;
            slowest = std::min(slowest, speed);
            fastest = std::max(fastest, speed);
        }
        stack->fPriority = kStackPriorityTable[size_t(slowest + 4 * fastest)];
        // The random byte only decides between stacks of equal priority, since one step of
        // priority is worth 256. Priority 3 gives keys from 768 to 1023, always below the 1024 at
        // which priority 4 begins; the highest key, 1535, fits 16 bits.
        stack->fKey = int16_t(stack->fPriority * 256 + (RunTimeRand() & 255));
    }
    fStacks->SortByKey();
    for (int p = 0; p < kNumProvinces; ++p) fCombatOwner[size_t(p)] = int16_t(gMapMgr->GetProvinceRuler(p));
}

// Works through the sorted stacks until one leads to a battle or none are left. It is called first
// by RunCombatPhase and then by ApplyBattleResult after each battle, so the phase can wait for a
// battle that a person plays.
void TArmyMgr::ResolveNextStack()
{
    // The battle that just ended may still be running its own code: it is freed at the next step.
    if (fPendingAttacker) fEndedStacks.push_back(fPendingAttacker);
    if (fPendingDefender) fEndedStacks.push_back(fPendingDefender);
    if (fPendingBattle) fEndedBattles.push_back(fPendingBattle);
    fPendingAttacker = fPendingDefender = nullptr;
    fPendingBattle = nullptr;
    while (fStacks && fStackCursor <= fStacks->Count()) {
        TArmyStack* stack = fStacks->At(fStackCursor);
        // Advanced before the stack is handled: a battle may end while it is being started, and
        // its result calls this method again, which must then take the next stack and not this
        // one.
        ++fStackCursor;
        const int target = stack->fTarget;
        if (!IsValidProvince(target)) continue;
        if (fCombatOwner[size_t(target)] != stack->fOwner) {
            // On true, return without touching the stack again. An inner call may already have run
            // the rest of the phase and freed the stack list.
            if (ContestProvince(stack, target)) return;
        } else {
            // The target is checked again for each unit, because a battle earlier in the phase may
            // have given it another order or taken it off the map.
            for (TMilitaryUnit* unit : stack->Units())
                if (unit->fTarget == target) MarchIn(unit, target);
        }
    }
    FinishCombat();
}

// Settles a march on a province held by someone else. Without a war the units go back; an empty
// province is taken at once; a defended one starts a battle. Returns true only in the last case,
// where the two new stacks pass to the manager as pending; in the other cases they are freed here.
bool TArmyMgr::ContestProvince(TArmyStack* moving, int t)
{
    if (moving->IsEmpty()) return false;
    const TMilitaryUnit* front = moving->Units().front();
    auto* attacker = new TArmyStack;
    attacker->Init(front->fOwner, t, front->fLocation);
    for (TMilitaryUnit* unit : moving->Units())
        if (unit->fTarget == t) attacker->AddUnit(unit);
    if (attacker->IsEmpty()) {
        attacker->Free();
        return false;
    }
    auto* defender = new TArmyStack;
    defender->Init(fCombatOwner[size_t(t)], t, t);
    // The defenders are listed now rather than at the start of the phase, so units that marched or
    // retreated in earlier are counted.
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(t)) defender->AddUnit(unit);

    const bool atWar =
        gDiplomacyMgr && gDiplomacyMgr->AtWarBeforeThisTurn(attacker->fOwner, defender->fOwner);
    if (!atWar) {
        RecordBattleReport(attacker, defender, false, t);
        // Only the units still ordered here go back: one that retreated earlier no longer marches.
        attacker->fOrigin = moving->fOrigin;
        ReturnStack(attacker);
        attacker->Free();
        defender->Free();
        return false;
    }
    if (!defender->IsEmpty()) return StartLandBattle(attacker, defender, t);
    RecordBattleReport(attacker, defender, true, t);
    for (TMilitaryUnit* unit : attacker->Units()) MarchIn(unit, t);
    // Later stacks in this phase see the new owner: one of the same country simply marches in, and
    // another country's has to contest it with this one.
    fCombatOwner[size_t(t)] = attacker->fOwner;
    attacker->Free();
    defender->Free();
    return false;
}

bool TArmyMgr::StartLandBattle(TArmyStack* attacker, TArmyStack* defender, int t)
{
    const int battlefield = gMapMgr->GetBattlefieldType(t);
    const int level = gMapMgr->GetProvince(t)->fFortLevel;
    // The battle's fort value skips 1: province level 1 becomes 2, the lowest value with a wall,
    // and level 0 stays 0.
    const int fort = level > 0 ? level + 1 : 0;
    TArmyBattle* battle = gMakeArmyBattle ? gMakeArmyBattle() : MakeLandBattle();
    battle->Setup(attacker, defender, battlefield, fort, t);
    // The pending fields must be set before Start. EndBattle hands over a result only if its
    // battle is the pending one, and a battle may end inside Start.
    fPendingAttacker = attacker;
    fPendingDefender = defender;
    fPendingBattle = battle;
    battle->Start();
    return true;
}

// Called by the battle when it ends. The winner holds the province in fCombatOwner, while losing
// attackers go back to their origin. ResolveNextStack must stay last: it sets both stacks aside
// and may go on to finish the whole phase.
void TArmyMgr::ApplyBattleResult(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int t)
{
    RecordBattleReport(attacker, defender, attackerWon, t);
    if (attackerWon) {
        RetreatStack(defender, t);
        for (TMilitaryUnit* unit : attacker->Units()) MarchIn(unit, t);
        fCombatOwner[size_t(t)] = attacker->fOwner;
    } else {
        ReturnStack(attacker);
    }
    attacker->AddExperience(attackerWon);
    defender->AddExperience(!attackerWon);
    ResolveNextStack();
}

// Sends a beaten defender to one random neighbouring province that its owner holds at this point
// of the phase. With no such province, the units that still have strength are detached.
void TArmyMgr::RetreatStack(TArmyStack* stack, int p)
{
    if (stack->IsEmpty() || !gMapMgr) return;
    const int owner = stack->Units().front()->fOwner;
    const ProvinceRec* province = gMapMgr->GetProvince(p);
    std::vector<int> candidates;
    for (int i = 0; i < kMaxProvinceNeighbours && province; ++i) {
        const int n = province->fNeighbours[size_t(i)];
        // The neighbour list ends at the first negative entry.
        if (n < 0) break;
        if (IsValidProvince(n) && fCombatOwner[size_t(n)] == owner) candidates.push_back(n);
    }
    if (candidates.empty()) {
        for (TMilitaryUnit* unit : stack->Units())
            if (unit->fStrength != 0) unit->Detach();
        return;
    }
    // One draw serves the whole stack, so it stays together: a roll of 10 with three candidates
    // gives index 1, the second of them.
    const int r = candidates[size_t(RunTimeRand() % int(candidates.size()))];
    for (TMilitaryUnit* unit : stack->Units()) {
        // Units of class 0 cannot retreat and are detached even when there is somewhere to go.
        if (unit->GetUnitClass() == 0)
            unit->Detach();
        else
            unit->SetOrder(kOrderMove, r);
    }
    for (TMilitaryUnit* unit : stack->Units())
        if (unit->fLocation != -1 && unit->fTarget != -1) MarchIn(unit, unit->fTarget);
}

// Cancels the march of every unit and puts those standing elsewhere back in the stack's fOrigin,
// which therefore has to be right before the call. Serves both lost attacks and marches without a
// war.
void TArmyMgr::ReturnStack(TArmyStack* stack)
{
    for (TMilitaryUnit* unit : stack->Units()) {
        unit->SetOrder(kOrderIdle, -1);
        // A unit already lost stays lost.
        if (unit->fLocation != -1 && unit->fLocation != stack->fOrigin) unit->SetLocation(stack->fOrigin);
    }
}

void TArmyMgr::FinishCombat()
{
    if (fPendingAttacker) fEndedStacks.push_back(fPendingAttacker);
    if (fPendingDefender) fEndedStacks.push_back(fPendingDefender);
    if (fPendingBattle) fEndedBattles.push_back(fPendingBattle);
    fPendingAttacker = fPendingDefender = nullptr;
    fPendingBattle = nullptr;
    // Stacks and units are settled before provinces change hands, and the step is posted last,
    // when units and owners are final.
    RemoveDeadUnits();
    UpdateProvinceOwners();
    // UpdateProvinceOwners sets this when at least one province changed, so a turn without
    // conquest skips the region rebuild.
    if (fProvincesChanged) {
        if (gMapViewHooks.fRebuildProvinceRegions) gMapViewHooks.fRebuildProvinceRegions();
        for (TCountry* country : gCountries)
            if (country) country->SetCenterTile(-1);
    }
    fProvincesChanged = 0;
    TSimMgr::PostStep();
}

void TArmyMgr::RemoveDeadUnits()
{
    // The stacks hold plain pointers to units, so they are dropped before the units themselves are
    // settled.
    if (fStacks) fStacks->FreeAll();
    SettleUnitsAfterCombat();
}

// Carries the phase's results over to the map by comparing each province's owner with
// fCombatOwner. A capital's fall is dealt with before the province itself is transferred.
void TArmyMgr::UpdateProvinceOwners()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    for (int p = 0; p < kNumProvinces; ++p) {
        const int o = gMapMgr->GetProvince(p)->fOwner;
        const int n = fCombatOwner[size_t(p)];
        if (o == -1 || n == o || n < 0) continue;
        TCountry* old = CountryAt(o);
        TCountry* winner = CountryAt(n);
        if (!old || !winner) continue;
        // Land of a country already in the winner's empire stays with that country.
        if (old->IsInEmpireOf(n)) continue;
        // A great power that is not active does not take land from a minor country whose status is
        // still below the conquered range; with no gSimMgr it counts as not active.
        if (n < kNumGreatPowers && o >= kFirstMinor && old->fStatus < kStatusConqueredBase &&
            !(gSimMgr && gSimMgr->IsCountryActive(n)))
            continue;
        if (old->GetCapitalProvince() == p) {
            old->Surrender(n, 0);
        } else {
            // The province may be the capital of its first owner while someone else holds it;
            // taking it then conquers that first owner.
            TCountry* second = CountryAt(gMapMgr->GetProvince(p)->fFirstOwner);
            if (second && second->GetCapitalProvince() == p) {
                // A surrender tells the other machines itself; this conquest is told here, before it takes
                // effect, as a surrender is.
                if (gSimMgr && gSimMgr->fNetworkRole == 1 && gSendCountryEvent)
                    gSendCountryEvent(second->fID, n, kCountryEventConquered);
                const CountryEventScope everyMachine;
                second->BeConquered(n);
            }
        }
        if (gTransferProvince)
            gTransferProvince(p, n);
        else
            gMapMgr->SetProvinceOwner(p, n);
        fCombatOwner[size_t(p)] = int16_t(n);
        fProvincesChanged = 1;
    }
}
