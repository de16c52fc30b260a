// Commodity and building tags and the big-endian 16-bit array encoding.
#include "world/industry/UCommodity.h"

#include <utility>
#include <vector>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"

using os::FourCC;

const std::array<uint32_t, kNumCommodities> kCommodityTags = {
    FourCC("cott"), FourCC("wool"), FourCC("timb"), FourCC("coal"), FourCC("iron"), FourCC("hors"),
    FourCC("oil "), FourCC("food"), FourCC("fabr"), FourCC("lumb"), FourCC("pape"), FourCC("stee"),
    FourCC("fuel"), FourCC("clot"), FourCC("furn"), FourCC("hard"), FourCC("arma"), FourCC("grai"),
    FourCC("prod"), FourCC("fish"), FourCC("live"), FourCC("gems"), FourCC("gold"),
};

const std::array<uint32_t, kNumBuildings - 1> kBuildingTags = {
    FourCC("text"), FourCC("clof"), FourCC("stee"), FourCC("fact"), FourCC("lumb"),
    FourCC("furf"), FourCC("oilr"), FourCC("ship"), FourCC("armo"), FourCC("trai"),
    FourCC("univ"), FourCC("powp"), FourCC("cann"), FourCC("ware"), FourCC("rail"),
};

void SwapShortBytes(uint8_t* twoBytes) { std::swap(twoBytes[0], twoBytes[1]); }

void WriteBigEndianShorts(TStream& s, const int16_t* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[2];
        os::StoreU16BE(bytes, static_cast<uint16_t>(values[i]));
        s.WriteBytes(bytes, 2);
    }
}

void ReadBigEndianShorts(TStream& s, int16_t* values, int32_t count)
{
    if (count <= 0) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2, 0);
    s.ReadBytes(bytes.data(), count * 2);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* pair = &bytes[static_cast<size_t>(i) * 2];
        SwapShortBytes(pair);
        values[i] = static_cast<int16_t>(os::LoadU16LE(pair));
    }
}
