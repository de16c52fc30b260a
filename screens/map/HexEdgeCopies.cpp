// The span tables of the thirteen hex-edge regions, made at compile time from the shapes, and the copy that
// walks them.
#include "screens/map/HexEdgeCopies.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace {

// At most one span a row: every region is a single run on each of its rows (checked below).
struct SpanTable {
    std::array<HexRowSpan, kHexTileSize> fSpans{};
    int32_t fCount = 0;
    int32_t fPixels = 0;
    bool fOneRunPerRow = true;
};

constexpr SpanTable MakeSpanTable(HexRegion region)
{
    SpanTable table;
    for (int32_t y = 0; y < kHexTileSize; ++y) {
        int32_t first = -1;
        int32_t last = -1;
        int32_t held = 0;
        for (int32_t x = 0; x < kHexTileSize; ++x) {
            if (!HexRegionHolds(region, x, y)) continue;
            if (first < 0) first = x;
            last = x;
            ++held;
        }
        if (first < 0) continue;
        if (held != last - first + 1) table.fOneRunPerRow = false;
        table.fSpans[size_t(table.fCount++)] = {int8_t(y), int8_t(first), int8_t(last)};
        table.fPixels += held;
    }
    return table;
}

// Each region's table is a constant of its own, made only while compiling, so that no one constant
// evaluation grows past a compiler's step limit.
template <int32_t R> constexpr SpanTable kTableOf = MakeSpanTable(HexRegion(R));

template <size_t... R>
consteval std::array<SpanTable, kHexRegionCount> MakeAllTables(std::index_sequence<R...>)
{
    return {kTableOf<int32_t(R)>...};
}

constexpr std::array<SpanTable, kHexRegionCount> kTables =
    MakeAllTables(std::make_index_sequence<size_t(kHexRegionCount)>{});

consteval bool EveryRegionIsOneRunPerRow()
{
    for (const SpanTable& t : kTables)
        if (!t.fOneRunPerRow) return false;
    return true;
}
static_assert(EveryRegionIsOneRunPerRow(), "a hex region row must be a single run");

#ifndef NDEBUG
bool InBuffer(std::span<const uint8_t> buffer, const uint8_t* first, int32_t length)
{
    if (buffer.empty()) return false;
    const uint8_t* begin = buffer.data();
    const uint8_t* end = begin + buffer.size();
    return first >= begin && first + length <= end;
}
#endif

} // namespace

std::span<const HexRowSpan> HexRegionSpans(HexRegion region)
{
    const int32_t index = int32_t(region);
    if (index < 0 || index >= kHexRegionCount) return {};
    const SpanTable& table = kTables[size_t(index)];
    return {table.fSpans.data(), size_t(table.fCount)};
}

int32_t HexRegionPixelCount(HexRegion region)
{
    const int32_t index = int32_t(region);
    if (index < 0 || index >= kHexRegionCount) return 0;
    return kTables[size_t(index)].fPixels;
}

void CopyHexRegion(HexRegion region, const HexSourceSquare& source, const HexSquare& destination)
{
    // Picture row y lies (63 - y) strides above the bottom-left pixel.
    for (const HexRowSpan& span : HexRegionSpans(region)) {
        const int64_t up = kHexTileSize - 1 - span.fRow;
        const uint8_t* from = source.fBottomLeft + up * source.fStride + span.fFirst;
        uint8_t* to = destination.fBottomLeft + up * destination.fStride + span.fFirst;
        assert(InBuffer(source.fBuffer, from, span.Length()));
        assert(InBuffer(destination.fBuffer, to, span.Length()));
        std::memcpy(to, from, size_t(span.Length()));
    }
}
