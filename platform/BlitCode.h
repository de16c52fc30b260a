// Pictures and shapes drawn again and again into 8-bit worlds (map symbols, the diplomacy map's shapes):
// compiled once into runs of opaque pixels, which one fixed routine copies, clipped to the destination.
// No code is generated at run time.
#pragma once

#include <cstdint>
#include <vector>

#include "oslayer/Gfx.h"
#include "platform/QuickDraw.h"

// A shape: a bounding rectangle and a 1-bit mask, one bit per pixel, least significant bit leftmost,
// rows of (width + 7) / 8 bytes from the top row down. Bits outside the mask's bytes count as clear.
struct BlitShape {
    Rect fBounds;
    std::vector<uint8_t> fMask;

    int32_t RowStride() const;
    bool IsSet(int32_t x, int32_t y) const;  // x, y in the coordinates of fBounds
};

class CompiledBlit {
public:
    // A run of opaque pixels: fLength bytes at buffer row fRow, column fColumn, counted from the
    // destination position the drawing is given.
    struct Run {
        int32_t fRow = 0;
        int32_t fColumn = 0;
        int32_t fLength = 0;
        uint32_t fPixels = 0;  // first byte in the pixel store (pictures); unused by colour fills
        bool operator==(const Run&) const = default;
    };

    CompiledBlit() = default;

    // Picture `id` through the drawing layer's picture source: width x height pixels in buffer order
    // (first stored row first), pixels equal to `transparent` skipped. A number no module holds compiles
    // the blank stand-in that GetPicture gives. The row stride is the destination's own at drawing
    // time, so rowBytes is not needed.
    bool CompilePicture(int16_t id, int32_t width, int32_t height, int32_t rowBytes, int32_t transparent);
    // The same from an image in hand; width and height are limited to the image's size.
    void CompileImage(const os::Image& picture, int32_t width, int32_t height, int32_t transparent);
    // A colour fill of the shape as it lies in the world: shape row y goes to the world's image row y
    // (so to its buffer row as the world stores it). With outlineOnly, pixels whose four neighbours
    // are all set are skipped.
    void CompileShapeForWorld(const BlitShape& shape, GWorldPtr world, bool outlineOnly);
    void CompileShapeForImage(const BlitShape& shape, const os::Image& image, bool outlineOnly);

    // Draws with the block's first pixel at column x, buffer row `row` of the destination (for a
    // compiled shape, 0, 0: its runs are already placed in the world). Runs are clipped to the image.
    void Draw(os::Image& destination, int32_t x, int32_t row) const;
    void Draw(GWorldPtr world, int32_t x, int32_t row) const;
    // Colour fills: draw in that palette index (kept for later Draw calls). Pictures draw their own
    // pixels.
    void DrawInColor(os::Image& destination, int32_t x, int32_t row, uint8_t colourIndex);
    void DrawInColor(GWorldPtr world, int32_t x, int32_t row, uint8_t colourIndex);
    // Kept for callers: each drawing uses the destination's own row bytes.
    void SetRowBytes(int32_t rowBytes) { (void)rowBytes; }

    const std::vector<Run>& Runs() const { return fRuns; }
    int64_t PixelCount() const;

private:
    std::vector<Run> fRuns;
    std::vector<uint8_t> fPixels;
    bool fColourFill = false;
    uint8_t fColour = 0xCD;  // the fill's colour until DrawInColor gives one
};
