// The saved forms of the trade and technology managers as they stand in the saved game.
#include <algorithm>

#include "platform/McAppStream.h"
#include "world/managers/TTechMgr.h"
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

void TTechMgr::Write(TStream& s) const
{
    for (int16_t turn : fInventionTurn) {
        s.WriteChar(int8_t(uint16_t(turn) >> 8));
        s.WriteChar(int8_t(turn & 0xFF));
    }
    for (const auto& row : fUnitKindUnlocked)
        for (bool b : row) s.WriteChar(b ? 1 : 0);
    for (bool b : fTechInWorld) s.WriteChar(b ? 1 : 0);
    s.WriteLong(fUpkeepRate);
    for (const auto& row : fTechStatus) s.WriteBytes(row.data(), int32_t(row.size()));
    for (bool b : fShipClassInWorld) s.WriteChar(b ? 1 : 0);
    for (int16_t v : fNewestGarrisonKind) s.WriteShort(v);
    s.WriteShort(fCurrentShipClass);
}

void TTechMgr::Read(TStream& s)
{
    for (int16_t& turn : fInventionTurn) {
        const uint8_t high = uint8_t(s.ReadChar());
        turn = int16_t(uint16_t(high) << 8 | uint8_t(s.ReadChar()));
    }
    for (auto& row : fUnitKindUnlocked)
        for (bool& b : row) b = s.ReadChar() != 0;
    for (bool& b : fTechInWorld) b = s.ReadChar() != 0;
    fUpkeepRate = s.ReadLong();
    for (auto& row : fTechStatus) s.ReadBytes(row.data(), int32_t(row.size()));
    for (bool& b : fShipClassInWorld) b = s.ReadChar() != 0;
    for (int16_t& v : fNewestGarrisonKind) v = s.ReadShort();
    fCurrentShipClass = s.ReadShort();
    // Kinds and classes index the unit and ship tables.
    for (int16_t v : fNewestGarrisonKind)
        if (v < 0 || v >= 30) s.SetFailed();
    if (fCurrentShipClass < 0 || fCurrentShipClass >= 14) s.SetFailed();
}
