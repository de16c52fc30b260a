// Compiled sprites and shapes: the runs they keep, the pixels they draw (the same as a transparent copy),
// row strides of any width, and clipping at every edge.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/BlitCode.h"

namespace {

constexpr uint8_t T = 16;  // the transparent index of the map's sprites

// Builds a picture one row high and as wide as the list, so a case can be written as plain pixel
// values.
os::Image RowPicture(std::initializer_list<uint8_t> row)
{
    os::Image img(int32_t(row.size()), 1);
    std::copy(row.begin(), row.end(), img.BufferRow(0));
    return img;
}

struct RunCase {
    const char* name;
    std::initializer_list<uint8_t> row;
    std::vector<CompiledBlit::Run> runs;
};
// A run reads as row, first column, length and offset into the stored opaque pixels. In "A T B"
// the second run starts at column 2 but at offset 1, because the transparent pixel between is not
// stored.
const RunCase kRunCases[] = {
    {"T A B C D T", {T, 1, 2, 3, 4, T}, {{0, 1, 4, 0}}},
    {"A B T", {1, 2, T}, {{0, 0, 2, 0}}},
    {"A T", {1, T}, {{0, 0, 1, 0}}},
    {"A B C T", {1, 2, 3, T}, {{0, 0, 3, 0}}},
    {"A T B", {1, T, 2}, {{0, 0, 1, 0}, {0, 2, 1, 1}}},
    {"all transparent", {T, T, T}, {}},
};

TEST(BlitCode, PictureRowsBecomeRunsOfOpaquePixels)
{
    for (const RunCase& c : kRunCases) {
        CompiledBlit blit;
        blit.CompileImage(RowPicture(c.row), int32_t(c.row.size()), 1, T);
        EXPECT_EQ(blit.Runs(), c.runs) << c.name;
    }
}

TEST(BlitCode, FullyTransparentPictureDrawsNothing)
{
    os::Image pic(8, 8);
    pic.Fill(T);
    CompiledBlit blit;
    blit.CompileImage(pic, 8, 8, T);
    os::Image dst(8, 8);
    dst.Fill(3);
    blit.Draw(dst, 0, 0);
    // The expected hash comes from a second picture that was only filled, so a single changed
    // pixel would show.
    EXPECT_EQ(dst.Hash(), [] { os::Image i(8, 8); i.Fill(3); return i.Hash(); }());
}

TEST(BlitCode, RowsLandAtTheDestinationStride)
{
    // Buffer row 0 fully transparent, pixel at buffer row 1, column 0: with a 640-wide world it lands
    // 640 bytes after the destination pointer, that is one buffer row up.
    os::Image pic(4, 2);
    pic.Fill(T);
    pic.BufferRow(1)[0] = 77;
    CompiledBlit blit;
    blit.CompileImage(pic, 4, 2, T);
    os::Image world(640, 10);
    // Drawn at column 5, buffer row 3: the pixel from picture row 1 belongs at buffer row 3 + 1 =
    // 4, still in column 5.
    blit.Draw(world, 5, 3);
    EXPECT_EQ(world.BufferRow(4)[5], 77);
    EXPECT_EQ(blit.PixelCount(), 1);
}

TEST(BlitCode, SamePixelsAsATransparentCopy)
{
    os::Image sprite(64, 64);
    // Opaque values are 20 + (x ^ r), from 20 to 83, so they never equal the transparent 16 or the
    // background 5 by accident.
    for (int32_t r = 0; r < 64; ++r)
        for (int32_t x = 0; x < 64; ++x) sprite.BufferRow(r)[x] = ((x * 3 + r * 5) % 7 == 0) ? T : uint8_t(20 + (x ^ r));
    CompiledBlit blit;
    blit.CompileImage(sprite, 64, 64, T);
    // One place lies wholly inside, the others are clipped: at x = 700 only 4 of the 64 columns
    // fit into 704, and at (680, 590) 24 columns and 18 rows remain.
    for (auto [x, row] : {std::pair{0, 0}, {100, 50}, {-20, -30}, {700, 10}, {680, 590}}) {
        os::Image a(704, 608), b(704, 608);
        a.Fill(5);
        b.Fill(5);
        os::CopyBlock(sprite, 0, 0, a, x, row, 64, 64, T);
        blit.Draw(b, x, row);
        EXPECT_EQ(a.Hash(), b.Hash()) << x << "," << row;
    }
}

TEST(BlitCode, WidthAndHeightAreLimitedToThePicture)
{
    os::Image pic(4, 4);
    pic.Fill(9);
    CompiledBlit blit;
    // The size is cut to 4 by 4, which gives the 16 pixels below; reading 64 columns would run
    // past the picture's rows.
    blit.CompileImage(pic, 64, 64, T);  // asks for more than the picture holds
    EXPECT_EQ(blit.PixelCount(), 16);
}

// Every mask bit is set, including those beyond the shape's width. A shape 10 wide has 16 bits a
// row, and the 6 spare ones must not be drawn.
BlitShape Square(Rect bounds)
{
    BlitShape s;
    s.fBounds = bounds;
    // The stride follows from the bounds, so they have to be set before the mask is sized.
    s.fMask.assign(size_t(s.RowStride()) * size_t(bounds.bottom - bounds.top), 0xFF);
    return s;
}

TEST(BlitCode, OutlineOfASquareSkipsTheCentre)
{
    GWorldPtr w = nullptr;
    NewGWorld(&w, 8, {0, 0, 8, 8});
    BlitShape s;
    s.fBounds = {2, 2, 5, 5};
    // The lowest bit is the leftmost pixel: 0x07 sets columns 0 to 2 of the shape, which are x = 2
    // to 4 in the world.
    s.fMask = {0x07, 0x07, 0x07};  // three rows of three set pixels
    CompiledBlit blit;
    blit.CompileShapeForWorld(s, w, true);
    // Of the nine pixels only the centre has set neighbours on all sides, which leaves eight.
    EXPECT_EQ(blit.PixelCount(), 8);
    blit.DrawInColor(w, 0, 0, 19);
    EXPECT_EQ(w->fImage->GetPixel(2, 2), 19);
    EXPECT_EQ(w->fImage->GetPixel(4, 4), 19);
    EXPECT_EQ(w->fImage->GetPixel(3, 3), 0);
    // Compiling again replaces the earlier runs; adding to them would give 17 instead of 9.
    blit.CompileShapeForWorld(s, w, false);
    EXPECT_EQ(blit.PixelCount(), 9);
    DisposeGWorld(w);
}

TEST(BlitCode, ShapesOfAnyWidthLandInPlace)
{
    // A 10-pixel-wide shape needs two mask bytes a row, and a 13-pixel-wide world pads its rows to 16:
    // each set pixel (x, y) lands at image position (x, y).
    for (int32_t worldWidth : {13, 16, 37}) {
        GWorldPtr w = nullptr;
        NewGWorld(&w, 8, {0, 0, worldWidth, 6});
        BlitShape s = Square({1, 1, 11, 5});
        CompiledBlit blit;
        blit.CompileShapeForWorld(s, w, false);
        blit.DrawInColor(w, 0, 0, 7);
        int32_t painted = 0;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < worldWidth; ++x) {
                bool inside = x >= 1 && x < std::min(11, worldWidth) && y >= 1 && y < 5;
                EXPECT_EQ(w->fImage->GetPixel(x, y), inside ? 7 : 0) << worldWidth << ": " << x << "," << y;
                painted += w->fImage->GetPixel(x, y) == 7;
            }
        // Columns 1 to 10 in rows 1 to 4 make 40 pixels.
        EXPECT_EQ(painted, (std::min(11, worldWidth) - 1) * 4);
        DisposeGWorld(w);
    }
}

// A mask shorter than its bounds call for is read as clear where bytes are missing, and so is a
// position outside the bounds.
TEST(BlitCode, ShortMaskCountsAsClear)
{
    BlitShape s;
    s.fBounds = {0, 0, 8, 8};
    s.fMask = {0xFF};  // only the first row's byte exists
    EXPECT_TRUE(s.IsSet(7, 0));
    EXPECT_FALSE(s.IsSet(0, 1));
    EXPECT_FALSE(s.IsSet(-1, 0));
}

TEST(BlitCode, DrawingAtTheEdgesWritesNothingOutside)
{
    os::Image sprite(64, 64);
    sprite.Fill(200);
    CompiledBlit picture;
    picture.CompileImage(sprite, 64, 64, T);
    // Besides partial overlaps these include a sprite just off the left edge, one with a single
    // visible pixel at (36, 22), and extremes where adding the width of 64 would overflow 32 bits.
    const std::pair<int32_t, int32_t> places[] = {{-30, -30}, {20, 10}, {-64, 0}, {36, 22}, {INT_MIN, INT_MIN},
                                                  {INT_MAX, INT_MAX}, {INT_MAX - 10, 0}, {0, INT_MIN + 5}};
    for (auto [x, row] : places) {
        // The picture of 23 rows of 40 bytes sits between two guard zones of 256 bytes, all preset
        // to 0xAA so that a stray write shows.
        std::vector<uint8_t> buffer(256 + 40 * 23 + 256, 0xAA);
        os::Image dst = os::Image::Wrap(buffer.data() + 256, 37, 23, 40, false);
        // The fill must spare the three pad bytes of each row as well, as they are checked for
        // 0xAA below.
        dst.Fill(0);
        picture.Draw(dst, x, row);
        bool intact = true;
        // One index walks both guard zones, the front one forwards and the rear one back from the
        // end.
        for (size_t i = 0; i < 256; ++i) intact = intact && buffer[i] == 0xAA && buffer[buffer.size() - 1 - i] == 0xAA;
        for (int32_t r = 0; r < 23; ++r)
            for (int32_t c = 37; c < 40; ++c) intact = intact && buffer[size_t(256 + r * 40 + c)] == 0xAA;
        EXPECT_TRUE(intact) << x << "," << row;
    }
}

TEST(BlitCode, CompilesPicturesThroughThePictureSource)
{
    SetPictureHooks(
        [](int16_t id) -> std::shared_ptr<const os::Image> {
            // Only this number has a picture; every other one takes the path for missing pictures.
            if (id != 10048) return nullptr;
            auto img = std::make_shared<os::Image>(64, 64);
            img->Fill(T);
            img->BufferRow(0)[0] = 1;
            return img;
        },
        nullptr);
    CompiledBlit blit;
    EXPECT_TRUE(blit.CompilePicture(10048, 64, 64, 5760, T));
    EXPECT_EQ(blit.PixelCount(), 1);
    CompiledBlit blank;
    EXPECT_TRUE(blank.CompilePicture(1, 64, 64, 5760, T)) << "a missing number compiles the blank stand-in";
    // The hooks are shared by the whole program, so they are removed before another test can load
    // pictures through them.
    SetPictureHooks(nullptr, nullptr);
}

}  // namespace
