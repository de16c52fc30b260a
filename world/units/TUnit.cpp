// The unit base: placing a unit, its location chain, its order, serial and saved form.
#include "world/units/TUnit.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TUnit::kRuntimeClass = os::DeclareClass<TUnit, TObject>("TUnit");
static const os::ClassRegistrar sRegisterTUnit(TUnit::kRuntimeClass);

namespace {

constexpr int kGarrisonOrder = 2;

} // namespace

void TUnit::Init(int kind, int location, TCountry* owner, int creationValue)
{
    fKind = int16_t(kind);
    fOrder = 0;
    SetLocation(location);
    if (owner && AddToOwnerList(*owner))
        fOwnerCountry = owner;
    else
        ReportNilPointer("UUnit");
    fOwner = owner ? owner->fID : int16_t(-1);
    fCreationValue = int16_t(creationValue);
    fTarget = -1;
    if (gSimMgr) fSerial = ++gSimMgr->fUnitSerial;
}

void TUnit::JoinOwnerForReading(TCountry* owner)
{
    if (owner && AddToOwnerList(*owner)) {
        fOwnerCountry = owner;
        fOwner = owner->fID;
    }
}

void TUnit::PassTo(TCountry& newOwner)
{
    RemoveFromOwnerList();
    fOwnerCountry = nullptr;
    if (AddToOwnerList(newOwner)) fOwnerCountry = &newOwner;
    fOwner = newOwner.fID;
}

void TUnit::TickOrder()
{
    if (fOrder != kGarrisonOrder) fOrder = 0;
}

void TUnit::SetOrder(int order, int target)
{
    fOrder = order;
    fTarget = int16_t(target);
}

void TUnit::LeaveChain(TUnit** head)
{
    if (fPrevious)
        fPrevious->fNext = fNext;
    else if (head && *head == this)
        *head = fNext;
    if (fNext) fNext->fPrevious = fPrevious;
    fPrevious = nullptr;
    fNext = nullptr;
}

void TUnit::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fKind);
    s.WriteShort(fLocation);
    s.WriteShort(fTarget);
    s.WriteShort(fOwner);
    s.WriteShort(fCreationValue);
    s.WriteChar(fMilitary);
    s.WriteLong(fOrder);
    s.WriteLong(fSerial);
}

// A unit is read into a unit that already stands in its owner's list. What the stream holds is
// checked before anything is taken over: a kind or location its class cannot have, a unit of the
// other class, or an owner other than the list's, marks the stream failed.
void TUnit::Read(TStream& s)
{
    TObject::Read(s);
    const int16_t kind = s.ReadShort();
    const int16_t location = s.ReadShort();
    const int16_t target = s.ReadShort();
    const int16_t owner = s.ReadShort();
    const int16_t creationValue = s.ReadShort();
    const uint8_t military = uint8_t(s.ReadChar());
    const int32_t order = s.ReadLong();
    const int32_t serial = EffectiveReadVersion() >= kVersionUnitSerial ? s.ReadLong() : 0;
    if (s.Failed()) return;
    const bool ownerFits = !fOwnerCountry || owner == fOwnerCountry->fID;
    if (!IsSoundKind(kind) || (location != -1 && !IsSoundLocation(location)) || military != fMilitary ||
        !ownerFits) {
        s.SetFailed();
        return;
    }
    SetLocation(-1);
    fKind = kind;
    fOwner = owner;
    fCreationValue = creationValue;
    fOrder = order;
    fSerial = serial;
    // Entering the chain again would drop a move order's target: it is put aside and back.
    SetLocation(location);
    fTarget = target;
}

void TUnit::Free()
{
    if (fLocation != -1 || fPrevious || fNext) SetLocation(-1);
    RemoveFromOwnerList();
    fOwnerCountry = nullptr;
    TObject::Free();
}

void KeepUnitSerialsAhead()
{
    if (!gSimMgr) return;
    int32_t highest = gSimMgr->fUnitSerial;
    for (const TCountry* country : gCountries) {
        if (!country) continue;
        for (const TMilitaryUnit* unit : country->fUnits) highest = std::max(highest, unit->fSerial);
        if (const auto* power = dynamic_cast<const TGreatPower*>(country))
            for (const TCivUnit* unit : power->fCivilians) highest = std::max(highest, unit->fSerial);
    }
    gSimMgr->fUnitSerial = highest;
}
