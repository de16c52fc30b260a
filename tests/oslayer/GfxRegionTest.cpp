// Regions: combine operations, offsets, point tests, polygons by the winding rule and frames.
#include <gtest/gtest.h>

#include "oslayer/GfxRegion.h"

namespace {

using os::IntRect;
using os::Region;
using os::RegionOp;

struct CombineCase {
    const char* name;
    RegionOp op;
    // Each input has 64 pixels and 16 are shared, so or gives 64 + 64 - 16 = 112, xor 112 - 16 =
    // 96 and diff 64 - 16 = 48; copy ignores b and keeps a's 64.
    int64_t area;
    // The tight box of the pixels that remain. Diff still has a's full box, because cutting away
    // the corner from (4, 4) leaves an L that touches every side of a.
    IntRect bounds;
    bool inOverlap;  // (5, 5) lies in both inputs
    bool inAOnly;    // (1, 1) lies in a only
};
// a = (0,0)-(8,8), b = (4,4)-(12,12): overlap 16 pixels.
const CombineCase kCombineCases[] = {
    {"and", RegionOp::kAnd, 16, {4, 4, 8, 8}, true, false},
    {"or", RegionOp::kOr, 112, {0, 0, 12, 12}, true, true},
    {"xor", RegionOp::kXor, 96, {0, 0, 12, 12}, false, true},
    {"diff", RegionOp::kDiff, 48, {0, 0, 8, 8}, false, true},
    {"copy", RegionOp::kCopy, 64, {0, 0, 8, 8}, true, true},
};

TEST(GfxRegion, CombineOperations)
{
    Region a(IntRect{0, 0, 8, 8}), b(IntRect{4, 4, 12, 12});
    for (const CombineCase& c : kCombineCases) {
        Region r = Region::Combine(a, b, c.op);
        EXPECT_EQ(r.Area(), c.area) << c.name;
        EXPECT_EQ(r.Bounds(), c.bounds) << c.name;
        EXPECT_EQ(r.Contains(5, 5), c.inOverlap) << c.name;
        EXPECT_EQ(r.Contains(1, 1), c.inAOnly) << c.name;
        EXPECT_FALSE(r.Contains(20, 20)) << c.name;
    }
}

TEST(GfxRegion, CoalescesAndCompares)
{
    Region top(IntRect{0, 0, 10, 5}), bottom(IntRect{0, 5, 10, 10});
    Region joined = Region::Combine(top, bottom, RegionOp::kOr);
    EXPECT_EQ(joined, Region(IntRect{0, 0, 10, 10}));
    // Both bands have the same x span and touch at y = 5, so Combine must merge them into one;
    // otherwise the same pixels could be held in two different forms.
    EXPECT_EQ(joined.Bands().size(), 1u);
    // Xor with itself cancels every pixel, and the empty result must report the zero rectangle,
    // not the box of its inputs.
    Region none = Region::Combine(top, top, RegionOp::kXor);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.Bounds(), IntRect{});
}

TEST(GfxRegion, OffsetAndEdges)
{
    Region r(IntRect{0, 0, 4, 4});
    r.Offset(10, -2);
    EXPECT_EQ(r.Bounds(), (IntRect{10, -2, 14, 2}));
    EXPECT_TRUE(r.Contains(10, -2));
    EXPECT_FALSE(r.Contains(14, 0)) << "right edge is exclusive";
    EXPECT_FALSE(r.Contains(12, 2)) << "bottom edge is exclusive";
    EXPECT_TRUE(Region(IntRect{5, 5, 5, 9}).IsEmpty());
    // The left edge is at 10 by now, and 10 + INT32_MAX wrapped to 32 bits would be -2147483639,
    // far left of the origin.
    r.Offset(INT32_MAX, 0);  // saturates instead of wrapping
    EXPECT_FALSE(r.Contains(-5, 0));
}

TEST(GfxRegion, PolygonWindingRule)
{
    // A square drawn twice around the same way has winding 2: still inside by the winding rule.
    std::vector<os::IntPoint> twice = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The area counts a pixel once however often the outline goes round it: 100, not 200. Even-odd
    // filling would give 0.
    EXPECT_EQ(Region::FromPolygon(twice).Area(), 100);
    // A five-pointed star: its centre is inside by the winding rule (it would be outside by even-odd).
    std::vector<os::IntPoint> star = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    Region s = Region::FromPolygon(star);
    EXPECT_TRUE(s.Contains(50, 45));
    // Inside the star's bounding box, but in the notch between the arm at (2, 35) and the foot at
    // (21, 90).
    EXPECT_FALSE(s.Contains(5, 80));
    EXPECT_TRUE(Region::FromPolygon({{0, 0}, {5, 5}}).IsEmpty());
    // A triangle's pixels are those whose centres lie inside.
    Region tri = Region::FromPolygon({{0, 0}, {4, 0}, {0, 4}});
    EXPECT_TRUE(tri.Contains(0, 0));
    EXPECT_TRUE(tri.Contains(1, 1));
    EXPECT_FALSE(tri.Contains(2, 1)) << "a centre on the right edge is outside";
    // A centre (x + 0.5, y + 0.5) is inside while its coordinates add up to less than 4. Row 0
    // takes x = 0 to 2, row 1 takes 0 and 1, row 2 takes 0; (2, 1) gives 2.5 + 1.5 = 4 and drops
    // out.
    EXPECT_EQ(tri.Area(), 3 + 2 + 1);
}

TEST(GfxRegion, DamagedPolygonStaysBounded)
{
    // The outline is 4294967295 rows tall, a difference that does not fit in 32 signed bits.
    std::vector<os::IntPoint> huge = {{0, INT32_MIN}, {10, INT32_MAX}, {-10, INT32_MAX}};
    Region r = Region::FromPolygon(huge);
    EXPECT_LE(r.Bounds().bottom, 32768);
}

TEST(GfxRegion, FrameIsTheInnerBorder)
{
    Region square(IntRect{0, 0, 3, 3});
    Region frame = square.Frame(1, 1);
    EXPECT_EQ(frame.Area(), 8);
    EXPECT_FALSE(frame.Contains(1, 1));
    EXPECT_TRUE(frame.Contains(0, 0));
    EXPECT_TRUE(frame.Contains(2, 1));
}

// Regions built from random rectangles agree, pixel for pixel, with plain sets of pixels under every
// operation.
TEST(GfxRegion, AgreesWithAPixelModel)
{
    constexpr int kSize = 24;
    using Bits = std::vector<bool>;
    uint32_t seed = 1815;
    auto next = [&seed](int n) {
        seed = 22695477u * seed + 1u;
        // The low bits of such a generator repeat after short periods, so the draw uses the bits
        // from 12 up. With the fixed seed a failing round comes back on each run.
        return int((seed >> 12) % uint32_t(n));
    };
    auto randomRegion = [&](Bits& bits) {
        Region r;
        bits.assign(kSize * kSize, false);
        for (int k = next(4) + 1; k > 0; --k) {
            IntRect rect{next(kSize), next(kSize), 0, 0};
            // The width is 0 to kSize - left: with left = 20, next(5) gives 0 to 4 and right ends
            // at 20 to 24. The bit index below thus stays in range, and empty rectangles get
            // combined too.
            rect.right = rect.left + next(kSize - rect.left + 1);
            rect.bottom = rect.top + next(kSize - rect.top + 1);
            r = Region::Combine(r, Region(rect), RegionOp::kOr);
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x) bits[size_t(y * kSize + x)] = true;
        }
        return r;
    };
    const RegionOp ops[] = {RegionOp::kAnd, RegionOp::kOr, RegionOp::kXor, RegionOp::kDiff, RegionOp::kCopy};
    for (int round = 0; round < 200; ++round) {
        Bits a, b;
        Region ra = randomRegion(a), rb = randomRegion(b);
        for (RegionOp op : ops) {
            Region r = Region::Combine(ra, rb, op);
            int64_t area = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    bool inA = a[size_t(y * kSize + x)], inB = b[size_t(y * kSize + x)];
                    bool want = op == RegionOp::kAnd ? (inA && inB)
                              : op == RegionOp::kOr  ? (inA || inB)
                              : op == RegionOp::kXor ? (inA != inB)
                              : op == RegionOp::kDiff ? (inA && !inB)
                                                      : inA;
                    ASSERT_EQ(r.Contains(x, y), want) << "round " << round << " op " << int(op) << " at " << x << "," << y;
                    area += want;
                }
            // Area also counts pixels beyond the grid or covered twice by the bands, which the
            // Contains loop cannot notice.
            EXPECT_EQ(r.Area(), area);
        }
        // The frame: set pixels with a 4-neighbour outside.
        Region frame = ra.Frame(1, 1);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Anything beyond the grid reads as unset, so set pixels on the grid's edge belong
                // to the frame; the checks also keep the index valid.
                auto in = [&](int xx, int yy) {
                    return xx >= 0 && yy >= 0 && xx < kSize && yy < kSize && a[size_t(yy * kSize + xx)];
                };
                bool want = in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1));
                ASSERT_EQ(frame.Contains(x, y), want) << "frame, round " << round << " at " << x << "," << y;
            }
    }
}

}  // namespace
