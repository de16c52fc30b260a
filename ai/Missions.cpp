// The missions' record and factory.
#include "ai/Missions.h"

#include "platform/McAppStream.h"

const os::RuntimeClass TMission::kRuntimeClass = os::DeclareClass<TMission, TObject>("TMission");
static const os::ClassRegistrar sRegisterTMission(TMission::kRuntimeClass);

void TMission::Write(TStream& s) const
{
    for (int16_t v : {fOwner, fType, fProvince, fZone, fTarget}) s.WriteShort(v);
}

void TMission::Read(TStream& s)
{
    for (int16_t* v : {&fOwner, &fType, &fProvince, &fZone, &fTarget}) *v = s.ReadShort();
    if (!s.Failed() && (fType < 0 || fType > 5)) s.SetFailed();
}

TMission* MakeMission(int owner, int type, int province, int zone, int target)
{
    if (type < 0 || type > 5) return nullptr;
    auto* mission = new TMission;
    mission->fOwner = int16_t(owner);
    mission->fType = int16_t(type);
    mission->fProvince = int16_t(province);
    mission->fZone = int16_t(zone);
    mission->fTarget = int16_t(target);
    return mission;
}
