// Regions as bands of spans: combine, offset, point test, polygons and frames.
#include "oslayer/GfxRegion.h"

#include <algorithm>
#include <cmath>

namespace os {

namespace {

// Polygon rows are limited to the coordinate range of the host's regions, so a damaged outline
// cannot make the scan run for billions of rows.
constexpr int32_t kPolygonLimit = 32768;

// Saturates instead of wrapping, so coordinates computed in 64 bits stay ordered when they are
// narrowed: INT32_MAX + 5 becomes INT32_MAX, not a negative number.
int32_t ClampToInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// False for every operator when both inputs are false. CombineSpans relies on this to start
// outside, and Combine to skip rows where neither region has a band.
bool Apply(RegionOp op, bool inA, bool inB)
{
    switch (op) {
    case RegionOp::kAnd: return inA && inB;
    case RegionOp::kOr: return inA || inB;
    case RegionOp::kXor: return inA != inB;
    case RegionOp::kDiff: return inA && !inB;
    case RegionOp::kCopy: return inA;
    }
    return false;
}

// Sweeps both sorted boundary lists from left to right, where each boundary toggles its side, and
// writes x only where the combined state flips. With a = {0, 10} and b = {5, 15}, kAnd gives {5,
// 10} and kXor gives {0, 5, 10, 15}. A null list counts as no spans.
std::vector<int32_t> CombineSpans(const std::vector<int32_t>* a, const std::vector<int32_t>* b, RegionOp op)
{
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t>& sa = a ? *a : kNone;
    const std::vector<int32_t>& sb = b ? *b : kNone;
    std::vector<int32_t> out;
    size_t ia = 0, ib = 0;
    bool inA = false, inB = false, inside = false;
    while (ia < sa.size() || ib < sb.size()) {
        int32_t x = INT32_MAX;
        if (ia < sa.size()) x = std::min(x, sa[ia]);
        if (ib < sb.size()) x = std::min(x, sb[ib]);
        // Both lists are advanced past x before the operator is applied. For {0, 5} or {5, 9}, the
        // two toggles at 5 cancel out and the result is the single span {0, 9}.
        while (ia < sa.size() && sa[ia] == x) {
            inA = !inA;
            ++ia;
        }
        while (ib < sb.size() && sb[ib] == x) {
            inB = !inB;
            ++ib;
        }
        bool now = Apply(op, inA, inB);
        if (now != inside) {
            out.push_back(x);
            inside = now;
        }
    }
    return out;
}

// The band of the list that covers row y, or null; `hint` walks forward through sorted queries.
const std::vector<int32_t>* SpansAt(const std::vector<Region::Band>& bands, size_t& hint, int32_t y)
{
    while (hint < bands.size() && bands[hint].fBottom <= y) ++hint;
    // The hint has stopped at the first band ending below y; that band may still start further
    // down, in which case y lies in a gap.
    if (hint < bands.size() && bands[hint].fTop <= y) return &bands[hint].fSpans;
    return nullptr;
}

}  // namespace

Region::Region(const IntRect& rect)
{
    if (rect.IsEmpty()) return;
    fBands.push_back({rect.top, rect.bottom, {rect.left, rect.right}});
    fBounds = rect;
}

// Expects bands in top-to-bottom order. Merging adjacent bands with equal spans matters to
// operator==, which compares band lists and would otherwise see a difference in how the rows were
// cut.
void Region::Finish()
{
    std::vector<Band> merged;
    merged.reserve(fBands.size());
    for (Band& band : fBands) {
        if (band.fSpans.empty() || band.fBottom <= band.fTop) continue;
        if (!merged.empty() && merged.back().fBottom == band.fTop && merged.back().fSpans == band.fSpans) {
            merged.back().fBottom = band.fBottom;
        } else {
            merged.push_back(std::move(band));
        }
    }
    fBands = std::move(merged);
    if (fBands.empty()) {
        fBounds = {};
        return;
    }
    // Top and bottom come from the first and last band because the bands are sorted; left and
    // right start inverted and need a scan, since any band may reach furthest.
    IntRect b{INT32_MAX, fBands.front().fTop, INT32_MIN, fBands.back().fBottom};
    for (const Band& band : fBands) {
        b.left = std::min(b.left, band.fSpans.front());
        b.right = std::max(b.right, band.fSpans.back());
    }
    fBounds = b;
}

// Cuts the rows at every band edge of the operands, so that within one slice neither changes its
// spans and testing the top row is enough. Rows 0..10 and 5..15 give the slices 0..5, 5..10 and
// 10..15.
Region Region::Combine(const Region& a, const Region& b, RegionOp op)
{
    std::vector<int32_t> edges;
    edges.reserve(2 * (a.fBands.size() + b.fBands.size()));
    for (const Band& band : a.fBands) {
        edges.push_back(band.fTop);
        edges.push_back(band.fBottom);
    }
    if (op != RegionOp::kCopy) {
        for (const Band& band : b.fBands) {
            edges.push_back(band.fTop);
            edges.push_back(band.fBottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Region out;
    // One hint per operand, valid because y0 only grows through the loop.
    size_t hintA = 0, hintB = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        int32_t y0 = edges[i], y1 = edges[i + 1];
        const std::vector<int32_t>* sa = SpansAt(a.fBands, hintA, y0);
        const std::vector<int32_t>* sb = SpansAt(b.fBands, hintB, y0);
        if (sa == nullptr && sb == nullptr) continue;
        std::vector<int32_t> spans = CombineSpans(sa, sb, op);
        if (!spans.empty()) out.fBands.push_back({y0, y1, std::move(spans)});
    }
    out.Finish();
    return out;
}

// Scans row by row through the pixel centres. Fewer than three points give an empty region.
Region Region::FromPolygon(const std::vector<IntPoint>& points)
{
    Region out;
    if (points.size() < 3) return out;
    int32_t minY = INT32_MAX, maxY = INT32_MIN;
    for (const IntPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minY = std::max(minY, -kPolygonLimit);
    maxY = std::min(maxY, kPolygonLimit);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int32_t y = minY; y < maxY; ++y) {
        // Vertices have whole coordinates, so a centre at y + 0.5 cannot hit one, and no crossing
        // is counted twice at a shared corner.
        double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const IntPoint& p = points[i];
            const IntPoint& q = points[(i + 1) % points.size()];
            // A horizontal edge crosses no row centre and would divide by zero below.
            if (p.y == q.y) continue;
            double ylo = std::min(p.y, q.y), yhi = std::max(p.y, q.y);
            if (yc < ylo || yc >= yhi) continue;
            double t = (yc - p.y) / (double(q.y) - p.y);
            crossings.push_back({p.x + t * (double(q.x) - p.x), q.y > p.y ? 1 : -1});
        }
        if (crossings.empty()) continue;
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        std::vector<int32_t> spans;
        int winding = 0;
        double start = 0;
        for (const Crossing& c : crossings) {
            int before = winding;
            winding += c.dir;
            if (before == 0 && winding != 0) start = c.x;
            if (before != 0 && winding == 0) {
                // Rounds to the first pixel whose centre is at or right of the crossing: from 2.5
                // to 5.5 gives 2..5, so pixel 2 is in and pixel 5, centred on the right edge, is
                // out.
                int64_t x0 = int64_t(std::ceil(start - 0.5)), x1 = int64_t(std::ceil(c.x - 0.5));
                if (x0 < x1) {
                    // Rounding can make neighbouring spans meet; {0, 4} followed by 4..7 becomes
                    // {0, 7}, which keeps the spans from touching.
                    if (!spans.empty() && spans.back() >= x0) {
                        spans.back() = std::max<int32_t>(spans.back(), ClampToInt32(x1));
                    } else {
                        spans.push_back(ClampToInt32(x0));
                        spans.push_back(ClampToInt32(x1));
                    }
                }
            }
        }
        if (!spans.empty()) out.fBands.push_back({y, y + 1, std::move(spans)});
    }
    out.Finish();
    return out;
}

bool Region::Contains(int32_t x, int32_t y) const
{
    // Finds the first band ending below y by binary search, which needs the bands sorted and not
    // overlapping.
    auto it = std::upper_bound(fBands.begin(), fBands.end(), y,
                               [](int32_t v, const Band& band) { return v < band.fBottom; });
    if (it == fBands.end() || it->fTop > y) return false;
    const std::vector<int32_t>& s = it->fSpans;
    // The number of boundaries at or left of x is odd exactly inside a span.
    size_t count = size_t(std::upper_bound(s.begin(), s.end(), x) - s.begin());
    // For the span {2, 5}, x = 2 counts one boundary and is inside, x = 5 counts two and is
    // outside.
    return (count & 1) != 0;
}

void Region::Offset(int32_t dx, int32_t dy)
{
    for (Band& band : fBands) {
        band.fTop = ClampToInt32(int64_t(band.fTop) + dy);
        band.fBottom = ClampToInt32(int64_t(band.fBottom) + dy);
        for (int32_t& x : band.fSpans) x = ClampToInt32(int64_t(x) + dx);
    }
    // Clamping can flatten bands at the coordinate limit to zero height; this drops them and
    // recomputes the bounds.
    Finish();
}

// Intersects the region with its shifted copies, leaving the pixels whose neighbours within reach
// all belong to it, then subtracts those. A 10 x 10 square with width 2 and height 1 keeps an
// interior of 6 x 8, so the frame has 52 pixels.
Region Region::Frame(int32_t width, int32_t height) const
{
    // A negative size counts as zero, and with both at zero the frame is empty. The upper limit
    // bounds the loops, which combine regions twice per step.
    width = std::clamp(width, 0, 4096);
    height = std::clamp(height, 0, 4096);
    Region inner = *this;
    // Every distance up to the width is tried, because the largest shift alone could jump over a
    // narrow gap or hole.
    for (int32_t k = 1; k <= width; ++k) {
        for (int32_t sign : {1, -1}) {
            Region moved = *this;
            moved.Offset(sign * k, 0);
            inner = Combine(inner, moved, RegionOp::kAnd);
        }
    }
    for (int32_t k = 1; k <= height; ++k) {
        for (int32_t sign : {1, -1}) {
            Region moved = *this;
            moved.Offset(0, sign * k);
            inner = Combine(inner, moved, RegionOp::kAnd);
        }
    }
    return Combine(*this, inner, RegionOp::kDiff);
}

int64_t Region::Area() const
{
    // Widened to 64 bits before subtracting, since the width or height of a band can exceed the
    // 32-bit range.
    int64_t area = 0;
    for (const Band& band : fBands)
        for (size_t i = 0; i + 1 < band.fSpans.size(); i += 2)
            area += (int64_t(band.fBottom) - band.fTop) * (int64_t(band.fSpans[i + 1]) - band.fSpans[i]);
    return area;
}

}  // namespace os
