// The drawing layer: regions and their queries, recording, temporary regions, the pen and primitives,
// worlds and CopyBits in both paths, pictures, colours, fonts by style and text.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "oslayer/Headless.h"
#include "platform/QuickDraw.h"

namespace {

// Tests run against global state (current port, pen, colours, picture hooks, palette), so the
// fixture resets the layer on both sides of each test and owns the worlds made through MakeWorld.
class QuickDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDrawingLayer();
        fPalette = GetGamePalette();
    }
    void TearDown() override
    {
        for (GWorldPtr w : fWorlds) DisposeGWorld(w);
        ResetDrawingLayer();
        // The hooks set by the tests are lambdas that capture locals by reference. Those locals
        // are gone once the test body ends, so the hooks must not stay installed.
        SetPictureHooks(nullptr, nullptr);
        // A test that sets the game's colours leaves them as it found them: the pinned pictures drawn later
        // in the same run depend on them.
        SetGamePalette(fPalette);
    }
    GWorldPtr MakeWorld(int32_t width, int32_t height, int16_t depth = 8)
    {
        GWorldPtr w = nullptr;
        EXPECT_EQ(NewGWorld(&w, depth, {0, 0, width, height}), 0);
        // TearDown disposes whatever is listed here. A test that disposes of a world itself must
        // also clear fWorlds, or the same world would be disposed of twice.
        fWorlds.push_back(w);
        return w;
    }
    std::vector<GWorldPtr> fWorlds;
    os::Palette fPalette;
};

// The names on the left are the face names that FontSpecForStyle asks for; each is mapped to a
// font file in this folder. Tests that measure or draw real text call this first.
void UseDejaVu()
{
    os::SetFontFolder("/usr/share/fonts/truetype/dejavu");
    os::MapFace("System", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf");
    os::MapFace("Belwe Bd BT", "DejaVuSerif-Bold.ttf");
    os::MapFace("Book Antiqua", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf");
    os::MapFace("Small Fonts", "DejaVuSansMono.ttf");
}

// ---- Regions ----

TEST_F(QuickDraw, NullAndEmptyRegions)
{
    EXPECT_TRUE(EmptyRgn(nullptr));
    EXPECT_FALSE(PtInRgn({0, 0}, nullptr));
    RgnHandle h = NewRgn();
    EXPECT_TRUE(EmptyRgn(h));
    RectRgn(h, {0, 0, 10, 10});
    EXPECT_FALSE(EmptyRgn(h));
    // Right and bottom edges are exclusive: in a region from 0 to 10, column 9 is inside and
    // column 10 is outside.
    EXPECT_TRUE(PtInRgn({9, 9}, h));
    EXPECT_FALSE(PtInRgn({10, 9}, h));
    EXPECT_EQ((*h)->fBounds, (Rect{0, 0, 10, 10}));
    SetEmptyRgn(h);
    EXPECT_TRUE(EmptyRgn(h));
    EXPECT_EQ(DisposeRgn(h), nullptr);
    EXPECT_EQ(DisposeRgn(nullptr), nullptr);
}

TEST_F(QuickDraw, SetRectRgnLeavesTheBoundsUntilAQuery)
{
    RgnHandle h = NewRgn();
    SetRectRgn(h, 1, 2, 3, 4);
    EXPECT_EQ((*h)->fBounds, Rect{}) << "SetRectRgn does not recompute the bounds";
    // The query does the work here: EmptyRgn brings fBounds up to date as a side effect. Code that
    // reads fBounds straight after SetRectRgn sees the old rectangle.
    EXPECT_FALSE(EmptyRgn(h));
    EXPECT_EQ((*h)->fBounds, (Rect{1, 2, 3, 4}));
    DisposeRgn(h);
}

struct RgnOpCase {
    const char* name;
    void (*op)(RgnHandle, RgnHandle, RgnHandle);
    Point inside, outside;
};
// With a = 0..8 and b = 4..12 on both axes, (1, 1) lies only in a, (11, 11) only in b, (6, 6) in
// both and (20, 0) in neither. Each row picks one point that its operation keeps and one that it
// drops.
const RgnOpCase kRgnOps[] = {
    {"union", UnionRgn, {11, 11}, {20, 0}},
    {"sect", SectRgn, {6, 6}, {1, 1}},
    {"diff", DiffRgn, {1, 1}, {6, 6}},
    {"xor", XorRgn, {11, 11}, {6, 6}},
};

TEST_F(QuickDraw, RegionCombinations)
{
    RgnHandle a = NewRgn(), b = NewRgn(), d = NewRgn();
    RectRgn(a, {0, 0, 8, 8});
    RectRgn(b, {4, 4, 12, 12});
    for (const RgnOpCase& c : kRgnOps) {
        c.op(a, b, d);
        EXPECT_TRUE(PtInRgn(c.inside, d)) << c.name;
        EXPECT_FALSE(PtInRgn(c.outside, d)) << c.name;
    }
    // The source comes first. The copy is independent: moving d to (100, 50) leaves a at the
    // origin, which the union below shows by giving 0, 0, 8, 8 again. That union also replaces the
    // old contents of d rather than adding to them.
    CopyRgn(a, d);
    OffsetRgn(d, 100, 50);
    EXPECT_EQ((*d)->fBounds, (Rect{100, 50, 108, 58}));
    UnionRgn(nullptr, a, d);  // a null handle counts as empty
    EXPECT_EQ((*d)->fBounds, (Rect{0, 0, 8, 8}));
    for (RgnHandle h : {a, b, d}) DisposeRgn(h);
}

TEST_F(QuickDraw, RecordingFramesByExclusiveOr)
{
    GWorldPtr w = MakeWorld(40, 40);
    SetGWorld(w, nullptr);
    ForeColorIndex(255);
    // From here to CloseRgn, FrameRect adds the whole rectangle to the recorded region instead of
    // drawing its border. (5, 5) lies in the first square only, (25, 25) in the second only, and
    // (15, 15) in both, where the two cancel out.
    OpenRgn();
    FrameRect({0, 0, 20, 20});
    FrameRect({10, 10, 30, 30});
    RgnHandle h = NewRgn();
    CloseRgn(h);
    EXPECT_EQ(w->fImage->Hash(), os::Image(40, 40).Hash()) << "nothing is drawn while recording";
    EXPECT_TRUE(PtInRgn({5, 5}, h));
    EXPECT_TRUE(PtInRgn({25, 25}, h));
    EXPECT_FALSE(PtInRgn({15, 15}, h)) << "the overlap is outside";
    FrameRect({0, 0, 5, 5});
    EXPECT_NE(w->fImage->GetPixel(0, 0), 0) << "recording ended";
    DisposeRgn(h);
}

TEST_F(QuickDraw, TempRegionsShareOneSpare)
{
    // The handle comparisons below only hold if the cache starts empty, so that the first TempRgn
    // has to make a new region and leave it behind as the spare.
    EXPECT_FALSE(HasSpareRgn());
    RgnHandle first;
    {
        TempRgn a;
        first = a;
        ASSERT_NE(first, nullptr);
    }
    EXPECT_TRUE(HasSpareRgn());
    {
        TempRgn b;
        EXPECT_EQ(b.Get(), first) << "the spare is reused";
        EXPECT_FALSE(HasSpareRgn());
        // b has taken the spare, so c needs a region of its own. Locals are destroyed in reverse
        // order, which is why c reaches the empty cache before b does.
        TempRgn c;
        EXPECT_NE(c.Get(), first);
    }  // c goes back to the cache, b finds it full and is disposed
    EXPECT_TRUE(HasSpareRgn());
    ReleaseSpareRgn();
    EXPECT_FALSE(HasSpareRgn());
}

TEST_F(QuickDraw, BitMapToRegionTracesTheOutline)
{
    GWorldPtr w = MakeWorld(8, 8);
    // Every row holds one pixel at column 3: the outline has 4 counted rows and 9 points, all x 3.
    for (int32_t y = 0; y < 8; ++y) w->fImage->SetPixel(3, y, 5);
    std::vector<Point> outline = TraceOutline(*w->fImage, 8, -1);
    ASSERT_EQ(outline.size(), 10u);
    // The first element is not a point: its h holds the number of points that follow, 9 here, so
    // the vector has 10 elements and the loop starts at 1.
    EXPECT_EQ(outline[0].h, 9);
    for (size_t i = 1; i < outline.size(); ++i) EXPECT_EQ(outline[i].h, 3);
    // A filled block gives a region of that block (less the rows the sampling skips at the edge).
    GWorldPtr block = MakeWorld(16, 16);
    os::FillRect(*block->fImage, {4, 4, 12, 12}, 9);
    RgnHandle h = NewRgn();
    EXPECT_EQ(BitMapToRegion(h, GetGWorldPixMap(block)), 0);
    // The probe points stay clear of the block's edges at 4 and 12, because the row sampling can
    // lose rows there.
    EXPECT_TRUE(PtInRgn({6, 6}, h));
    EXPECT_FALSE(PtInRgn({1, 1}, h));
    EXPECT_FALSE(PtInRgn({13, 6}, h));
    DisposeRgn(h);
}

TEST_F(QuickDraw, OneBitWorldOutlinesAPicture)
{
    // The shapes of the diplomacy map: a picture drawn into a 1-bit world, whose set pixels are traced.
    os::Palette palette = GetGamePalette();
    // A 1-bit world can hold only indexes 0 and 1. Making entry 1 black gives the picture's black
    // pixels something to match, so they become set pixels. The palette is changed before the
    // world is made because a new world takes its palette from the game's.
    palette.fEntries[1] = {0, 0, 0, 0};
    SetGamePalette(palette);
    auto art = std::make_shared<os::Image>(32, 32);
    art->fPalette = palette;
    art->Fill(0);                             // white: the background
    os::FillRect(*art, {8, 8, 24, 24}, 255);  // black: nearest to entry 1
    // The hook gives the same image for any id, so the 4000 below has no meaning of its own.
    SetPictureHooks([&](int16_t) { return art; }, nullptr);
    GWorldPtr w = MakeWorld(32, 32, 1);
    SetGWorld(w, nullptr);
    PicHandle pic = GetPicture(4000);
    DrawPicture(pic, (*pic)->fFrame);
    DisposePicture(pic);
    // Drawing is finished, so the screen port is made current again before the world's pixels are
    // read and traced.
    SetGWorld(&gScreenPort, nullptr);
    EXPECT_EQ(w->fImage->GetPixel(10, 10), 1);
    EXPECT_EQ(w->fImage->GetPixel(2, 2), 0);
    RgnHandle h = NewRgn();
    BitMapToRegion(h, GetGWorldPixMap(w));
    // Every eighth buffer row is sampled (buffer rows 8 and 16 hold the block): the outline runs from
    // image row 15 to 23, the block's width; the rows above the top sample are lost, as the game had it.
    EXPECT_TRUE(PtInRgn({16, 18}, h));
    // Column 23 is the last one of the block, whose right edge 24 is exclusive, and row 22 lies
    // just above the outline's lower end at 23.
    EXPECT_TRUE(PtInRgn({23, 22}, h));
    EXPECT_FALSE(PtInRgn({4, 18}, h));
    // Row 10 is black in the picture, where the block starts at row 8, yet it is outside the
    // region. In a 32-row bottom-up buffer, row 16 is image row 31 - 16 = 15, and nothing above
    // that sample is kept.
    EXPECT_FALSE(PtInRgn({16, 10}, h));
    EXPECT_FALSE(PtInRgn({16, 28}, h));
    DisposeRgn(h);
}

// ---- Clipping, pen, primitives ----

TEST_F(QuickDraw, ClipRectDoesNotClipAndGetClipReportsTheFocus)
{
    GWorldPtr w = MakeWorld(20, 20);
    SetGWorld(w, nullptr);
    // The square painted at 10..12 lies wholly outside this 5 by 5 rectangle and must still
    // appear. Callers can't rely on ClipRect to hold drawing back.
    ClipRect({0, 0, 5, 5});
    ForeColorIndex(255);
    PaintRect({10, 10, 12, 12});
    EXPECT_NE(w->fImage->GetPixel(11, 11), 0);
    RgnHandle saved = NewRgn(), got = NewRgn();
    RectRgn(saved, {1, 1, 2, 2});
    // With a world current, GetClip returns the region given to SetClip. On the screen with a
    // focused view, as below, it returns the rectangle of the focus instead.
    SetClip(saved);
    GetClip(got);
    EXPECT_EQ((*got)->fBounds, (Rect{1, 1, 2, 2}));
    SetGWorld(&gScreenPort, nullptr);
    {
        PortFocus focus(Rect{100, 100, 200, 150});
        GetClip(got);
        EXPECT_EQ((*got)->fBounds, (Rect{100, 100, 200, 150}));
    }
    DisposeRgn(saved);
    DisposeRgn(got);
}

TEST_F(QuickDraw, MoveToAddsTheOriginOnlyOnTheScreen)
{
    SetOrigin(100, 50);
    MoveTo(10, 20);
    // On the screen port the pen holds the sum, 100 + 10 and 50 + 20. In a world the same call
    // stores the bare coordinates, even though an origin was set before.
    EXPECT_EQ(GetPenLocation(), (Point{110, 70}));
    GWorldPtr w = MakeWorld(10, 10);
    SetGWorld(w, nullptr);
    MoveTo(10, 20);
    EXPECT_EQ(GetPenLocation(), (Point{10, 20}));
    gDrawingEnabled = 0;
    MoveTo(1, 1);
    EXPECT_EQ(GetPenLocation(), (Point{10, 20})) << "nothing moves while drawing is off";
}

TEST_F(QuickDraw, ThickLineIsCentredOnTheOffsetPath)
{
    GWorldPtr w = MakeWorld(20, 5);
    SetGWorld(w, nullptr);
    SetForeColor(PaletteIndex(7));
    // The path moves one pixel right and none down, which matches half the pen size rounded down:
    // 3 / 2 = 1 and 1 / 2 = 0.
    PenSize(3, 1);
    MoveTo(0, 2);
    LineTo(10, 2);
    // The shift applies to the drawn pixels only; the pen still reports the point given to LineTo,
    // so lines drawn in a chain do not drift.
    EXPECT_EQ(GetPenLocation(), (Point{10, 2}));
    os::Image& img = *w->fImage;
    // The path runs from (1, 2) to (11, 2), three pixels wide.
    for (int32_t x = 0; x <= 11; ++x)
        for (int32_t y = 1; y <= 3; ++y) EXPECT_EQ(img.GetPixel(x, y), 7) << x << "," << y;
    EXPECT_EQ(img.GetPixel(12, 2), 0);
    EXPECT_EQ(img.GetPixel(5, 0), 0);
}

TEST_F(QuickDraw, ScreenDrawingIsClippedToTheFocus)
{
    os::Image& screen = ScreenImage();
    screen.Fill(0);
    ForeColorIndex(200);
    // The screen port is current but no PortFocus exists, so this paint must leave the screen
    // untouched.
    PaintRect({0, 0, 640, 480});
    EXPECT_EQ(screen.GetPixel(5, 5), 0) << "no device context without a focused view";
    {
        PortFocus focus(Rect{10, 10, 20, 20});
        SetOrigin(10, 10);
        // The origin moves this rectangle to -90..110, far past the view on every side, and the
        // focus cuts it to 10..20. The corner checks below follow: 10 and 19 are painted, 9 and 20
        // are not.
        PaintRect({-100, -100, 100, 100});
        FrameRect({0, 0, 5, 5});
    }
    EXPECT_EQ(screen.GetPixel(9, 9), 0);
    EXPECT_EQ(screen.GetPixel(10, 10), 200);
    EXPECT_EQ(screen.GetPixel(19, 19), 200);
    EXPECT_EQ(screen.GetPixel(20, 20), 0);
}

TEST_F(QuickDraw, ScreenImageIsPresentedThroughTheGamePalette)
{
    os::StartBackend(os::BackendKind::kHeadless);
    os::OpenMainWindow("test");
    ScreenImage().Fill(0);
    // The bottom right pixel is the last byte of a top-down frame: 479 * 640 + 639 = 307199 in a
    // frame of 307200 bytes. A frame passed on bottom-up would hold it elsewhere.
    ScreenImage().SetPixel(639, 479, 42);
    PresentScreenImage();
    const std::vector<uint8_t>& frame = os::headless::PresentedFrame();
    ASSERT_EQ(frame.size(), size_t(640 * 480));
    EXPECT_EQ(frame.back(), 42) << "rows top-down, as the window takes them";
    EXPECT_EQ(os::headless::PresentedPalette()[42].fRed, GetGamePalette().fEntries[42].fRed);
    os::CloseMainWindow();
    os::StopBackend();
}

// ---- Worlds and CopyBits ----

TEST_F(QuickDraw, NewWorldKeepsOnlyTheSize)
{
    // A world of size 0 by 0 has to be created without an error; MakeWorld checks the result code.
    // It is disposed of here, so the list is cleared before the next world goes in.
    GWorldPtr w = MakeWorld(0, 0);
    DisposeGWorld(w);
    fWorlds.clear();
    GWorldPtr world = nullptr;
    // Only the extents survive: 640 + 64 = 704 wide and 544 + 64 = 608 high, with the top left
    // corner moved to 0, 0. Drawing code must therefore use coordinates that start at zero.
    NewGWorld(&world, 8, {-64, -64, 640, 544});
    fWorlds.push_back(world);
    PixMapHandle pm = GetGWorldPixMap(world);
    EXPECT_EQ((*pm)->fBounds, (Rect{0, 0, 704, 608}));
    EXPECT_EQ((*pm)->fRowBytes, 704);
    EXPECT_EQ(GetPixBaseAddr(pm), world->fImage->Bits());
    EXPECT_TRUE(LockPixels(pm));
    EXPECT_EQ(world->fImage->fPalette, GetGamePalette());
    // At 8 bits a row needs 13 bytes and is padded to 16, the next multiple of 4. The 704 above is
    // already a multiple of 4 and gets no padding, so row steps must use fRowBytes and not the
    // width.
    GWorldPtr odd = MakeWorld(13, 3);
    EXPECT_EQ((*GetGWorldPixMap(odd))->fRowBytes, 16);
    GWorldPtr absurd = MakeWorld(INT_MAX, 10);
    EXPECT_TRUE(absurd->fImage->IsEmpty()) << "an impossible size makes an empty world, never a crash";
    EXPECT_EQ((*GetMainDevice())->fBounds, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(FindGDevice(128), nullptr);
}

TEST_F(QuickDraw, SetGWorldAndDisposeOfTheCurrentWorld)
{
    GWorldPtr w = MakeWorld(4, 4);
    // The device handle is a made-up value, and the device that GetGWorld gives back is not
    // compared; only the port matters here.
    SetGWorld(w, reinterpret_cast<GDHandle>(0x1));
    GWorldPtr got = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&got, &device);
    EXPECT_EQ(got, w);
    EXPECT_EQ(gCurrentPort, w);
    EXPECT_EQ(GetCurrentWorldImage(), w->fImage.get());
    DisposeGWorld(w);
    // w no longer points to a live world, so it must leave the list before TearDown runs.
    fWorlds.clear();
    EXPECT_EQ(gCurrentWorld, &gScreenPort) << "the screen port becomes current, not a freed world";
}

TEST_F(QuickDraw, DirectCopyTransparentUsesTheBackColour)
{
    GWorldPtr src = MakeWorld(4, 1), dst = MakeWorld(4, 1);
    const uint8_t values[4] = {19, 16, 5, 19};
    std::copy(values, values + 4, src->fImage->BufferRow(0));
    dst->fImage->Fill(7);
    BackColorIndex(19);
    // World to world without a mask takes the direct path, where the back colour decides what is
    // skipped. The two 19s leave the 7 already there, while 16 is copied like any other value,
    // unlike on the context path.
    CopyBits(src->fPortBits, dst->fPortBits, {0, 0, 4, 1}, {0, 0, 4, 1}, kTransparentMode, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(dst->fImage->BufferRow(0), dst->fImage->BufferRow(0) + 4),
              (std::vector<uint8_t>{7, 16, 5, 7}));
}

TEST_F(QuickDraw, DirectCopyCountsBufferRowsAndDoesNotScale)
{
    GWorldPtr src = MakeWorld(32, 24), dst = MakeWorld(64, 48);
    src->fImage->Fill(3);
    CopyBits(src->fPortBits, dst->fPortBits, {0, 0, 32, 24}, {0, 0, 64, 48}, kSrcCopyMode, nullptr);
    int32_t copied = 0;
    for (int32_t r = 0; r < 48; ++r)
        for (int32_t x = 0; x < 64; ++x) copied += dst->fImage->BufferRow(r)[x] == 3;
    // The destination is twice as large each way, yet only 32 * 24 = 768 pixels may change: the
    // direct path copies one to one from the destination's corner.
    EXPECT_EQ(copied, 32 * 24);
    EXPECT_EQ(dst->fImage->BufferRow(0)[0], 3) << "buffer row 0 is the bottom of a bottom-up world";
    // Image row 0 is buffer row 47, and the copy filled only buffer rows 0 to 23, so the top of
    // the picture stays empty.
    EXPECT_EQ(dst->fImage->GetPixel(0, 0), 0);
}

TEST_F(QuickDraw, ContextCopyStretchesAndDropsIndex16)
{
    GWorldPtr src = MakeWorld(32, 24), dst = MakeWorld(64, 48);
    src->fImage->Fill(16);
    src->fImage->SetPixel(0, 0, 40);
    dst->fImage->Fill(2);
    SetGWorld(dst, nullptr);
    BackColorIndex(19);  // the context path drops 16 whatever the back colour
    RgnHandle mask = NewRgn();
    // The mask covers the whole world and so cuts nothing off. It is passed because a copy with a
    // mask goes through the device context, which stretches and counts rows from the top.
    RectRgn(mask, {0, 0, 64, 48});
    CopyBits(src->fPortBits, dst->fPortBits, {0, 0, 32, 24}, {0, 0, 64, 48}, kTransparentMode, mask);
    EXPECT_EQ(dst->fImage->GetPixel(0, 0), 40);
    EXPECT_EQ(dst->fImage->GetPixel(1, 1), 40) << "stretched two by two";
    // (2, 2) comes from source pixel (1, 1), which holds 16, so the 2 already in the destination
    // shows through. The single 40 covers just columns and rows 0 to 1.
    EXPECT_EQ(dst->fImage->GetPixel(2, 2), 2);
    EXPECT_EQ(dst->fImage->GetPixel(63, 47), 2);
    DisposeRgn(mask);
}

TEST_F(QuickDraw, CopyToTheScreenAddsTheOriginAndClips)
{
    GWorldPtr src = MakeWorld(10, 10);
    src->fImage->Fill(9);
    os::Image& screen = ScreenImage();
    screen.Fill(0);
    // The view is 5 wide and 100 high, while the copy lands on 100..110 both ways. The right half
    // is cut off at 105, but all ten rows fit, so (104, 109) is the last pixel written.
    PortFocus focus(Rect{100, 100, 105, 200});
    SetOrigin(100, 100);
    CopyBits(src->fPortBits, gCurrentPort->fPortBits, {0, 0, 10, 10}, {0, 0, 10, 10}, kSrcCopyMode, nullptr);
    EXPECT_EQ(screen.GetPixel(100, 100), 9);
    EXPECT_EQ(screen.GetPixel(104, 109), 9);
    EXPECT_EQ(screen.GetPixel(105, 100), 0) << "clipped to the focus";
}

struct CopyEdgeCase {
    const char* name;
    Rect src, dst;
    int16_t mode;
    bool mask;
};
// The extremes aim at the arithmetic: INT_MAX - INT_MIN does not fit in 32 bits, while INT_MAX / 2
// - INT_MIN / 2 = 2147483647 just fits. The mask flag selects the context path, so both copy paths
// meet rectangles that reach past the pixels.
const CopyEdgeCase kCopyEdges[] = {
    {"negative origin", {0, 0, 30, 30}, {-10, -10, 20, 20}, kSrcCopyMode, false},
    {"beyond right and bottom", {0, 0, 30, 30}, {30, 20, 60, 50}, kTransparentMode, false},
    {"huge rects", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kSrcCopyMode, false},
    {"inverted source", {0, 30, 30, 0}, {5, 5, 35, 35}, kSrcCopyMode, false},
    {"zero size", {5, 5, 5, 5}, {0, 0, 0, 0}, kSrcCopyMode, false},
    {"masked huge", {0, 0, 64, 64}, {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2}, kTransparentMode, true},
    {"masked beyond", {-20, -20, 80, 80}, {20, 10, 120, 110}, kSrcCopyMode, true},
};

TEST_F(QuickDraw, CopiesAtTheEdgesOfWorldsWriteNothingOutside)
{
    GWorldPtr src = MakeWorld(64, 64);
    // The values run from 1 to 127, since x + r is at most 126. None equals the guard byte 0xAA
    // (170), so a stray write can't go unnoticed.
    for (int32_t r = 0; r < 64; ++r)
        for (int32_t x = 0; x < 64; ++x) src->fImage->BufferRow(r)[x] = uint8_t(1 + (x + r) % 250);
    for (const CopyEdgeCase& c : kCopyEdges) {
        // A world over memory with guard bytes around it and in the row padding (width 37).
        std::vector<uint8_t> buffer(256 + 40 * 23 + 256, 0xAA);
        GWorldPtr dst = MakeWorld(37, 23);
        *dst->fImage = os::Image::Wrap(buffer.data() + 256, 37, 23, 40, false);
        // The fill goes through the same wrapped memory, so the check below also covers Fill
        // writing into the padding.
        dst->fImage->Fill(0);
        SetGWorld(dst, nullptr);
        RgnHandle mask = nullptr;
        if (c.mask) {
            mask = NewRgn();
            RectRgn(mask, {-1000, -1000, 1000, 1000});
        }
        CopyBits(src->fPortBits, dst->fPortBits, c.src, c.dst, c.mode, mask);
        DisposeRgn(mask);
        // The wrapped image points into buffer, which ends with this pass, while the world stays
        // in fWorlds until TearDown. Making the screen port current keeps later drawing away from
        // that memory.
        SetGWorld(&gScreenPort, nullptr);
        bool intact = true;
        for (size_t i = 0; i < 256; ++i) intact = intact && buffer[i] == 0xAA && buffer[buffer.size() - 1 - i] == 0xAA;
        // Each row has 40 bytes for 37 pixels, so columns 37 to 39 are padding. The line above
        // checks the 256 bytes before the first row and the 256 after the last.
        for (int32_t r = 0; r < 23; ++r)
            for (int32_t x = 37; x < 40; ++x) intact = intact && buffer[size_t(256 + r * 40 + x)] == 0xAA;
        EXPECT_TRUE(intact) << c.name;
    }
}

// ---- Pictures ----

TEST_F(QuickDraw, MissingPictureIsABlank66By66)
{
    // No load hook is installed here. Callers still get a usable handle with a frame, so they
    // can't detect a missing picture by testing for null.
    PicHandle pic = GetPicture(4242);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ((*pic)->fFrame, (Rect{0, 0, 66, 66}));
    DisposePicture(pic);
}

TEST_F(QuickDraw, PictureStateReleasesOnlyWhenItWasHeld)
{
    int loads = 0, releases = 0;
    SetPictureHooks(
        [&](int16_t id) -> std::shared_ptr<const os::Image> {
            ++loads;
            return id == 7 ? std::make_shared<os::Image>(5, 3) : nullptr;
        },
        [&](int16_t) { ++releases; });
    PicHandle pic = GetPicture(7);
    EXPECT_EQ((*pic)->fFrame, (Rect{0, 0, 5, 3}));
    // The state was not 1 before, so setting 0 releases nothing. Only the later change from 1 to 0
    // calls the release hook and drops the image.
    HSetState(pic, 0);
    EXPECT_EQ(releases, 0);
    HSetState(pic, 1);
    EXPECT_EQ(HGetState(pic), 1);
    HSetState(pic, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ((*pic)->fImage, nullptr);
    (*pic)->Load();
    // The handle outlives its image: after the release, Load fetches the picture again through the
    // hook, which makes the second load.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(PreparePicture(pic), 0);
    DisposePicture(pic);
    // The image loaded again is still there, so disposing of the handle calls the release hook a
    // second time, although the state was last set to 0.
    EXPECT_EQ(releases, 2);
}

TEST_F(QuickDraw, DrawPictureAtItsOwnSizeWithoutTheOrigin)
{
    auto art = std::make_shared<os::Image>(3, 2);
    art->Fill(33);
    SetPictureHooks([&](int16_t) { return art; }, nullptr);
    GWorldPtr w = MakeWorld(10, 10);
    SetGWorld(w, nullptr);
    SetOrigin(4, 4);
    PicHandle pic = GetPicture(1);
    // Only the left and top of the rectangle count. The 3 by 2 image covers columns 2 to 4 and
    // rows 3 to 4; had the origin been added, it would start at (6, 7) and (2, 3) would stay 0.
    DrawPicture(pic, {2, 3, 100, 100});
    EXPECT_EQ(w->fImage->GetPixel(2, 3), 33);
    EXPECT_EQ(w->fImage->GetPixel(4, 4), 33);
    EXPECT_EQ(w->fImage->GetPixel(5, 3), 0) << "drawn at its own size, not stretched";
    DisposePicture(pic);
}

// ---- Colours and text ----

TEST_F(QuickDraw, ForeAndBackColourByIndex)
{
    ForeColorIndex(255);
    EXPECT_EQ(gForeColor, kBlack);
    ForeColorIndex(0);
    EXPECT_EQ(gForeColor, kWhite);
    ForeColorIndex(40);
    EXPECT_EQ(gForeColor, PaletteIndex(40));
    GWorldPtr w = MakeWorld(2, 2);
    SetGWorld(w, nullptr);
    // The same index gives another kind of colour once a world is current: the palette entry's RGB
    // value instead of the palette index form that the screen port gets.
    ForeColorIndex(40);
    const os::PaletteEntry& e = GetGamePalette().fEntries[40];
    EXPECT_EQ(gForeColor, os::MakeRGB(e.fRed, e.fGreen, e.fBlue));
    // A fore colour change must reach three places: the global, the current port and the text
    // style that DrawString uses.
    EXPECT_EQ(w->fForeColor, gForeColor);
    EXPECT_EQ(GetTextStyle().fColor, gForeColor);
    BackColorIndex(-1);
    EXPECT_EQ(gBackColor, PaletteIndex(0)) << "entry 0 is the one nearest to white";
    BackColorIndex(16);
    // The low byte 0x10 is the index 16, and the 1 in the top byte marks the value as a palette
    // index rather than an RGB colour.
    EXPECT_EQ(gBackColor, 0x01000010u);
    EXPECT_NE(w->fBackColor, gBackColor) << "the port's copy is not changed by BackColorIndex";
    // SetBackColor does store the colour in the port, unlike BackColorIndex.
    SetBackColor(kWhite);
    EXPECT_EQ(w->fBackColor, kWhite);
}

struct FontHeightCase {
    int16_t family, size;
    int32_t height;
    const char* face;
};
// The height depends on the family as well as the size: 12 gives 16 in family 2 but 15 in family
// 1. The unlisted family 7 falls back to the System face, and size 0 gives 15 there but 0 in
// family 2.
const FontHeightCase kFontHeights[] = {
    {2, 12, 16, "Book Antiqua"}, {2, 25, 31, "Book Antiqua"}, {3, 9, 14, "Book Antiqua"},
    {1, 12, 15, "Belwe Bd BT"},  {7, 12, 15, "System"},       {0, 0, 15, "System"},
    {2, 0, 0, "Book Antiqua"},   {4, 9, 11, "Small Fonts"},
};

TEST_F(QuickDraw, FontHeightsByFamilyAndSize)
{
    for (const FontHeightCase& c : kFontHeights) {
        TextStyleRec style{c.family, 0, c.size, 0};
        os::FontSpec request = FontSpecForStyle(style);
        EXPECT_EQ(request.fHeight, c.height) << c.family << "/" << c.size;
        EXPECT_EQ(request.fFaceName, c.face);
    }
    os::FontSpec styled = FontSpecForStyle({1, kFaceBold | kFaceItalic | kFaceUnderline, 12, 0});
    EXPECT_EQ(styled.fWeight, 700);
    EXPECT_TRUE(styled.fItalic);
    EXPECT_TRUE(styled.fUnderline);
}

TEST_F(QuickDraw, FontIsRemadeOnlyWhenTheStyleChanges)
{
    UseDejaVu();
    TextFont(2);
    // The font is made when text is measured, not when TextFont is called. This first measure
    // brings it up to date, so that the count taken next is a true starting point.
    StringWidth("a");
    int32_t made = CurrentFontRemakes();
    TextFont(2);
    StringWidth("a");
    EXPECT_EQ(CurrentFontRemakes(), made);
    TextFont(3);
    StringWidth("a");
    StringWidth("b");
    // One style change followed by two measures may cost one remake only; the second measure finds
    // the font already right.
    EXPECT_EQ(CurrentFontRemakes(), made + 1);
    const os::Font& a = GetFontForStyle({2, 0, 12, 0});
    const os::Font& b = GetFontForStyle({2, 0, 12, 99});
    // Impl is compared as a pointer, so both styles, which differ only in the colour 99, must
    // share one font and not merely have equal ones.
    EXPECT_EQ(a.Impl(), b.Impl()) << "the colour does not make a new font";
}

TEST_F(QuickDraw, TextMeasuresWithoutAContextAndDrawsAtThePen)
{
    UseDejaVu();
    TextFont(1);
    TextFace(0);
    TextSize(12);
    EXPECT_GT(StringWidth("Hello"), 0) << "measured with no view focused and no world current";
    EXPECT_EQ(TextWidth("Hello", 1, 3), StringWidth("ell"));
    EXPECT_EQ(TextWidth("Hello", 3, 100), StringWidth("lo")) << "a count past the end stops at the end";
    // A negative start is moved to 0 without shortening the count, so -5 with a count of 2 gives
    // the first two letters.
    EXPECT_EQ(TextWidth("Hello", -5, 2), StringWidth("He"));
    GWorldPtr w = MakeWorld(100, 30);
    SetGWorld(w, nullptr);
    ForeColorIndex(255);
    MoveTo(5, 20);
    DrawString("Hi");
    uint64_t once = w->fImage->Hash();
    DrawString("Hi");
    // The same text drawn at the same pen position covers its own pixels and leaves the hash
    // unchanged. A pen that advanced by the text's width would add a second copy beside the first.
    EXPECT_EQ(w->fImage->Hash(), once) << "the pen does not move";
    EXPECT_EQ(GetPenLocation(), (Point{5, 20}));
}

TEST_F(QuickDraw, TextBoxCentresAtTheTop)
{
    UseDejaVu();
    TextFont(1);
    TextFace(0);
    TextSize(12);
    GWorldPtr w = MakeWorld(200, 60);
    SetGWorld(w, nullptr);
    ForeColorIndex(255);
    TextBox("Mid", {0, 10, 200, 60}, 1);
    // Starting values outside the real range let the first text pixel replace them. With nothing
    // drawn, the centre would come out as (200 - 1) / 2 = 99 and pass, but top would stay 60 and
    // fail the last check.
    int32_t left = 200, right = -1, top = 60;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (w->fImage->GetPixel(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    EXPECT_NEAR((left + right) / 2, 100, 3);
    EXPECT_GE(top, 10);
    // Family 1 at size 12 has a line height of 15, so the first drawn row must fall within the
    // first line of the box. Text centred vertically in 10..60 would have its line start near (10
    // + 60 - 15) / 2 = 27.
    EXPECT_LT(top, 10 + 15);
}

}  // namespace
