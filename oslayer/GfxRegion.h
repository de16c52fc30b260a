// Regions: sets of pixels kept as horizontal bands of spans, with the host's combine operations, offset,
// point test, polygons by the winding rule and the inner frame that a framed region paints.
#pragma once

#include <cstdint>
#include <vector>

#include "oslayer/Gfx.h"

namespace os {

enum class RegionOp {
    kAnd,   // both
    kOr,    // either
    kXor,   // exactly one
    kDiff,  // the first without the second
    kCopy,  // the first
};

class Region {
public:
    // One band: the rows top..bottom-1 hold the same spans; fSpans holds x0, x1 pairs (x1 exclusive),
    // sorted, not touching.
    struct Band {
        int32_t fTop = 0;
        int32_t fBottom = 0;
        std::vector<int32_t> fSpans;
        bool operator==(const Band&) const = default;
    };

    Region() = default;
    explicit Region(const IntRect& rect);
    // The pixels whose centres lie inside the polygon by the non-zero winding rule; the polygon closes
    // itself from the last point to the first.
    static Region FromPolygon(const std::vector<IntPoint>& points);
    static Region Combine(const Region& a, const Region& b, RegionOp op);

    bool IsEmpty() const { return fBands.empty(); }
    IntRect Bounds() const { return fBounds; }
    bool Contains(int32_t x, int32_t y) const;
    void Offset(int32_t dx, int32_t dy);
    void SetEmpty() { fBands.clear(); fBounds = {}; }
    // The pixels of the region that a frame drawn inside its border with a brush of width x height
    // covers: those with a pixel outside the region within that distance to the left, right, above or
    // below.
    Region Frame(int32_t width, int32_t height) const;

    const std::vector<Band>& Bands() const { return fBands; }
    int64_t Area() const;

    bool operator==(const Region& other) const { return fBands == other.fBands; }

private:
    void Finish();  // coalesces equal neighbouring bands and recomputes the bounds

    std::vector<Band> fBands;
    IntRect fBounds;
};

}  // namespace os
