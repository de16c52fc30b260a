// The state-delta message kMsgDiplomacyDelta on the wire: a 16-bit table sent whole (encoding 0) or as
// the records {u16 index, i16 value} of the entries changed since the last message (encoding 2).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/NetMsg.h"

constexpr uint8_t kDeltaWhole = 0;
constexpr uint8_t kDeltaRecords = 2;

// A message of type 2 for the values: whole when there is no last-sent copy (or one of another size) or
// when the records would not be smaller than the table, else the changed entries in index order. The
// phase code goes at +24; target 0.
NetMessage BuildDeltaMessage16(std::span<const int16_t> current, std::span<const int16_t> lastSent,
                               int16_t phaseCode);

// Writes a message's data into the destination by its encoding. Refuses (false, destination unchanged)
// a message with another target or encoding, a whole form that is not whole 16-bit values or longer than
// the destination, and a record form that is not whole records or names an entry beyond it.
bool ApplyDeltaMessage(const NetMessage& message, std::span<int16_t> destination);
