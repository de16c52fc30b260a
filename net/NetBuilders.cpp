// The message builders and their destinations.
#include "net/NetBuilders.h"

#include <algorithm>
#include <cstring>

#include "net/TNetMgr.h"
#include "platform/McAppStream.h"
#include "platform/TObject.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"

// Builds the messages one machine sends the others and passes them to the transport. A sender
// makes a message from its type's layout, fills the fields and gives it, with a destination code,
// to SendNetMessage, which turns the code into a target and calls gNetMgr. The stream messages
// differ: their content is run into a counting stream first, then written behind a finished
// header. The hooks are the shared state here. Until they are installed, no single slot can be
// addressed and no phase code is stamped, though messages to the host or to all still find their
// target.
NetBuilderHooks& NetBuilderContext()
{
    static NetBuilderHooks hooks;
    return hooks;
}

namespace {

// The seat a message is stamped with; without a multiplayer manager, the power at the controls.
int SenderSlot()
{
    if (NetBuilderContext().fSenderSlot) return NetBuilderContext().fSenderSlot();
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

NetMessage Fixed(uint32_t type) { return MakeNetMessage(type); }

} // namespace

// Turns a destination code into the header's target, or nullopt when no player can be reached,
// which makes SendNetMessage return false.
std::optional<uint32_t> NetTargetFor(int32_t code)
{
    // Both codes give the same target; the local copy that sets them apart is added in
    // SendNetMessage.
    if (code == kDestAllAndLocal || code == kDestAll) return kNetToAll;
    if (code == kDestHost) return kNetToHost;
    // The codes for all and for the host are settled above, so a missing slot hook stops messages
    // to single slots alone.
    if (code < 0 || code >= kNumGreatPowers || !NetBuilderContext().fSlotPlayerId) return std::nullopt;
    const std::optional<int64_t> id = NetBuilderContext().fSlotPlayerId(code);
    // An empty seat (nullopt or 0) and a player who is gone (-2) are refused here, before the id
    // is narrowed to 32 bits, where -2 would become a large number that looks like a player's id.
    if (!id || *id == -2 || *id == 0) return std::nullopt;
    return *id == -1 ? kNetToHost : uint32_t(*id);
}

NetMessage MakeNetMessage(uint32_t type)
{
    const NetMsgLayout* layout = FindNetMsgLayout(type);
    // An unknown type gives an empty message, which SendNetMessage later refuses.
    if (!layout) return NetMessage();
    NetMessage m(*layout);
    if (layout->stamped) m.Stamp(SenderSlot());
    if (layout->phase && NetBuilderContext().fPhaseCode) m.StampPhase(NetBuilderContext().fPhaseCode());
    return m;
}

// Writes the target into the caller's message, so that object is changed by sending it.
bool SendNetMessage(NetMessage& message, int32_t code, bool alsoLocal)
{
    const std::optional<uint32_t> to = NetTargetFor(code);
    if (!to || !gNetMgr || message.Bytes().empty()) return false;
    message.SetTo(*to);
    return gNetMgr->NetSend(message, alsoLocal || code == kDestAllAndLocal);
}

bool SendProceed()
{
    NetMessage m = Fixed(kMsgProceed);
    return SendNetMessage(m, kDestAll, true);
}

// The phase is not set here: MakeNetMessage stamps it where the layout has one. The host's
// dispatcher checks slot, phase and turn together before it clears the power's bit.
bool SendPhaseDone(int power)
{
    NetMessage m = Fixed(kMsgPhaseDone);
    m.Set(netf::kDoneSlot, power);
    // The turn names the wait together with the phase: a report kept or sent again counts for no other.
    m.Set(netf::kDoneTurn, gSimMgr ? gSimMgr->fTurn : 0);
    return SendNetMessage(m, kDestHost, false);
}

bool SendProvinceOwner(int province, int owner)
{
    NetMessage m = Fixed(kMsgProvinceOwner);
    m.Set(netf::kOwnerProvince, province);
    m.Set(netf::kOwnerCountry, owner);
    return SendNetMessage(m, kDestAll, false);
}

bool SendNewsItem(int power, const uint8_t* record36)
{
    NetMessage m = Fixed(kMsgNewsItem);
    m.Set(netf::kNewsItemPower, power);
    // The record must hold at least kNewsItemRecord.count bytes, as a bare pointer tells no size.
    // With null the field stays as the fresh message has it.
    if (record36) m.SetBytes(netf::kNewsItemRecord.offset, {record36, netf::kNewsItemRecord.count});
    // The power is also the destination code, so the item goes to that seat's player, and a power
    // without one gives false.
    return SendNetMessage(m, power, false);
}

bool SendNewsEvent(int kind, int a, int b)
{
    NetMessage m = Fixed(kMsgNewsEvent);
    m.Set(netf::kNewsEventKind, kind);
    m.Set(netf::kNewsEventA, a);
    m.Set(netf::kNewsEventB, b);
    return SendNetMessage(m, kDestAll, true);
}

bool SendNewsEvent15(int a, int b, int c)
{
    NetMessage m = Fixed(kMsgNewsEvent15);
    m.Set(netf::kNews15A, a);
    m.Set(netf::kNews15B, b);
    m.Set(netf::kNews15C, c);
    return SendNetMessage(m, kDestAll, true);
}

bool SendNewsEvent17(int a, int b)
{
    NetMessage m = Fixed(kMsgNewsEvent17);
    m.Set(netf::kNews17A, a);
    m.Set(netf::kNews17B, b);
    return SendNetMessage(m, kDestAll, true);
}

// Carries the free capacity of all the great powers beside the deal: a client overwrites its own
// figures with them, the host does not. A capacity of -3 is sent as 0, one of 5 as 5, and a
// missing power as 0.
bool SendPowerNotice(int power, int seller, int quantity, int price, int commodity)
{
    NetMessage m = Fixed(kMsgPowerNotice);
    m.Set(netf::kNoticeBuyer, power);
    m.Set(netf::kNoticeSeller, seller);
    m.Set(netf::kNoticeQuantity, quantity);
    m.Set(netf::kNoticePrice, price);
    m.Set(netf::kNoticeCommodity, commodity);
    // A fleet that carried more than it was free for this round has nothing free: none is below nothing.
    for (int p = 0; p < kNumGreatPowers; ++p)
        m.Set(netf::kNoticeCapacity, gGreatPowers[p] ? std::max(0, int(gGreatPowers[p]->GetFreeMerchantCapacity())) : 0,
              size_t(p));
    return SendNetMessage(m, kDestAll, true);
}

// A host that receives the deal executes it and then posts the next trade command; a client just
// executes it.
bool SendTradeDeal(bool toHost, int first, int second, int third, int fourth, int fifth, bool sixth)
{
    NetMessage m = Fixed(kMsgTradeDeal);
    m.Set(netf::kDealFirst, first);
    m.Set(netf::kDealSecond, second);
    m.Set(netf::kDealFourth, fourth);
    m.Set(netf::kDealFifth, fifth);
    m.Set(netf::kDealThird, third);
    m.Set(netf::kDealSixth, sixth ? 1 : 0);
    return SendNetMessage(m, toHost ? kDestHost : kDestAll, false);
}

// The meaning of the value depends on the kind. For 'trad' the receiver splits it into two
// arguments: 458852 is 7 * 65536 + 100, read as 7 and 100.
bool SendGameControl(uint32_t kind, int32_t value, int32_t code)
{
    NetMessage m = Fixed(kMsgGameControl);
    m.Set(netf::kControlKind, kind);
    m.Set(netf::kControlValue, value);
    return SendNetMessage(m, code, code == kDestAllAndLocal);
}

// Slot -1 claims no seat and gives up the one held. The host knows the claimant by the message's
// sender, not by a field.
bool SendClaimSlot(int slot, const std::string& typedName, const std::string& confirmedName)
{
    NetMessage m = Fixed(kMsgClaimSlot);
    m.Set(netf::kClaimSlot, slot);
    m.SetText(netf::kClaimTypedName, typedName);
    m.SetText(netf::kClaimConfirmedName, confirmedName);
    return SendNetMessage(m, kDestHost, false);
}

// Recipients is a bit mask by seat: seats 0 and 2 give 1 + 4 = 5. The text travels to all
// machines, and each receiver drops it if its own seat's bit is clear.
bool SendText(const std::string& text, uint8_t recipients, int senderSlot)
{
    NetMessage m = Fixed(kMsgText);
    m.SetText(netf::kTextText, text);
    m.Set(netf::kTextRecipients, recipients);
    m.Set(netf::kTextSenderSlot, senderSlot);
    return SendNetMessage(m, kDestAll, true);
}

bool SendTileRecord(int tile)
{
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!rec) return false;
    NetMessage m = Fixed(kMsgTileRecord);
    m.Set(netf::kTileIndex, tile);
    uint8_t bytes[kTileRecSize];
    // The receiver reads this block at fixed offsets (owner at 4, flags at 28), so PackTile's
    // layout and the dispatcher must change together.
    PackTile(*rec, bytes);
    m.SetBytes(netf::kTileRecord.offset, bytes);
    return SendNetMessage(m, kDestAll, false);
}

bool SendProvinceRecord(int province)
{
    const ProvinceRec* rec = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!rec) return false;
    NetMessage m = Fixed(kMsgProvinceRecord);
    m.Set(netf::kProvinceIndex, province);
    // The record in its own layout; the name is not carried.
    uint8_t bytes[kProvinceBlockSize];
    PackProvinceBlock(*rec, bytes);
    m.SetBytes(netf::kProvinceRecord.offset, bytes);
    return SendNetMessage(m, kDestAll, false);
}

bool SendCountryTable()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return false;
    NetMessage m = Fixed(kMsgCountryTable);
    for (int c = 0; c < kNumCountries; ++c) {
        const TCountry* country = gCountries[c];
        // A missing country or capital is sent as -1; GetTile then finds no tile and the province
        // name goes out empty, and the receiver passes over both.
        const int tile = country && IsValidTile(country->fCapitalTile) ? country->fCapitalTile : -1;
        m.Set(netf::kTableCapitals, tile, size_t(c));
        const TileRec* t = gMapMgr->GetTile(tile);
        const ProvinceRec* province = t ? gMapMgr->GetProvince(t->fProvince) : nullptr;
        m.SetText(netf::TableName(netf::kTableProvinceNames, size_t(c)), province ? province->fName : "");
        m.SetText(netf::TableName(netf::kTableCountryNames, size_t(c)), country ? country->fName : "");
        // The zone is looked up by country number; the receiver ignores a -1.
        const TPortZone* port = FindPortZoneByOwnerTile(c);
        m.Set(netf::kTablePortZones, port ? port->fNumber : -1, size_t(c));
    }
    return SendNetMessage(m, kDestAll, false);
}

void SendCapitalRecords()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    for (int c = 0; c < kNumCountries; ++c) {
        const TCountry* country = gCountries[c];
        const TileRec* capital = country ? gMapMgr->GetTile(country->fCapitalTile) : nullptr;
        if (!capital) continue;
        const int tile = country->fCapitalTile;
        SendTileRecord(tile);
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(tile, around);
        // Neighbours beyond the map's edge come back as invalid tiles and are passed over.
        for (int16_t n : around)
            if (IsValidTile(n)) SendTileRecord(n);
        SendProvinceRecord(capital->fProvince);
    }
}

// The receiver chooses by b: kCountryEventConquered means BeConquered(a), any other value
// Surrender(a, b).
bool SendCountryEvent(int country, int a, int b)
{
    NetMessage m = Fixed(kMsgCountryEvent);
    m.Set(netf::kEventCountry, country);
    m.Set(netf::kEventA, a);
    m.Set(netf::kEventB, b);
    return SendNetMessage(m, kDestAll, false);
}

bool SendDiplomacyTables()
{
    if (!gDiplomacyMgr) return false;
    const TDiplomacyMgr& d = *gDiplomacyMgr;
    NetMessage m = Fixed(kMsgDiplomacyTables);
    for (size_t i = 0; i < size_t(kDipProvinces); ++i) {
        m.Set(netf::kDipFirst, d.fProvinceThreshold[i], i);
        m.Set(netf::kDipBytes, d.fProvinceVote[i], i);
        m.Set(netf::kDipSecond, d.fProvinceVoteFigure[i], i);
    }
    // Two figures share one field here and in the next line; the receiver parts them with
    // CouncilFirst and CouncilSecond, so the order of the pair matters.
    m.Set(netf::kDipValueA, netf::CouncilPair(d.fCandidate1, d.fCandidate2));
    m.Set(netf::kDipValueB, netf::CouncilPair(d.fVotes1, d.fVotes2));
    m.Set(netf::kDipValueC, d.fAbstentions);
    m.Set(netf::kDipWinner, d.fWinner);
    m.Set(netf::kDipCouncilTurn, d.fCouncilTurn);
    return SendNetMessage(m, kDestAll, false);
}

bool SendTradeManagerState()
{
    if (!gTradeMgr) return false;
    return SendStreamMessage(kMsgTradeMgrStream, kDestAll, [](TStream& s) { gTradeMgr->Write(s); });
}

// The content function runs twice and must write the same bytes both times, since the size limit
// is checked on the first run.
NetMessage MakeStreamMessage(uint32_t type, int32_t code, const std::function<void(TStream&)>& content)
{
    const NetMsgLayout* layout = FindNetMsgLayout(type);
    if (!layout || layout->bytes != kStreamMsgHeaderBytes) return NetMessage();
    TCountingStream counter;
    counter.Init();
    if (content) content(counter);
    const size_t size = size_t(counter.GetSize());
    if (kStreamMsgHeaderBytes + size > kNetMaxMessageBytes) return NetMessage();
    NetMessage m = MakeNetMessage(type);
    // The target and stamps must be in the header before it is copied into the block below. A code
    // that reaches nobody still builds a message, which SendNetMessage then refuses.
    if (const std::optional<uint32_t> to = NetTargetFor(code)) m.SetTo(*to);
    std::vector<uint8_t> block;
    THandleStream stream;
    stream.Init(&block, 1024);
    stream.WriteBytes(m.Bytes().data(), int32_t(m.Bytes().size()));
    if (content) content(stream);
    // Cuts the block to what was written, dropping any room the stream reserved beyond it.
    block.resize(size_t(stream.GetPosition()));
    NetMessage whole(std::move(block));
    // The copied header was made for a message without content, so its length is set again for the
    // whole.
    whole.SetLength(uint32_t(whole.Bytes().size()));
    return whole;
}

bool SendStreamMessage(uint32_t type, int32_t code, const std::function<void(TStream&)>& content)
{
    NetMessage m = MakeStreamMessage(type, code, content);
    return !m.Bytes().empty() && SendNetMessage(m, code, code == kDestAllAndLocal);
}

// The tag goes ahead of the object's own data. The lambda holds the object by reference, which is
// enough because both runs end before this returns.
bool SendTaggedEvent(uint32_t tag, const TObject& object, int32_t code)
{
    return SendStreamMessage(kMsgTaggedEvent, code, [&](TStream& s) {
        s.WriteLong(int32_t(tag));
        object.Write(s);
    });
}
