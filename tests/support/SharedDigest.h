// The state every machine of a network game must hold alike, as a SHA-256 in hex: the world's tiles (but the
// bytes each machine's map screen keeps for itself: the selection mask, the move arrow and the site marker)
// and provinces (but the computer players' figure, which only the host computes), the countries' capitals
// and names, the slots, the great powers' trade policies and the minor nations' war states, the
// diplomacy's synchronised values and its council tables, the game's name and identifier, and the turn.
// The saved-game bytes differ between machines by design (each records its own power, the player kinds as
// it sees them and its own random generator), so they cannot serve.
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

// The diplomacy manager's council tables: the per-province thresholds, votes and figures, then the last
// vote's candidates and counts, the winner and the council's turn.
inline void WriteCouncilTables(TStream& s)
{
    const TDiplomacyMgr& d = *gDiplomacyMgr;
    for (size_t i = 0; i < size_t(kDipProvinces); ++i) {
        s.WriteShort(d.fProvinceThreshold[i]);
        s.WriteChar(d.fProvinceVote[i]);
        s.WriteShort(d.fProvinceVoteFigure[i]);
    }
    for (int16_t v : {d.fCandidate1, d.fCandidate2, d.fVotes1, d.fVotes2, d.fAbstentions, d.fWinner, d.fCouncilTurn})
        s.WriteShort(v);
}

inline std::string SharedDigest()
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    s.WriteString(gMapMgr->fMapName);
    for (TileRec t : gMapMgr->fTiles) {
        t.fHighlight = 0;
        t.fMoveArrow = 0;
        t.fSiteMarker = -1;
        uint8_t bytes[kTileRecSize];
        PackTile(t, bytes);
        s.WriteBytes(bytes, kTileRecSize);
    }
    for (ProvinceRec p : gMapMgr->fProvinces) {
        p.fEvaluation = 0;
        uint8_t bytes[kProvinceBlockSize];
        PackProvinceBlock(p, bytes);
        s.WriteBytes(bytes, kProvinceBlockSize);
        s.WriteString(p.fName);
    }
    for (const TCountry* c : gCountries)
        if (c) {
            s.WriteLong(c->fCapitalTile);
            s.WriteString(c->fName);
            for (int16_t policy : c->fTradePolicy) s.WriteShort(policy);
        }
    const TMultiplayerMgr& mp = *gMultiplayerMgr;
    for (int i = 0; i < kNumSlots; ++i) s.WriteLong(int32_t(mp.fPlayerIds[size_t(i)]));
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    for (int16_t v : values) s.WriteShort(v);
    WriteCouncilTables(s);
    s.WriteString(mp.fGameName);
    s.WriteLong(int32_t(mp.fGameIdentifier));
    s.WriteShort(gSimMgr->fTurn);
    block.resize(size_t(s.GetPosition()));
    const os::Sha256Digest digest = os::HashSha256(block);
    std::string hex;
    for (uint8_t b : digest) {
        static constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

} // namespace childprocess
