// The thirteen fixed-shape copies that build a map tile's 64 x 64 picture in layers: the whole square,
// the six triangles next to the neighbours and the six coast corners of the hexagon. Each region is a
// table of row spans made once from its shape; a copy walks the table and copies each span opaquely.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr int32_t kHexTileSize = 64;

// One run of a region: pixels first..last (inclusive) of picture row y, y counted from the top.
struct HexRowSpan {
    int8_t fRow = 0;
    int8_t fFirst = 0;
    int8_t fLast = 0;
    constexpr int32_t Length() const { return fLast - fFirst + 1; }
};

// The regions in the order of the map view's copy operations.
enum class HexRegion : int32_t {
    kSouthEastEdge = 0,    // towards direction 2
    kEastEdge = 1,         // direction 1
    kNorthEastEdge = 2,    // direction 0
    kNorthWestEdge = 3,    // direction 5
    kWestEdge = 4,         // direction 4
    kSouthWestEdge = 5,    // direction 3
    kLowerRightCorner = 6, // coast corner 3, between east and south-east
    kUpperRightCorner = 7, // coast corner 2, between north-east and east
    kBottomCorner = 8,     // coast corner 4, between south-east and south-west
    kTopCorner = 9,        // coast corner 1, between north-west and north-east
    kUpperLeftCorner = 10, // coast corner 6, between west and north-west
    kLowerLeftCorner = 11, // coast corner 5, between south-west and west
    kFullTile = 12,
};
constexpr int32_t kHexRegionCount = 13;

// Whether the region holds pixel (x, y) of the square: the shape's own rule, from which the span tables
// are made.
constexpr bool HexRegionHolds(HexRegion region, int32_t x, int32_t y);

// The region's spans, top row first; every span lies inside the square.
std::span<const HexRowSpan> HexRegionSpans(HexRegion region);
int32_t HexRegionPixelCount(HexRegion region);

// A 64 x 64 square inside an 8-bit bottom-up buffer: the pointer addresses its bottom-left pixel (0, 63)
// and one row stride further in memory lies the picture row above. `fBuffer` is the whole buffer the square
// lies in; debug builds check every span against it.
struct HexSquare {
    uint8_t* fBottomLeft = nullptr;
    int32_t fStride = 0;
    std::span<uint8_t> fBuffer;
};
struct HexSourceSquare {
    const uint8_t* fBottomLeft = nullptr;
    int32_t fStride = 0;
    std::span<const uint8_t> fBuffer;
};

// Copies exactly the region's pixels from the source square to the same places of the destination.
void CopyHexRegion(HexRegion region, const HexSourceSquare& source, const HexSquare& destination);

// ---- The shapes ----

constexpr bool HexRegionHolds(HexRegion region, int32_t x, int32_t y)
{
    if (x < 0 || x >= kHexTileSize || y < 0 || y >= kHexTileSize) return false;
    switch (region) {
    case HexRegion::kSouthEastEdge:
        return y >= 32 && x >= 32 && x <= y;
    case HexRegion::kEastEdge:
        return (y >= 1 && y <= 31 && x >= 64 - y) || (y >= 32 && y <= 62 && x >= y + 1);
    case HexRegion::kNorthEastEdge:
        return y <= 31 && x >= 32 && x <= 63 - y;
    case HexRegion::kNorthWestEdge:
        return y <= 30 && x >= y + 1 && x <= 31;
    case HexRegion::kWestEdge:
        return (y <= 31 && x <= y) || (y >= 32 && x <= 63 - y);
    case HexRegion::kSouthWestEdge:
        return y >= 32 && x >= 63 - y && x <= 31;
    case HexRegion::kLowerRightCorner: {
        // Steps of four pixels every eight rows, and one pixel more on the second pair of each four rows,
        // so that the corner interlocks with its neighbours'.
        const int32_t b = (y % 4 == 2 || y % 4 == 3) ? 1 : 0;
        return y >= 32 && x >= 35 + 4 * ((y - 32) / 8) + b;
    }
    case HexRegion::kUpperRightCorner:
        return y <= 31 && x >= 47 - y / 2;
    case HexRegion::kBottomCorner:
        return y >= 32 && x >= 31 - (y - 32) / 2 && x <= 47 + (((y - 32) / 2 + 1) % 4);
    case HexRegion::kTopCorner:
        return y <= 31 && x >= 16 + y / 2 && x <= 47 - y / 2;
    case HexRegion::kUpperLeftCorner:
        return y <= 31 && x <= 16 + y / 2;
    case HexRegion::kLowerLeftCorner:
        return y >= 32 && x <= 30 - (y - 32) / 2;
    case HexRegion::kFullTile:
        return true;
    }
    return false;
}
