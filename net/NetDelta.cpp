// Building and applying the state-delta message.
#include "net/NetDelta.h"

NetMessage BuildDeltaMessage16(std::span<const int16_t> current, std::span<const int16_t> lastSent,
                               int16_t phaseCode)
{
    const size_t n = current.size();
    const bool haveCopy = !lastSent.empty() && lastSent.size() == n;
    size_t changed = 0;
    if (haveCopy)
        for (size_t i = 0; i < n; ++i) changed += current[i] != lastSent[i] ? 1 : 0;
    const bool whole = !haveCopy || 4 * changed >= 2 * n;
    const size_t data = whole ? 2 * n : 4 * changed;
    NetMessage m(std::vector<uint8_t>(kStateDeltaHeaderBytes + data, 0));
    m.SetU32At(kNetHeaderType, kMsgDiplomacyDelta);
    m.SetTo(kNetToAll);
    m.SetLength(uint32_t(m.Bytes().size()));
    m.SetI16At(kNetPhaseCode, phaseCode);
    m.SetU8At(kStateDeltaTarget, 0);
    m.SetU8At(kStateDeltaEncoding, whole ? kDeltaWhole : kDeltaRecords);
    size_t at = kStateDeltaHeaderBytes;
    for (size_t i = 0; i < n; ++i) {
        if (whole) {
            m.SetI16At(at, current[i]);
            at += 2;
        } else if (current[i] != lastSent[i]) {
            m.SetI16At(at, int16_t(uint16_t(i)));
            m.SetI16At(at + 2, current[i]);
            at += 4;
        }
    }
    return m;
}

bool ApplyDeltaMessage(const NetMessage& message, std::span<int16_t> destination)
{
    const std::vector<uint8_t>& bytes = message.Bytes();
    if (bytes.size() < kStateDeltaHeaderBytes || message.Length() != bytes.size()) return false;
    if (message.U8At(kStateDeltaTarget) != 0) return false;
    const size_t data = bytes.size() - kStateDeltaHeaderBytes;
    const uint8_t encoding = message.U8At(kStateDeltaEncoding);
    if (encoding == kDeltaWhole) {
        if (data % 2 != 0 || data / 2 > destination.size()) return false;
        for (size_t i = 0; i < data / 2; ++i)
            destination[i] = int16_t(message.U16At(kStateDeltaHeaderBytes + 2 * i));
        return true;
    }
    if (encoding != kDeltaRecords || data % 4 != 0) return false;
    for (size_t at = kStateDeltaHeaderBytes; at < bytes.size(); at += 4)
        if (message.U16At(at) >= destination.size()) return false;
    for (size_t at = kStateDeltaHeaderBytes; at < bytes.size(); at += 4)
        destination[message.U16At(at)] = int16_t(message.U16At(at + 2));
    return true;
}
