// The state-delta message as the transport carries it: the world's encoding in a NetMessage.
#include "net/NetDelta.h"

#include "world/diplomacy/DeltaMessage.h"

NetMessage BuildDeltaMessage16(std::span<const int16_t> current, std::span<const int16_t> lastSent,
                               int16_t phaseCode)
{
    return NetMessage(BuildStateDelta16(current, lastSent, phaseCode));
}

bool ApplyDeltaMessage(const NetMessage& message, std::span<int16_t> destination)
{
    return ApplyStateDelta16(message.Bytes(), destination);
}
