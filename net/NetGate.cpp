// The gate in front of the dispatcher: length, role, sender binding and value ranges by type.
#include "net/NetGate.h"

#include <bit>
#include <cmath>

#include "net/TMultiplayerMgr.h"
#include "world/WorldHelpers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/industry/UCommodity.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

namespace {

using os::MakeFourCC;

// A machine without a seat may ask for its seat back ('repo') and answer the host's question about it ('resp').
bool IsSeatControl(uint32_t kind) { return kind == MakeFourCC("repo") || kind == MakeFourCC("resp"); }

// Says which side a message type may come from. CheckIncomingMessage turns this into a role test,
// and kEither still carries further limits there when the sender is a client.
enum class Origin { kHost, kClientToHost, kEither };

// Sorts each type by allowed sender. The default is the strict side: a type not listed here is
// accepted from the host only, so a new type that clients send must be added to one of the two
// lists or it ends as kWrongRole.
Origin OriginOf(uint32_t type)
{
    switch (type) {
    case kMsgClaimSlot:
    case kMsgCapitalSite:
    case kMsgAskGameInfo:
    case kMsgPhaseDone:
    case kMsgPowerListApply:
    case kMsgProposalAnswer: return Origin::kClientToHost;
    case kMsgSlotRecord:
    case kMsgText:
    case kMsgCityState:
    case kMsgTradeDeal:
    case kMsgGameControl:
    case kMsgSlotStatus:
    case kMsgKeepAlive:
    case kMsgCountryState:
    case kMsgNavyStream:
    case kMsgUnitsStream:
    case kMsgCiviliansStream: return Origin::kEither;
    default: return Origin::kHost;
    }
}

// Both ends are inclusive, which is why the helpers below pass the count minus one. A value equal
// to the count is already out of range, and so is -1 unless a caller sets low to -1.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }
bool IsCountry(int v) { return InRange(v, 0, kNumCountries - 1); }
bool IsPower(int v) { return InRange(v, 0, kNumGreatPowers - 1); }
bool IsTile(int v) { return InRange(v, 0, kNumTiles - 1); }
bool IsProvince(int v) { return InRange(v, 0, kNumProvinces - 1); }
bool IsCommodity(int v) { return InRange(v, 0, kNumCommodities - 1); }

// Checks every element of an array field against the fixed set in IsTradePolicyValue. One bad
// entry rejects the whole message; a field with a count of zero passes.
bool AllPolicies(const NetMessage& m, const NetField& f)
{
    for (size_t i = 0; i < f.count; ++i)
        if (!IsTradePolicyValue(m.Get(f, i))) return false;
    return true;
}

bool AllAtLeastZero(const NetMessage& m, const NetField& f)
{
    for (size_t i = 0; i < f.count; ++i)
        if (m.Get(f, i) < 0) return false;
    return true;
}

// Values of the fixed types; the binding to the sender's slot is checked apart.
bool ValuesInRange(const NetMessage& m)
{
    // Relies on the length check having run, since the cases read fields straight from the
    // message. It judges the values alone, whoever sent them, so it applies to the host's messages
    // too.
    switch (m.Type()) {
    // Only the low seven bits may be set: 127 passes and 128 fails. The unsigned cast makes a
    // negative value show its high bits, so it fails as well.
    case kMsgPlayerMask: return (uint32_t(m.Get(netf::kPlayerMask)) & ~0x7Fu) == 0;
    case kMsgClaimSlot: return InRange(m.Get(netf::kClaimSlot), -1, kNumSlots - 1);
    case kMsgSlotRecord: {
        const int s = m.Get(netf::kSlotRecordSlot);
        // -13 is accepted beside the real slots because it is the one value a client may put here;
        // BoundToSender and SeatlessMaySend both insist on it. A real slot number therefore gets
        // through only from the host.
        return s == -13 || InRange(s, 0, kNumSlots - 1);
    }
    case kMsgCapitalSite: return IsPower(m.Get(netf::kCapitalSlot)) && IsTile(m.Get(netf::kCapitalTile));
    case kMsgCountryTable:
        for (size_t c = 0; c < kNumCountries; ++c) {
            const int tile = m.Get(netf::kTableCapitals, c);
            // -1 is allowed in place of a capital tile, so a country without one does not fail the
            // whole table.
            if (tile != -1 && !IsTile(tile)) return false;
            if (!InRange(m.Get(netf::kTablePortZones, c), -1, 255)) return false;
        }
        return true;
    case kMsgText: return InRange(m.Get(netf::kTextSenderSlot), -1, kNumSlots - 1);
    // Five levels, 0 the easiest.
    case kMsgGameInfo: return InRange(m.Get(netf::kInfoDifficulty), 0, 4) && m.Get(netf::kInfoFlat) <= 1;
    case kMsgPhaseDone: return IsPower(m.Get(netf::kDoneSlot));
    case kMsgProvinceOwner: return IsProvince(m.Get(netf::kOwnerProvince)) && IsCountry(m.Get(netf::kOwnerCountry));
    case kMsgNewsItem: return IsPower(m.Get(netf::kNewsItemPower));
    case kMsgAddCash: return IsCountry(m.Get(netf::kCashCountry));
    case kMsgGreatPowerRecord: return IsPower(m.Get(netf::kGpPower));
    case kMsgPowerListAdd:
        return IsPower(m.Get(netf::kListAddPower)) && IsCountry(m.Get(netf::kListAddCountry)) &&
               InRange(m.Get(netf::kListAddCode), 301, 308);
    case kMsgPowerListApply:
        return IsPower(m.Get(netf::kListApplyPower)) && m.Get(netf::kListApplyAccept) <= 1 &&
               m.Get(netf::kListApplyIndex) >= 0;
    case kMsgPolicyTables: return AllPolicies(m, netf::kPolicyWar);
    case kMsgCityState:
        return IsPower(m.Get(netf::kCityPower)) && AllPolicies(m, netf::kCityWar) &&
               AllAtLeastZero(m, netf::kCityShips) && AllAtLeastZero(m, netf::kCityStock);
    case kMsgPowerNotice:
        return IsPower(m.Get(netf::kNoticeBuyer)) && IsCountry(m.Get(netf::kNoticeSeller)) &&
               IsCommodity(m.Get(netf::kNoticeCommodity)) && m.Get(netf::kNoticeQuantity) >= 0 &&
               m.Get(netf::kNoticePrice) >= 0 && AllAtLeastZero(m, netf::kNoticeCapacity);
    case kMsgTradeDeal:
        return IsCountry(m.Get(netf::kDealFirst)) && IsCountry(m.Get(netf::kDealSecond)) &&
               m.Get(netf::kDealThird) >= 0 && m.Get(netf::kDealFourth) >= 0 && IsCommodity(m.Get(netf::kDealFifth)) &&
               m.Get(netf::kDealSixth) <= 1;
    case kMsgProposal: {
        const int kind = m.Get(netf::kProposalKind);
        // The kind decides which fields count. For 'a' the third field must be 0 or 1; for 'i' it
        // is not looked at, so it may hold anything.
        if (kind != 'i' && kind != 'a') return false;
        return IsCountry(m.Get(netf::kProposalA)) && IsCountry(m.Get(netf::kProposalB)) &&
               (kind == 'i' || InRange(m.Get(netf::kProposalC), 0, 1));
    }
    case kMsgProposalAnswer: {
        const int kind = m.Get(netf::kAnswerKind);
        if (kind != 'i' && kind != 'a') return false;
        return IsPower(m.Get(netf::kAnswerPower)) && IsCountry(m.Get(netf::kAnswerA)) &&
               IsCountry(m.Get(netf::kAnswerB)) && InRange(m.Get(netf::kAnswerSide), 0, 1) &&
               m.Get(netf::kAnswerYes) <= 1;
    }
    case kMsgGameControl: {
        const uint32_t kind = uint32_t(m.Get(netf::kControlKind));
        const int value = m.Get(netf::kControlValue);
        // Two values share one word, the country in the high half and the policy in the low half:
        // 0x0003005F is country 3 with policy 95. A negative word stays negative after the shift
        // and fails IsCountry.
        if (kind == MakeFourCC("trad"))
            return IsCountry(value >> 16) && IsTradePolicyValue(value & 0xFFFF);
        if (kind == MakeFourCC("dehu") || kind == MakeFourCC("lose") || kind == MakeFourCC("abdi")) return IsPower(value);
        // The power handed over, and why.
        if (kind == MakeFourCC("aced")) return IsPower(value & 0xFF) && InRange(value >> 8, 0, kLastHandOverReason);
        if (kind == MakeFourCC("lost")) return IsPower(value & 0xFF);
        if (kind == MakeFourCC("name")) return value == -1 || InRange(value, 0, kNumSlots - 1);
        if (kind == MakeFourCC("foff")) return InRange(value, 0, 255);
        // For "repo" this only rules out negatives; the slot in its low three bits is compared
        // with the sender in BoundToSender.
        if (kind == MakeFourCC("repo") || kind == MakeFourCC("turn")) return value >= 0;
        // Kinds not named above pass with any value. Which kinds a client may send at all is
        // settled in CheckIncomingMessage.
        return true;
    }
    case kMsgNewsEvent:
        return InRange(m.Get(netf::kNewsEventA), -1, kNumCountries - 1) &&
               InRange(m.Get(netf::kNewsEventB), -1, kNumCountries - 1);
    case kMsgNewsEvent15:
        return InRange(m.Get(netf::kNews15A), -1, kNumCountries - 1) &&
               InRange(m.Get(netf::kNews15B), -1, kNumCountries - 1);
    case kMsgNewsEvent17: return InRange(m.Get(netf::kNews17A), -1, kNumCountries - 1);
    case kMsgTileRecord: {
        const size_t at = netf::kTileRecord.offset;
        // The byte is read unsigned, so the cast is needed to turn 0xFF back into -1, which the
        // range accepts. Without it the byte would read as 255 and the record would be refused.
        const int buyer = int8_t(m.U8At(at + 24));
        return IsTile(m.Get(netf::kTileIndex)) && InRange(buyer, -1, kNumGreatPowers - 1);
    }
    case kMsgProvinceRecord: {
        const size_t at = netf::kProvinceRecord.offset;
        // Byte 0 of the record is a signed country number with -1 allowed, and byte 3 is the fort
        // level. Both offsets are fixed by the record's layout and must move with it.
        return IsProvince(m.Get(netf::kProvinceIndex)) && InRange(int8_t(m.U8At(at)), -1, kNumCountries - 1) &&
               m.U8At(at + 3) <= kMaxFortLevel;
    }
    case kMsgDiplomacyTables: {
        for (size_t i = 0; i < size_t(kDipProvinces); ++i) {
            // Here the value that stands for no power is 255, not -1, because the entry is
            // compared without a sign cast.
            const int vote = m.Get(netf::kDipBytes, i);
            if (vote != 255 && !IsPower(vote)) return false;
        }
        const auto candidate = [](int v) { return InRange(v, -1, kNumGreatPowers - 1); };
        // kDipValueA packs two candidates in one field, so each is unpacked and checked by itself.
        // -1 is valid for both and for the winner.
        return candidate(netf::CouncilFirst(m.Get(netf::kDipValueA))) && candidate(netf::CouncilSecond(m.Get(netf::kDipValueA))) &&
               candidate(m.Get(netf::kDipWinner));
    }
    case kMsgSlotStatus:
        for (size_t s = 0; s < kNumSlots; ++s)
            if (!IsSlotStatusWord(uint32_t(m.Get(netf::kSlotStatus, s)), true)) return false;
        return true;
    case kMsgCountryEvent:
        return IsCountry(m.Get(netf::kEventCountry)) && IsCountry(m.Get(netf::kEventA)) &&
               InRange(m.Get(netf::kEventB), 0, kCountryEventConquered);
    case kMsgCountryState: {
        // Counts and amounts are never negative. The population's real figure is only lowered as workers
        // die, not raised as they are added, so an honest one may be below zero: it must only be a number.
        const float real = std::bit_cast<float>(uint32_t(m.Get(netf::kStatePop32)));
        return IsPower(m.Get(netf::kStatePower)) && AllAtLeastZero(m, netf::kStateShips) &&
               AllAtLeastZero(m, netf::kStateStock) && AllAtLeastZero(m, netf::kStateCapacities) &&
               AllAtLeastZero(m, netf::kStateOrders) && m.Get(netf::kStatePopulation) >= 0 &&
               std::isfinite(real) && AllAtLeastZero(m, netf::kStateUntrained) &&
               AllAtLeastZero(m, netf::kStateTrained) && AllAtLeastZero(m, netf::kStateExpert);
    }
    case kMsgKeepAlive:
        return m.Get(netf::kKeepAliveRequest) <= 1 && InRange(m.Get(netf::kKeepAliveSlot), -1, kNumSlots - 1) &&
               m.Get(netf::kKeepAliveMeeting) <= kPhCheckForLosses;
    case kMsgMinorPolicy:
        return InRange(m.Get(netf::kMinorNation), kFirstMinor, kNumCountries - 1) && AllPolicies(m, netf::kMinorWar);
    case kMsgDiplomacyDelta: {
        // Whole form: at most the state block, in 16-bit values; record form: whole records naming entries
        // of the block.
        const size_t data = m.Bytes().size() - kStateDeltaHeaderBytes;
        const uint8_t encoding = m.U8At(kStateDeltaEncoding);
        if (m.U8At(kStateDeltaTarget) != 0) return false;
        // Encoding 0 needs whole 16-bit values and no more than kSyncValueCount of them. Fewer are
        // allowed, even none.
        if (encoding == 0) return data % 2 == 0 && data <= size_t(kSyncValueCount) * 2;
        // Encoding 2 uses four-byte records, so 12 bytes of data are three records and 10 bytes
        // are refused. The multiple of four also keeps the loop's 16-bit reads inside the message.
        if (encoding != 2 || data % 4 != 0) return false;
        for (size_t at = kStateDeltaHeaderBytes; at < m.Bytes().size(); at += 4)
            if (m.U16At(at) >= kSyncValueCount) return false;
        return true;
    }
    // Types without a case are not examined here, so a new type with limited fields needs its own
    // case above.
    default: return true;
    }
}

// Every slot or power field of a client's message must be the sender's own slot.
bool BoundToSender(const NetMessage& m, int slot)
{
    // A negative slot means the sender has no seat, so there is nothing to bind to and the short
    // list in SeatlessMaySend decides alone.
    if (slot < 0) return SeatlessMaySend(m);
    const bool stamped = m.Type() != kMsgDiplomacyDelta;
    // The sender slot stamped on the message must match as well as the fields in its body. Slot
    // records and game controls are exempt from the stamp but are still tested by content in the
    // switch below.
    if (stamped && m.SenderSlot() != slot && m.Type() != kMsgAskGameInfo && m.Type() != kMsgClaimSlot &&
        m.Type() != kMsgSlotRecord && m.Type() != kMsgGameControl)
        return false;
    switch (m.Type()) {
    case kMsgCapitalSite: return m.Get(netf::kCapitalSlot) == slot;
    case kMsgPhaseDone: return m.Get(netf::kDoneSlot) == slot;
    case kMsgPowerListApply: return m.Get(netf::kListApplyPower) == slot;
    case kMsgProposalAnswer: return m.Get(netf::kAnswerPower) == slot;
    case kMsgCityState: return m.Get(netf::kCityPower) == slot;
    case kMsgCountryState: return m.Get(netf::kStatePower) == slot;
    case kMsgTradeDeal: return m.Get(netf::kDealFirst) == slot;
    case kMsgText: return m.Get(netf::kTextSenderSlot) == slot || m.Get(netf::kTextSenderSlot) == -1;
    case kMsgSlotRecord: return m.Get(netf::kSlotRecordSlot) == -13;
    // A client may change only its own word. The sender in slot 2 may set word 2, and every other
    // word must be kSlotUnchanged or the message is refused.
    case kMsgSlotStatus:
        for (int s = 0; s < kNumSlots; ++s)
            if (s != slot && uint32_t(m.Get(netf::kSlotStatus, size_t(s))) != kSlotUnchanged) return false;
        return true;
    case kMsgGameControl: {
        const uint32_t kind = uint32_t(m.Get(netf::kControlKind));
        // Only the low three bits carry the slot, so a value of 13 belongs to slot 5; the higher
        // bits are not compared.
        if (kind == MakeFourCC("repo")) return (m.Get(netf::kControlValue) & 7) == slot;
        if (kind == MakeFourCC("resp")) return true; // it only ever answers the question put to that machine
        if (kind == MakeFourCC("lose") || kind == MakeFourCC("abdi")) return m.Get(netf::kControlValue) == slot;
        return false;
    }
    // A client may send a keep-alive only with the request field at 0; a value of 1 passes the
    // range check but is left to the host.
    case kMsgKeepAlive: return m.Get(netf::kKeepAliveRequest) == 0 && m.Get(netf::kKeepAliveSlot) == slot;
    case kMsgUnitsStream:
        // The content begins with the marker 'a' + country.
        return m.Bytes().size() > kStreamMsgHeaderBytes && m.U8At(kStreamMsgHeaderBytes) == uint8_t('a' + slot);
    case kMsgNavyStream:
    case kMsgCiviliansStream: return true; // read with the sender's slot as filter
    default: return true;
    }
}

} // namespace

// The whole list of what a machine without a seat may send. The fields that would name a slot must
// hold their no-slot value, -1 for a text and -13 for a slot record, so such a sender cannot speak
// for a seated player.
bool SeatlessMaySend(const NetMessage& m)
{
    return m.Type() == kMsgAskGameInfo || m.Type() == kMsgClaimSlot ||
           (m.Type() == kMsgText && m.Get(netf::kTextSenderSlot) == -1) ||
           (m.Type() == kMsgSlotRecord && m.Get(netf::kSlotRecordSlot) == -13) ||
           (m.Type() == kMsgGameControl && IsSeatControl(uint32_t(m.Get(netf::kControlKind))));
}

// The policies are a fixed set, not a range: 75 and 300 are valid while 80 and 200 are not. Any
// new policy level must be added here, or messages carrying it are refused.
bool IsTradePolicyValue(int value)
{
    switch (value) {
    case 100:
    case 95:
    case 90:
    case 75:
    case 50:
    case 25:
    case 0:
    case 300: return true;
    default: return false;
    }
}

// kSlotUnchanged is a valid word only where the caller allows it, as the status message does so
// that it can leave some slots alone. Pass false where a word must be a real state.
bool IsSlotStatusWord(uint32_t word, bool allowUnchanged)
{
    return word == kSlotBusy || word == kSlotReady || word == kSlotDead || word == kSlotAwol ||
           word == kSlotUnassigned || word == kSlotDeca || (allowUnchanged && word == kSlotUnchanged);
}

// Returns the verdict of the first test that fails, in the order length, role, values, slot. A
// seated client's capital site naming another valid power passes the first three on the host and
// ends as kWrongSlot.
NetGateVerdict CheckIncomingMessage(const NetMessage& m, const NetSenderView& sender)
{
    // Must stay first: every later step reads the type and fields from the message and depends on
    // its length being right.
    if (CheckNetMessage(m.Bytes()) != NetMsgCheck::kOk) return NetGateVerdict::kBadLength;
    const Origin origin = OriginOf(m.Type());
    if (origin == Origin::kHost && !sender.senderIsHost) return NetGateVerdict::kWrongRole;
    // On the host, the host's own claim and request come back to it as any player's do.
    if (origin == Origin::kClientToHost && sender.role != kRoleHost) return NetGateVerdict::kWrongRole;
    if (origin == Origin::kEither && !sender.senderIsHost) {
        // From a client, only these reach another client: texts and slot status words.
        if (sender.role != kRoleHost && m.Type() != kMsgText && m.Type() != kMsgSlotStatus)
            return NetGateVerdict::kWrongRole;
        // Reached only on the host, since a client has already refused another client's game
        // control above. The four kinds let through match those BoundToSender handles, so a new
        // client kind must be added in both places.
        if (m.Type() == kMsgGameControl) {
            const uint32_t kind = uint32_t(m.Get(netf::kControlKind));
            if (!IsSeatControl(kind) && kind != MakeFourCC("lose") && kind != MakeFourCC("abdi"))
                return NetGateVerdict::kWrongRole;
        }
    }
    if (!ValuesInRange(m)) return NetGateVerdict::kBadValue;
    // The host is exempt because its messages speak for any slot. For everyone else the slot comes
    // from the sender view, not from the message, which is what makes the comparison meaningful.
    if (!sender.senderIsHost && !BoundToSender(m, sender.senderSlot)) return NetGateVerdict::kWrongSlot;
    return NetGateVerdict::kAccept;
}
