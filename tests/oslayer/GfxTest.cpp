// Images, block copies in every raster mode, fills, lines and BMP output; and the guarantee that no copy
// or drawing writes outside its image, whatever the rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "oslayer/Bytes.h"
#include "oslayer/Gfx.h"
#include "oslayer/GfxRegion.h"
#include "oslayer/GfxText.h"

namespace {

// An image wrapped in a larger buffer: guard bytes before and after, and the row padding (the width is
// not a multiple of 4) all hold a marker that no drawing may change.
struct GuardedImage {
    // More than six rows of the 37 pixel wide test image (stride 40), so a write that lands a few
    // rows early or late still hits a guard.
    static constexpr int32_t kGuard = 256;
    static constexpr uint8_t kMarker = 0xAA;
    std::vector<uint8_t> fBuffer;
    // Draws straight into fBuffer behind the front guard, so fBuffer must not be resized once this
    // is set.
    os::Image fImage;
    int32_t fWidth, fHeight, fStride;

    GuardedImage(int32_t width, int32_t height, bool topDown = false)
        : fWidth(width), fHeight(height), fStride((width + 3) & ~3)
    {
        // The marker goes everywhere first, then Fill(0) clears the visible pixels through the
        // image. A Fill that ran into the padding would itself show up in OutsideUntouched. For
        // width 37 the stride is 40, which leaves three padding bytes in each row.
        fBuffer.assign(size_t(kGuard * 2 + fStride * height), kMarker);
        fImage = os::Image::Wrap(fBuffer.data() + kGuard, width, height, fStride, topDown);
        fImage.Fill(0);
    }
    // True when every byte outside the visible pixels still holds the marker.
    bool OutsideUntouched() const
    {
        // One loop checks both guards, the front one forwards and the back one from the buffer's
        // last byte inwards.
        for (int32_t i = 0; i < kGuard; ++i)
            if (fBuffer[size_t(i)] != kMarker || fBuffer[fBuffer.size() - 1 - size_t(i)] != kMarker) return false;
        // Rows are counted in buffer order here. The padding follows the pixels of each buffer row
        // whichever way up the image is stored, so topDown does not matter.
        for (int32_t r = 0; r < fHeight; ++r)
            for (int32_t x = fWidth; x < fStride; ++x)
                if (fBuffer[size_t(kGuard + r * fStride + x)] != kMarker) return false;
        return true;
    }
};

// Values run from 1 to 200 and are never 0, so a copied pixel can be told from a cleared one. They
// step by 7 across and 13 down, as in 1 at (0, 0), 8 at (1, 0) and 14 at (0, 1), so a copy shifted
// by one pixel shows.
os::Image Pattern(int32_t width, int32_t height, bool topDown = false)
{
    os::Image image(width, height, topDown);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) image.SetPixel(x, y, uint8_t(1 + (x * 7 + y * 13) % 200));
    return image;
}

TEST(GfxImage, StrideAndRowOrder)
{
    os::Image up(10, 4);
    EXPECT_EQ(up.Stride(), 12);
    up.SetPixel(2, 0, 9);  // top row
    EXPECT_EQ(up.BufferRow(3)[2], 9) << "a bottom-up image stores its top row last";
    os::Image down(10, 4, true);
    down.SetPixel(2, 0, 9);
    EXPECT_EQ(down.BufferRow(0)[2], 9);
    EXPECT_TRUE(os::Image(-1, 5).IsEmpty());
    // 2^40 pixels: the product is 0 in 32 bits, so a size computed that way would look harmless.
    // The image must come out empty instead.
    EXPECT_TRUE(os::Image(1 << 20, 1 << 20).IsEmpty());
}

TEST(GfxImage, CopiesOwnTheirPixels)
{
    std::vector<uint8_t> memory(16 * 2, 3);
    os::Image wrapped = os::Image::Wrap(memory.data(), 16, 2, 16, false);
    // Copying a wrapped image gives the copy pixels of its own, so the 77 written below must not
    // reach memory.
    os::Image copy = wrapped;
    copy.SetPixel(0, 0, 77);
    EXPECT_EQ(wrapped.GetPixel(0, 0), 3);
    os::Image moved = std::move(copy);
    EXPECT_EQ(moved.GetPixel(0, 0), 77);
}

TEST(GfxPalette, NearestAndColourForms)
{
    os::Palette p;
    p.fEntries[0] = {255, 255, 255, 0};
    p.fEntries[5] = {250, 10, 10, 0};
    p.fEntries[255] = {0, 0, 0, 0};
    // Entry 5 is off by 5, 10 and 10, while white and black each miss by 255 in at least one
    // channel.
    EXPECT_EQ(p.NearestIndex(255, 0, 0), 5);
    EXPECT_EQ(os::ColorToIndex(os::MakeRGB(255, 255, 255), p), 0);
    EXPECT_EQ(os::ColorToIndex(os::PaletteIndexColor(42), p), 42);
    EXPECT_EQ(os::ColorToIndex(os::PaletteRGBColor(0, 0, 0), p), 1) << "first of equals: entry 1 is black too";
    p.fCount = 16;
    // Index 200 lies beyond the 16 entries in use and is held to the last of them, 15.
    EXPECT_EQ(os::ColorToIndex(os::PaletteIndexColor(200), p), 15);
}

struct RasterCase {
    os::RasterOp op;
    uint8_t src, dst;
    // The pixel value to leave out; -1 can equal no 8-bit pixel and so stands for none.
    int32_t transparent;
    uint8_t expected;
};
const RasterCase kRasterCases[] = {
    {os::RasterOp::kCopy, 0x5A, 0x0F, -1, 0x5A},
    {os::RasterOp::kAnd, 0x5A, 0x0F, -1, 0x0A},
    {os::RasterOp::kOr, 0x5A, 0x0F, -1, 0x5F},
    {os::RasterOp::kTransparent, 16, 0x0F, 16, 0x0F},  // the transparent value leaves the destination
    {os::RasterOp::kTransparent, 19, 0x0F, 16, 19},    // any other value is copied
};

TEST(GfxCopy, RasterOpsSameSizeAndStretched)
{
    for (const RasterCase& c : kRasterCases) {
        for (bool stretch : {false, true}) {
            os::Image src(4, 4), dst(8, 8);
            src.Fill(c.src);
            dst.Fill(c.dst);
            // The unstretched copy covers only (2, 2)-(6, 6), so (3, 3) is written and (0, 0) must
            // keep the old value. The stretched one covers the whole target, and both points
            // change.
            os::IntRect to = stretch ? os::IntRect{0, 0, 8, 8} : os::IntRect{2, 2, 6, 6};
            os::StretchCopy(src, {0, 0, 4, 4}, dst, to, c.op, c.transparent);
            EXPECT_EQ(dst.GetPixel(3, 3), c.expected) << int(c.op) << " stretch " << stretch;
            EXPECT_EQ(dst.GetPixel(0, 0), stretch ? c.expected : c.dst);
        }
    }
}

TEST(GfxCopy, StretchMapsNearestPixelsAndMirrors)
{
    os::Image src(2, 1);
    src.SetPixel(0, 0, 1);
    src.SetPixel(1, 0, 2);
    os::Image dst(4, 1);
    os::StretchCopy(src, {0, 0, 2, 1}, dst, {0, 0, 4, 1}, os::RasterOp::kCopy);
    EXPECT_EQ(std::vector<uint8_t>(dst.Line(0), dst.Line(0) + 4), (std::vector<uint8_t>{1, 1, 2, 2}));
    // Left and right of the target are swapped, which mirrors the picture: the source's second
    // pixel now comes first.
    os::StretchCopy(src, {0, 0, 2, 1}, dst, {4, 0, 0, 1}, os::RasterOp::kCopy);
    EXPECT_EQ(std::vector<uint8_t>(dst.Line(0), dst.Line(0) + 4), (std::vector<uint8_t>{2, 2, 1, 1}));
}

TEST(GfxCopy, BlockCopyFollowsBufferOrderForBothOrientations)
{
    // The same picture stored bottom-up and top-down lands the same way when copied by image rows.
    os::Image up = Pattern(6, 5, false), down = Pattern(6, 5, true);
    os::Image a(6, 5), b(6, 5);
    os::StretchCopy(up, {0, 0, 6, 5}, a, {0, 0, 6, 5}, os::RasterOp::kCopy);
    os::StretchCopy(down, {0, 0, 6, 5}, b, {0, 0, 6, 5}, os::RasterOp::kCopy);
    EXPECT_EQ(a.Hash(), b.Hash());
    // CopyBlock counts buffer rows: buffer row 0 of a bottom-up source is its bottom image row.
    os::Image c(6, 5);
    // The copy also lands in buffer row 0 of c, which is image row 4 of 5, so the top image row
    // stays at its initial 0.
    os::CopyBlock(up, 0, 0, c, 0, 0, 6, 1);
    EXPECT_EQ(c.GetPixel(3, 4), up.GetPixel(3, 4));
    EXPECT_EQ(c.GetPixel(3, 0), 0);
}

TEST(GfxCopy, BlockCopyTransparentSkipsOnlyTheKey)
{
    os::Image src(4, 1), dst(4, 1);
    const uint8_t values[4] = {19, 16, 5, 19};
    std::memcpy(src.BufferRow(0), values, 4);
    dst.Fill(7);
    os::CopyBlock(src, 0, 0, dst, 0, 0, 4, 1, 19);
    EXPECT_EQ(std::vector<uint8_t>(dst.BufferRow(0), dst.BufferRow(0) + 4), (std::vector<uint8_t>{7, 16, 5, 7}));
}

// Every case draws into a 37 x 23 image inside guard bytes; none may write outside.
struct EdgeCase {
    const char* name;
    std::function<void(os::Image& dst, const os::Image& src)> draw;
};

// Much larger than the target, so it cuts nothing away: a copy that clipped to the region and
// forgot the image would write outside. It stands at namespace scope so that the lambdas below can
// use it without a capture.
const os::Region kClipRegion = os::Region(os::IntRect{-100, -100, 1000, 1000});

// Several rows use numbers whose sums leave 32 bits, such as 1 + INT_MAX for a right edge or
// INT_MAX - INT_MIN for a width. Clipping therefore has to work in a wider type or limit its
// values before adding.
const EdgeCase kEdgeCases[] = {
    {"block at negative origin", [](os::Image& d, const os::Image& s) { os::CopyBlock(s, 0, 0, d, -5, -7, 30, 30); }},
    {"block past right and bottom", [](os::Image& d, const os::Image& s) { os::CopyBlock(s, 0, 0, d, 30, 20, 64, 64); }},
    {"block with negative source", [](os::Image& d, const os::Image& s) { os::CopyBlock(s, -40, -40, d, 0, 0, 80, 80, 3); }},
    {"block of huge size", [](os::Image& d, const os::Image& s) { os::CopyBlock(s, 0, 0, d, 1, 1, INT_MAX, INT_MAX); }},
    {"block at extreme origin", [](os::Image& d, const os::Image& s) { os::CopyBlock(s, INT_MIN, INT_MIN, d, INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
    {"block of negative size", [](os::Image& d, const os::Image& s) { os::CopyBlock(s, 0, 0, d, 0, 0, -5, -5); }},
    {"stretch huge rect", [](os::Image& d, const os::Image& s) { os::StretchCopy(s, {0, 0, 64, 64}, d, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, os::RasterOp::kCopy); }},
    {"stretch from outside source", [](os::Image& d, const os::Image& s) { os::StretchCopy(s, {-50, -50, 200, 200}, d, {-3, -3, 40, 40}, os::RasterOp::kOr); }},
    {"same-size copy overlapping every edge", [](os::Image& d, const os::Image& s) { os::StretchCopy(s, {0, 0, 64, 64}, d, {-10, -10, 54, 54}, os::RasterOp::kTransparent, 4); }},
    {"mirrored stretch", [](os::Image& d, const os::Image& s) { os::StretchCopy(s, {0, 0, 64, 64}, d, {50, 40, -20, -20}, os::RasterOp::kAnd); }},
    {"copy clipped by a large region", [](os::Image& d, const os::Image& s) { os::StretchCopy(s, {0, 0, 64, 64}, d, {-1, -1, 63, 63}, os::RasterOp::kCopy, -1, &kClipRegion); }},
    {"fill huge rect", [](os::Image& d, const os::Image&) { os::FillRect(d, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 9); }},
    {"frame beyond edges", [](os::Image& d, const os::Image&) { os::FrameRect(d, {-1, -1, 38, 24}, 9); }},
    {"fill region beyond edges", [](os::Image& d, const os::Image&) { os::FillRegion(d, os::Region(os::IntRect{-10, 5, 100, 100}), 9); }},
    {"thick line across", [](os::Image& d, const os::Image&) { os::DrawLine(d, {-100, -50}, {200, 90}, 9, 9); }},
    {"line of extreme length", [](os::Image& d, const os::Image&) { os::DrawLine(d, {INT_MIN, 3}, {INT_MAX, 20}, 3, 9); }},
    {"text at the edges", [](os::Image& d, const os::Image&) {
         // The font's file need not be found for this case to count, since a font without a face
         // draws boxes that have to be clipped just the same.
         os::Font font(os::FontSpec{30, 700, true, true, "System"});
         os::DrawTextLine(d, font, -7, 5, "Wg", 9);
         os::DrawTextLine(d, font, 30, 30, "Wg", 9);
         os::DrawTextBox(d, font, {-20, -20, 60, 60}, "A wrapped line of text", os::kTextWordBreak | os::kTextRight, 9);
     }},
};

TEST(GfxEdges, NothingIsWrittenOutsideTheImage)
{
    os::Image src = Pattern(64, 64);
    for (const EdgeCase& c : kEdgeCases) {
        // The two orientations step through the buffer in opposite directions, so a missed clip at
        // the top or bottom hits a different guard in each.
        for (bool topDown : {false, true}) {
            GuardedImage dst(37, 23, topDown);
            c.draw(dst.fImage, src);
            EXPECT_TRUE(dst.OutsideUntouched()) << c.name << (topDown ? " (top-down)" : "");
        }
    }
}

// The counterpart to the test above, which a copy that drew nothing at all would also pass.
TEST(GfxEdges, ClippedCopyStillCopiesTheVisiblePart)
{
    GuardedImage dst(37, 23);
    os::Image src = Pattern(64, 64);
    os::CopyBlock(src, 0, 0, dst.fImage, -5, -7, 30, 30);
    // The target starts at (-5, -7), so the first visible pixel is source column 5 of row 7. At
    // the other end column 24 takes source column 29, the last of the 30, and column 25 is left
    // alone.
    EXPECT_EQ(dst.fImage.BufferRow(0)[0], src.BufferRow(7)[5]);
    EXPECT_EQ(dst.fImage.BufferRow(22)[24], src.BufferRow(29)[29]);
    EXPECT_EQ(dst.fImage.BufferRow(0)[25], 0);
}

// Random blocks, many of them hanging over the edges, against a pixel-by-pixel reference.
TEST(GfxCopy, ClippedBlocksAgreeWithAReference)
{
    os::Image src = Pattern(20, 15);
    uint32_t seed = 7;
    auto next = [&seed](int n) {
        seed = 22695477u * seed + 1u;
        return int((seed >> 12) % uint32_t(n));
    };
    for (int round = 0; round < 300; ++round) {
        int sx = next(40) - 10, sy = next(30) - 8, dx = next(40) - 10, dy = next(30) - 8;
        // Widths run from -2 to 27 and heights from -2 to 21, so zero and negative sizes come up
        // as well; they must draw nothing.
        int w = next(30) - 2, h = next(24) - 2;
        // In about a third of the rounds there is no key. Otherwise it is read from a source
        // pixel, so that the value really occurs.
        int key = next(3) == 0 ? -1 : int(src.BufferRow(3)[4]);
        os::Image dst(17, 13), want(17, 13);
        // Pattern stops at 200, so 250 marks pixels that no copy has touched.
        dst.Fill(250);
        want.Fill(250);
        for (int k = 0; k < h; ++k)
            for (int i = 0; i < w; ++i) {
                int fx = sx + i, fr = sy + k, tx = dx + i, tr = dy + k;
                if (fx < 0 || fr < 0 || fx >= 20 || fr >= 15 || tx < 0 || tr < 0 || tx >= 17 || tr >= 13) continue;
                uint8_t v = src.BufferRow(fr)[fx];
                if (int(v) != key) want.BufferRow(tr)[tx] = v;
            }
        os::CopyBlock(src, sx, sy, dst, dx, dy, w, h, key);
        ASSERT_EQ(dst.Hash(), want.Hash()) << "round " << round;
        // The same block in image coordinates through the stretching copy at equal sizes.
        os::Image viaStretch(17, 13), wantImage(17, 13);
        viaStretch.Fill(250);
        wantImage.Fill(250);
        // The reference is built anew because StretchCopy counts image rows and CopyBlock buffer
        // rows: in these bottom-up images the same numbers name different pixels.
        for (int k = 0; k < h; ++k)
            for (int i = 0; i < w; ++i) {
                int fx = sx + i, fy = sy + k, tx = dx + i, ty = dy + k;
                if (fx < 0 || fy < 0 || fx >= 20 || fy >= 15 || tx < 0 || ty < 0 || tx >= 17 || ty >= 13) continue;
                uint8_t v = src.GetPixel(fx, fy);
                if (int(v) != key) wantImage.SetPixel(tx, ty, v);
            }
        // StretchCopy takes a swapped rectangle as a request to mirror, whereas CopyBlock draws
        // nothing for a negative size. Such rounds are left out, and both images stay at 250.
        if (w > 0 && h > 0)
            os::StretchCopy(src, {sx, sy, sx + w, sy + h}, viaStretch, {dx, dy, dx + w, dy + h},
                            key < 0 ? os::RasterOp::kCopy : os::RasterOp::kTransparent, key);
        ASSERT_EQ(viaStretch.Hash(), wantImage.Hash()) << "stretch round " << round;
    }
}

TEST(GfxDraw, FillFrameAndLine)
{
    os::Image img(10, 10, true);
    os::FrameRect(img, {1, 1, 5, 4}, 3);
    EXPECT_EQ(img.GetPixel(1, 1), 3);
    EXPECT_EQ(img.GetPixel(4, 3), 3);
    EXPECT_EQ(img.GetPixel(2, 2), 0) << "a frame leaves the inside";
    EXPECT_EQ(img.GetPixel(5, 1), 0) << "right is exclusive";
    img.Fill(0);
    os::DrawLine(img, {0, 0}, {5, 0}, 1, 4);
    EXPECT_EQ(img.GetPixel(4, 0), 4);
    EXPECT_EQ(img.GetPixel(5, 0), 0) << "the end point is not drawn";
    img.Fill(0);
    // Width 3 acts like a 3 x 3 square set on each point from x = 1 to 7, the end point 8 being
    // left out. It covers columns 0 to 8 and rows 4 to 6, which is what the four probes mark off.
    os::DrawLine(img, {1, 5}, {8, 5}, 3, 4);
    EXPECT_EQ(img.GetPixel(0, 4), 4);
    EXPECT_EQ(img.GetPixel(8, 6), 4);
    EXPECT_EQ(img.GetPixel(9, 5), 0);
    EXPECT_EQ(img.GetPixel(3, 7), 0);
}

TEST(GfxBmp, EncodesHeaderPaletteAndBottomUpRows)
{
    os::Image img(3, 2, true);
    img.fPalette.fEntries[1] = {10, 20, 30, 0};
    img.SetPixel(0, 0, 1);  // top-left
    std::vector<uint8_t> bmp = os::EncodeBmp(img);
    // 54 bytes of headers, 256 palette entries of 4 bytes, and two rows of 3 pixels padded to 4.
    // ASSERT is needed because the lines below index into the buffer.
    ASSERT_GE(bmp.size(), 54u + 1024u + 8u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(os::LoadU32LE(bmp.data() + 2), bmp.size());
    EXPECT_EQ(os::LoadU32LE(bmp.data() + 10), 54u + 1024u);
    // A positive height tells BMP readers that the rows are stored bottom-up.
    EXPECT_EQ(os::LoadI32LE(bmp.data() + 22), 2);
    // Palette entries are stored blue, green, red, reserved, so red is the third byte of entry 1,
    // which starts at 54 + 4.
    EXPECT_EQ(bmp[54 + 4 + 2], 10) << "red of entry 1";
    EXPECT_EQ(bmp[54 + 1024 + 4], 1) << "the top row is the file's second row";
}

TEST(GfxArgb, ConvertsThroughThePalette)
{
    os::Image img(2, 2, false);
    img.fPalette.fEntries[7] = {1, 2, 3, 0};
    img.SetPixel(1, 0, 7);
    std::vector<uint32_t> out(4);
    os::ImageToArgb(img, out);
    // The output runs from the top row down although the image is stored bottom-up: index 1 is (1,
    // 0) and index 2 is (0, 1). Alpha is set to 0xFF, whatever the palette entry's fourth field
    // holds.
    EXPECT_EQ(out[1], 0xFF010203u);
    EXPECT_EQ(out[2], 0xFF000000u);
}

}  // namespace
