// The network messages: the common header and stamp, the destination codes, the fifty type numbers and,
// for every type the game sends, its length and each field at its byte offset. Messages are flat byte
// blocks read and written field by field (little-endian), never by copying a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum NetMsgType : uint32_t {
    kMsgPlayerMask = 1,
    kMsgDiplomacyDelta = 2,
    kMsgProceed = 3,
    kMsgClaimSlot = 8,
    kMsgSlotRecord = 9,
    kMsgCapitalSite = 10,
    kMsgCountryTable = 11,
    kMsgText = 12,
    kMsgAskGameInfo = 13,
    kMsgGameInfo = 14,
    kMsgPhaseDone = 15,
    kMsgProvinceOwner = 18,
    kMsgNewsItem = 19,
    kMsgAddCash = 20,
    kMsgGreatPowerRecord = 21,
    kMsgPowerListAdd = 22,
    kMsgPowerListApply = 23,
    kMsgPolicyTables = 24,
    kMsgCityState = 25,
    kMsgPowerNotice = 26,
    kMsgTradeDeal = 28,
    kMsgProposal = 29,
    kMsgProposalAnswer = 30,
    kMsgGameControl = 31,
    kMsgNewsEvent = 32,
    kMsgNewsEvent15 = 33,
    kMsgNewsEvent17 = 34,
    kMsgTileRecord = 35,
    kMsgProvinceRecord = 36,
    kMsgSlotStatus = 37,
    kMsgDiplomacyTables = 38,
    kMsgCountryEvent = 39,
    kMsgKeepAlive = 43,
    kMsgCountryState = 44,
    kMsgMinorPolicy = 45,
    kMsgNavyStream = 46,
    kMsgUnitsStream = 47,
    kMsgCiviliansStream = 48,
    kMsgTaggedEvent = 49,
    kMsgTradeMgrStream = 50,
};
constexpr uint32_t kNetMsgFirstType = 1;
constexpr uint32_t kNetMsgLastType = 50;

// NetMsgHeaderRec, 16 bytes at +0 of every message.
constexpr size_t kNetHeaderType = 0;
constexpr size_t kNetHeaderFrom = 4;   // the sending machine's player id; the transport fills it
constexpr size_t kNetHeaderTo = 8;     // 0 every other machine, 0xFFFFFFFF the host, else one player id
constexpr size_t kNetHeaderLength = 12; // total bytes, header included
constexpr size_t kNetMsgHeaderBytes = 16;
// NetMsgStampRec, 8 bytes at +16 of every message but kMsgDiplomacyDelta.
constexpr size_t kNetStampTag = 16;    // the four-character code 'time'
constexpr size_t kNetStampSlot = 20;   // i8: the sender's great power, -1 none
constexpr size_t kNetMsgPayload = 24;
constexpr size_t kNetPhaseCode = 24;   // i16 of the phase-stamped types
constexpr uint32_t kNetStampTagValue = 0x74696D65; // 'time'
constexpr uint32_t kNetToHost = 0xFFFFFFFFu;
constexpr uint32_t kNetToAll = 0;
// StreamMsgHeaderRec: header, stamp, i16 phase code, 2 bytes; the content from +28.
constexpr size_t kStreamMsgHeaderBytes = 28;
// StateDeltaRec in front of kMsgDiplomacyDelta: no stamp; phase code +24, target +32, encoding +33.
constexpr size_t kStateDeltaTarget = 32;
constexpr size_t kStateDeltaEncoding = 33;
constexpr size_t kStateDeltaHeaderBytes = 36;

// Destination codes of the senders; 0-6 name a player slot.
enum NetDest : int32_t {
    kDestAllAndLocal = -3,
    kDestAll = -2,
    kDestHost = -1,
};

// A field of a message: where it sits, how wide one element is, how many there are.
enum class NetFieldKind : uint8_t { kU8, kI8, kU16, kI16, kU32, kI32, kText, kBytes };
struct NetField {
    const char* name;
    uint16_t offset;
    NetFieldKind kind;
    uint16_t count = 1; // elements (a text: the buffer's bytes, terminator included)

    constexpr size_t ElementBytes() const
    {
        switch (kind) {
        case NetFieldKind::kU16:
        case NetFieldKind::kI16: return 2;
        case NetFieldKind::kU32:
        case NetFieldKind::kI32: return 4;
        default: return 1;
        }
    }
    constexpr size_t Bytes() const { return ElementBytes() * count; }
    constexpr size_t End() const { return offset + Bytes(); }
};

// One message type as it goes on the wire.
struct NetMsgLayout {
    uint32_t type;
    const char* name;
    uint32_t bytes;  // total length; for the variable types the fixed part in front
    bool variable;   // diplomacy delta and stream messages: the length is bytes plus their content
    bool stamped;    // NetMsgStampRec at +16
    bool phase;      // phase code at +24
    std::span<const NetField> fields; // payload fields, by offset
};

// The layout of a type, or null for a reserved or unknown type.
const NetMsgLayout* FindNetMsgLayout(uint32_t type);
std::span<const NetMsgLayout> AllNetMsgLayouts();
// A field of a layout by name, or null.
const NetField* FindNetField(const NetMsgLayout& layout, std::string_view name);

// Longest message the game sends or takes: the session service bounds a message at 1 MiB.
constexpr size_t kNetMaxMessageBytes = 1 << 20;

// Why a received block is not a message the game can act on.
enum class NetMsgCheck {
    kOk,
    kTooShort,        // shorter than the header (or the stream or delta header of its type)
    kLengthMismatch,  // the header's length is not the block's size
    kUnknownType,     // outside 1-50, or a reserved number
    kWrongLength,     // a fixed-size type of another length
    kTooLong,         // over kNetMaxMessageBytes
};
NetMsgCheck CheckNetMessage(std::span<const uint8_t> bytes);

// A message being built or read: the bytes and bounded accessors by field. An index or a field outside
// the message reads as 0 and writes nothing.
class NetMessage {
public:
    NetMessage() = default;
    // A fresh fixed-size message of a type: header cleared, type and length set.
    explicit NetMessage(const NetMsgLayout& layout, size_t contentBytes = 0);
    explicit NetMessage(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}

    uint32_t Type() const { return U32At(kNetHeaderType); }
    uint32_t From() const { return U32At(kNetHeaderFrom); }
    uint32_t To() const { return U32At(kNetHeaderTo); }
    uint32_t Length() const { return U32At(kNetHeaderLength); }
    void SetFrom(uint32_t id) { SetU32At(kNetHeaderFrom, id); }
    void SetTo(uint32_t id) { SetU32At(kNetHeaderTo, id); }
    void SetLength(uint32_t length) { SetU32At(kNetHeaderLength, length); }
    // 'time' and the sender's great power (NetMsgStampRec::Fill).
    void Stamp(int32_t senderSlot);
    int8_t SenderSlot() const { return int8_t(U8At(kNetStampSlot)); }
    // The phase code at +24 (StampPhaseCode).
    void StampPhase(int16_t phaseCode) { SetI16At(kNetPhaseCode, phaseCode); }
    int16_t PhaseCode() const { return int16_t(U16At(kNetPhaseCode)); }

    int32_t Get(const NetField& field, size_t index = 0) const;
    void Set(const NetField& field, int64_t value, size_t index = 0);
    // Up to the terminator or the buffer's end less one byte.
    std::string GetText(const NetField& field) const;
    // Cut to the buffer less one byte and always terminated; the rest of the buffer is cleared.
    void SetText(const NetField& field, std::string_view text);
    void SetBytes(size_t offset, std::span<const uint8_t> bytes);

    uint8_t U8At(size_t offset) const { return offset < fBytes.size() ? fBytes[offset] : 0; }
    uint16_t U16At(size_t offset) const;
    uint32_t U32At(size_t offset) const;
    void SetU8At(size_t offset, uint8_t v);
    void SetI16At(size_t offset, int16_t v);
    void SetU32At(size_t offset, uint32_t v);

    std::vector<uint8_t>& Bytes() { return fBytes; }
    const std::vector<uint8_t>& Bytes() const { return fBytes; }

private:
    std::vector<uint8_t> fBytes;
};

// The fields the builders and readers name, by type. Offsets are bytes from the message's start.
namespace netf {
// 1 kMsgPlayerMask
constexpr NetField kPlayerMask{"player mask", 24, NetFieldKind::kU32};
// 8 kMsgClaimSlot
constexpr NetField kClaimSlot{"slot", 24, NetFieldKind::kI8};
constexpr NetField kClaimTypedName{"typed name", 25, NetFieldKind::kText, 33};
constexpr NetField kClaimConfirmedName{"confirmed name", 58, NetFieldKind::kText, 33};
// 9 kMsgSlotRecord
constexpr NetField kSlotRecordSlot{"slot", 24, NetFieldKind::kI8};
constexpr NetField kSlotRecordPlayer{"player id", 28, NetFieldKind::kU32};
constexpr NetField kSlotRecordName{"name", 32, NetFieldKind::kText, 33};
constexpr NetField kSlotRecordShownName{"shown name", 65, NetFieldKind::kText, 33};
// 10 kMsgCapitalSite
constexpr NetField kCapitalSlot{"slot", 28, NetFieldKind::kI8};
constexpr NetField kCapitalTile{"capital tile", 30, NetFieldKind::kI16};
constexpr NetField kCapitalProvinceName{"province name", 32, NetFieldKind::kText, 33};
// 11 kMsgCountryTable
constexpr NetField kTableCapitals{"capital tiles", 28, NetFieldKind::kI16, 23};
constexpr NetField kTableProvinceNames{"capital province names", 74, NetFieldKind::kBytes, 759};
constexpr NetField kTableCountryNames{"country names", 833, NetFieldKind::kBytes, 759};
constexpr NetField kTablePortZones{"port zones", 1592, NetFieldKind::kI16, 23};
constexpr size_t kTableNameSlot = 33;
// Country c's name slot in one of the table's two name arrays.
constexpr NetField TableName(const NetField& names, size_t c)
{
    return {names.name, uint16_t(names.offset + c * kTableNameSlot), NetFieldKind::kText, uint16_t(kTableNameSlot)};
}
// 12 kMsgText
constexpr NetField kTextText{"text", 24, NetFieldKind::kText, 256};
constexpr NetField kTextRecipients{"recipients mask", 280, NetFieldKind::kU8};
constexpr NetField kTextSenderSlot{"sender slot", 281, NetFieldKind::kI8};
// 14 kMsgGameInfo
constexpr NetField kInfoSeed{"map seed", 24, NetFieldKind::kText, 33};
constexpr NetField kInfoFlat{"flat map", 57, NetFieldKind::kU8};
constexpr NetField kInfoGameName{"game name", 58, NetFieldKind::kText, 33};
constexpr NetField kInfoGameId{"game id", 92, NetFieldKind::kU32};
constexpr NetField kInfoKind{"game kind", 96, NetFieldKind::kU32};
constexpr NetField kInfoDifficulty{"difficulty", 100, NetFieldKind::kI8};
constexpr NetField kInfoSetting{"setting byte", 101, NetFieldKind::kU8};
// 15 kMsgPhaseDone (the turn sits in bytes the layout leaves unused: this game's own, see
// docs/network-protocol.md)
constexpr NetField kDoneTurn{"turn", 26, NetFieldKind::kI16};
constexpr NetField kDoneSlot{"slot", 28, NetFieldKind::kI16};
// 18 kMsgProvinceOwner
constexpr NetField kOwnerProvince{"province", 24, NetFieldKind::kI16};
constexpr NetField kOwnerCountry{"owner", 26, NetFieldKind::kI16};
// 19 kMsgNewsItem
constexpr NetField kNewsItemPower{"great power", 24, NetFieldKind::kI16};
constexpr NetField kNewsItemRecord{"news record", 28, NetFieldKind::kBytes, 36};
// 20 kMsgAddCash
constexpr NetField kCashCountry{"country", 24, NetFieldKind::kI16};
constexpr NetField kCashAmount{"amount", 28, NetFieldKind::kI32};
// 21 kMsgGreatPowerRecord
constexpr NetField kGpPower{"great power", 24, NetFieldKind::kI16};
constexpr NetField kGpTreasury{"treasury", 28, NetFieldKind::kI32};
constexpr NetField kGpFigure{"figure after trade figures", 32, NetFieldKind::kI32};
constexpr NetField kGpBanks{"banks 2-6", 36, NetFieldKind::kI16, 5 * 23};
constexpr NetField kGpTable{"16 x 23 table", 268, NetFieldKind::kI32, 16 * 23};
constexpr NetField kGpSales{"sales total", 1740, NetFieldKind::kI32};
constexpr NetField kGpPurchases{"purchase total", 1744, NetFieldKind::kI32};
constexpr NetField kGpCreditLimit{"credit limit", 1748, NetFieldKind::kI32};
constexpr NetField kGpInterestRate{"interest rate", 1752, NetFieldKind::kU8};
constexpr NetField kGpInterest{"interest", 1756, NetFieldKind::kI32};
constexpr NetField kGpDebtCounter{"debt counter", 1760, NetFieldKind::kU8};
// 22 kMsgPowerListAdd
constexpr NetField kListAddPower{"great power", 24, NetFieldKind::kI16};
constexpr NetField kListAddCountry{"country", 26, NetFieldKind::kI16};
constexpr NetField kListAddCode{"offer code", 28, NetFieldKind::kI16};
// 23 kMsgPowerListApply
constexpr NetField kListApplyPower{"great power", 24, NetFieldKind::kI16};
constexpr NetField kListApplyAccept{"accept", 26, NetFieldKind::kU8};
constexpr NetField kListApplyIndex{"index", 28, NetFieldKind::kI16};
// 24 kMsgPolicyTables
constexpr NetField kPolicyBank0{"bank 0", 28, NetFieldKind::kI16, 7 * 23};
constexpr NetField kPolicyBank1{"bank 1", 350, NetFieldKind::kI16, 7 * 23};
constexpr NetField kPolicyWar{"war states", 672, NetFieldKind::kI16, 7 * 23};
// 25 kMsgCityState
constexpr NetField kCityPower{"great power", 28, NetFieldKind::kI16};
constexpr NetField kCityTradeFigure{"trade figure", 30, NetFieldKind::kI16};
constexpr NetField kCityShips{"ship counts", 32, NetFieldKind::kI16, 14};
constexpr NetField kCityStock{"stock", 60, NetFieldKind::kI16, 23};
constexpr NetField kCityBids{"trade bids", 106, NetFieldKind::kI16, 17};
constexpr NetField kCityBank0{"bank 0", 140, NetFieldKind::kI16, 23};
constexpr NetField kCityBank1{"bank 1", 186, NetFieldKind::kI16, 23};
constexpr NetField kCityWar{"war states", 232, NetFieldKind::kI16, 23};
// 26 kMsgPowerNotice
constexpr NetField kNoticeBuyer{"buyer", 28, NetFieldKind::kI16};
constexpr NetField kNoticeSeller{"seller", 30, NetFieldKind::kI16};
constexpr NetField kNoticeQuantity{"quantity", 32, NetFieldKind::kI16};
constexpr NetField kNoticePrice{"price", 34, NetFieldKind::kI16};
constexpr NetField kNoticeCommodity{"commodity", 36, NetFieldKind::kI16};
constexpr NetField kNoticeCapacity{"free merchant capacity", 38, NetFieldKind::kI16, 7};
// 28 kMsgTradeDeal: the deal's third argument comes after its fourth and fifth.
constexpr NetField kDealFirst{"first", 28, NetFieldKind::kI16};
constexpr NetField kDealSecond{"second", 30, NetFieldKind::kI16};
constexpr NetField kDealFourth{"fourth", 32, NetFieldKind::kI16};
constexpr NetField kDealFifth{"fifth", 34, NetFieldKind::kI16};
constexpr NetField kDealThird{"third", 36, NetFieldKind::kI16};
constexpr NetField kDealSixth{"sixth", 38, NetFieldKind::kU8};
// 29 kMsgProposal
constexpr NetField kProposalKind{"kind", 28, NetFieldKind::kU8};
constexpr NetField kProposalA{"first", 29, NetFieldKind::kI8};
constexpr NetField kProposalB{"second", 30, NetFieldKind::kI8};
constexpr NetField kProposalC{"third", 31, NetFieldKind::kI8};
// 30 kMsgProposalAnswer
constexpr NetField kAnswerPower{"answering power", 28, NetFieldKind::kI8};
constexpr NetField kAnswerA{"first", 29, NetFieldKind::kI8};
constexpr NetField kAnswerB{"second", 30, NetFieldKind::kI8};
constexpr NetField kAnswerKind{"kind", 31, NetFieldKind::kU8};
constexpr NetField kAnswerSide{"side", 32, NetFieldKind::kI8};
constexpr NetField kAnswerYes{"yes", 33, NetFieldKind::kU8};
// 31 kMsgGameControl
constexpr NetField kControlKind{"kind", 24, NetFieldKind::kU32};
constexpr NetField kControlValue{"value", 28, NetFieldKind::kI32};
// 32 kMsgNewsEvent
constexpr NetField kNewsEventKind{"kind", 24, NetFieldKind::kI16};
constexpr NetField kNewsEventA{"first", 26, NetFieldKind::kI8};
constexpr NetField kNewsEventB{"second", 27, NetFieldKind::kI8};
// 33 kMsgNewsEvent15
constexpr NetField kNews15A{"first", 24, NetFieldKind::kI8};
constexpr NetField kNews15B{"second", 25, NetFieldKind::kI8};
constexpr NetField kNews15C{"third", 26, NetFieldKind::kI8};
// 34 kMsgNewsEvent17
constexpr NetField kNews17A{"first", 24, NetFieldKind::kI8};
constexpr NetField kNews17B{"second", 26, NetFieldKind::kI16};
// 35 kMsgTileRecord
constexpr NetField kTileIndex{"tile", 28, NetFieldKind::kI16};
constexpr NetField kTileRecord{"tile record", 32, NetFieldKind::kBytes, 36};
// 36 kMsgProvinceRecord
constexpr NetField kProvinceIndex{"province", 28, NetFieldKind::kI16};
constexpr NetField kProvinceRecord{"province record", 32, NetFieldKind::kBytes, 164};
// 37 kMsgSlotStatus
constexpr NetField kSlotStatus{"status words", 24, NetFieldKind::kU32, 7};
// 38 kMsgDiplomacyTables
constexpr NetField kDipFirst{"first province table", 24, NetFieldKind::kI16, 384};
constexpr NetField kDipBytes{"province byte table", 792, NetFieldKind::kU8, 384};
constexpr NetField kDipSecond{"second province table", 1176, NetFieldKind::kI16, 384};
constexpr NetField kDipValueA{"value a", 1944, NetFieldKind::kI32};
constexpr NetField kDipValueB{"value b", 1948, NetFieldKind::kI32};
constexpr NetField kDipValueC{"value c", 1952, NetFieldKind::kI16};
constexpr NetField kDipBlock{"following block", 1956, NetFieldKind::kBytes, 112};
// The following block holds the council's winner and the turn of its last vote; the rest is 0.
constexpr NetField kDipWinner{"council winner", 1956, NetFieldKind::kI16};
constexpr NetField kDipCouncilTurn{"council turn", 1958, NetFieldKind::kI16};
// Value a holds the two candidates of the last vote, value b their votes: the first in the low half.
constexpr int32_t CouncilPair(int16_t first, int16_t second) { return int32_t(uint32_t(uint16_t(first)) | (uint32_t(uint16_t(second)) << 16)); }
constexpr int16_t CouncilFirst(int32_t pair) { return int16_t(uint32_t(pair) & 0xFFFF); }
constexpr int16_t CouncilSecond(int32_t pair) { return int16_t(uint32_t(pair) >> 16); }
// 39 kMsgCountryEvent
constexpr NetField kEventCountry{"country", 24, NetFieldKind::kI32};
constexpr NetField kEventA{"first", 28, NetFieldKind::kI32};
constexpr NetField kEventB{"second", 32, NetFieldKind::kI32};
// 43 kMsgKeepAlive
constexpr NetField kKeepAliveRequest{"request", 24, NetFieldKind::kU8};
constexpr NetField kKeepAliveSlot{"sender power", 25, NetFieldKind::kI8};
// An answer's meeting, in a byte the layout leaves unused (this game's own, see docs/network-protocol.md): the
// phase code of the meeting whose part the answering machine has sent and whose word it now awaits, 0 while its
// player still plays.
constexpr NetField kKeepAliveMeeting{"meeting", 26, NetFieldKind::kU8};
// 44 kMsgCountryState
constexpr NetField kStatePower{"great power", 28, NetFieldKind::kI16};
constexpr NetField kStateFigureA{"figure a", 32, NetFieldKind::kI32};
constexpr NetField kStateFigureB{"figure b", 36, NetFieldKind::kI32};
// The sending power's treasury, in bytes the layout leaves unused (this game's own, see docs/network-protocol.md):
// a client reckons its own power's money alone and tells the host with each country state.
constexpr NetField kStateTreasury{"treasury", 40, NetFieldKind::kI32};
constexpr NetField kStateFirst30{"first 30 figures", 46, NetFieldKind::kI16, 30};
constexpr NetField kStateNext9{"next 9 figures", 106, NetFieldKind::kI16, 9};
constexpr NetField kStateShips{"ship counts", 124, NetFieldKind::kI16, 14};
constexpr NetField kStateFigure32{"32-bit figure", 152, NetFieldKind::kI32};
constexpr NetField kStateFigure16{"16-bit figure", 156, NetFieldKind::kI16};
constexpr NetField kStateStock{"stock", 158, NetFieldKind::kI16, 23};
constexpr NetField kStateCapacities{"building capacities", 204, NetFieldKind::kI16, 16};
constexpr NetField kStateBuildings2{"second building array", 236, NetFieldKind::kI16, 16};
constexpr NetField kStateLast16{"last 16-bit figure", 268, NetFieldKind::kI16};
constexpr NetField kStateOrders{"order amounts", 272, NetFieldKind::kI32, 23};
constexpr NetField kStatePopulation{"population", 364, NetFieldKind::kI16};
constexpr NetField kStatePop32{"population figure", 368, NetFieldKind::kI32};
constexpr NetField kStatePopA{"population a", 372, NetFieldKind::kI16};
constexpr NetField kStatePopB{"population b", 374, NetFieldKind::kI16};
constexpr NetField kStatePopC{"population c", 376, NetFieldKind::kI16};
constexpr NetField kStateUntrained{"untrained", 378, NetFieldKind::kI16, 3};
constexpr NetField kStateTrained{"trained", 384, NetFieldKind::kI16, 3};
constexpr NetField kStateExpert{"expert", 390, NetFieldKind::kI16, 3};
// 45 kMsgMinorPolicy
constexpr NetField kMinorNation{"minor nation", 28, NetFieldKind::kI16};
constexpr NetField kMinorWar{"war states", 30, NetFieldKind::kI16, 23};
// The phase code, shared by every phase-stamped type.
constexpr NetField kPhase{"phase code", 24, NetFieldKind::kI16};
} // namespace netf
