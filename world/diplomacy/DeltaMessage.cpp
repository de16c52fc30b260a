// Building and applying delta messages of 16-bit tables.
#include "world/diplomacy/DeltaMessage.h"

#include <cstddef>

#include "oslayer/Bytes.h"

namespace {
constexpr size_t kHeaderSize = 4;
constexpr size_t kPairSize = 4;
constexpr size_t kMaxValues = 0xFFFF;
} // namespace

std::vector<uint8_t> BuildDeltaMessage16(const std::vector<int16_t>& values, const std::vector<int16_t>& previous)
{
    const size_t count = values.size() < kMaxValues ? values.size() : kMaxValues;
    std::vector<uint8_t> message(kHeaderSize);
    uint16_t changed = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i < previous.size() && previous[i] == values[i]) continue;
        uint8_t pair[kPairSize];
        os::StoreU16LE(pair, uint16_t(i));
        os::StoreU16LE(pair + 2, uint16_t(values[i]));
        message.insert(message.end(), pair, pair + kPairSize);
        ++changed;
    }
    os::StoreU16LE(message.data(), uint16_t(count));
    os::StoreU16LE(message.data() + 2, changed);
    return message;
}

bool ApplyDeltaMessage(const std::vector<uint8_t>& message, std::vector<int16_t>& values)
{
    if (message.size() < kHeaderSize) return false;
    const size_t count = os::LoadU16LE(message.data());
    const size_t changed = os::LoadU16LE(message.data() + 2);
    if (count != values.size() || changed > count || message.size() != kHeaderSize + changed * kPairSize) return false;
    std::vector<int16_t> result = values;
    for (size_t k = 0; k < changed; ++k) {
        const uint8_t* pair = message.data() + kHeaderSize + k * kPairSize;
        const size_t index = os::LoadU16LE(pair);
        if (index >= count) return false;
        result[index] = os::LoadI16LE(pair + 2);
    }
    values = std::move(result);
    return true;
}
