// A civilian unit: its tile chain, its job countdown, disbanding and its saved form.
#include "world/units/TCivUnit.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/map/UMap.h"
#include "world/units/TCivMgr.h"
#include "world/units/UnitTables.h"

// Keeps a civilian unit in two places at once, the linked chain of its tile and its owner's list,
// and runs its job countdown. SetOrder loads the countdown, TickOrder lowers it and hands a
// finished job to the civilian manager, and Write and Read carry it after the base unit's data.
const os::RuntimeClass TCivUnit::kRuntimeClass = os::DeclareClass<TCivUnit, TUnit>("TCivUnit");
static const os::ClassRegistrar sRegisterTCivUnit(TCivUnit::kRuntimeClass);

namespace {

constexpr int kStandBy = 2;
constexpr int kDeveloper = 7;

// Null without a map manager; SetLocation then still records the tile but links the unit into no
// chain.
TUnit** TileHead(int tile)
{
    return gMapMgr ? gMapMgr->TileCivilianHead(tile) : nullptr;
}

bool IsTimedJob(int order)
{
    return (order >= 5 && order <= 8) || (order >= 10 && order <= 13);
}

} // namespace

void TCivUnit::Init(int kind, int tile, TGreatPower* owner)
{
    TUnit::Init(kind, tile, owner, 0);
    fJobTurns = 0;
    fPendingSound = -1;
}

void TCivUnit::SetLocation(int tile)
{
    // Must run before fLocation changes, since the old tile gives the head of the chain to leave.
    if (fLocation != -1 || fPrevious || fNext) LeaveChain(TileHead(fLocation));
    if (TUnit** head = IsValidTile(tile) ? TileHead(tile) : nullptr) {
        fPrevious = nullptr;
        fNext = *head;
        if (fNext) fNext->fPrevious = this;
        *head = this;
    }
    fLocation = int16_t(IsValidTile(tile) ? tile : -1);
}

void TCivUnit::TickOrder()
{
    if (fOrder == kStandBy) return;
    if (IsTimedJob(fOrder)) {
        --fJobTurns;
        // With 2 turns loaded, the first tick leaves 1 and returns; the second reaches 0,
        // completes the job and clears the order.
        if (fJobTurns >= 1) return;
        if (gCivMgr) gCivMgr->CompleteJob(this);
    }
    fOrder = 0;
}

void TCivUnit::SetOrder(int order, int target)
{
    TUnit::SetOrder(order, target);
    fJobTurns = int16_t(GetCivilianJobTurns(order));
}

void TCivUnit::Disband()
{
    Detach();
    TGreatPower* owner = dynamic_cast<TGreatPower*>(fOwnerCountry);
    // Kind 7 adds no expert to the city's population when disbanded; other kinds add one.
    if (owner && fKind != kDeveloper && owner->fCity && owner->fCity->fPopulation)
        owner->fCity->fPopulation->AddExperts(1);
    Free();
}

bool TCivUnit::AddToOwnerList(TCountry& owner)
{
    auto* power = dynamic_cast<TGreatPower*>(&owner);
    if (!power) return false;
    power->fCivilians.push_back(this);
    return true;
}

void TCivUnit::RemoveFromOwnerList()
{
    auto* power = dynamic_cast<TGreatPower*>(fOwnerCountry);
    if (!power) return;
    auto& list = power->fCivilians;
        // Removes every entry for this unit, and does nothing if it isn't listed.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

bool TCivUnit::IsSoundKind(int kind) const
{
    return kind >= 0 && kind < kNumCivilianUnitKinds;
}
bool TCivUnit::IsSoundLocation(int location) const
{
    return IsValidTile(location);
}

void TCivUnit::Write(TStream& s) const
{
    TUnit::Write(s);
    s.WriteShort(fJobTurns);
}

void TCivUnit::Read(TStream& s)
{
    TUnit::Read(s);
    const int16_t turns = s.ReadShort();
    // A failed read keeps the previous countdown.
    if (!s.Failed()) fJobTurns = turns;
}
