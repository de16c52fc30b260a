// The message layouts by type, the check of a received block and the bounded field accessors.
#include "net/NetMsg.h"

#include <algorithm>
#include <cstring>

#include "oslayer/Bytes.h"

namespace {

using namespace netf;

// Describes every message type as a row of field offsets in one constant table and uses that table
// to build, check and read raw byte blocks. A sender constructs a NetMessage from its layout,
// which sizes the block and writes type and length, then fills it through Set, SetText, SetBytes
// and Stamp. A receiver first runs CheckNetMessage on the bytes, which compares the header with
// the table, and then reads with Get and GetText. The accessors trust no offset: one that does not
// fit the block reads as 0 or empty and writes nothing, so a wrong field gives no error.
constexpr NetField kNoFields[] = {{"", 0, NetFieldKind::kBytes, 0}};
constexpr NetField kPlayerMaskFields[] = {kPlayerMask};
// This type carries no stamp, so its fields start with the phase code at +24 and end within the
// 36-byte fixed part; the variable content after it has no field here.
constexpr NetField kDeltaFields[] = {{"phase code", 24, NetFieldKind::kI16},
                                     {"target", kStateDeltaTarget, NetFieldKind::kU8},
                                     {"encoding", kStateDeltaEncoding, NetFieldKind::kU8}};
constexpr NetField kClaimFields[] = {kClaimSlot, kClaimTypedName, kClaimConfirmedName};
constexpr NetField kSlotRecordFields[] = {kSlotRecordSlot, kSlotRecordPlayer, kSlotRecordName, kSlotRecordShownName};
constexpr NetField kCapitalFields[] = {kPhase, kCapitalSlot, kCapitalTile, kCapitalProvinceName};
// The two name arrays are listed as raw bytes, 23 slots of 33 bytes each (759). To reach one
// country's name, pass the array through TableName, which gives a text field for that slot.
constexpr NetField kTableFields[] = {kPhase, kTableCapitals, kTableProvinceNames, kTableCountryNames, kTablePortZones};
constexpr NetField kTextFields[] = {kTextText, kTextRecipients, kTextSenderSlot};
constexpr NetField kInfoFields[] = {kInfoSeed,   kInfoFlat,       kInfoGameName, kInfoGameId,
                                    kInfoKind,   kInfoDifficulty, kInfoSetting};
constexpr NetField kDoneFields[] = {kPhase, kDoneTurn, kDoneSlot};
constexpr NetField kOwnerFields[] = {kOwnerProvince, kOwnerCountry};
constexpr NetField kNewsItemFields[] = {kNewsItemPower, kNewsItemRecord};
constexpr NetField kCashFields[] = {kCashCountry, kCashAmount};
constexpr NetField kGpFields[] = {kGpPower, kGpTreasury, kGpFigure,       kGpBanks,          kGpTable,   kGpSales,
                                  kGpPurchases, kGpCreditLimit, kGpInterestRate, kGpInterest, kGpDebtCounter};
constexpr NetField kListAddFields[] = {kListAddPower, kListAddCountry, kListAddCode};
constexpr NetField kListApplyFields[] = {kListApplyPower, kListApplyAccept, kListApplyIndex};
constexpr NetField kPolicyFields[] = {kPhase, kPolicyBank0, kPolicyBank1, kPolicyWar};
constexpr NetField kCityFields[] = {kPhase,    kCityPower, kCityTradeFigure, kCityShips, kCityStock,
                                    kCityBids, kCityBank0, kCityBank1,       kCityWar};
constexpr NetField kNoticeFields[] = {kPhase,      kNoticeBuyer,     kNoticeSeller,  kNoticeQuantity,
                                      kNoticePrice, kNoticeCommodity, kNoticeCapacity};
// Listed by offset, so the third argument stands after the fourth and fifth. Code that walks this
// list must not take the position for the argument's number.
constexpr NetField kDealFields[] = {kPhase, kDealFirst, kDealSecond, kDealFourth, kDealFifth, kDealThird, kDealSixth};
constexpr NetField kProposalFields[] = {kPhase, kProposalKind, kProposalA, kProposalB, kProposalC};
constexpr NetField kAnswerFields[] = {kPhase, kAnswerPower, kAnswerA, kAnswerB, kAnswerKind, kAnswerSide, kAnswerYes};
constexpr NetField kControlFields[] = {kControlKind, kControlValue};
constexpr NetField kNewsEventFields[] = {kNewsEventKind, kNewsEventA, kNewsEventB};
constexpr NetField kNews15Fields[] = {kNews15A, kNews15B, kNews15C};
constexpr NetField kNews17Fields[] = {kNews17A, kNews17B};
constexpr NetField kTileFields[] = {kPhase, kTileIndex, kTileRecord};
constexpr NetField kProvinceFields[] = {kPhase, kProvinceIndex, kProvinceRecord};
constexpr NetField kSlotStatusFields[] = {kSlotStatus};
// kDipWinner and kDipCouncilTurn lie inside the following block and are not listed, so
// FindNetField cannot find them by name.
constexpr NetField kDipFields[] = {kDipFirst, kDipBytes, kDipSecond, kDipValueA, kDipValueB, kDipValueC, kDipBlock};
constexpr NetField kEventFields[] = {kEventCountry, kEventA, kEventB};
constexpr NetField kKeepAliveFields[] = {kKeepAliveRequest, kKeepAliveSlot, kKeepAliveMeeting};
constexpr NetField kStateFields[] = {
    kPhase,           kStatePower,     kStateFigureA,  kStateFigureB,     kStateTreasury,    kStateFirst30,     kStateNext9,
    kStateShips,      kStateFigure32,  kStateFigure16, kStateStock,       kStateCapacities,  kStateBuildings2,
    kStateLast16,     kStateOrders,    kStatePopulation, kStatePop32,     kStatePopA,        kStatePopB,
    kStatePopC,       kStateUntrained, kStateTrained,  kStateExpert};
constexpr NetField kMinorFields[] = {kPhase, kMinorNation, kMinorWar};
// Only the phase code has a fixed place; the stream's content begins at +28 and has no fields.
constexpr NetField kStreamFields[] = {kPhase};

// C++ has no zero-length arrays, so kNoFields holds one placeholder and this span gives it length
// 0. A walk over the fields of such a type therefore never sees the placeholder.
constexpr std::span<const NetField> kNone(kNoFields, 0);

// type, name, bytes, variable, stamped, phase, fields
const NetMsgLayout kLayouts[] = {
    {kMsgPlayerMask, "kMsgPlayerMask", 28, false, true, false, kPlayerMaskFields},
    {kMsgDiplomacyDelta, "kMsgDiplomacyDelta", 36, true, false, true, kDeltaFields},
    {kMsgProceed, "kMsgProceed", 24, false, true, false, kNone},
    {kMsgClaimSlot, "kMsgClaimSlot", 92, false, true, false, kClaimFields},
    {kMsgSlotRecord, "kMsgSlotRecord", 100, false, true, false, kSlotRecordFields},
    {kMsgCapitalSite, "kMsgCapitalSite", 68, false, true, true, kCapitalFields},
    {kMsgCountryTable, "kMsgCountryTable", 1640, false, true, true, kTableFields},
    {kMsgText, "kMsgText", 284, false, true, false, kTextFields},
    {kMsgAskGameInfo, "kMsgAskGameInfo", 24, false, true, false, kNone},
    {kMsgGameInfo, "kMsgGameInfo", 104, false, true, false, kInfoFields},
    {kMsgPhaseDone, "kMsgPhaseDone", 32, false, true, true, kDoneFields},
    {kMsgProvinceOwner, "kMsgProvinceOwner", 28, false, true, false, kOwnerFields},
    {kMsgNewsItem, "kMsgNewsItem", 64, false, true, false, kNewsItemFields},
    {kMsgAddCash, "kMsgAddCash", 32, false, true, false, kCashFields},
    {kMsgGreatPowerRecord, "kMsgGreatPowerRecord", 1764, false, true, false, kGpFields},
    {kMsgPowerListAdd, "kMsgPowerListAdd", 32, false, true, false, kListAddFields},
    {kMsgPowerListApply, "kMsgPowerListApply", 32, false, true, false, kListApplyFields},
    {kMsgPolicyTables, "kMsgPolicyTables", 996, false, true, true, kPolicyFields},
    {kMsgCityState, "kMsgCityState", 280, false, true, true, kCityFields},
    {kMsgPowerNotice, "kMsgPowerNotice", 52, false, true, true, kNoticeFields},
    {kMsgTradeDeal, "kMsgTradeDeal", 40, false, true, true, kDealFields},
    {kMsgProposal, "kMsgProposal", 32, false, true, true, kProposalFields},
    {kMsgProposalAnswer, "kMsgProposalAnswer", 36, false, true, true, kAnswerFields},
    {kMsgGameControl, "kMsgGameControl", 32, false, true, false, kControlFields},
    {kMsgNewsEvent, "kMsgNewsEvent", 28, false, true, false, kNewsEventFields},
    {kMsgNewsEvent15, "kMsgNewsEvent15", 28, false, true, false, kNews15Fields},
    {kMsgNewsEvent17, "kMsgNewsEvent17", 28, false, true, false, kNews17Fields},
    {kMsgTileRecord, "kMsgTileRecord", 68, false, true, true, kTileFields},
    {kMsgProvinceRecord, "kMsgProvinceRecord", 200, false, true, true, kProvinceFields},
    {kMsgSlotStatus, "kMsgSlotStatus", 52, false, true, false, kSlotStatusFields},
    {kMsgDiplomacyTables, "kMsgDiplomacyTables", 2068, false, true, false, kDipFields},
    {kMsgCountryEvent, "kMsgCountryEvent", 36, false, true, false, kEventFields},
    {kMsgKeepAlive, "kMsgKeepAlive", 28, false, true, false, kKeepAliveFields},
    {kMsgCountryState, "kMsgCountryState", 396, false, true, true, kStateFields},
    {kMsgMinorPolicy, "kMsgMinorPolicy", 76, false, true, true, kMinorFields},
    {kMsgNavyStream, "kMsgNavyStream", 28, true, true, true, kStreamFields},
    {kMsgUnitsStream, "kMsgUnitsStream", 28, true, true, true, kStreamFields},
    {kMsgCiviliansStream, "kMsgCiviliansStream", 28, true, true, true, kStreamFields},
    {kMsgTaggedEvent, "kMsgTaggedEvent", 28, true, true, true, kStreamFields},
    {kMsgTradeMgrStream, "kMsgTradeMgrStream", 28, true, true, true, kStreamFields},
};

} // namespace

// A linear search by number, because the numbers have gaps and cannot serve as indexes. The
// pointer leads into the constant table and stays valid for the whole run.
const NetMsgLayout* FindNetMsgLayout(uint32_t type)
{
    for (const NetMsgLayout& layout : kLayouts)
        if (layout.type == type) return &layout;
    // Numbers in a gap, such as 4 or 27, end here just like those above 50.
    return nullptr;
}

std::span<const NetMsgLayout> AllNetMsgLayouts() { return kLayouts; }

// The name must match exactly, and only the fields listed in this layout are searched.
const NetField* FindNetField(const NetMsgLayout& layout, std::string_view name)
{
    for (const NetField& f : layout.fields)
        if (name == f.name) return &f;
    return nullptr;
}

NetMsgCheck CheckNetMessage(std::span<const uint8_t> bytes)
{
    // This must come first: the reads of the length at +12 and the type at +0 below need all 16
    // header bytes.
    if (bytes.size() < kNetMsgHeaderBytes) return NetMsgCheck::kTooShort;
    if (bytes.size() > kNetMaxMessageBytes) return NetMsgCheck::kTooLong;
    // Tested before the type, so a block with both a wrong length and an unknown type reports
    // kLengthMismatch.
    if (os::LoadU32LE(bytes.data() + kNetHeaderLength) != bytes.size()) return NetMsgCheck::kLengthMismatch;
    const NetMsgLayout* layout = FindNetMsgLayout(os::LoadU32LE(bytes.data() + kNetHeaderType));
    if (!layout) return NetMsgCheck::kUnknownType;
    // A variable type needs only its fixed part, so a stream of exactly 28 bytes with no content
    // passes; 27 bytes is too short.
    if (layout->variable) return bytes.size() < layout->bytes ? NetMsgCheck::kTooShort : NetMsgCheck::kOk;
    return bytes.size() == layout->bytes ? NetMsgCheck::kOk : NetMsgCheck::kWrongLength;
}

// All bytes start at 0, so until SetTo is called the destination reads as kNetToAll. contentBytes
// counts only for variable types: a stream with 100 bytes of content gets 128 bytes, a fixed type
// ignores the number. The stamp is not written here, even for stamped types.
NetMessage::NetMessage(const NetMsgLayout& layout, size_t contentBytes)
    : fBytes(layout.bytes + (layout.variable ? contentBytes : 0), 0)
{
    SetU32At(kNetHeaderType, layout.type);
    // The length is fixed at this moment; code that later resizes Bytes() must call SetLength
    // again or CheckNetMessage reports a mismatch.
    SetLength(uint32_t(fBytes.size()));
}

// Does not look at the layout's stamped flag, so the caller must leave it out for
// kMsgDiplomacyDelta. Slot -1 is stored as 0xFF and SenderSlot() turns it back into -1.
void NetMessage::Stamp(int32_t senderSlot)
{
    SetU32At(kNetStampTag, kNetStampTagValue);
    SetU8At(kNetStampSlot, uint8_t(int8_t(senderSlot)));
}

uint16_t NetMessage::U16At(size_t offset) const
{
    // Both bytes must fit; a read that straddles the end gives 0 rather than half a value.
    return offset + 2 <= fBytes.size() ? os::LoadU16LE(fBytes.data() + offset) : 0;
}

uint32_t NetMessage::U32At(size_t offset) const
{
    return offset + 4 <= fBytes.size() ? os::LoadU32LE(fBytes.data() + offset) : 0;
}

void NetMessage::SetU8At(size_t offset, uint8_t v)
{
    if (offset < fBytes.size()) fBytes[offset] = v;
}

void NetMessage::SetI16At(size_t offset, int16_t v)
{
    if (offset + 2 <= fBytes.size()) os::StoreU16LE(fBytes.data() + offset, uint16_t(v));
}

void NetMessage::SetU32At(size_t offset, uint32_t v)
{
    // All or nothing: in a 28-byte message a write at +24 lands, one at +26 is dropped whole.
    if (offset + 4 <= fBytes.size()) os::StoreU32LE(fBytes.data() + offset, v);
}

int32_t NetMessage::Get(const NetField& field, size_t index) const
{
    // Bounded by the field's own count and not just the message, so a large index cannot read into
    // the next field.
    if (index >= field.count) return 0;
    // Element 23 of kGpBanks, for example, lies at 36 + 23 * 2 = 82.
    const size_t at = field.offset + index * field.ElementBytes();
    switch (field.kind) {
    case NetFieldKind::kI8: return int8_t(U8At(at));
    case NetFieldKind::kU16: return U16At(at);
    case NetFieldKind::kI16: return int16_t(U16At(at));
    case NetFieldKind::kU32:
    // An unsigned value above 0x7FFFFFFF comes back negative; cast it to uint32_t to recover it,
    // as for a player id.
    case NetFieldKind::kI32: return int32_t(U32At(at));
    // kU8, kText and kBytes all give one unsigned byte, 0 to 255.
    default: return U8At(at);
    }
}

// The value is int64_t so that the full ranges of uint32_t and int32_t both fit.
void NetMessage::Set(const NetField& field, int64_t value, size_t index)
{
    if (index >= field.count) return;
    const size_t at = field.offset + index * field.ElementBytes();
    // Only the width matters here, since signed and unsigned values store the same low bits.
    // Nothing is clamped: 70000 in a 16-bit field becomes 4464.
    switch (field.ElementBytes()) {
    case 2: SetI16At(at, int16_t(uint16_t(value))); break;
    case 4: SetU32At(at, uint32_t(value)); break;
    default: SetU8At(at, uint8_t(value)); break;
    }
}

std::string NetMessage::GetText(const NetField& field) const
{
    if (field.count == 0 || field.offset >= fBytes.size()) return {};
    // The buffer's last byte is never taken as text, so a 33-byte name without a terminator gives
    // at most 32 characters. The second bound keeps the read inside a block that ends within the
    // field.
    const size_t room = std::min<size_t>(field.count - 1, fBytes.size() - field.offset);
    const char* from = reinterpret_cast<const char*>(fBytes.data() + field.offset);
    return std::string(from, strnlen(from, room));
}

void NetMessage::SetText(const NetField& field, std::string_view text)
{
    // Stricter than GetText: the whole buffer must fit, or nothing is written.
    if (field.count == 0 || field.End() > fBytes.size()) return;
    uint8_t* to = fBytes.data() + field.offset;
    // Clearing first removes the rest of a longer earlier text and leaves the terminator in place,
    // since the copy below stops one byte short.
    std::memset(to, 0, field.count);
    const size_t n = std::min<size_t>(text.size(), field.count - 1);
    std::memcpy(to, text.data(), n);
    // A zero inside the text ends it, as on every receiver.
}

void NetMessage::SetBytes(size_t offset, std::span<const uint8_t> bytes)
{
    // Written as a subtraction after the offset test so that the sum of offset and size cannot
    // wrap. The block never grows, so room for content must be reserved in the constructor.
    if (offset > fBytes.size() || bytes.size() > fBytes.size() - offset) return;
    std::memcpy(fBytes.data() + offset, bytes.data(), bytes.size());
}
