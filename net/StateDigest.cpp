#include "net/StateDigest.h"

#include <vector>

#include "military/UNavy.h"
#include "net/NetStreams.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Sha256.h"
#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"

namespace {

std::string HexDigest(const std::vector<uint8_t>& block)
{
    return os::HexOf(os::HashSha256(block));
}

bool PlayedOnAClient(int power)
{
    if (!gMultiplayerMgr || !gSimMgr || gSimMgr->fNetworkRole == 0) return false;
    const uint32_t id = gMultiplayerMgr->fPlayerIds[size_t(power)];
    const uint32_t host = gSimMgr->fNetworkRole == kRoleHost ? gMultiplayerMgr->GetOwnPlayerId() : gDirectPlay.fHostPlayerId;
    return id != 0 && id != kPlayerGone && id != host;
}

// The world's tiles but the bytes each machine keeps for itself.
void WriteSharedTiles(TStream& s)
{
    for (TileRec t : gMapMgr->fTiles) {
        SetAsideMachineOwnBytes(t);
        uint8_t bytes[kTileRecSize];
        PackTile(t, bytes);
        s.WriteBytes(bytes, kTileRecSize);
    }
}

} // namespace

void WriteCouncilTables(TStream& s)
{
    if (!gDiplomacyMgr) return;
    const TDiplomacyMgr& d = *gDiplomacyMgr;
    for (size_t i = 0; i < size_t(kDipProvinces); ++i) {
        s.WriteShort(d.fProvinceThreshold[i]);
        s.WriteChar(d.fProvinceVote[i]);
        s.WriteShort(d.fProvinceVoteFigure[i]);
    }
    for (int16_t v : {d.fCandidate1, d.fCandidate2, d.fVotes1, d.fVotes2, d.fAbstentions, d.fWinner, d.fCouncilTurn})
        s.WriteShort(v);
}

void WritePowersAndForces(TStream& s)
{
    // What the great-power records, the city and country states and the stream messages carry.
    for (int power = 0; power < kNumGreatPowers; ++power) {
        const TGreatPower* p = gGreatPowers[size_t(power)];
        if (!p) continue;
        if (p->fCity)
            for (int16_t stock : p->fCity->fStocks) s.WriteShort(stock);
        // A power a person plays on a client keeps its money there: its industry's spending and the money
        // lenders are reckoned on that machine alone, and no message brings them to the host.
        if (PlayedOnAClient(power)) continue;
        s.WriteLong(p->fTreasury);
        s.WriteLong(p->fSalesTotal);
        s.WriteLong(p->fPurchasesTotal);
        s.WriteLong(p->fCreditLimit);
        s.WriteChar(p->fInterestRate);
        s.WriteLong(p->fInterestPaid);
        s.WriteChar(p->fDebtTurns);
    }
    for (int c = 0; c < kNumCountries; ++c) WriteUnitsStream(s, c);
    WriteCiviliansStream(s, -1);
    if (gNavyMgr) gNavyMgr->WriteNavy(s, -1);
}

std::vector<uint8_t> NetworkStateBytes()
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    if (gMapMgr) {
        s.WriteString(gMapMgr->fMapName);
        WriteSharedTiles(s);
        for (ProvinceRec p : gMapMgr->fProvinces) {
            p.fEvaluation = 0;
            uint8_t bytes[kProvinceBlockSize];
            PackProvinceBlock(p, bytes);
            s.WriteBytes(bytes, kProvinceBlockSize);
            s.WriteString(p.fName);
        }
    }
    // The sea zones as the saved game holds them: each open-sea and port zone with its number, name and name
    // pattern, the port zones in their order, then every zone's neighbours and coasts in their order (a fleet
    // sails by the first neighbour nearer its goal).
    if (gOcean) {
        gOcean->Write(s);
        WriteZoneLinkOrder(s);
    }
    for (const TCountry* c : gCountries)
        if (c) {
            s.WriteLong(c->fCapitalTile);
            s.WriteShort(c->fStatus);
            s.WriteString(c->fName);
            for (int16_t policy : c->fTradePolicy) s.WriteShort(policy);
        }
    if (gMultiplayerMgr)
        for (int i = 0; i < kNumSlots; ++i) s.WriteLong(int32_t(gMultiplayerMgr->fPlayerIds[size_t(i)]));
    if (gDiplomacyMgr) {
        std::vector<int16_t> values;
        gDiplomacyMgr->GatherSyncValues(values);
        for (int16_t v : values) s.WriteShort(v);
        WriteCouncilTables(s);
    }
    if (gMultiplayerMgr) {
        s.WriteString(gMultiplayerMgr->fGameName);
        s.WriteLong(int32_t(gMultiplayerMgr->fGameIdentifier));
    }
    if (gSimMgr) s.WriteShort(gSimMgr->fTurn);
    WritePowersAndForces(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

std::string NetworkStateDigest()
{
    return HexDigest(NetworkStateBytes());
}

uint32_t DigestWord(const std::string& digest)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 8 && i < digest.size(); ++i) {
        const char c = digest[i];
        word = (word << 4) | uint32_t(c >= 'a' ? c - 'a' + 10 : c - '0');
    }
    return word;
}

std::string WorldTilesDigest()
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    if (gMapMgr) WriteSharedTiles(s);
    block.resize(size_t(s.GetPosition()));
    return HexDigest(block);
}
