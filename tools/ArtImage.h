// Full-colour pictures the data set converts and draws before they become 8-bit pictures: PNG reading,
// cropping, integer scaling, layering, and the mapping to the game palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CDib.h"
#include "tools/Pictures.h"

namespace tools {

// Straight (not premultiplied) red, green, blue and alpha, 0-255 each.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// A full-colour picture, top row first.
struct RgbaImage {
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    std::vector<Rgba> fPixels;

    RgbaImage() = default;
    RgbaImage(int32_t width, int32_t height, Rgba fill = {});
    bool Empty() const { return fWidth <= 0 || fHeight <= 0; }
    Rgba& At(int32_t x, int32_t y) { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }
    const Rgba& At(int32_t x, int32_t y) const { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }
    // A pixel of the picture repeated in both directions (for seamless textures).
    const Rgba& Wrapped(int32_t x, int32_t y) const;
};

// Reads a PNG file of any colour type into 8-bit RGBA. False, with the reason, when the file cannot be
// read or is not a PNG the library can decode. Also false when the build has no PNG library.
bool LoadPng(const std::string& path, RgbaImage& out, std::string* error);
bool PngSupported();
// Writes an 8-bit RGBA PNG (for fixtures and for looking at pictures); false with the reason on failure.
bool SavePng(const std::string& path, const RgbaImage& image, std::string* error);

// The part (x, y, width, height) of a picture; pixels outside it come out fully transparent.
RgbaImage Crop(const RgbaImage& src, int32_t x, int32_t y, int32_t width, int32_t height);
// The smallest rectangle holding every pixel with alpha of at least one half, cropped out.
RgbaImage TrimTransparent(const RgbaImage& src);
// Scales to width x height by area averaging in integer arithmetic: every destination pixel is the
// alpha-weighted mean of the source area it covers (fractional source pixels weighted by their share).
RgbaImage Scale(const RgbaImage& src, int32_t width, int32_t height);
// Scales to fit inside width x height, keeping the aspect ratio, and centres the result on a transparent
// picture of that size; the picture rests on the bottom edge when bottom is set.
RgbaImage Fit(const RgbaImage& src, int32_t width, int32_t height, bool bottom = false);
// Lays src over dst with its top-left corner at (x, y): alpha compositing, in integers.
void Over(RgbaImage& dst, const RgbaImage& src, int32_t x, int32_t y);
// Mirrors the picture left to right.
RgbaImage MirrorX(const RgbaImage& src);
// A copy with every pixel's colour passed through fn (alpha kept).
template <typename Fn> RgbaImage Recolour(const RgbaImage& src, Fn fn)
{
    RgbaImage out = src;
    for (Rgba& p : out.fPixels) p = fn(p);
    return out;
}
// Replaces the magenta team colour some art carries (hue near magenta, red and blue well above green)
// with the given colour, keeping the shading: team colour would otherwise land on the transparent index.
RgbaImage ReplaceTeamColour(const RgbaImage& src, Rgba colour);

// Maps full colours to the nearest palette entry (a weighted RGB distance). The transparent index 16 is
// never chosen for a colour, nor an entry only the game draws in (IsNoArtEntry); a pixel with alpha below
// one half becomes index 16. The same palette gives the same bytes: ties go to the lower index.
class PaletteMapper {
public:
    explicit PaletteMapper(const LogPalette& palette);
    uint8_t Nearest(uint8_t r, uint8_t g, uint8_t b) const;
    uint8_t Map(Rgba p) const { return p.a < 128 ? kTransparentIndex : Nearest(p.r, p.g, p.b); }
    Canvas Quantise(const RgbaImage& image) const;
    Rgba Colour(uint8_t index) const;

    static constexpr uint8_t kTransparentIndex = 16;

private:
    std::vector<PaletteEntry> fEntries;
    mutable std::unordered_map<uint32_t, uint8_t> fCache; // colour 0xRRGGBB -> index
};

} // namespace tools
