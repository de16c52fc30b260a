// The hex-edge copies: each changes exactly the pixels of its region, nothing outside, whatever the strides.
#include "screens/map/HexEdgeCopies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RegionCase {
    HexRegion region;
    int32_t pixels; // the count the region's shape gives
};
const RegionCase kRegions[] = {
    {HexRegion::kSouthEastEdge, 528},    {HexRegion::kEastEdge, 992},
    {HexRegion::kNorthEastEdge, 528},    {HexRegion::kNorthWestEdge, 496},
    {HexRegion::kWestEdge, 1056},        {HexRegion::kSouthWestEdge, 528},
    {HexRegion::kLowerRightCorner, 720}, {HexRegion::kUpperRightCorner, 784},
    {HexRegion::kBottomCorner, 832},     {HexRegion::kTopCorner, 544},
    {HexRegion::kUpperLeftCorner, 784},  {HexRegion::kLowerLeftCorner, 752},
    {HexRegion::kFullTile, 4096},
};

// A bottom-up buffer of rows x stride bytes holding a square whose top-left pixel is at (left, top) in
// picture coordinates (top counted from the top row of the buffer's picture).
struct Buffer {
    std::vector<uint8_t> bytes;
    int32_t stride;
    int32_t rows;
    Buffer(int32_t stride_, int32_t rows_, uint8_t fill)
        : bytes(size_t(stride_ * rows_), fill), stride(stride_), rows(rows_)
    {
    }
    // Picture row y (from the top) is buffer row rows - 1 - y.
    uint8_t* At(int32_t x, int32_t y) { return bytes.data() + size_t((rows - 1 - y) * stride + x); }
    HexSquare Square(int32_t left, int32_t top) { return {At(left, top + 63), stride, bytes}; }
    HexSourceSquare Source(int32_t left, int32_t top) { return {At(left, top + 63), stride, bytes}; }
};

struct StrideCase {
    int32_t srcStride, srcRows, srcLeft, srcTop;
    int32_t dstStride, dstRows, dstLeft, dstTop;
};
const StrideCase kStrides[] = {
    {64, 64, 0, 0, 64, 64, 0, 0},             // two bare squares
    {3264, 64, 640, 0, 5760, 64, 64 * 89, 0}, // strip to strip: the terrain art into the last cache slot
    {64, 64, 0, 0, 5760, 64, 64 * 7, 0},      // a 64-pixel picture into the 5,760-pixel cache strip
    {5760, 64, 128, 0, 64, 64, 0, 0},         // and back
    {200, 100, 30, 20, 300, 90, 100, 13},     // squares inside larger pictures, away from every edge
};

TEST(HexEdgeCopiesTest, EachCopyChangesExactlyItsRegionWhateverTheStrides)
{
    for (const StrideCase& s : kStrides) {
        for (const RegionCase& r : kRegions) {
            SCOPED_TRACE(testing::Message() << "region " << int32_t(r.region) << " strides " << s.srcStride
                                            << "/" << s.dstStride);
            Buffer src(s.srcStride, s.srcRows, 0xAA);
            Buffer dst(s.dstStride, s.dstRows, 0x11);
            // Every source pixel of the square differs from the destination and tells where it came from.
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x)
                    *src.At(s.srcLeft + x, s.srcTop + y) = uint8_t(0x80 + ((x + y) % 64));
            CopyHexRegion(r.region, src.Source(s.srcLeft, s.srcTop), dst.Square(s.dstLeft, s.dstTop));

            int32_t changed = 0;
            for (int32_t y = 0; y < s.dstRows; ++y) {
                for (int32_t x = 0; x < s.dstStride; ++x) {
                    const uint8_t value = *dst.At(x, y);
                    const int32_t px = x - s.dstLeft;
                    const int32_t py = y - s.dstTop;
                    const bool inside = px >= 0 && px < 64 && py >= 0 && py < 64;
                    if (value == 0x11) continue;
                    ++changed;
                    ASSERT_TRUE(inside) << "pixel " << x << "," << y << " outside the square";
                    ASSERT_TRUE(HexRegionHolds(r.region, px, py)) << "pixel " << px << "," << py;
                    ASSERT_EQ(value, uint8_t(0x80 + ((px + py) % 64))) << "pixel " << px << "," << py;
                }
            }
            EXPECT_EQ(changed, r.pixels);
            EXPECT_EQ(HexRegionPixelCount(r.region), r.pixels);
        }
    }
}

// Pixels whose membership the shapes decide at their edges.
struct PixelCase {
    HexRegion region;
    int32_t x, y;
    bool held;
};
const PixelCase kPixels[] = {
    {HexRegion::kNorthEastEdge, 32, 0, true}, // the north-east triangle includes column 32
    {HexRegion::kNorthEastEdge, 32, 31, true},
    {HexRegion::kNorthEastEdge, 33, 31, false},
    {HexRegion::kNorthWestEdge, 31, 0, true}, // the north-west one stops at column 31
    {HexRegion::kNorthWestEdge, 32, 0, false},
    {HexRegion::kNorthWestEdge, 31, 30, true}, // and at row 30
    {HexRegion::kNorthWestEdge, 31, 31, false},
    {HexRegion::kNorthWestEdge, 0, 0, false}, // x = y is the west triangle's
    {HexRegion::kWestEdge, 0, 0, true},
    {HexRegion::kEastEdge, 63, 0, false}, // the east triangle leaves rows 0 and 63
    {HexRegion::kEastEdge, 63, 63, false},
    {HexRegion::kEastEdge, 33, 31, true},
    {HexRegion::kEastEdge, 33, 32, true},
    {HexRegion::kLowerRightCorner, 35, 32, true}, // the saw tooth: one pixel in on rows 34, 35 of each four
    {HexRegion::kLowerRightCorner, 35, 34, false},
    {HexRegion::kLowerRightCorner, 36, 34, true},
    {HexRegion::kLowerRightCorner, 38, 40, false}, // four pixels in from row 40
    {HexRegion::kLowerRightCorner, 39, 40, true},
    {HexRegion::kBottomCorner, 48, 32, true}, // the right side's four-pixel cycle every two rows
    {HexRegion::kBottomCorner, 49, 32, false},
    {HexRegion::kBottomCorner, 49, 34, true},
    {HexRegion::kBottomCorner, 47, 38, true},
    {HexRegion::kBottomCorner, 48, 38, false},
    {HexRegion::kTopCorner, 16, 0, true},
    {HexRegion::kTopCorner, 47, 0, true},
    {HexRegion::kTopCorner, 16, 2, false},
};

TEST(HexEdgeCopiesTest, RegionEdgesFollowTheShapes)
{
    for (const PixelCase& c : kPixels) {
        EXPECT_EQ(HexRegionHolds(c.region, c.x, c.y), c.held)
            << "region " << int32_t(c.region) << " pixel " << c.x << "," << c.y;
        bool inSpans = false;
        for (const HexRowSpan& span : HexRegionSpans(c.region))
            if (span.fRow == c.y && c.x >= span.fFirst && c.x <= span.fLast) inSpans = true;
        EXPECT_EQ(inSpans, c.held) << "region " << int32_t(c.region) << " pixel " << c.x << "," << c.y;
    }
}

#ifndef NDEBUG
TEST(HexEdgeCopiesDeathTest, ACopyPastItsWorldStopsInDebugBuilds)
{
    Buffer src(64, 64, 1);
    // A destination buffer one row short: the square's top row would fall past its end.
    std::vector<uint8_t> small(size_t(64 * 63), 0);
    const HexSquare dst{small.data() + 0, 64, small};
    EXPECT_DEATH(CopyHexRegion(HexRegion::kFullTile, src.Source(0, 0), dst), "");
}
#endif

} // namespace
