// A town's fields and saved form.
#include "world/map/TTown.h"

#include "platform/McAppStream.h"
#include "world/map/UMap.h"

const os::RuntimeClass TTown::kRuntimeClass = os::DeclareClass<TTown, TObject>("TTown");
static const os::ClassRegistrar sRegisterTTown(TTown::kRuntimeClass);

void TTown::Init(const std::string& name, int tile, bool coastal, int owner)
{
    fName = name;
    fTile = int16_t(tile);
    fCoastal = coastal ? 1 : 0;
    fDepot = coastal ? 0 : 1;
    fOwner = int16_t(owner);
    fConnected = 0;
}

void TTown::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteString(fName);
    s.WriteShort(fTile);
    s.WriteChar(fCoastal);
    s.WriteChar(fDepot);
    s.WriteShort(fOwner);
    s.WriteChar(fConnected);
}

void TTown::Read(TStream& s)
{
    TObject::Read(s);
    s.ReadString(fName);
    fTile = s.ReadShort();
    fCoastal = s.ReadChar();
    fDepot = s.ReadChar();
    fOwner = s.ReadShort();
    fConnected = s.ReadChar();
    if (!s.Failed() && fTile != -1 && !IsValidTile(fTile)) s.SetFailed();
}
