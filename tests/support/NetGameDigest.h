// A digest of everything a network message could change in a small game: the countries (treasuries and
// stocks among them), their units and civilians with their orders, the diplomacy tables, the map's
// tiles and provinces, the market and the multiplayer manager's session fields. The hostile-message tests
// compare it before and after a refused message.
#pragma once

#include <cstdint>
#include <vector>

#include "net/StateDigest.h"
#include "net/NetStreams.h"
#include "net/TMultiplayerMgr.h"
#include "oslayer/Sha256.h"
#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"

namespace gametest {

inline os::Sha256Digest NetGameDigest()
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    for (int c = 0; c < kNumCountries; ++c)
        if (const TCountry* country = gCountries[size_t(c)]) {
            country->Write(s);
            WriteUnitsStream(s, c);
        }
    WriteCiviliansStream(s, -1);
    for (const TGreatPower* p : gGreatPowers)
        if (p) {
            s.WriteLong(p->fHuman);
            s.WriteLong(p->fTreasury);
            s.WriteLong(int32_t(p->fIncomingOffers.size()));
            for (int16_t v : p->fDiplomaticAction) s.WriteShort(v);
            for (int16_t v : p->fGrant) s.WriteShort(v);
            for (int16_t v : p->fTradeBid) s.WriteShort(v);
        }
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    for (int16_t v : values) s.WriteShort(v);
    for (const ProvinceRec& p : gMapMgr->fProvinces) {
        uint8_t bytes[kProvinceBlockSize];
        PackProvinceBlock(p, bytes);
        s.WriteBytes(bytes, kProvinceBlockSize);
    }
    WriteCouncilTables(s);
    for (const TileRec& t : gMapMgr->fTiles) {
        uint8_t bytes[kTileRecSize];
        PackTile(t, bytes);
        s.WriteBytes(bytes, kTileRecSize);
    }
    gTradeMgr->Write(s);
    const TMultiplayerMgr& mp = *gMultiplayerMgr;
    for (int i = 0; i < kNumSlots; ++i) {
        s.WriteLong(int32_t(mp.fPlayerIds[size_t(i)]));
        s.WriteLong(int32_t(mp.fSlotStatus[size_t(i)]));
        s.WriteString(mp.fSlotNames[size_t(i)]);
    }
    s.WriteLong(int32_t(mp.fPlayerMask));
    s.WriteLong(mp.fPhaseCode);
    s.WriteLong(int32_t(mp.fSessionState));
    s.WriteLong(mp.fSaveFlag);
    s.WriteString(mp.fGameName);
    block.resize(size_t(s.GetPosition()));
    return os::HashSha256(block);
}

} // namespace gametest
