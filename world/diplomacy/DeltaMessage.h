// The state-delta encoding of tables of 16-bit values sent between the machines of a network
// game: only the values that differ from the receiver's last copy travel.
#pragma once

#include <cstdint>
#include <vector>

// Message: the table's value count (16-bit), the number of changed values n (16-bit), then n pairs
// {index (16-bit), value (16-bit)}, all little-endian. `previous` must hold as many values as
// `values`; values beyond it count as changed.
std::vector<uint8_t> BuildDeltaMessage16(const std::vector<int16_t>& values, const std::vector<int16_t>& previous);

// Applies a message to the table; false (and the table untouched) when the message is damaged or
// was made for a table of another size.
bool ApplyDeltaMessage(const std::vector<uint8_t>& message, std::vector<int16_t>& values);
