// Full-colour pictures of the data set: PNG reading through libpng, integer scaling and layering, and the
// nearest-colour mapping onto the game palette.
#include "tools/ArtImage.h"
#include "tools/PaletteMaker.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#if TV_HAVE_PNG
#include <png.h>
#endif

namespace tools {

// Reads and writes PNG pictures as 8-bit RGBA, reshapes and layers them, and turns them into
// palette indices. A picture is a plain value, a size and one vector of pixels; the reshaping
// functions return a new picture, while Over draws into the one it is given. Fit builds on Scale
// and Over, TrimTransparent on Crop. In PaletteMapper, Quantise sends each pixel through Map to
// Nearest, which keeps its answers in a cache. An alpha of 128 is the limit between clear and
// solid for both trimming and mapping.
RgbaImage::RgbaImage(int32_t width, int32_t height, Rgba fill)
    : fWidth(width), fHeight(height), fPixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), fill)
{
}

// The remainder of a negative number is not positive in C++, so it is lifted by one period: with a
// width of 64, x = -1 becomes 63. The picture must not be empty, since its size is the divisor.
const Rgba& RgbaImage::Wrapped(int32_t x, int32_t y) const
{
    x %= fWidth;
    y %= fHeight;
    if (x < 0) x += fWidth;
    if (y < 0) y += fHeight;
    return At(x, y);
}

bool PngSupported()
{
    return TV_HAVE_PNG != 0;
}

#if TV_HAVE_PNG
namespace {

// Warnings (a colour profile libpng finds odd, say) do not stop the reading and are not shown.
void IgnoreWarning(png_structp, png_const_charp) {}

// Closes the file on each way out of LoadPng and SavePng, so no early return has to.
struct PngFile {
    FILE* fFile = nullptr;
    ~PngFile()
    {
        if (fFile) std::fclose(fFile);
    }
};

} // namespace

// Nothing is written to out until the whole file has decoded, so a failed read leaves the caller's
// picture as it was.
bool LoadPng(const std::string& path, RgbaImage& out, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    PngFile file;
    file.fFile = std::fopen(path.c_str(), "rb");
    if (!file.fFile) return fail("cannot open");
    uint8_t signature[8] = {};
    if (std::fread(signature, 1, 8, file.fFile) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return fail("not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &IgnoreWarning);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("out of memory");
    }
    // libpng reports damage by jumping back here; nothing with a destructor lives between here and the reads.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    // setjmp gives 0 on the first pass; an error in a later libpng call comes back here with a
    // nonzero value and takes this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("damaged PNG file");
    }
    png_init_io(png, file.fFile);
    // The signature test has already consumed these 8 bytes; without this call libpng would look
    // for the signature at the ninth byte.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The limit keeps the buffer below to at most 8192 * 8192 * 4 bytes, 256 MiB, and lets both
    // sizes fit an int32_t.
    if (width == 0 || height == 0 || width > 8192 || height > 8192) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("picture size out of range");
    }
    // Every form becomes 8-bit RGBA: palettes expanded, grey made colour, 16-bit stripped, alpha added.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the transformations above, so that png_get_rowbytes describes the converted
    // rows. The check after it matters because libpng writes through raw row pointers spaced width
    // * 4 bytes apart.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("unexpected pixel form");
    }
    pixels.resize(size_t(width) * size_t(height) * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * size_t(width) * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = RgbaImage(int32_t(width), int32_t(height));
    for (size_t i = 0; i < out.fPixels.size(); ++i)
        out.fPixels[i] = {pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]};
    return true;
}

bool SavePng(const std::string& path, const RgbaImage& image, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    // Tested before the file is opened, because opening for writing would already have emptied an
    // existing file.
    if (image.Empty()) return fail("empty picture");
    PngFile file;
    file.fFile = std::fopen(path.c_str(), "wb");
    if (!file.fFile) return fail("cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &IgnoreWarning);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    // Both buffers are complete before setjmp below, so a jump back finds them unchanged.
    std::vector<uint8_t> pixels(image.fPixels.size() * 4);
    for (size_t i = 0; i < image.fPixels.size(); ++i) {
        pixels[i * 4] = image.fPixels[i].r;
        pixels[i * 4 + 1] = image.fPixels[i].g;
        pixels[i * 4 + 2] = image.fPixels[i].b;
        pixels[i * 4 + 3] = image.fPixels[i].a;
    }
    std::vector<png_bytep> rows(size_t(image.fHeight));
    for (int32_t y = 0; y < image.fHeight; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * size_t(image.fWidth) * 4;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("cannot encode");
    }
    png_init_io(png, file.fFile);
    png_set_IHDR(png, info, png_uint_32(image.fWidth), png_uint_32(image.fHeight), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
#else
bool LoadPng(const std::string& path, RgbaImage&, std::string* error)
{
    if (error) *error = path + ": this build reads no PNG files (libpng was missing)";
    return false;
}
bool SavePng(const std::string& path, const RgbaImage&, std::string* error)
{
    if (error) *error = path + ": this build writes no PNG files (libpng was missing)";
    return false;
}
#endif

RgbaImage Crop(const RgbaImage& src, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Starts fully transparent, and only positions inside src are copied, so x and y may be
    // negative: with x = -2, source column 0 lands in column 2.
    RgbaImage out(width, height);
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            const int32_t sx = x + i, sy = y + j;
            if (sx >= 0 && sy >= 0 && sx < src.fWidth && sy < src.fHeight) out.At(i, j) = src.At(sx, sy);
        }
    return out;
}

RgbaImage TrimTransparent(const RgbaImage& src)
{
    // The box starts inside out, so the first solid pixel sets all four edges. If right is still
    // -1, none was found and one transparent pixel is returned. The edges are inclusive: left 3
    // and right 7 make a width of 5.
    int32_t left = src.fWidth, top = src.fHeight, right = -1, bottom = -1;
    for (int32_t y = 0; y < src.fHeight; ++y)
        for (int32_t x = 0; x < src.fWidth; ++x)
            if (src.At(x, y).a >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return RgbaImage(1, 1);
    return Crop(src, left, top, right - left + 1, bottom - top + 1);
}

// Shrinking and enlarging take the same path. From 3 columns to 2, destination column 0 covers [0,
// 3) in half pixels, so source column 0 gets weight 2 and column 1 weight 1.
RgbaImage Scale(const RgbaImage& src, int32_t width, int32_t height)
{
    RgbaImage out(width, height);
    if (src.Empty() || width <= 0 || height <= 0) return out;
    const int64_t sw = src.fWidth, sh = src.fHeight;
    // In units of 1 / (width x height) of a source pixel, destination pixel (x, y) covers source columns
    // [x * sw, (x + 1) * sw) / width and rows [y * sh, (y + 1) * sh) / height.
    for (int32_t y = 0; y < height; ++y) {
        const int64_t y0 = y * sh, y1 = (y + 1) * sh;
        for (int32_t x = 0; x < width; ++x) {
            const int64_t x0 = x * sw, x1 = (x + 1) * sw;
            int64_t sumA = 0, sumR = 0, sumG = 0, sumB = 0, area = 0;
            for (int64_t sy = y0 / height; sy * height < y1 && sy < sh; ++sy) {
                const int64_t wy = std::min(y1, (sy + 1) * height) - std::max(y0, sy * height);
                for (int64_t sx = x0 / width; sx * width < x1 && sx < sw; ++sx) {
                    const int64_t wx = std::min(x1, (sx + 1) * width) - std::max(x0, sx * width);
                    const int64_t w = wx * wy;
                    const Rgba& p = src.At(int32_t(sx), int32_t(sy));
                    area += w;
                    sumA += w * p.a;
                    // Weighting by alpha keeps the colour of clear pixels from bleeding in: opaque
                    // red and a transparent pixel, one unit each, give alpha (255 + 1) / 2 = 128
                    // and still red 255.
                    sumR += w * p.a * p.r;
                    sumG += w * p.a * p.g;
                    sumB += w * p.a * p.b;
                }
            }
            Rgba& d = out.At(x, y);
            if (area == 0 || sumA == 0) continue;
            d.a = uint8_t((sumA + area / 2) / area);
            d.r = uint8_t((sumR + sumA / 2) / sumA);
            d.g = uint8_t((sumG + sumA / 2) / sumA);
            d.b = uint8_t((sumB + sumA / 2) / sumA);
        }
    }
    return out;
}

RgbaImage Fit(const RgbaImage& src, int32_t width, int32_t height, bool bottom)
{
    RgbaImage out(width, height);
    if (src.Empty()) return out;
    // Tries the full width first, then the full height if that is too tall. In 40 x 40, a 100 x 50
    // picture becomes 40 x 20; a 50 x 100 one gives h = 80 and so becomes 20 x 40.
    int32_t w = width, h = int32_t(int64_t(src.fHeight) * width / src.fWidth);
    if (h > height) {
        h = height;
        w = int32_t(int64_t(src.fWidth) * height / src.fHeight);
    }
    // A thin picture can round down to nothing: 1000 x 1 into 40 x 40 gives h = 0.
    w = std::max(w, 1);
    h = std::max(h, 1);
    Over(out, Scale(src, w, h), (width - w) / 2, bottom ? height - h : (height - h) / 2);
    return out;
}

void Over(RgbaImage& dst, const RgbaImage& src, int32_t x, int32_t y)
{
    for (int32_t j = 0; j < src.fHeight; ++j) {
        const int32_t dy = y + j;
        if (dy < 0 || dy >= dst.fHeight) continue;
        for (int32_t i = 0; i < src.fWidth; ++i) {
            const int32_t dx = x + i;
            if (dx < 0 || dx >= dst.fWidth) continue;
            const Rgba s = src.At(i, j);
            if (s.a == 0) continue;
            Rgba& d = dst.At(dx, dy);
            if (s.a == 255 || d.a == 0) {
                d = s;
                continue;
            }
            // out alpha = sa + da (1 - sa); colours weighted by their share of it.
            const int32_t sa = s.a, da = d.a * (255 - sa) / 255;
            const int32_t oa = sa + da;
            d.r = uint8_t((s.r * sa + d.r * da + oa / 2) / oa);
            d.g = uint8_t((s.g * sa + d.g * da + oa / 2) / oa);
            d.b = uint8_t((s.b * sa + d.b * da + oa / 2) / oa);
            d.a = uint8_t(oa);
        }
    }
}

RgbaImage MirrorX(const RgbaImage& src)
{
    RgbaImage out(src.fWidth, src.fHeight);
    for (int32_t y = 0; y < src.fHeight; ++y)
        for (int32_t x = 0; x < src.fWidth; ++x) out.At(x, y) = src.At(src.fWidth - 1 - x, y);
    return out;
}

RgbaImage ReplaceTeamColour(const RgbaImage& src, Rgba colour)
{
    return Recolour(src, [&](Rgba p) {
        const int lo = std::min(p.r, p.b);
        // A pixel is left alone when it is clear, when red or blue is less than 40 above green, or
        // when those two differ by more than half the smaller.
        if (p.a == 0 || lo < p.g + 40 || std::abs(int(p.r) - int(p.b)) > lo / 2) return p;
        // The shade of the team colour: its brightness over that of full magenta.
        const int shade = std::min(255, (p.r + p.b) / 2 + (255 - lo) / 8);
        return Rgba{uint8_t(colour.r * shade / 255), uint8_t(colour.g * shade / 255),
                    uint8_t(colour.b * shade / 255), p.a};
    });
}

PaletteMapper::PaletteMapper(const LogPalette& palette) : fEntries(palette.fEntries)
{
    // Pads a short palette, so that every uint8_t index and the fixed loop in Nearest stay within
    // the vector.
    fEntries.resize(256);
}

// Scans the palette once per distinct colour, then answers from fCache, which stays valid because
// the entries do not change after construction. This const method writes the cache, so threads
// sharing a mapper need a lock of their own.
uint8_t PaletteMapper::Nearest(uint8_t r, uint8_t g, uint8_t b) const
{
    const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    if (auto it = fCache.find(key); it != fCache.end()) return it->second;
    int64_t best = INT64_MAX;
    uint8_t bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        if (i == kTransparentIndex || IsNoArtEntry(i)) continue;
        const PaletteEntry& e = fEntries[size_t(i)];
        // A weighted distance that follows the eye a little: red by the mean red, green most.
        const int64_t meanR = (int64_t(r) + e.fRed) / 2;
        const int64_t dr = int64_t(r) - e.fRed, dg = int64_t(g) - e.fGreen, db = int64_t(b) - e.fBlue;
        // As the mean red rises from 0 to 255, the red weight goes from 512 to 767 and the blue
        // weight from 767 to 512.
        const int64_t d = (512 + meanR) * dr * dr + 1024 * dg * dg + (767 - meanR) * db * db;
        if (d < best) {
            best = d;
            bestIndex = uint8_t(i);
        }
    }
    fCache.emplace(key, bestIndex);
    return bestIndex;
}

Canvas PaletteMapper::Quantise(const RgbaImage& image) const
{
    Canvas c(image.fWidth, image.fHeight, kTransparentIndex);
    // Copying by flat index relies on Canvas storing its rows one after another without padding,
    // as RgbaImage does.
    for (size_t i = 0; i < image.fPixels.size(); ++i) c.fPixels[i] = Map(image.fPixels[i]);
    return c;
}

Rgba PaletteMapper::Colour(uint8_t index) const
{
    const PaletteEntry& e = fEntries[index];
    return {e.fRed, e.fGreen, e.fBlue, 255};
}

} // namespace tools
