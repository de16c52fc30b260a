// A civilian unit's fields and saved form.
#include "world/units/TCivUnit.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/map/UMap.h"

const os::RuntimeClass TCivUnit::kRuntimeClass = os::DeclareClass<TCivUnit, TObject>("TCivUnit");
static const os::ClassRegistrar sRegisterTCivUnit(TCivUnit::kRuntimeClass);

void TCivUnit::Init(int kind, int tile, TGreatPower* owner)
{
    fKind = int16_t(kind);
    fLocation = int16_t(tile);
    fOwner = owner ? owner->fID : -1;
    if (owner) owner->fCivilians.push_back(this);
}

int TCivUnit::JobTurns(int order)
{
    switch (order) {
    case 5:
        return 1;
    case 6:
        return 3;
    case 7:
        return 3;
    case 8:
        return 1;
    case 10:
        return 3;
    case 11:
        return 3;
    case 12:
        return 4;
    case 13:
        return 1;
    default:
        return 0;
    }
}

void TCivUnit::SetOrder(int order, int target)
{
    fOrder = int16_t(order);
    fTarget = int16_t(target);
    fJobTurns = int16_t(JobTurns(order));
}

void TCivUnit::SetLocation(int tile)
{
    if (gMapMgr && gMapMgr->fTileObjects.size() == size_t(kNumTiles)) {
        if (IsValidTile(fLocation)) {
            auto& here = gMapMgr->fTileObjects[size_t(fLocation)];
            here.erase(std::remove(here.begin(), here.end(), static_cast<TObject*>(this)), here.end());
        }
        if (IsValidTile(tile)) gMapMgr->fTileObjects[size_t(tile)].push_back(this);
    }
    fLocation = int16_t(IsValidTile(tile) ? tile : -1);
}

void TCivUnit::Disband()
{
    SetLocation(-1);
    TGreatPower* owner = (fOwner >= 0 && fOwner < kNumGreatPowers) ? gGreatPowers[fOwner] : nullptr;
    if (owner) {
        auto& list = owner->fCivilians;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (fKind != 7 && owner->fCity && owner->fCity->fPopulation) owner->fCity->fPopulation->AddExperts(1);
    }
    Free();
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
