// Compiled pictures and shapes: runs of opaque pixels and the clipped routine that draws them.
#include "platform/BlitCode.h"

#include <algorithm>
#include <cstring>

// Pictures and bit-mask shapes are turned into lists of horizontal runs, which are then drawn
// clipped into 8-bit images. A compile call empties the old runs and pixel store, fills them again
// and sets fColourFill, which tells Draw whether to fill each run with fColour or to copy its
// stored bytes. Compiling therefore has to come before drawing. The overloads that take a world
// pass its image on and draw nothing when there is none.
int32_t BlitShape::RowStride() const
{
    int64_t width = int64_t(fBounds.right) - fBounds.left;
    // A partly used last byte still counts, so a width of 9 gives 2 bytes; empty or inverted
    // bounds give 0.
    return width > 0 ? int32_t((width + 7) / 8) : 0;
}

bool BlitShape::IsSet(int32_t x, int32_t y) const
{
    if (x < fBounds.left || x >= fBounds.right || y < fBounds.top || y >= fBounds.bottom) return false;
    int64_t dx = int64_t(x) - fBounds.left, dy = int64_t(y) - fBounds.top;
    // With left 10, top 5 and a width of 12, the point (19, 6) has dx 9 and dy 1, so it is bit 1
    // of byte 1 * 2 + 1 = 3.
    int64_t index = dy * RowStride() + dx / 8;
    if (index < 0 || index >= int64_t(fMask.size())) return false;
    return (fMask[size_t(index)] >> (dx % 8)) & 1;
}

bool CompiledBlit::CompilePicture(int16_t id, int32_t width, int32_t height, int32_t rowBytes, int32_t transparent)
{
    (void)rowBytes;
    PicHandle pic = GetPicture(id);
    bool found = pic != nullptr && *pic != nullptr && (*pic)->fImage != nullptr;
    // The compiled runs keep their own copy of the pixels, so the picture can be disposed of
    // straight afterwards.
    if (found) CompileImage(*(*pic)->fImage, width, height, transparent);
    DisposePicture(pic);
    return found;
}

void CompiledBlit::CompileImage(const os::Image& picture, int32_t width, int32_t height, int32_t transparent)
{
    fRuns.clear();
    fPixels.clear();
    fColourFill = false;
    width = std::clamp(width, 0, picture.Width());
    height = std::clamp(height, 0, picture.Height());
    for (int32_t k = 0; k < height; ++k) {
        const uint8_t* row = picture.BufferRow(k);
        int32_t x = 0;
        while (x < width) {
            // A transparent value outside 0 to 255 matches no pixel, and each row then becomes a
            // single run.
            if (int32_t(row[x]) == transparent) {
                ++x;
                continue;
            }
            int32_t start = x;
            while (x < width && int32_t(row[x]) != transparent) ++x;
            // The run must be recorded before its pixels are appended, because the store's size at
            // this moment is the run's offset.
            fRuns.push_back({k, start, x - start, uint32_t(fPixels.size())});
            fPixels.insert(fPixels.end(), row + start, row + x);
        }
    }
}

void CompiledBlit::CompileShapeForImage(const BlitShape& shape, const os::Image& image, bool outlineOnly)
{
    fRuns.clear();
    fPixels.clear();
    fColourFill = true;
    if (image.IsEmpty()) return;
    const Rect& b = shape.fBounds;
    // Only the part of the shape that lies in the image is compiled; the rest could never be drawn.
    int32_t top = std::max(b.top, 0), bottom = std::min(b.bottom, image.Height());
    int32_t left = std::max(b.left, 0), right = std::min(b.right, image.Width());
    auto drawn = [&](int32_t x, int32_t y) {
        if (!shape.IsSet(x, y)) return false;
        if (!outlineOnly) return true;
        // IsSet answers false outside the bounds, so set pixels on the shape's own border belong
        // to the outline.
        bool inner = shape.IsSet(x - 1, y) && shape.IsSet(x + 1, y) && shape.IsSet(x, y - 1) && shape.IsSet(x, y + 1);
        return !inner;
    };
    for (int32_t y = bottom - 1; y >= top; --y) {
        int32_t row = image.BufferRowOf(y);
        int32_t x = left;
        while (x < right) {
            if (!drawn(x, y)) {
                ++x;
                continue;
            }
            int32_t start = x;
            while (x < right && drawn(x, y)) ++x;
            fRuns.push_back({row, start, x - start, 0});
        }
    }
}

void CompiledBlit::CompileShapeForWorld(const BlitShape& shape, GWorldPtr world, bool outlineOnly)
{
    static const os::Image kNone;
    CompileShapeForImage(shape, (world && world->fImage) ? *world->fImage : kNone, outlineOnly);
}

void CompiledBlit::Draw(os::Image& destination, int32_t x, int32_t row) const
{
    if (destination.IsEmpty()) return;
    const int64_t width = destination.Width(), height = destination.Height();
    for (const Run& run : fRuns) {
        int64_t r = int64_t(row) + run.fRow;
        if (r < 0 || r >= height) continue;
        // For x = -3, a run of 10 at column 0 covers -3 to 7. In an image 5 wide, from is 0 and to
        // is 5, so five pixels are drawn, starting at the run's fourth.
        int64_t c0 = int64_t(x) + run.fColumn, c1 = c0 + run.fLength;
        int64_t from = std::max<int64_t>(c0, 0), to = std::min<int64_t>(c1, width);
        if (from >= to) continue;
        uint8_t* d = destination.BufferRow(int32_t(r)) + from;
        if (fColourFill) {
            std::memset(d, fColour, size_t(to - from));
        } else {
            std::memcpy(d, fPixels.data() + run.fPixels + (from - c0), size_t(to - from));
        }
    }
}

void CompiledBlit::Draw(GWorldPtr world, int32_t x, int32_t row) const
{
    if (world != nullptr && world->fImage) Draw(*world->fImage, x, row);
}

void CompiledBlit::DrawInColor(os::Image& destination, int32_t x, int32_t row, uint8_t colourIndex)
{
    if (fColourFill) fColour = colourIndex;
    Draw(destination, x, row);
}

void CompiledBlit::DrawInColor(GWorldPtr world, int32_t x, int32_t row, uint8_t colourIndex)
{
    if (world != nullptr && world->fImage) DrawInColor(*world->fImage, x, row, colourIndex);
}

int64_t CompiledBlit::PixelCount() const
{
    int64_t n = 0;
    for (const Run& run : fRuns) n += run.fLength;
    return n;
}
