// Commodity and building tags and the big-endian 16-bit array encoding.
#include "world/industry/UCommodity.h"

#include <utility>
#include <vector>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"

using os::MakeFourCC;

// Supplies the picture identifiers indexed by the Commodity and Building enumerations and moves
// arrays of 16-bit numbers through a stream high byte first. The writer encodes and sends one
// value at a time, while the reader fetches the whole block, flips each pair and decodes it low
// byte first, so the two are inverses. No count is stored with the values, so both sides must be
// given the same one.
const std::array<uint32_t, kNumCommodities> kCommodityTags = {
    MakeFourCC("cott"), MakeFourCC("wool"), MakeFourCC("timb"), MakeFourCC("coal"), MakeFourCC("iron"),
    MakeFourCC("hors"), MakeFourCC("oil "), MakeFourCC("food"), MakeFourCC("fabr"), MakeFourCC("lumb"),
    MakeFourCC("pape"), MakeFourCC("stee"), MakeFourCC("fuel"), MakeFourCC("clot"), MakeFourCC("furn"),
    MakeFourCC("hard"), MakeFourCC("arma"), MakeFourCC("grai"), MakeFourCC("prod"), MakeFourCC("fish"),
    MakeFourCC("live"), MakeFourCC("gems"), MakeFourCC("gold"),
};

// One entry shorter than the number of buildings: kRecruitment, index 15, has no picture and must
// not be used as an index here.
const std::array<uint32_t, kNumBuildings - 1> kBuildingTags = {
    MakeFourCC("text"), MakeFourCC("clof"), MakeFourCC("stee"), MakeFourCC("fact"), MakeFourCC("lumb"),
    MakeFourCC("furf"), MakeFourCC("oilr"), MakeFourCC("ship"), MakeFourCC("armo"), MakeFourCC("trai"),
    MakeFourCC("univ"), MakeFourCC("powp"), MakeFourCC("cann"), MakeFourCC("ware"), MakeFourCC("rail"),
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
    // A negative count would become an enormous size in the cast below.
    if (count <= 0) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2, 0);
    s.ReadBytes(bytes.data(), count * 2);
    for (int32_t i = 0; i < count; ++i) {
        // Stored bytes 01 02 become 02 01, which the low-byte-first load reads as 0x0102, or 258.
        uint8_t* pair = &bytes[static_cast<size_t>(i) * 2];
        SwapShortBytes(pair);
        values[i] = static_cast<int16_t>(os::LoadU16LE(pair));
    }
}
