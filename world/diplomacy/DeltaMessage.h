// The state-delta message of a network game (type 2): a table of 16-bit values sent whole or as the
// records {u16 index, i16 value} of the entries that changed since the sender's last copy. The bytes are
// the message as it travels: the 16-byte header (type, from, to, length), no stamp, the phase code at +24,
// the target at +32 (0: the diplomacy manager's state block), the encoding at +33 and the data from +36,
// all little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr uint32_t kStateDeltaMessageType = 2;
constexpr size_t kStateDeltaDataOffset = 36;
constexpr uint8_t kStateDeltaWhole = 0;
constexpr uint8_t kStateDeltaRecords = 2;

// Whole when there is no last-sent copy (or one of another size) or when the records would not be smaller
// than the table (4 x changed >= 2 x count); else the changed entries in ascending index order. Target 0,
// to 0 (every other machine); the stamp bytes stay 0.
std::vector<uint8_t> BuildStateDelta16(std::span<const int16_t> values, std::span<const int16_t> lastSent,
                                       int16_t phaseCode);

// Writes a message's data into the destination by its encoding. Refuses (false, destination unchanged) a
// message of another type, of a length other than its bytes', with another target or encoding, a whole
// form that is not whole 16-bit values or is longer than the destination, and a record form that is not
// whole records or names an entry beyond the destination.
bool ApplyStateDelta16(std::span<const uint8_t> message, std::span<int16_t> destination);
