// 8-bit images, palettes and the raster operations the drawing layer needs of the host's graphics
// interface: block copies (copy, and, or, transparent; stretched when the sizes differ), fills, frames,
// lines, BMP output and conversion of a frame to RGBA for the window. Every write is clipped to the image.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class Region;

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const IntPoint&) const = default;
};

// Right and bottom are exclusive; empty when right <= left or bottom <= top.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const IntRect&) const = default;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    int64_t Width() const { return int64_t(right) - left; }
    int64_t Height() const { return int64_t(bottom) - top; }
};

// The intersection; an all-zero rectangle when the two do not meet.
IntRect Intersect(const IntRect& a, const IntRect& b);

struct PaletteEntry {
    uint8_t fRed = 0;
    uint8_t fGreen = 0;
    uint8_t fBlue = 0;
    uint8_t fFlags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// A colour table of up to 256 entries.
struct Palette {
    std::array<PaletteEntry, 256> fEntries{};
    int32_t fCount = 256;  // entries in use, 0..256

    // The entry closest to the colour (squared distance; the first of equals), as the host's
    // nearest-index search answers.
    uint8_t NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const;
    bool operator==(const Palette&) const = default;
};

// Colour values in the host's 32-bit form: 0x00bbggrr is an RGB colour, 0x01000000 + i the palette index
// i, 0x02bbggrr the palette-relative form of an RGB colour (drawn as the nearest palette entry).
using ColorRef = uint32_t;
constexpr ColorRef MakeRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return ColorRef(red) | (ColorRef(green) << 8) | (ColorRef(blue) << 16);
}
constexpr ColorRef PaletteIndexColor(uint32_t index) { return 0x01000000u | (index & 0xFFFFu); }
constexpr ColorRef PaletteRGBColor(uint8_t red, uint8_t green, uint8_t blue)
{
    return 0x02000000u | MakeRGB(red, green, blue);
}
constexpr uint8_t RedOf(ColorRef c) { return uint8_t(c); }
constexpr uint8_t GreenOf(ColorRef c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(ColorRef c) { return uint8_t(c >> 16); }
// The pixel value a colour draws as in an image with this palette. Palette indices beyond the table
// are clamped to its last entry.
uint8_t ColorToIndex(ColorRef color, const Palette& palette);

// The web content guidelines' relative luminance of a colour (0 to 1), and the contrast ratio of two colours
// (1 to 21), or of two such luminances.
double RelativeLuminance(const PaletteEntry& colour);
double ContrastRatio(const PaletteEntry& a, const PaletteEntry& b);
double LuminanceContrast(double a, double b);

// An 8-bit image. Pixels live in a buffer of `Height` rows of `Stride` bytes; a bottom-up image (the
// default) stores its bottom row first, a top-down one its top row first. Drawing operations take image
// coordinates (y counted from the top); block copies that follow the buffer order say so.
class Image {
public:
    Image() = default;
    // A zeroed image of its own; the stride is the width rounded up to a multiple of 4. Negative or
    // absurd sizes give an empty image.
    Image(int32_t width, int32_t height, bool topDown = false);
    // An image over pixels owned elsewhere (for example a bitmap loaded from a module); the memory must
    // hold height x stride bytes and outlive the image.
    static Image Wrap(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, bool topDown);

    Image(const Image& other);
    Image& operator=(const Image& other) = delete; // copies are made new (the copy constructor), not over one
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    int32_t Width() const { return fWidth; }
    int32_t Height() const { return fHeight; }
    int32_t Stride() const { return fStride; }
    bool IsTopDown() const { return fTopDown; }
    bool IsEmpty() const { return fWidth <= 0 || fHeight <= 0 || fBits == nullptr; }
    IntRect Bounds() const { return {0, 0, fWidth, fHeight}; }

    uint8_t* Bits() { return fBits; }
    const uint8_t* Bits() const { return fBits; }
    // Row `row` of the buffer, counted from its start; no check.
    uint8_t* BufferRow(int32_t row) { return fBits + int64_t(row) * fStride; }
    const uint8_t* BufferRow(int32_t row) const { return fBits + int64_t(row) * fStride; }
    // The buffer row that holds image row y (y from the top).
    int32_t BufferRowOf(int32_t y) const { return fTopDown ? y : fHeight - 1 - y; }
    uint8_t* Line(int32_t y) { return BufferRow(BufferRowOf(y)); }
    const uint8_t* Line(int32_t y) const { return BufferRow(BufferRowOf(y)); }

    // Pixel access in image coordinates; reads outside give 0, writes outside do nothing.
    uint8_t GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint8_t value);
    void Fill(uint8_t value);

    // FNV-1a over the visible pixels, top row first (padding bytes excluded), for pinned-image tests.
    uint64_t Hash() const;

    Palette fPalette;

private:
    std::vector<uint8_t> fOwned;
    uint8_t* fBits = nullptr;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fStride = 0;
    bool fTopDown = false;
};

// How a copy combines source and destination bytes.
enum class RasterOp {
    kCopy,         // d = s
    kAnd,          // d = d & s
    kOr,           // d = d | s
    kTransparent,  // d = s unless s is the transparent value
};

// Copies srcRect of src (image coordinates) onto dstRect of dst, stretching by nearest pixel when the
// sizes differ; a negative width or height of dstRect mirrors. Clipped to both images and, when given,
// to clip (destination coordinates). transparent is the skipped value of RasterOp::kTransparent.
void StretchCopy(const Image& src, IntRect srcRect, Image& dst, IntRect dstRect, RasterOp op,
                 int32_t transparent = -1, const Region* clip = nullptr);

// The block copy that addresses both images in buffer order: width x height bytes from buffer row
// srcRow, column srcX of src to buffer row dstRow, column dstX of dst; transparent -1 copies every byte,
// otherwise bytes equal to it leave the destination unchanged. Only the part that lies inside both
// buffers is copied; nothing is written outside dst whatever the numbers.
void CopyBlock(const Image& src, int32_t srcX, int32_t srcRow, Image& dst, int32_t dstX, int32_t dstRow,
               int32_t width, int32_t height, int32_t transparent = -1);

// Fills, frames and lines in image coordinates, clipped to the image and to clip when given.
void FillRect(Image& dst, IntRect rect, uint8_t value, const Region* clip = nullptr);
void FrameRect(Image& dst, IntRect rect, uint8_t value, const Region* clip = nullptr);
void FillRegion(Image& dst, const Region& region, uint8_t value, const Region* clip = nullptr);
// A line from `from` to `to`, the end point excluded, drawn with a square pen of `width` pixels
// centred on the path (width 0 or 1 is the thin line).
void DrawLine(Image& dst, IntPoint from, IntPoint to, int32_t width, uint8_t value,
              const Region* clip = nullptr);

// The image as a BMP file (8-bit, with its palette), bottom-up as BMP files are.
std::vector<uint8_t> EncodeBmp(const Image& image);

// The image as 32-bit pixels, top row first, each 0xAARRGGBB with alpha 255, through the palette.
void ImageToArgb(const Image& image, std::span<uint32_t> out);

}  // namespace os
