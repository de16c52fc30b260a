// Building and applying the state-delta message of 16-bit tables.
#include "world/diplomacy/DeltaMessage.h"

#include "oslayer/Bytes.h"

namespace {
// Byte offsets into the message, written by BuildStateDelta16 and read back by ApplyStateDelta16,
// so a change here moves both sides at once. Header bytes that no offset names stay 0 because the
// buffer is created zeroed.
constexpr size_t kTypeAt = 0;
constexpr size_t kLengthAt = 12;
constexpr size_t kPhaseAt = 24;
constexpr size_t kTargetAt = 32;
constexpr size_t kEncodingAt = 33;
constexpr size_t kRecordBytes = 4;
} // namespace

std::vector<uint8_t> BuildStateDelta16(std::span<const int16_t> values, std::span<const int16_t> lastSent,
                                       int16_t phaseCode)
{
    const size_t n = values.size();
    const bool haveCopy = !lastSent.empty() && lastSent.size() == n;
    size_t changed = 0;
    if (haveCopy)
        for (size_t i = 0; i < n; ++i) changed += values[i] != lastSent[i] ? 1 : 0;
    // A record costs 4 bytes against 2 for a table entry: of 10 values, 4 changes travel as 16
    // bytes of records, while 5 would fill 20 and the whole table goes instead. An empty table
    // counts as having no copy and gives a bare 36-byte whole message.
    const bool whole = !haveCopy || 4 * changed >= 2 * n;
    std::vector<uint8_t> m(kStateDeltaDataOffset + (whole ? 2 * n : kRecordBytes * changed), 0);
    os::StoreU32LE(m.data() + kTypeAt, kStateDeltaMessageType);
    os::StoreU32LE(m.data() + kLengthAt, uint32_t(m.size()));
    os::StoreU16LE(m.data() + kPhaseAt, uint16_t(phaseCode));
    m[kTargetAt] = 0;
    m[kEncodingAt] = whole ? kStateDeltaWhole : kStateDeltaRecords;
    uint8_t* at = m.data() + kStateDeltaDataOffset;
    for (size_t i = 0; i < n; ++i) {
        if (whole) {
            os::StoreU16LE(at, uint16_t(values[i]));
            at += 2;
        } else if (values[i] != lastSent[i]) {
            os::StoreU16LE(at, uint16_t(i));
            os::StoreU16LE(at + 2, uint16_t(values[i]));
            at += kRecordBytes;
        }
    }
    return m;
}

bool ApplyStateDelta16(std::span<const uint8_t> m, std::span<int16_t> destination)
{
    if (m.size() < kStateDeltaDataOffset || os::LoadU32LE(m.data() + kTypeAt) != kStateDeltaMessageType ||
        os::LoadU32LE(m.data() + kLengthAt) != m.size() || m[kTargetAt] != 0)
        return false;
    const std::span<const uint8_t> data = m.subspan(kStateDeltaDataOffset);
    if (m[kEncodingAt] == kStateDeltaWhole) {
        // A whole form shorter than the destination is accepted and leaves the entries past its
        // end as they were.
        if (data.size() % 2 != 0 || data.size() / 2 > destination.size()) return false;
        for (size_t i = 0; i < data.size() / 2; ++i) destination[i] = os::LoadI16LE(data.data() + 2 * i);
        return true;
    }
    if (m[kEncodingAt] != kStateDeltaRecords || data.size() % kRecordBytes != 0) return false;
    // The indices are all checked before the first write, so one bad index refuses the message
    // with the destination untouched.
    for (size_t at = 0; at < data.size(); at += kRecordBytes)
        if (os::LoadU16LE(data.data() + at) >= destination.size()) return false;
    for (size_t at = 0; at < data.size(); at += kRecordBytes)
        destination[os::LoadU16LE(data.data() + at)] = os::LoadI16LE(data.data() + at + 2);
    return true;
}
