// 8-bit images, palettes, block copies, fills, lines and BMP output.
#include "oslayer/Gfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "oslayer/Bytes.h"
#include "oslayer/GfxRegion.h"

namespace os {

namespace {

// Rectangles, regions and lines are reduced here to runs of bytes inside one image row, which are
// then filled or combined with a source row. FillRect and StretchCopy get their runs from
// ForEachSpan, which applies the image bounds and the optional clip region; DrawLine stamps its
// pen through PutBrush and so, for wide pens, through FillRect. These work in image coordinates
// and reach the bytes through Line, which hides whether the buffer is bottom-up, while CopyBlock
// works in buffer order through BufferRow. An Image either owns its pixels or points at outside
// memory, and its copy and move operations keep the pixel pointer in step with that.
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;  // 256 Mpixel: far beyond any screen or strip

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Calls fn(y, x0, x1) for each run of rect (image coordinates) that lies inside the image and, when
// given, inside clip.
template <typename Fn>
void ForEachSpan(const Image& image, IntRect rect, const Region* clip, Fn&& fn)
{
    // Clipping to the image comes first, so the y and x values handed to fn can index the image
    // directly without further checks.
    IntRect r = Intersect(rect, image.Bounds());
    if (r.IsEmpty()) return;
    if (clip == nullptr) {
        for (int32_t y = r.top; y < r.bottom; ++y) fn(y, r.left, r.right);
        return;
    }
    // The early break relies on the bands being ordered from top to bottom. Within a band fSpans
    // holds pairs of start and exclusive end: {2, 5, 8, 9} covers columns 2 to 4 and column 8, so
    // fn is called twice for each row of that band.
    for (const Region::Band& band : clip->Bands()) {
        if (band.fBottom <= r.top) continue;
        if (band.fTop >= r.bottom) break;
        int32_t y0 = std::max(band.fTop, r.top);
        int32_t y1 = std::min(band.fBottom, r.bottom);
        for (int32_t y = y0; y < y1; ++y) {
            for (size_t i = 0; i + 1 < band.fSpans.size(); i += 2) {
                int32_t x0 = std::max(band.fSpans[i], r.left);
                int32_t x1 = std::min(band.fSpans[i + 1], r.right);
                if (x0 < x1) fn(y, x0, x1);
            }
        }
    }
}

// The transparent select, the hot loop of sprite drawing. The compiler turns it into vector code; on
// x86-64 a wider variant is chosen at load time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void SelectRow(const uint8_t* s, uint8_t* d, int64_t n, uint8_t key)
{
    // Each destination byte is stored back, even where the key leaves its value unchanged. That
    // keeps the loop free of a conditional write, but it means the whole run of n bytes must be
    // writable.
    for (int64_t i = 0; i < n; ++i) {
        uint8_t sv = s[i];
        uint8_t dv = d[i];
        d[i] = sv == key ? dv : sv;
    }
}

// One row of a same-size copy; the compiler turns the loops into vector code.
void CopyRow(const uint8_t* s, uint8_t* d, int32_t n, RasterOp op, uint8_t key)
{
    // Both pointers must already be clipped to n valid bytes. Only kCopy goes through memmove and
    // so allows the two runs to overlap; the other operations read and write in a loop that makes
    // no provision for it.
    switch (op) {
    case RasterOp::kCopy:
        std::memmove(d, s, size_t(n));
        break;
    case RasterOp::kAnd:
        for (int32_t i = 0; i < n; ++i) d[i] = uint8_t(d[i] & s[i]);
        break;
    case RasterOp::kOr:
        for (int32_t i = 0; i < n; ++i) d[i] = uint8_t(d[i] | s[i]);
        break;
    case RasterOp::kTransparent:
        SelectRow(s, d, n, key);
        break;
    }
}

// The per-pixel form of CopyRow, for stretched copies whose source bytes are not adjacent. The
// transparent value stays an int32_t here, so a value outside 0 to 255 matches no byte.
inline void CombinePixel(uint8_t s, uint8_t& d, RasterOp op, int32_t transparent)
{
    switch (op) {
    case RasterOp::kCopy: d = s; break;
    case RasterOp::kAnd: d = uint8_t(d & s); break;
    case RasterOp::kOr: d = uint8_t(d | s); break;
    case RasterOp::kTransparent:
        if (int32_t(s) != transparent) d = s;
        break;
    }
}

// Draws one pen position of DrawLine. A thin pen is a single pixel that needs its own bounds and
// clip tests, because it writes directly; a wider one leaves both to FillRect.
void PutBrush(Image& dst, int32_t x, int32_t y, int32_t width, uint8_t value, const Region* clip)
{
    if (width <= 1) {
        if (x < 0 || y < 0 || x >= dst.Width() || y >= dst.Height()) return;
        if (clip != nullptr && !clip->Contains(x, y)) return;
        dst.Line(y)[x] = value;
        return;
    }
    // The square is exactly width pixels wide, and an even width has its extra pixel to the left
    // and above. At x = 10, width 3 covers columns 9 to 11 and width 4 covers columns 8 to 11.
    int32_t half = width / 2;
    FillRect(dst, {x - half, y - half, x - half + width, y - half + width}, value, clip);
}

}  // namespace

IntRect Intersect(const IntRect& a, const IntRect& b)
{
    IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would otherwise give a right edge left of the left edge;
    // returning the zero rectangle gives all empty results the same value.
    if (r.IsEmpty()) return {};
    return r;
}

uint8_t Palette::NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const
{
    // The count is clamped because fCount is a public field, and the loop must stay inside the 256
    // entries. With a count of zero the loop does not run and the answer is index 0.
    int32_t count = std::clamp(fCount, 0, 256);
    int32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const PaletteEntry& e = fEntries[size_t(i)];
        int64_t dr = int64_t(e.fRed) - red, dg = int64_t(e.fGreen) - green, db = int64_t(e.fBlue) - blue;
        int64_t d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equally near entries, and an exact
        // match ends the search since nothing can be nearer.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best);
}

uint8_t ColorToIndex(ColorRef color, const Palette& palette)
{
    // Only a high byte of 0x01 selects an index; the plain and the palette-relative RGB forms both
    // go to the nearest-entry search. With 16 entries in use, index 20 becomes 15. A count of zero
    // or less is treated as a full table, so the limit is then 255.
    if ((color >> 24) == 0x01) {
        uint32_t index = color & 0xFFFFu;
        uint32_t last = palette.fCount > 0 ? uint32_t(std::min(palette.fCount, 256) - 1) : 255u;
        return uint8_t(std::min(index, last));
    }
    return palette.NearestIndex(RedOf(color), GreenOf(color), BlueOf(color));
}

double RelativeLuminance(const PaletteEntry& colour)
{
    // Undoes the sRGB transfer curve, since the weights below apply to linear light. Values up to
    // 10 take the straight segment (10 / 255 is about 0.039) and 11 upwards the power curve. The
    // weights add up to 1, so white gives 1 and black 0.
    const auto channel = [](uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.fRed) + 0.7152 * channel(colour.fGreen) + 0.0722 * channel(colour.fBlue);
}

double LuminanceContrast(double a, double b)
{
    // Putting the lighter value on top makes the order of the arguments irrelevant and the result
    // at least 1. The added 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05
    // = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ContrastRatio(const PaletteEntry& a, const PaletteEntry& b)
{
    return LuminanceContrast(RelativeLuminance(a), RelativeLuminance(b));
}

Image::Image(int32_t width, int32_t height, bool topDown)
{
    // The product is taken in 64 bits so that large sizes cannot wrap past the limit. A refused
    // size leaves the members at their defaults, which IsEmpty reports, so callers must test for
    // that instead of expecting an exception.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxImagePixels) return;
    fWidth = width;
    fHeight = height;
    // A width of 5 gives a stride of 8. A width of 1 gives 4, so an image at the pixel limit can
    // take up to four times as many bytes, which is the bound Wrap applies to stride times height.
    fStride = (width + 3) & ~3;
    fTopDown = topDown;
    fOwned.assign(size_t(fStride) * size_t(height), 0);
    fBits = fOwned.data();
}

// fOwned stays empty and fBits points at the caller's memory, which is how the move operations
// recognise a wrapped image. Bad arguments give an empty image, and a stride below the width
// counts as bad because rows would overlap.
Image Image::Wrap(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, bool topDown)
{
    Image image;
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width ||
        int64_t(stride) * height > kMaxImagePixels * 4)
        return image;
    image.fBits = pixels;
    image.fWidth = width;
    image.fHeight = height;
    image.fStride = stride;
    image.fTopDown = topDown;
    return image;
}

// A copy always owns its pixels, also when the original wraps memory of someone else.
Image::Image(const Image& other)
    : fPalette(other.fPalette), fWidth(other.fWidth), fHeight(other.fHeight), fStride(other.fStride),
      fTopDown(other.fTopDown)
{
    // The whole buffer is copied, padding included, because stride and row order are taken over
    // unchanged. fBits must then point into this object's own vector, not the original's.
    if (other.fBits != nullptr) {
        fOwned.assign(other.fBits, other.fBits + size_t(other.fStride) * size_t(other.fHeight));
        fBits = fOwned.data();
    }
}

Image::Image(Image&& other) noexcept
    : fPalette(other.fPalette), fWidth(other.fWidth), fHeight(other.fHeight), fStride(other.fStride),
      fTopDown(other.fTopDown)
{
    // Ownership has to be determined before the vector is moved, as afterwards other.fOwned no
    // longer holds the buffer that fBits is compared with. A wrapped image just hands over its
    // pointer. The source ends up empty, so it cannot reach pixels it no longer holds.
    bool owned = other.fBits != nullptr && other.fBits == other.fOwned.data();
    fOwned = std::move(other.fOwned);
    fBits = owned ? fOwned.data() : other.fBits;
    other.fBits = nullptr;
    other.fWidth = other.fHeight = other.fStride = 0;
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test a self-assignment would end with the pixel pointer and sizes cleared.
    // Otherwise the steps are those of the move constructor, and the pixels this image owned
    // before are released by the vector assignment.
    if (this != &other) {
        bool owned = other.fBits != nullptr && other.fBits == other.fOwned.data();
        fPalette = other.fPalette;
        fWidth = other.fWidth;
        fHeight = other.fHeight;
        fStride = other.fStride;
        fTopDown = other.fTopDown;
        fOwned = std::move(other.fOwned);
        fBits = owned ? fOwned.data() : other.fBits;
        other.fBits = nullptr;
        other.fWidth = other.fHeight = other.fStride = 0;
    }
    return *this;
}

uint8_t Image::GetPixel(int32_t x, int32_t y) const
{
    if (IsEmpty() || x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
    return Line(y)[x];
}

void Image::SetPixel(int32_t x, int32_t y, uint8_t value)
{
    if (IsEmpty() || x < 0 || y < 0 || x >= fWidth || y >= fHeight) return;
    Line(y)[x] = value;
}

void Image::Fill(uint8_t value)
{
    // Only the visible width of each row is set, so padding, or whatever a wrapped buffer keeps
    // between its rows, is untouched. The row order does not matter here.
    for (int32_t r = 0; r < fHeight; ++r) std::memset(BufferRow(r), value, size_t(fWidth));
}

uint64_t Image::Hash() const
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint8_t b) {
        h ^= b;
        h *= 0x100000001b3ull;
    };
    // The sizes go in first, lowest byte first, so a 2 x 3 and a 3 x 2 image with the same bytes
    // hash differently. Reading through Line gives a bottom-up and a top-down image of the same
    // picture the same hash. The palette is not part of it.
    for (int i = 0; i < 4; ++i) mix(uint8_t(uint32_t(fWidth) >> (8 * i)));
    for (int i = 0; i < 4; ++i) mix(uint8_t(uint32_t(fHeight) >> (8 * i)));
    for (int32_t y = 0; y < fHeight && fBits != nullptr; ++y) {
        const uint8_t* line = Line(y);
        for (int32_t x = 0; x < fWidth; ++x) mix(line[x]);
    }
    return h;
}

void StretchCopy(const Image& src, IntRect srcRect, Image& dst, IntRect dstRect, RasterOp op,
                 int32_t transparent, const Region* clip)
{
    if (src.IsEmpty() || dst.IsEmpty()) return;
    int64_t sw = srcRect.Width(), sh = srcRect.Height();
    int64_t dw = dstRect.Width(), dh = dstRect.Height();
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
    // A mirror results only when the two rectangles run in opposite directions; if both widths are
    // negative the two flips cancel. After this the rectangles are reduced to their smaller corner
    // and a positive size.
    bool mirrorX = (sw < 0) != (dw < 0);
    bool mirrorY = (sh < 0) != (dh < 0);
    int64_t sl = std::min<int64_t>(srcRect.left, srcRect.right), st = std::min<int64_t>(srcRect.top, srcRect.bottom);
    int64_t dl = std::min<int64_t>(dstRect.left, dstRect.right), dt = std::min<int64_t>(dstRect.top, dstRect.bottom);
    sw = sw < 0 ? -sw : sw;
    sh = sh < 0 ? -sh : sh;
    dw = dw < 0 ? -dw : dw;
    dh = dh < 0 ? -dh : dh;
    uint8_t key = uint8_t(transparent);
    // With no usable key this becomes a plain copy. Otherwise the cast above would turn -1 into
    // key 255, and the same-size path would skip that value.
    if (op == RasterOp::kTransparent && (transparent < 0 || transparent > 255)) op = RasterOp::kCopy;

    // The destination area, clipped to the image first so every loop below is bounded by its size.
    IntRect area{int32_t(Clamp64(dl, INT32_MIN, INT32_MAX)), int32_t(Clamp64(dt, INT32_MIN, INT32_MAX)),
                 int32_t(Clamp64(dl + dw, INT32_MIN, INT32_MAX)), int32_t(Clamp64(dt + dh, INT32_MIN, INT32_MAX))};
    area = Intersect(area, dst.Bounds());
    if (area.IsEmpty()) return;

    if (sw == dw && sh == dh && !mirrorX && !mirrorY) {
        // Same size: clip the area once more to where the source exists, then copy whole runs.
        int64_t ox = sl - dl, oy = st - dt;  // source = destination + offset
        IntRect fromSource{int32_t(Clamp64(-ox, INT32_MIN, INT32_MAX)), int32_t(Clamp64(-oy, INT32_MIN, INT32_MAX)),
                           int32_t(Clamp64(src.Width() - ox, INT32_MIN, INT32_MAX)),
                           int32_t(Clamp64(src.Height() - oy, INT32_MIN, INT32_MAX))};
        area = Intersect(area, fromSource);
        ForEachSpan(dst, area, clip, [&](int32_t y, int32_t x0, int32_t x1) {
            const uint8_t* s = src.Line(int32_t(y + oy)) + (x0 + ox);
            CopyRow(s, dst.Line(y) + x0, x1 - x0, op, key);
        });
        return;
    }

    // Stretched: map each destination column and row of the area to its source column and row.
    auto mapAxis = [](int64_t d, int64_t dStart, int64_t dSize, int64_t sStart, int64_t sSize, bool mirror) {
        int64_t i = d - dStart;
        if (mirror) i = dSize - 1 - i;
        return sStart + int64_t((__int128(i) * sSize) / dSize);
    };
    // The column mapping is the same for every row, so it is worked out once. -1 marks columns
    // that fall outside the source, whose destination pixels are left alone. The index is relative
    // to area.left, which the spans never go below.
    std::vector<int32_t> columns(size_t(area.Width()));
    for (int32_t x = area.left; x < area.right; ++x) {
        int64_t s = mapAxis(x, dl, dw, sl, sw, mirrorX);
        columns[size_t(x - area.left)] = (s >= 0 && s < src.Width()) ? int32_t(s) : -1;
    }
    ForEachSpan(dst, area, clip, [&](int32_t y, int32_t x0, int32_t x1) {
        int64_t sy = mapAxis(y, dt, dh, st, sh, mirrorY);
        if (sy < 0 || sy >= src.Height()) return;
        const uint8_t* s = src.Line(int32_t(sy));
        uint8_t* d = dst.Line(y);
        for (int32_t x = x0; x < x1; ++x) {
            int32_t sx = columns[size_t(x - area.left)];
            if (sx >= 0) CombinePixel(s[sx], d[x], op, transparent);
        }
    });
}

void CopyBlock(const Image& src, int32_t srcX, int32_t srcRow, Image& dst, int32_t dstX, int32_t dstRow,
               int32_t width, int32_t height, int32_t transparent)
{
    if (src.IsEmpty() || dst.IsEmpty() || width <= 0 || height <= 0) return;
    int64_t sx = srcX, sy = srcRow, dx = dstX, dy = dstRow, w = width, h = height;
    // Cutting a negative start moves the other image's start by the same amount and shortens the
    // block. With srcX = -3 and width 10, the copy starts 3 columns further right in dst and is 7
    // wide. The sums are in 64 bits so extreme arguments cannot overflow.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, int64_t(src.Width()) - sx, int64_t(dst.Width()) - dx});
    h = std::min({h, int64_t(src.Height()) - sy, int64_t(dst.Height()) - dy});
    if (w <= 0 || h <= 0) return;
    RasterOp op = (transparent >= 0 && transparent <= 255) ? RasterOp::kTransparent : RasterOp::kCopy;
    // As w cannot exceed what is left of either image's width, being equal to both strides means
    // that both columns are 0 and neither image has padding. The single run therefore overwrites
    // no padding bytes, and memmove also copes with overlapping blocks.
    if (w == src.Stride() && w == dst.Stride()) {
        // Whole rows of equal stride lie back to back in both buffers: one run does the block.
        const uint8_t* s = src.BufferRow(int32_t(sy));
        uint8_t* d = dst.BufferRow(int32_t(dy));
        if (op == RasterOp::kCopy) std::memmove(d, s, size_t(w * h));
        else SelectRow(s, d, w * h, uint8_t(transparent));
        return;
    }
    // Without a key, the cast value 255 is passed along but ignored, since op is then kCopy.
    for (int64_t k = 0; k < h; ++k) {
        CopyRow(src.BufferRow(int32_t(sy + k)) + sx, dst.BufferRow(int32_t(dy + k)) + dx, int32_t(w), op,
                uint8_t(transparent));
    }
}

void FillRect(Image& dst, IntRect rect, uint8_t value, const Region* clip)
{
    ForEachSpan(dst, rect, clip, [&](int32_t y, int32_t x0, int32_t x1) {
        std::memset(dst.Line(y) + x0, value, size_t(x1 - x0));
    });
}

void FrameRect(Image& dst, IntRect rect, uint8_t value, const Region* clip)
{
    if (rect.IsEmpty()) return;
    FillRect(dst, {rect.left, rect.top, rect.right, rect.top + 1}, value, clip);
    // A frame one row high has the same top and bottom row, so the second fill is skipped. The
    // sides below leave out the corner rows and are empty for heights of 1 or 2; a width of 1
    // draws only the left side. No pixel is written twice.
    if (rect.bottom - 1 > rect.top) FillRect(dst, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, value, clip);
    FillRect(dst, {rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, value, clip);
    if (rect.right - 1 > rect.left)
        FillRect(dst, {rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1}, value, clip);
}

void FillRegion(Image& dst, const Region& region, uint8_t value, const Region* clip)
{
    if (clip != nullptr) {
        // The clip is folded into the region first, and the second call passes no clip, so the
        // recursion goes one level deep.
        Region both = Region::Combine(region, *clip, RegionOp::kAnd);
        FillRegion(dst, both, value, nullptr);
        return;
    }
    IntRect bounds = dst.Bounds();
    for (const Region::Band& band : region.Bands()) {
        int32_t y0 = std::max(band.fTop, bounds.top), y1 = std::min(band.fBottom, bounds.bottom);
        for (int32_t y = y0; y < y1; ++y) {
            for (size_t i = 0; i + 1 < band.fSpans.size(); i += 2) {
                int32_t x0 = std::max(band.fSpans[i], 0), x1 = std::min(band.fSpans[i + 1], bounds.right);
                if (x0 < x1) std::memset(dst.Line(y) + x0, value, size_t(x1 - x0));
            }
        }
    }
}

void DrawLine(Image& dst, IntPoint from, IntPoint to, int32_t width, uint8_t value, const Region* clip)
{
    if (dst.IsEmpty()) return;
    // The upper limit bounds the cost of each pen position and, with it, the margin used below.
    width = std::clamp(width, 0, 4096);
    // The differences of two 32-bit coordinates can need 33 bits, hence 64-bit values throughout.
    int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    int64_t adx = x1 >= x0 ? x1 - x0 : x0 - x1, ady = y1 >= y0 ? y1 - y0 : y0 - y1;
    int64_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    // A pen centred outside the image can still reach into it by about half its width; this margin
    // is wider than that, so no visible part is lost.
    int64_t margin = width + 1;
    bool xMajor = adx >= ady;
    int64_t steps = xMajor ? adx : ady;  // the end point is not drawn
    // Only the steps whose major coordinate can reach the image are walked, so a line of any length
    // costs at most the image's size.
    int64_t majorStart = xMajor ? x0 : y0, majorDir = xMajor ? sx : sy;
    int64_t lo = -margin, hi = int64_t(xMajor ? dst.Width() : dst.Height()) + margin;
    // The last step is steps - 1, which leaves out the end point; equal end points give -1 and
    // draw nothing. For an image 100 wide and a pen of width 1, a line from x = -1000 to 1000
    // walks only steps 998 to 1102.
    int64_t iFirst = 0, iLast = steps - 1;
    if (majorDir > 0) {
        iFirst = std::max<int64_t>(iFirst, lo - majorStart);
        iLast = std::min<int64_t>(iLast, hi - majorStart);
    } else {
        iFirst = std::max<int64_t>(iFirst, majorStart - hi);
        iLast = std::min<int64_t>(iLast, majorStart - lo);
    }
    int64_t minorDelta = xMajor ? ady : adx;
    for (int64_t i = iFirst; i <= iLast; ++i) {
        // Rounds i * minorDelta / steps to the nearest whole number, halves away from the start:
        // from (0,0) to (4,2) the y values are 0, 1, 1, 2. It is computed from i alone rather than
        // accumulated, so skipping the first steps does not shift the remaining pixels.
        int64_t minorStep = steps == 0 ? 0 : int64_t((__int128(2) * i * minorDelta + steps) / (__int128(2) * steps));
        int64_t x = xMajor ? x0 + sx * i : x0 + sx * minorStep;
        int64_t y = xMajor ? y0 + sy * minorStep : y0 + sy * i;
        // The step range bounds only the major axis, so positions off the image along the minor
        // axis are dropped here. This also ensures that the coordinates fit the 32-bit casts
        // below.
        if (x < -margin || y < -margin || x > dst.Width() + margin || y > dst.Height() + margin) continue;
        PutBrush(dst, int32_t(x), int32_t(y), width, value, clip);
    }
}

std::vector<uint8_t> EncodeBmp(const Image& image)
{
    int32_t entries = std::clamp(image.fPalette.fCount, 0, 256);
    // A palette with no entries in use is written out as all 256, so the file always carries a
    // colour table.
    if (entries == 0) entries = 256;
    // The file's row size is derived from the width, since a wrapped image may have a different
    // stride. For a 5 x 2 image with 256 entries, rows take 8 bytes, the pixels start at 14 + 40 +
    // 1024 = 1078 and the file is 1094 bytes long.
    int32_t stride = (image.Width() + 3) & ~3;
    uint32_t imageSize = uint32_t(stride) * uint32_t(std::max(image.Height(), 0));
    uint32_t offset = 14 + 40 + 4 * uint32_t(entries);
    // The zero fill matters: header fields not stored below, such as the compression type (0 is
    // uncompressed), and the padding at the end of each row keep this value.
    std::vector<uint8_t> out(offset + imageSize, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    StoreU32LE(p + 2, uint32_t(out.size()));
    StoreU32LE(p + 10, offset);
    StoreU32LE(p + 14, 40);
    StoreU32LE(p + 18, uint32_t(image.Width()));
    // A positive height is what tells a BMP reader that the rows run bottom-up, so it must agree
    // with the row order written at the end.
    StoreU32LE(p + 22, uint32_t(image.Height()));
    StoreU16LE(p + 26, 1);
    StoreU16LE(p + 28, 8);
    StoreU32LE(p + 34, imageSize);
    StoreU32LE(p + 46, uint32_t(entries));
    StoreU32LE(p + 50, uint32_t(entries));
    for (int32_t i = 0; i < entries; ++i) {
        const PaletteEntry& e = image.fPalette.fEntries[size_t(i)];
        // The table follows the two headers, 14 + 40 = 54 bytes in, with each entry stored as
        // blue, green, red and a zero byte.
        uint8_t* q = p + 54 + 4 * i;
        q[0] = e.fBlue;
        q[1] = e.fGreen;
        q[2] = e.fRed;
        q[3] = 0;
    }
    for (int32_t r = 0; r < image.Height(); ++r) {
        // BMP rows run bottom-up: file row r is image row height - 1 - r.
        std::memcpy(p + offset + size_t(r) * size_t(stride), image.Line(image.Height() - 1 - r),
                    size_t(image.Width()));
    }
    return out;
}

void ImageToArgb(const Image& image, std::span<uint32_t> out)
{
    std::array<uint32_t, 256> lut{};
    // All 256 entries are converted whatever fCount says, so any pixel byte can index the table.
    for (size_t i = 0; i < 256; ++i) {
        const PaletteEntry& e = image.fPalette.fEntries[i];
        lut[i] = 0xFF000000u | (uint32_t(e.fRed) << 16) | (uint32_t(e.fGreen) << 8) | e.fBlue;
    }
    size_t w = size_t(std::max(image.Width(), 0));
    for (int32_t y = 0; y < image.Height(); ++y) {
        size_t base = size_t(y) * w;
        // Output rows are packed at the image width without padding. When the span is too short,
        // the rows that fit completely are written and the rest of it is left as it was.
        if (base + w > out.size()) return;
        const uint8_t* line = image.Line(y);
        for (size_t x = 0; x < w; ++x) out[base + x] = lut[line[x]];
    }
}

}  // namespace os
