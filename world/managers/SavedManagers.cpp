// The saved form of the trade manager as it stands in the saved game.
#include <algorithm>

#include "platform/McAppStream.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

void TTradeMgr::Write(TStream& s) const
{
    for (int16_t v : fPrice) s.WriteShort(v);
    for (int16_t v : fTotalOffered) s.WriteShort(v);
}

void TTradeMgr::Read(TStream& s)
{
    for (int16_t& v : fPrice) v = s.ReadShort();
    for (int16_t& v : fTotalOffered) v = s.ReadShort();
}
