// Device-independent bitmaps: sizes and row order, bitmaps taken from resources and BMP files (damaged
// ones refused), block copies with a transparent index, row flips and outlines.
#include "platform/CDib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "oslayer/Archive.h"
#include "oslayer/Bytes.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ResMod.h"

namespace {

// A packed 8-bit bitmap (header, 256-entry colour table, pixels) whose entry i is (i, 255 - i, 7) and
// whose pixel bytes are their offset modulo 251.
std::vector<uint8_t> PackedDib(int32_t width, int32_t height, uint16_t bits = 8, uint32_t clrUsed = 0)
{
    BitmapInfoHeader h;
    h.fWidth = width;
    h.fHeight = height;
    h.fBitCount = bits;
    h.fClrUsed = clrUsed;
    const uint32_t entries = DibEntryCount(h);
    const uint64_t image = DibComputedImageSize(h);
    std::vector<uint8_t> out(40 + entries * 4 + image, 0);
    h.Store(out.data());
    for (uint32_t i = 0; i < entries; ++i) {
        // Table entries are stored blue, green, red and a spare byte. Entry 3 is 7, 252, 3, 0 in
        // memory and reads back as red 3, green 252, blue 7.
        out[40 + i * 4 + 0] = 7;
        out[40 + i * 4 + 1] = uint8_t(255 - i);
        out[40 + i * 4 + 2] = uint8_t(i);
    }
    for (uint64_t i = 0; i < image; ++i) out[40 + entries * 4 + i] = uint8_t(i % 251);
    return out;
}

TEST(CDibTest, NewBitmapSizesAndRowOrder)
{
    struct Case { int32_t w, h, bits, topDown; int32_t height; uint32_t image, entries; int32_t row; };
    // Rows are rounded up to four bytes: 10 pixels of 8 bits take 12 bytes, 5 pixels of 24 bits
    // take 15 and so 16, and 17 single bits take 4. The image size is that times the height
    // without its sign, 4 * 12 = 48 for the first two.
    const Case kCases[] = {
        {10, 4, 8, 0, 4, 48, 256, 12},    // rows of 12 bytes
        {10, 4, 8, 1, -4, 48, 256, 12},   // top-down while the counter is raised
        {17, 3, 1, 0, 3, 12, 2, 4},       // 17 pixels of 1 bit: rows of 4 bytes
        {5, 2, 24, 0, 2, 32, 0, 16},      // no colour table
        {3, 3, 4, 0, 3, 12, 16, 4},
    };
    for (const Case& c : kCases) {
        // The constructor reads this global to choose the row order. It is cleared right after,
        // before an ASSERT can leave the test and pass a raised counter on to later ones.
        gDibTopDown = c.topDown;
        CDib dib(c.w, c.h, c.bits);
        gDibTopDown = 0;
        ASSERT_TRUE(dib.HasHeader());
        // A top-down bitmap shows only in the negative height; its image size stays positive.
        EXPECT_EQ(dib.GetSize(), (DibSize{c.w, c.height}));
        EXPECT_EQ(dib.ImageSize(), c.image);
        EXPECT_EQ(dib.EntryCount(), c.entries);
        EXPECT_EQ(dib.Header().fClrUsed, c.entries);
        EXPECT_EQ(dib.RowBytes(), c.row);
        EXPECT_EQ(dib.Bits(), nullptr);  // no pixels until the section is made
        EXPECT_TRUE(dib.MakeSection());
        EXPECT_NE(dib.Bits(), nullptr);
    }
    // A refused size does not throw: the object exists but has no header, so callers have to ask
    // HasHeader.
    EXPECT_FALSE(CDib(0, 4, 8).HasHeader());
    EXPECT_FALSE(CDib(4, 4, 7).HasHeader());
    EXPECT_FALSE(CDib(kMaxDibSide + 1, 4, 8).HasHeader());
    EXPECT_EQ(CDib().GetSize(), (DibSize{0, 0}));
}

// A bitmap loaded from a module points into the module's bytes, so the module must live as long as
// the bitmap is used.
TEST(CDibTest, ResourceBitmapIsUsedInPlace)
{
    os::ResModWriter w;
    w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name("950.BMP"), PackedDib(6, 3));
    os::ResModule m;
    ASSERT_TRUE(m.Load(w.Build()));
    CDib dib;
    // The resource is stored under a name, and the number 950 does not match "950.BMP". The name
    // in lower case does.
    EXPECT_FALSE(dib.LoadFromResource(os::ResKey::Id(950), m));
    EXPECT_FALSE(dib.HasHeader());
    ASSERT_TRUE(dib.LoadFromResource(os::ResKey::Name("950.bmp"), m));
    EXPECT_EQ(dib.HeaderOwnership(), CDib::kBorrowed);
    EXPECT_EQ(dib.GetSize(), (DibSize{6, 3}));
    // Six pixels pad to 8 bytes, and three rows of 8 make 24.
    EXPECT_EQ(dib.ImageSize(), 24u);
    const std::span<uint8_t> data = m.FindData(os::ResKey::Id(2), os::ResKey::Name("950.BMP"));
    // The pixels start behind the 40-byte header and 256 colours of 4 bytes, inside the module's
    // own data.
    EXPECT_EQ(dib.Bits(), data.data() + 40 + 1024);  // nothing copied
    EXPECT_EQ(dib.ColorAt(3), (PaletteEntry{3, 252, 7, 0}));
    ASSERT_NE(dib.OwnPalette(), nullptr);
    EXPECT_EQ(dib.OwnPalette()->fEntries.size(), 256u);
    EXPECT_EQ(dib.OwnPalette()->fEntries[200], (PaletteEntry{200, 55, 7, 0}));
    // A missing resource leaves the loaded bitmap as it was.
    EXPECT_FALSE(dib.LoadFromResource(os::ResKey::Name("951.BMP"), m));
    EXPECT_EQ(dib.GetSize(), (DibSize{6, 3}));
}

// Each case spoils a sound bitmap in one place, and the loader must notice before it uses the
// sizes to reach colours or pixels.
TEST(CDibTest, DamagedBitmapsAreRefused)
{
    const std::vector<uint8_t> good = PackedDib(6, 3);
    // "at" is the byte offset in the header, "width" is 2 or 4 for the size of the patched field,
    // and a "cutTo" of 0 means the bytes keep their length.
    struct Case { const char* what; size_t at; uint32_t value; int width; size_t cutTo; };
    // The sound bitmap has 24 pixel bytes in rows of 8. The lowest height, 0x80000000, has no
    // positive counterpart in 32 bits, so taking its absolute value would overflow. The last three
    // cases write the correct header size 40 and do their damage by the cut alone.
    const Case kCases[] = {
        {"header size below 40", 0, 12, 4, 0},
        {"header size beyond the bytes", 0, 5000, 4, 0},
        {"width 0", 4, 0, 4, 0},
        {"negative width", 4, 0xFFFFFFFF, 4, 0},
        {"height 0", 8, 0, 4, 0},
        {"height far too large", 8, 0x7FFFFFFF, 4, 0},
        {"lowest height", 8, 0x80000000, 4, 0},
        {"two planes", 12, 2, 2, 0},
        {"7 bits a pixel", 14, 7, 2, 0},
        {"compressed", 16, 1, 4, 0},
        {"image size smaller than the rows", 20, 3, 4, 0},
        {"image size beyond the bytes", 20, 100000, 4, 0},
        {"colour table of 300 entries", 32, 300, 4, 0},
        {"width whose rows outrun the bytes", 4, 30000, 4, 0},
        {"pixels cut short", 0, 40, 4, 40 + 1024 + 10},
        {"colour table cut short", 0, 40, 4, 40 + 500},
        {"header cut short", 0, 40, 4, 30},
    };
    CDib dib;
    for (const Case& c : kCases) {
        std::vector<uint8_t> bad = good;
        if (c.width == 2) os::StoreU16LE(&bad[c.at], uint16_t(c.value));
        else os::StoreU32LE(&bad[c.at], c.value);
        // Cutting comes after patching, so the patch always lands in a complete header.
        if (c.cutTo) bad.resize(c.cutTo);
        std::string error;
        EXPECT_FALSE(dib.LoadFromPackedDib(bad, nullptr, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The same empty bitmap is used for all cases, so a refused load must not leave a header
        // behind for the next one.
        EXPECT_FALSE(dib.HasHeader()) << c.what;
    }
    // A 24-bit bitmap has no table; a header of 124 bytes puts the table behind it.
    std::vector<uint8_t> deep = PackedDib(3, 2, 24);
    EXPECT_TRUE(dib.LoadFromPackedDib(deep, nullptr));
    EXPECT_EQ(dib.EntryCount(), 0u);
    std::vector<uint8_t> v5 = PackedDib(6, 3);
    // Adding 84 bytes to the 40 makes a header of 124 and moves the colour table back. Entry 3 can
    // only be right if the table is found through the stored header size.
    v5.insert(v5.begin() + 40, 84, 0);
    os::StoreU32LE(&v5[0], 124);
    ASSERT_TRUE(dib.LoadFromPackedDib(v5, nullptr));
    EXPECT_EQ(dib.ColorAt(3), (PaletteEntry{3, 252, 7, 0}));
}

TEST(CDibTest, BmpFilesRoundTripAndBadFilesSayWhy)
{
    CDib dib;
    std::vector<uint8_t> packed = PackedDib(5, 4);
    ASSERT_TRUE(dib.LoadFromPackedDib(packed, nullptr));
    const std::vector<uint8_t> file = dib.WriteBmp();
    // File header 14, bitmap header 40, colour table 1024, and four rows of 5 pixels padded to 8
    // make 32.
    ASSERT_EQ(file.size(), 14u + 40 + 1024 + 32);
    // Offset 2 of the file header holds the file size, offset 10 the start of the pixels.
    EXPECT_EQ(os::LoadU32LE(&file[2]), file.size());
    EXPECT_EQ(os::LoadU32LE(&file[10]), 54u + 1024);
    CDib back;
    ASSERT_TRUE(back.ReadBmp(file));
    EXPECT_EQ(back.GetSize(), (DibSize{5, 4}));
    EXPECT_EQ(std::memcmp(back.Bits(), dib.Bits(), 32), 0);
    EXPECT_EQ(back.ColorAt(9), dib.ColorAt(9));
    EXPECT_EQ(back.BitsOwnership(), 1);

    struct Case { const char* what; std::vector<uint8_t> bytes; const char* message; };
    std::vector<uint8_t> notBm = file;
    notBm[0] = 'X';
    std::vector<uint8_t> offBeyond = file;
    os::StoreU32LE(&offBeyond[10], 0x7FFFFFFF);
    std::vector<uint8_t> offShort = file;
    // Offset 20 falls inside the bitmap header, which runs from 14 to 54; the 154 used next falls
    // inside the colour table, which ends at 1078.
    os::StoreU32LE(&offShort[10], 20);
    std::vector<uint8_t> offInsideTable = file;
    os::StoreU32LE(&offInsideTable[10], 54 + 100);
    std::vector<uint8_t> pixelsCut(file.begin(), file.end() - 5);
    // The texts are compared exactly. A file too short for its file header gives "read error 1" in
    // lower case, while later failures give it with a capital.
    const Case kCases[] = {
        {"shorter than a file header", std::vector<uint8_t>(file.begin(), file.begin() + 10), "read error 1"},
        {"not BM", notBm, "Invalid bitmap file"},
        {"pixel offset beyond the file", offBeyond, "Read error 1"},
        {"pixel offset inside the header", offShort, "Read error 1"},
        {"pixel offset inside the colour table", offInsideTable, "Read error 1"},
        {"pixels cut short", pixelsCut, "Read error 1"},
    };
    for (const Case& c : kCases) {
        std::string error;
        EXPECT_FALSE(back.ReadBmp(c.bytes, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        // A failed read keeps the bitmap loaded before, so the new one may replace it only once
        // the whole file has been accepted.
        EXPECT_EQ(back.GetSize(), (DibSize{5, 4})) << c.what;  // unchanged
    }
}

TEST(CDibTest, PixelAddressCountsRowsFromTheTop)
{
    CDib dib(5, 3, 8);
    ASSERT_TRUE(dib.MakeSection());
    // Five pixels pad to rows of 8 bytes, and image row 0 of three is buffer row 2, hence 2 * 8.
    EXPECT_EQ(dib.PixelAddress(0, 0), dib.Bits() + 2 * 8);  // the top row is the last one stored
    EXPECT_EQ(dib.PixelAddress(4, 2), dib.Bits() + 4);
    // Column 5 still lies within the padded row of 8 bytes but outside the picture, so it has no
    // address.
    EXPECT_EQ(dib.PixelAddress(5, 0), nullptr);
    EXPECT_EQ(dib.PixelAddress(0, 3), nullptr);
    EXPECT_EQ(dib.PixelAddress(-1, 0), nullptr);
}

// Works on 8-bit bitmaps whose section has been made, and the rows must not exceed the bitmap, as
// nothing is checked here.
void Paint(CDib& dib, const std::vector<std::string>& rows)  // image rows from the top, one char a pixel
{
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            // A positive height means the bottom row is stored first: with three rows, y = 0 goes
            // to buffer row 2. A negative height stores them in reading order.
            const int32_t bufferRow = dib.GetSize().cy < 0 ? int32_t(y) : int32_t(rows.size() - 1 - y);
            // The row length is rounded up to a multiple of four, so 5 pixels advance 8 bytes.
            dib.Bits()[size_t(bufferRow) * size_t((dib.GetSize().cx + 3) & ~3) + x] = uint8_t(rows[y][x]);
        }
}

// The counterpart of Paint: returns the picture from the top whatever the storage order, and
// leaves the padding out so that its content cannot upset a comparison.
std::vector<std::string> Rows(CDib& dib)
{
    std::vector<std::string> rows;
    const int32_t h = std::abs(dib.GetSize().cy);
    for (int32_t y = 0; y < h; ++y) {
        std::string row;
        const int32_t bufferRow = dib.GetSize().cy < 0 ? y : h - 1 - y;
        for (int32_t x = 0; x < dib.GetSize().cx; ++x)
            row.push_back(char(dib.Bits()[size_t(bufferRow) * size_t((dib.GetSize().cx + 3) & ~3) + size_t(x)]));
        rows.push_back(row);
    }
    return rows;
}

TEST(CDibTest, CopyToSkipsTheTransparentValue)
{
    // The literals are split because a hex escape takes in all hex digits that follow, and "a",
    // "b", "c" and "d" are such digits.
    const std::vector<std::string> picture = {"\x13" "ab", "c\x13" "d"};  // 0x13 is index 19
    struct Case { int32_t transparent; std::vector<std::string> expected; };
    // The source lands at (1, 1) on a field of "x", so an "x" in the result marks a skipped pixel.
    // With -1 no value is skipped and index 19 is copied like any other.
    const Case kCases[] = {
        {19, {"....", ".xab", ".cxd"}},
        {-1, {"....", ".\x13" "ab", ".c\x13" "d"}},
        {'a', {"....", ".\x13xb", ".c\x13" "d"}},
    };
    for (const Case& c : kCases) {
        // The row order of the source must not change the result, although the target is always
        // stored bottom-up.
        for (int topDown : {0, 1}) {
            gDibTopDown = topDown;
            CDib src(3, 2, 8);
            gDibTopDown = 0;
            src.MakeSection();
            Paint(src, picture);
            CDib dst(4, 3, 8);
            dst.MakeSection();
            Paint(dst, {"....", ".xxx", ".xxx"});
            src.CopyTo(dst, 0, 0, 3, 2, 1, 1, c.transparent);
            EXPECT_EQ(Rows(dst), c.expected) << c.transparent << " top-down " << topDown;
        }
    }
}

// A block that does not fit is refused as a whole and not clipped: with width 3 at column 2 of 4,
// two columns would fit, yet none is written.
TEST(CDibTest, CopyToOutsideEitherImageCopiesNothing)
{
    struct Case { int32_t sx, sy, w, h, dx, dy; };
    const Case kCases[] = {
        {0, 0, 4, 1, 0, 0},   // wider than the source
        {0, 0, 3, 2, 2, 0},   // beyond the destination's right edge
        {-1, 0, 1, 1, 0, 0},
        {0, 0, 1, 1, 0, -1},
        {0, 0, -1, 1, 0, 0},
        {0, 0, 0, 5, 0, 0},   // zero width: nothing
    };
    CDib src(3, 2, 8);
    src.MakeSection();
    Paint(src, {"abc", "def"});
    for (const Case& c : kCases) {
        CDib dst(4, 2, 8);
        dst.MakeSection();
        Paint(dst, {"....", "...."});
        src.CopyTo(dst, c.sx, c.sy, c.w, c.h, c.dx, c.dy, -1);
        EXPECT_EQ(Rows(dst), (std::vector<std::string>{"....", "...."}));
    }
}

// Only the stored rows are reversed and the height keeps its sign, so the picture turns upside
// down. With an odd number of rows the middle one stays.
TEST(CDibTest, FlipRowsReversesTheBuffer)
{
    CDib dib(3, 3, 8);
    dib.MakeSection();
    Paint(dib, {"abc", "def", "ghi"});
    dib.FlipRows();
    EXPECT_EQ(Rows(dib), (std::vector<std::string>{"ghi", "def", "abc"}));
}

TEST(CDibTest, OutlineOfEightBitShape)
{
    CDib dib(8, 8, 8);
    dib.MakeSection();
    std::memset(dib.Bits(), 5, dib.ImageSize());
    for (int32_t y = 0; y < 8; ++y) *dib.PixelAddress(3, y) = 9;
    // With -1 the background is taken from the first stored pixel, so that pixel must not belong
    // to the shape.
    const std::vector<Point> outline = dib.MakeOutline(-1);  // background: the first pixel, 5
    ASSERT_EQ(outline.size(), 10u);
    // Element 0 is no position: its h holds the number of points that follow, here 9 of the 10
    // elements.
    EXPECT_EQ(outline[0].h, 9);
    // The shape is one pixel wide, so its left and right sides share column 3.
    for (size_t i = 1; i < outline.size(); ++i) EXPECT_EQ(outline[i].h, 3) << i;
    // Buffer rows 0, 2, 4, 6 are image rows 7, 5, 3, 1; then back up the right side; then the first again.
    const int32_t ys[] = {7, 5, 3, 1, 1, 3, 5, 7, 7};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(outline[i + 1].v, ys[i]) << i;
}

TEST(CDibTest, OutlineOfOneBitShapeAndMask)
{
    CDib dib(16, 9, 1);
    dib.MakeSection();
    // Buffer row 0: pixels 3 to 10 set; row 8: pixel 12 only.
    dib.Bits()[0] = 0x1F;
    dib.Bits()[1] = 0xE0;
    // Sixteen bits fill two bytes but rows take four, so row 8 starts at byte 32. Bit 0x08 of its
    // second byte is pixel 8 + 4 = 12.
    dib.Bits()[8 * 4 + 1] = 0x08;
    const std::vector<Point> outline = dib.MakeOutline(0);
    // Rows without a set pixel add no points. The two used rows give two points a side, and with
    // the closing point and the count that makes six.
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(outline[0].h, 5);
    EXPECT_EQ(outline[1], (Point{3, 8}));
    EXPECT_EQ(outline[2], (Point{12, 0}));
    // In one-bit shapes the right side lies one past the last set pixel, 12 + 1 here and 10 + 1
    // below, unlike in the 8-bit case above.
    EXPECT_EQ(outline[3], (Point{13, 0}));
    EXPECT_EQ(outline[4], (Point{11, 8}));
    EXPECT_EQ(outline[5], outline[1]);

    // The mask is replaced by the pixels around its shape: the single one at column 3 is cleared,
    // and its neighbours above, below, left and right are set. 0x28 is columns 2 and 4.
    CDib mask(8, 3, 1);
    mask.MakeSection();
    mask.Bits()[4] = 0x10;  // one pixel in the middle row, column 3
    EXPECT_EQ(mask.OutlineMask(), 1);
    EXPECT_EQ(mask.Bits()[0], 0x10);
    EXPECT_EQ(mask.Bits()[4], 0x28);
    EXPECT_EQ(mask.Bits()[8], 0x10);
    CDib eight(4, 4, 8);
    // Only one-bit bitmaps are handled; for others 0 is returned.
    EXPECT_EQ(eight.OutlineMask(), 0);
}

// The source bitmap may borrow its bytes, but a copy owns header and pixels and so does not depend
// on the life of those bytes.
TEST(CDibTest, CopyConstructOwnsItsCopies)
{
    CDib dib;
    std::vector<uint8_t> packed = PackedDib(4, 2);
    ASSERT_TRUE(dib.LoadFromPackedDib(packed, nullptr));
    CDib copy(dib);
    EXPECT_EQ(copy.HeaderOwnership(), CDib::kAllocated);
    EXPECT_NE(copy.Bits(), dib.Bits());
    EXPECT_EQ(std::memcmp(copy.Bits(), dib.Bits(), dib.ImageSize()), 0);
    // Changes the first pixel in the bytes the original was loaded from; the copy must still hold
    // the old value.
    packed[40 + 1024] = 0xEE;  // the original still lives in its source bytes
    EXPECT_NE(copy.Bits()[0], 0xEE);
    EXPECT_EQ(copy.ColorAt(4), dib.ColorAt(4));
    // Created by name through its class record.
    const os::RuntimeClass* cls = os::RuntimeClass::FromName("CDib");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->fSchema, 0u);
}

TEST(CDibTest, SetColorTableTakesALogicalPalette)
{
    CDib dib(2, 2, 8);
    LogPalette palette;
    palette.fEntries.resize(256);
    palette.fEntries[16] = {255, 0, 255, 0};
    // No section has been made, so the colour table must be usable without any pixels.
    dib.SetColorTable(palette);
    EXPECT_EQ(dib.ColorAt(16), (PaletteEntry{255, 0, 255, 0}));
    EXPECT_EQ(dib.NewPaletteObject()->fEntries[16], (PaletteEntry{255, 0, 255, 0}));
    // A 24-bit bitmap has no colour table, so there is nothing to build a palette from and the
    // caller gets null.
    EXPECT_EQ(CDib(2, 2, 24).NewPaletteObject(), nullptr);
}

TEST(CDibTest, DrawingOntoTheDevice)
{
    CDib dib(3, 2, 8);
    ASSERT_TRUE(dib.MakeSection());
    Paint(dib, {"\x10" "ab", "c\x10" "d"});  // 0x10 is index 16
    // Must differ from all values in the picture, which are 16 and the letters "a" to "d" (97 to
    // 100), so that an untouched pixel can be told from a drawn one.
    constexpr uint8_t kRed = 79;
    struct Case { const char* what; int op; std::vector<std::string> expected; };
    // "op" selects the call in the switch below, and the length of the first expected row sets the
    // width of the target. In the last case the source starts at column 1, so the 2 by 2 part
    // shows "ab" above index 16 and "d".
    const Case kCases[] = {
        {"transparent 16 keeps the red", 0, {"RRRR", "RRab", "Rc" "Rd"}},
        {"at its own size", 1, {"RRRR", "R\x10" "ab", "Rc\x10" "d"}},
        {"stretched to double width", 2, {"\x10\x10" "aabb", "cc\x10\x10" "dd", "RRRRRR"}},
        {"a part from a point", 3, {"abRR", "\x10" "dRR", "RRRR"}},
    };
    for (const Case& c : kCases) {
        const int32_t width = int32_t(c.expected[0].size());
        os::Image dc(width, 3, true);
        dc.Fill(kRed);
        switch (c.op) {
        case 0: EXPECT_TRUE(dib.DrawTransparent(dc, 16, Rect{1, 1, 4, 3}, Rect{0, 0, 3, 2})); break;
        case 1: EXPECT_TRUE(dib.DrawAt(dc, Point{1, 1})); break;
        case 2: EXPECT_TRUE(dib.Draw(dc, 0, 0, 6, 2)); break;
        case 3: EXPECT_TRUE(dib.DrawPart(dc, Rect{0, 0, 2, 2}, Point{1, 0})); break;
        }
        for (int32_t y = 0; y < 3; ++y) {
            std::string row;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t v = dc.GetPixel(x, y);
                row.push_back(v == kRed ? 'R' : char(v));
            }
            EXPECT_EQ(row, c.expected[size_t(y)]) << c.what << " row " << y;
        }
    }
    os::Image dc(4, 4);
    CDib empty;
    EXPECT_FALSE(empty.DrawAt(dc, Point{0, 0}));
    // Without a header there is no palette to select, and the result is 0 entries.
    EXPECT_EQ(empty.SelectOwnPalette(dc, false), 0);
    dib.BuildPalette();
    // Byte 2 of an entry is its red value, so this turns entry 16 red after a palette was already
    // built. The second build has to replace the first for the change to reach the target.
    dib.ColorTable()[16 * 4 + 2] = 255;
    dib.BuildPalette();
    EXPECT_EQ(dib.SelectOwnPalette(dc, false), 256);
    EXPECT_EQ(dc.fPalette.fEntries[16].fRed, 255);
    const os::Image copy = dib.MakeDeviceBitmap();
    EXPECT_EQ(copy.GetPixel(1, 0), 'a');
    // The device bitmap has its own pixels, so drawing on it leaves the source as it was.
    EXPECT_NE(copy.Bits(), dib.Bits());
}

TEST(CDibTest, ArchiveReadsAndWritesBmpFiles)
{
    CDib dib(5, 3, 8);
    ASSERT_TRUE(dib.MakeSection());
    // The 24 bytes, padding included, get the different values 0 to 69, so a shifted or swapped
    // row would show.
    for (uint32_t i = 0; i < dib.ImageSize(); ++i) dib.Bits()[i] = uint8_t(i * 3);
    os::MemoryArchiveFile stored;
    {
        os::Archive ar(stored, os::Archive::Mode::kStore);
        dib.Serialize(ar);
        // The archive is closed before the stored bytes are read, so that nothing is left waiting
        // in it.
        ar.Close();
    }
    EXPECT_EQ(stored.Bytes(), dib.WriteBmp());
    {
        os::MemoryArchiveFile in(stored.Bytes());
        os::Archive ar(in, os::Archive::Mode::kLoad);
        CDib back;
        ASSERT_TRUE(back.ReadFromArchive(ar));
        EXPECT_EQ(back.GetSize(), (DibSize{5, 3}));
        EXPECT_EQ(std::memcmp(back.Bits(), dib.Bits(), dib.ImageSize()), 0);
    }
    std::vector<uint8_t> notBm = stored.Bytes();
    notBm[1] = 'X';
    std::vector<uint8_t> cut = stored.Bytes();
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> hugeRows = stored.Bytes();  // a size the pixel count cannot even be computed for
    // The bitmap header starts at byte 14, so these are its width, height and bits per pixel.
    // Their product is about 2 to the power 78, more than 64 bits can hold, so a size check has to
    // bound the values before multiplying them.
    os::StoreU32LE(&hugeRows[14 + 4], 0x7FFFFFFF);
    os::StoreU32LE(&hugeRows[14 + 8], 0x7FFFFFFF);
    os::StoreU16LE(&hugeRows[14 + 14], 0xFFFF);
    std::vector<uint8_t> hugeOffset = stored.Bytes();
    os::StoreU32LE(&hugeOffset[10], 0x7FFFFFF0);
    struct Case { std::vector<uint8_t> bytes; const char* message; };
    const Case kCases[] = {
        {std::vector<uint8_t>(stored.Bytes().begin(), stored.Bytes().begin() + 9), "read error 1"},
        {notBm, "Invalid bitmap file"},
        {cut, "Read error 1"},
        {hugeOffset, "Read error 1"},
        {hugeRows, "Read error 1"},
    };
    for (const Case& c : kCases) {
        // Emptied for every case, so the single box expected below must come from this read.
        // ReadFromArchive reports in a message box what ReadBmp returns as text.
        os::ClearShownMessageBoxes();
        os::MemoryArchiveFile in(c.bytes);
        os::Archive ar(in, os::Archive::Mode::kLoad);
        CDib back;
        EXPECT_FALSE(back.ReadFromArchive(ar)) << c.message;
        ASSERT_EQ(os::ShownMessageBoxes().size(), 1u) << c.message;
        EXPECT_EQ(os::ShownMessageBoxes()[0].fText, c.message);
        EXPECT_FALSE(back.HasHeader());
    }
    // The list of shown boxes is shared, so it is left empty for tests that count them.
    os::ClearShownMessageBoxes();
}

}  // namespace
