// A civilian unit's fields and saved form.
#include "world/TCivUnit.h"

#include "platform/McAppStream.h"
#include "world/UGreatPower.h"
#include "world/UMap.h"

// Registers the civilian unit's class record, enters a new unit in its owner's list and streams
// its seven short fields after the base part. The owner is kept as an id, and Read restores that
// id without joining any list.
const os::RuntimeClass TCivUnit::kRuntimeClass = os::DeclareClass<TCivUnit, TObject>("TCivUnit");
// Stays below the record it takes, since statics of one file are initialised in order of
// definition.
static const os::ClassRegistrar sRegisterTCivUnit(TCivUnit::kRuntimeClass);

void TCivUnit::Init(int kind, int tile, TGreatPower* owner)
{
    fKind = int16_t(kind);
    fLocation = int16_t(tile);
    fOwner = owner ? owner->fID : -1;
    if (owner) owner->fCivilians.push_back(this);
}

void TCivUnit::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fKind);
    s.WriteShort(fLocation);
    s.WriteShort(fOrder);
    s.WriteShort(fTarget);
    s.WriteShort(fOwner);
    s.WriteShort(fJobTurns);
    s.WriteShort(fPendingSound);
}

void TCivUnit::Read(TStream& s)
{
    TObject::Read(s);
    fKind = s.ReadShort();
    fLocation = s.ReadShort();
    fOrder = s.ReadShort();
    fTarget = s.ReadShort();
    fOwner = s.ReadShort();
    fJobTurns = s.ReadShort();
    fPendingSound = s.ReadShort();
    if (!s.Failed() && fLocation != -1 && !IsValidTile(fLocation)) s.SetFailed();
}
