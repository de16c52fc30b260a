// The state every machine of a network game must hold alike (the world's tiles unless left out, the
// slots, the great powers' trade policies, the diplomacy's synchronised values, the game's name and
// identifier, the turn), as a SHA-256 in hex. The saved-game bytes differ between machines by design (each records its own
// power, the player kinds as it sees them and its own random generator), so they cannot serve.
#pragma once

#include <string>
#include <vector>

#include "net/TMultiplayerMgr.h"
#include "oslayer/Sha256.h"
#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

namespace childprocess {

inline std::string SharedDigest(bool withTiles = true)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    s.WriteString(gMapMgr->fMapName);
    if (withTiles)
        for (const TileRec& t : gMapMgr->fTiles) {
            uint8_t bytes[kTileRecSize];
            PackTile(t, bytes);
            s.WriteBytes(bytes, kTileRecSize);
        }
    const TMultiplayerMgr& mp = *gMultiplayerMgr;
    for (int i = 0; i < kNumSlots; ++i) s.WriteLong(int32_t(mp.fPlayerIds[size_t(i)]));
    for (const TGreatPower* p : gGreatPowers)
        if (p)
            for (int16_t policy : p->fTradePolicy) s.WriteShort(policy);
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    for (int16_t v : values) s.WriteShort(v);
    s.WriteString(mp.fGameName);
    s.WriteLong(int32_t(mp.fGameIdentifier));
    s.WriteShort(gSimMgr->fTurn);
    block.resize(size_t(s.GetPosition()));
    const os::Sha256Digest d = os::HashSha256(block);
    std::string hex;
    for (uint8_t b : d) {
        static constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

} // namespace childprocess
