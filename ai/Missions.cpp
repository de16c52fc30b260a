// What every mission shares: its record, coverage, the factory, the order of the list and the links from
// ships and units back to their mission.
#include "ai/Missions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "ai/ArmyMissions.h"
#include "ai/NavyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "world/savedgame/ReadVersion.h"
#include "world/units/TMilitaryUnit.h"

// Makes, ranks, saves and reloads the missions of a computer-run power. MakeMission picks a class
// from the type, zone and target, fills in the target and owner, and calls Start. Each turn
// RunTurn refreshes priority, value and requirements, and CompareMissions and SortMissions order
// the list from those three. Ships and units point back to their mission, so the two hooks set by
// InstallMissionLinks must be in place for a mission to drop forces that leave the game. After a
// load, ResolveAllMissionForces turns saved positions into pointers again.
const os::RuntimeClass TMission::kRuntimeClass = os::DeclareClass<TMission, TObject>("TMission");
static const os::ClassRegistrar sRegisterTMission(TMission::kRuntimeClass);

namespace {

constexpr float kExcessShare = 0.25f;
constexpr int kLastType = 5;

// Called by a ship or unit that goes out of the game while a mission holds it.
void ForceLeaves(TObject* object, const TObject* force)
{
    auto* mission = static_cast<TMission*>(object);
    if (force->IsKindOf(&TShip::kRuntimeClass)) {
        auto* ship = const_cast<TShip*>(static_cast<const TShip*>(force));
        // RemoveShip also clears the ship's link when it names that mission; the line after covers
        // a mission that answers no navy mission.
        if (TNavyMission* navy = mission->AsNavyMission()) navy->RemoveShip(ship, false);
        ship->fMission = nullptr;
    } else if (force->IsKindOf(&TMilitaryUnit::kRuntimeClass)) {
        auto* unit = const_cast<TMilitaryUnit*>(static_cast<const TMilitaryUnit*>(force));
        if (TArmyMission* army = mission->AsArmyMission()) army->RemoveUnit(unit, false);
        unit->fMission = nullptr;
    }
}

// A task force that goes out of the game: every mission of its computer-run owner forgets it.
void TaskForceFreed(TTaskForce* taskForce)
{
    const int owner = taskForce->fOwner;
    // The range test comes first because the owner is used as an index; a power that is not
    // computer-run casts to null and has no missions to tell.
    auto* power = owner >= 0 && owner < kNumGreatPowers ? dynamic_cast<TAutoGreatPower*>(gGreatPowers[owner]) : nullptr;
    if (!power) return;
    for (TMission* m : power->fMissions) m->ForgetTaskForce(taskForce);
}

// Value per requirement; a mission without requirements ranks below all others.
float Ratio(const TMission& m)
{
    const float total = m.GetRequirementTotal();
    if (total <= 0) return -std::numeric_limits<float>::infinity();
    return m.fValue / total;
}

} // namespace

// The square root lets plenty in one kind make up only partly for a lack in another. With r = {4,
// 4} and h = {4, 16}, the undamped result is (4 + 8) / 8 = 1.5; damped, the 16 becomes 4 + 12 *
// 0.25 = 7 and the result is about 1.16.
float Coverage(const float* r, const float* h, int count, bool damp)
{
    float total = 0;
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        float supply = std::max(0.0f, h[i]);
        if (damp && supply > r[i]) supply = r[i] + (supply - r[i]) * kExcessShare;
        total += r[i];
        sum += std::sqrt(std::max(0.0f, r[i] * supply));
    }
    return total > 0 ? sum / total : 1.0f;
}

void TMission::RunTurn()
{
    UpdatePriority();
    UpdateValue();
    UpdateRequirements();
}

TAutoGreatPower* TMission::Power() const
{
    if (fOwner < 0 || fOwner >= kNumGreatPowers) return nullptr;
    // The runtime class answers as a dynamic cast would (nothing derives from TAutoGreatPower), at a
    // fraction of its cost: the missions ask for their power many times a turn.
    TGreatPower* power = gGreatPowers[fOwner];
    return power && power->IsKindOf(&TAutoGreatPower::kRuntimeClass) ? static_cast<TAutoGreatPower*>(power)
                                                                     : nullptr;
}

void TMission::Write(TStream& s) const
{
    // Read takes the fields in this same order and width, so a change here needs the same change
    // there and a new read version.
    s.WriteShort(fOwner);
    s.WriteChar(fPriority);
    s.WriteLong(std::bit_cast<int32_t>(fValue));
    s.WriteChar(fSuspended);
    s.WriteShort(fOpponent);
    s.WriteChar(fForceGroups);
}

void TMission::Read(TStream& s)
{
    // Derived Read methods test fLegacy.fPresent after this and stop, since an older record ends
    // with these five shorts.
    if (EffectiveReadVersion() < kVersionMissionRecords) {
        // Older files hold the factory's arguments; the power makes the mission again from them.
        fLegacy.fPresent = true;
        fOwner = s.ReadShort();
        fLegacy.fType = s.ReadShort();
        fLegacy.fProvince = s.ReadShort();
        fLegacy.fZone = s.ReadShort();
        fLegacy.fTarget = s.ReadShort();
        if (!s.Failed() && (fLegacy.fType < 0 || fLegacy.fType > kLastType)) s.SetFailed();
        return;
    }
    fOwner = s.ReadShort();
    fPriority = int8_t(s.ReadChar());
    fValue = std::bit_cast<float>(s.ReadLong());
    fSuspended = s.ReadChar();
    fOpponent = s.ReadShort();
    fForceGroups = s.ReadChar();
    // A NaN would compare as neither smaller nor larger in CompareMissions and upset the order of
    // the list.
    if (!std::isfinite(fValue)) fValue = 0;
    if (!s.Failed() && (fOwner < 0 || fOwner >= kNumGreatPowers)) s.SetFailed();
}

TMission* MakeMission(int owner, int type, int province, int zone, int target)
{
    TMission* mission = nullptr;
    const bool zoneGiven = zone >= 0;
    switch (type) {
    case kMissionTypeAttackOrSea:
        // The same type number serves sea and land: a zone of 0 or more gives sea control, a
        // negative one an attack on the province.
        if (zoneGiven) {
            auto* m = new TControlSeaZoneMission;
            m->fTargetZone = int16_t(zone);
            mission = m;
        } else {
            auto* m = new TAttackProvinceMission;
            m->fTargetProvince = int16_t(province);
            mission = m;
        }
        break;
    case kMissionTypeAttackFollowOn: {
        auto* m = new TAttackProvinceMission;
        m->fTargetProvince = int16_t(province);
        m->fFollowOn = int16_t(target);
        mission = m;
        break;
    }
    case kMissionTypeInvade:
        if (target < 0) {
            auto* m = new TControlSeaZoneMission;
            m->fTargetZone = int16_t(zone);
            mission = m;
        } else {
            auto* m = new TInvadeMission;
            m->fTargetProvince = int16_t(target);
            // The owner is set ahead of the common assignment below so that it is in place when
            // MakeBeachhead runs.
            m->fOwner = int16_t(owner);
            m->MakeBeachhead(zone);
            mission = m;
        }
        break;
    case kMissionTypeDefend:
        if (!zoneGiven) {
            auto* m = new TDefendProvinceMission;
            m->fProvince = int16_t(province);
            // The zone is tested against the owner's home port: a match means escort, another zone
            // sea control.
            mission = m;
        } else if (zone == HomePortZone(owner)) {
            auto* m = new TEscortMission;
            m->fTargetZone = int16_t(zone);
            mission = m;
        } else {
            auto* m = new TControlSeaZoneMission;
            m->fTargetZone = int16_t(zone);
            mission = m;
        }
        break;
    case kMissionTypeBlockade: {
        auto* m = new TBlockadePortMission;
        m->fPortZone = int16_t(zone);
        // The ships are sent to the sea zone off the port, while fPortZone keeps the port itself;
        // SeaSideZone gives -1 when the zone is no port.
        m->fTargetZone = int16_t(SeaSideZone(zone));
        mission = m;
        break;
    }
    case kMissionTypeScattered:
        mission = new TScatteredShipsMission;
        break;
    default:
        return nullptr;
    }
    // Owner and opponent are set before Start, which may read the owner (sea control works out its
    // zone value from it) or replace the opponent.
    mission->fOwner = int16_t(owner);
    mission->fOpponent = -1;
    mission->Start();
    return mission;
}

TMission* FindMission(const std::vector<TMission*>& missions, int kind, int province, int zone)
{
    for (TMission* m : missions)
        if (m && m->Matches(kind, province, zone)) return m;
    return nullptr;
}

int CompareMissions(const TMission& a, const TMission& b, bool descending)
{
    const int s = descending ? 1 : -1;
    // Descending, priority 0 against 2 gives -1, so the more urgent mission comes first. The ratio
    // is looked at only when the priorities are equal.
    if (a.fPriority > b.fPriority) return s;
    if (a.fPriority < b.fPriority) return -s;
    const float ra = Ratio(a);
    const float rb = Ratio(b);
    if (ra < rb) return s;
    if (ra > rb) return -s;
    return 0;
}

void SortMissions(std::vector<TMission*>& missions)
{
    // A stable insertion sort: the lists are short, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < missions.size(); ++i) {
        TMission* m = missions[i];
        size_t j = i;
        // The strict comparison stops at an equal mission, so missions that tie keep the order
        // they had.
        for (; j > 0 && CompareMissions(*m, *missions[j - 1], true) < 0; --j) missions[j] = missions[j - 1];
        missions[j] = m;
    }
}

void InstallMissionLinks(bool install)
{
    gForceLeavesMission = install ? &ForceLeaves : nullptr;
    gTaskForceFreed = install ? &TaskForceFreed : nullptr;
}

void ResolveAllMissionForces()
{
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (auto* power = dynamic_cast<TAutoGreatPower*>(gGreatPowers[p])) {
            // Legacy records are made into missions before the loop, so that the loop runs over
            // the finished list.
            power->RemakeLegacyMissions();
            for (TMission* m : power->fMissions) m->ResolveReadForces();
        }
}
