// The saved bytes of a game cut into their parts, and the parts the machines of one network game hold alike.
#include "app/SavedWorldParts.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/NetworkGameRecord.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// Cuts a saved game into named blocks of bytes and finds where two sets of such blocks part. The
// plain set comes from one run of the save writer, cut at the places it marks. For the shared set
// the running managers are first blanked, the game is written the same way, and the country parts
// are then replaced by narrower ones written here straight from the live objects. Nothing restores
// the blanked values afterwards. The comparison works on the blocks alone and reads no game state.
std::vector<uint8_t> BytesOf(void (*write)(TStream&, const void*), const void* what)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    write(s, what);
    // The stream's position is the count of bytes written, so the cut leaves no spare room at the
    // block's end to count as a difference.
    block.resize(size_t(s.GetPosition()));
    return block;
}

// What a country holds alike on every machine; see the header.
void WriteSharedCountry(TStream& s, const void* what)
{
    // The pointer has lost its type, so the caller must have passed a TCountry pointer; one taken
    // straight from a TGreatPower need not hold the same address.
    const TCountry& c = *static_cast<const TCountry*>(what);
    s.WriteString(c.fName);
    s.WriteString(c.fOriginalName);
    s.WriteShort(c.fID);
    s.WriteShort(c.fStatus);
    s.WriteLong(c.fCapitalTile);
    s.WriteLong(c.fCentreTile);
    for (int16_t policy : c.fTradePolicy) s.WriteShort(policy);
    // The list is led by its length, so lists of 2 and 3 units already differ at the count, and
    // units cannot pass for the provinces that follow.
    s.WriteLong(int32_t(c.fUnits.size()));
    for (const TMilitaryUnit* unit : c.fUnits) unit->Write(s);
    s.WriteLong(int32_t(c.fProvinces.size()));
    for (int32_t province : c.fProvinces) s.WriteLong(province);
    const auto* power = dynamic_cast<const TGreatPower*>(&c);
    if (!power) return;
    // Each town as it was made; what its last tally counted (its goods, its link to the capital, a province
    // city near) is reckoned by the machine that plays the power.
    s.WriteLong(int32_t(power->fTowns.size()));
    for (const TTown* town : power->fTowns) {
        s.WriteString(town->fName);
        s.WriteShort(town->fTile);
        s.WriteShort(town->fFoundedTurn);
        s.WriteShort(town->fOwner);
        s.WriteChar(town->fHasPort);
        s.WriteChar(town->fHasDepot);
    }
    s.WriteLong(int32_t(power->fCivilians.size()));
    for (const TCivUnit* unit : power->fCivilians) unit->Write(s);
}

// The network game's record as every machine holds it: the seats, their players' names, the game's name and
// identifier (not this machine's player name nor the seats' secrets).
void WriteSharedNetworkRecord(TStream& s, const void* what)
{
    NetworkGameRecord record = *static_cast<const NetworkGameRecord*>(what);
    record.fPlayerName.clear();
    record.fSeatSecrets.fill(0);
    record.Write(s);
}

// Fields are overwritten rather than skipped in the writing, so the ordinary save writer can be
// used unchanged. Each manager is touched only if it exists.
void SetAsideMachineOwnState()
{
    gSaveTitle.fill(0);
    if (gSimMgr) {
        gSimMgr->fCurrentPower = -1;
        gSimMgr->fNoticeFlags = 0;
        StartBlockRec& block = gSimMgr->fStartBlock;
        block.fNetworkGame = 0;
        block.fPlayerKind.fill(0);
        block.fInterior.fill(0);
        block.fForeign.fill(0);
        block.fDefence.fill(0);
        gSimMgr->fNetworkRole = 0;
        gSimMgr->fUnitSerial = 0;
    }
    SetRunTimeRandState(0);
    RestorePlaceNameState(0);
    if (TMapMgr* map = gMapMgr; map && map->IsAllocated()) {
        map->fViewOrigin = 0;
        map->fEvaluationTotal = 0;
        map->fNextServiceNumber = 1;
        map->fDevelopmentMarkers.assign(map->fDevelopmentMarkers.size(), 0);
        for (TileRec& t : map->fTiles) SetAsideMachineOwnBytes(t);
        for (ProvinceRec& p : map->fProvinces) p.fEvaluation = 0;
    }
    for (TZone* z = gZoneList; z; z = z->fNext) z->fPresence = 0;
    if (gNavyMgr) gNavyMgr->fInvasionMask.fill(0);
    if (gTradeMgr)
        for (CommodityMarketRec& r : gTradeMgr->fMarket) {
            r.fBidderCount = 0;
            r.fOffererCount = 0;
            r.fTotalOffered = 0;
            r.fOrders.fill(0);
            r.fOfferedThisRound.fill(0);
            r.fLargestOffer.fill(0);
        }
}

} // namespace

std::vector<SavedWorldPart> SavedWorldParts()
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1 << 16);
    std::vector<std::pair<std::string, int32_t>> starts;
    // The writer calls back as each part begins, and the name is kept with an offset; an iterator
    // would not do, since the block may move as it grows.
    WriteSavedGame(s, [&](const std::string& part) { starts.emplace_back(part, s.GetPosition()); });
    const int32_t end = s.GetPosition();
    std::vector<SavedWorldPart> parts;
    for (size_t i = 0; i < starts.size(); ++i) {
        const auto from = block.begin() + starts[i].second;
        // A part runs to the start of the next, the last one to the end of the writing: marks at
        // 0, 100 and 250 with the end at 300 give parts of 100, 150 and 50 bytes.
        const auto to = block.begin() + (i + 1 < starts.size() ? starts[i + 1].second : end);
        parts.push_back({starts[i].first, std::vector<uint8_t>(from, to)});
    }
    return parts;
}

std::vector<SavedWorldPart> SharedWorldPartsOfLoadedGame()
{
    // Read before it is set aside: the seats and the game's name are shared.
    const std::optional<NetworkGameRecord> record = gSimMgr ? gSimMgr->fNetworkRecord : std::nullopt;
    SetAsideMachineOwnState();
    std::vector<SavedWorldPart> parts = SavedWorldParts();
    // The full country parts must go before the narrow ones are added under the same kind of name,
    // since the comparison takes the first part of a name and would never reach a second.
    std::erase_if(parts, [](const SavedWorldPart& p) { return p.fName.starts_with("country ") || p.fName == "unit chains"; });
    if (record) parts.push_back({"network game", BytesOf(&WriteSharedNetworkRecord, &*record)});
    for (int c = 0; c < kNumCountries; ++c)
        if (const TCountry* country = gCountries[c])
            parts.push_back({"country " + std::to_string(c), BytesOf(&WriteSharedCountry, country)});
    return parts;
}

std::vector<SavedWorldDifference> CompareSavedWorldParts(const std::vector<SavedWorldPart>& a,
                                                         const std::vector<SavedWorldPart>& b)
{
    const auto find = [](const std::vector<SavedWorldPart>& parts, const std::string& name) {
        const auto at = std::find_if(parts.begin(), parts.end(), [&](const SavedWorldPart& p) { return p.fName == name; });
        return at == parts.end() ? nullptr : &*at;
    };
    std::vector<std::string> names;
    for (const auto* set : {&a, &b})
        for (const SavedWorldPart& p : *set)
            if (std::find(names.begin(), names.end(), p.fName) == names.end()) names.push_back(p.fName);
    std::vector<SavedWorldDifference> differences;
    for (const std::string& name : names) {
        const SavedWorldPart* x = find(a, name);
        const SavedWorldPart* y = find(b, name);
        if (!x || !y) {
            differences.push_back({name, 0});
            continue;
        }
        // Stops at the first unequal byte or at the end of the shorter block. With 10 bytes
        // against the same 10 and 2 more, only the second iterator is short of its end, and the
        // difference is put at 10.
        const auto [p, q] = std::mismatch(x->fBytes.begin(), x->fBytes.end(), y->fBytes.begin(), y->fBytes.end());
        if (p != x->fBytes.end() || q != y->fBytes.end()) differences.push_back({name, size_t(p - x->fBytes.begin())});
    }
    return differences;
}
