// One pinned picture drawn headless through the drawing layer with every copy mode, region operation,
// primitive and game font. When its hash differs, the picture is written as a BMP in the working folder and
// the failure names the FreeType and DejaVu versions it was pinned for and those that drew it.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "oslayer/GfxText.h"
#include "platform/BlitCode.h"
#include "platform/QuickDraw.h"
#include "tests/support/BmpFile.h"

namespace {

// Pinned on the project's reference machine, with the text rendered by the FreeType and the DejaVu fonts
// below (Debian 12: libfreetype6 2.12.1, fonts-dejavu-core 2.37); other versions may draw other glyphs. A
// change of the drawing code that changes this picture must be looked at (the BMP) before the new value is
// pinned, with the versions it was pinned for.
constexpr uint64_t kExpectedHash = 0x6f01065cc693bf39ull;
constexpr const char* kPinnedFreeType = "2.12.1";
constexpr const char* kPinnedDejaVu = "2.37";
constexpr const char* kFailureImage = "QuickDrawTestImage.bmp";

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";

void MapTestFaces()
{
    os::SetFontFolder(kDejaVu);
    os::MapFace("System", "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf");
    os::MapFace("Belwe Bd BT", "DejaVuSerif-Bold.ttf");
    os::MapFace("Book Antiqua", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf");
    os::MapFace("Small Fonts", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf");
    os::MapFace("MS Sans Serif", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf");
}

// A 32 x 32 sprite: a ring of colours on index 16 (transparent on screen), with stripes of index 19
// (the back colour the world copies skip).
os::Image Sprite()
{
    os::Image s(32, 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            int32_t dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
            uint8_t v = 16;
            if (d2 < 15 * 15) v = uint8_t(30 + (x + 2 * y) % 150);
            if (d2 < 6 * 6) v = 16;
            if (x % 8 == 0) v = 19;
            s.SetPixel(x, y, v);
        }
    return s;
}

void Paint(GWorldPtr w, RgnHandle h, uint8_t colour)
{
    if (!EmptyRgn(h)) os::FillRegion(*w->fImage, (*h)->fRegion, colour);
}

os::Image DrawTestImage()
{
    ResetDrawingLayer();
    MapTestFaces();
    GWorldPtr world = nullptr;
    NewGWorld(&world, 8, {0, 0, 400, 300});
    GWorldPtr spriteWorld = nullptr;
    NewGWorld(&spriteWorld, 8, {0, 0, 32, 32});
    *spriteWorld->fImage = Sprite();
    SetGWorld(world, nullptr);
    ForeColorIndex(0);
    PaintRect({0, 0, 400, 300});

    // Copy modes. World to world counts buffer rows (bottom-up: row 0 is the bottom of the picture).
    const BitMap& src = spriteWorld->fPortBits;
    const BitMap& dst = world->fPortBits;
    CopyBits(src, dst, {0, 0, 32, 32}, {4, 300 - 36, 36, 300 - 4}, kSrcCopyMode, nullptr);
    BackColorIndex(19);
    CopyBits(src, dst, {0, 0, 32, 32}, {40, 300 - 36, 72, 300 - 4}, kTransparentMode, nullptr);
    BackColorIndex(16);
    CopyBits(src, dst, {0, 0, 32, 32}, {76, 300 - 36, 108, 300 - 4}, kTransparentMode, nullptr);
    BackColorIndex(19);
    // Through the device context: stretched, index 16 dropped, clipped by a mask.
    RgnHandle mask = NewRgn();
    PolygonRgn(mask, {{112, 4}, {184, 4}, {148, 60}});
    CopyBits(src, dst, {0, 0, 32, 32}, {112, 4, 184, 60}, kTransparentMode, mask);
    CopyBits(src, dst, {0, 0, 32, 32}, {190, 4, 222, 36}, kSrcCopyMode, mask);
    RectRgn(mask, {0, 0, 400, 300});
    CopyBits(src, dst, {0, 0, 32, 32}, {190, 4, 222, 36}, kSrcCopyMode, mask);
    CopyBits(src, dst, {0, 0, 32, 32}, {226, 4, 250, 28}, kTransparentMode, mask);
    os::StretchCopy(*spriteWorld->fImage, {0, 0, 32, 32}, *world->fImage, {254, 4, 286, 36}, os::RasterOp::kAnd);
    os::StretchCopy(*spriteWorld->fImage, {0, 0, 32, 32}, *world->fImage, {290, 4, 322, 36}, os::RasterOp::kOr);
    os::StretchCopy(*spriteWorld->fImage, {0, 0, 32, 32}, *world->fImage, {366, 4, 326, 44}, os::RasterOp::kCopy);
    CompiledBlit sprite;
    sprite.CompileImage(*spriteWorld->fImage, 32, 32, 16);
    sprite.Draw(*world->fImage, 4, 300 - 76);
    BlitShape shape;
    shape.fBounds = {40, 40, 70, 70};
    shape.fMask.assign(size_t(shape.RowStride()) * 30, 0);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x)
            if ((x - 15) * (x - 15) + (y - 15) * (y - 15) < 14 * 14) shape.fMask[size_t(y * shape.RowStride() + x / 8)] |= uint8_t(1 << (x % 8));
    CompiledBlit outline;
    outline.CompileShapeForWorld(shape, world, true);
    outline.DrawInColor(world, 0, 0, 200);

    // Region operations, each painted in its own colour.
    RgnHandle a = NewRgn(), b = NewRgn(), r = NewRgn();
    const struct {
        void (*op)(RgnHandle, RgnHandle, RgnHandle);
        uint8_t colour;
    } ops[] = {{UnionRgn, 60}, {SectRgn, 90}, {DiffRgn, 120}, {XorRgn, 150}};
    int32_t x = 4;
    for (const auto& op : ops) {
        RectRgn(a, {x, 80, x + 24, 104});
        RectRgn(b, {x + 12, 92, x + 36, 116});
        op.op(a, b, r);
        Paint(world, r, op.colour);
        x += 44;
    }
    CopyRgn(r, a);
    OffsetRgn(a, 20, 40);
    Paint(world, a, 170);
    PolygonRgn(r, {{220, 70}, {250, 150}, {180, 100}, {260, 100}, {190, 150}});
    Paint(world, r, 45);
    ForeColorIndex(255);
    FrameRgn(r);
    OpenRgn();
    FrameRect({270, 70, 310, 110});
    FrameRect({290, 90, 330, 130});
    CloseRgn(r);
    Paint(world, r, 75);
    GWorldPtr disc = nullptr;
    NewGWorld(&disc, 8, {0, 0, 40, 40});
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t xx = 0; xx < 40; ++xx)
            if ((xx - 20) * (xx - 20) + (y - 20) * (y - 20) < 18 * 18) disc->fImage->SetPixel(xx, y, 1);
    BitMapToRegion(r, GetGWorldPixMap(disc));
    OffsetRgn(r, 340, 70);
    Paint(world, r, 100);
    FrameRgn(r);

    // Primitives.
    for (int32_t size = 1; size <= 3; ++size) {
        SetForeColor(PaletteIndex(20 + 40 * size));
        PenSize(size, size);
        MoveTo(int16_t(10 + 30 * size), 130);
        LineTo(int16_t(30 + 30 * size), 170);
        LineTo(int16_t(5 + 30 * size), 175);
    }
    PenNormal();
    ForeColorIndex(255);
    FrameRect({130, 130, 170, 170});
    SetForeColor(os::MakeRGB(200, 30, 30));
    PaintRect({140, 140, 160, 160});

    // Text in every family and face.
    int32_t y = 190;
    for (int16_t family = 0; family <= 4; ++family) {
        int32_t left = 4;
        for (int16_t face : {0, 1, 2, 4, 7}) {
            TextFont(family);
            TextFace(face);
            TextSize(family == 4 ? 9 : 12);
            ForeColorIndex(int16_t(family == 0 ? 255 : 20 + family * 37));
            MoveTo(int16_t(left), int16_t(y));
            DrawString(family == 4 ? "Small 9" : "Talvo\xe9");
            left += StringWidth("Talvo\xe9") + 8;
        }
        y += 16;
    }
    TextFont(2);
    TextFace(1);
    TextSize(14);
    ForeColorIndex(255);
    TextBox("Centred", {250, 180, 400, 200}, 1);
    TextBox("Right", {250, 200, 400, 220}, -1);
    os::Font wrap(os::FontSpec{13, 400, false, false, "MS Sans Serif"});
    os::DrawTextBox(*world->fImage, wrap, {290, 222, 396, 300}, "Seven great powers compete through industry, trade and war.",
                    os::kTextWordBreak, 255);

    // The screen port: drawing through a focus with the origin added, then the frame's part copied in.
    SetGWorld(&gScreenPort, nullptr);
    ScreenImage().Fill(0);
    {
        PortFocus focus(Rect{20, 20, 120, 60});
        SetOrigin(20, 20);
        ForeColorIndex(60);
        PaintRect({-10, -10, 200, 200});
        BackColorIndex(19);  // the screen drops index 16 whatever the back colour
        CopyBits(src, gCurrentPort->fPortBits, {0, 0, 32, 32}, {0, 0, 64, 64}, kTransparentMode, nullptr);
        CopyBits(src, gCurrentPort->fPortBits, {0, 0, 32, 32}, {70, 4, 102, 36}, kSrcCopyMode, nullptr);
        ForeColorIndex(255);
        MoveTo(0, 39);
        LineTo(99, 0);
    }
    os::StretchCopy(ScreenImage(), {18, 22, 122, 58}, *world->fImage, {4, 262, 108, 298}, os::RasterOp::kCopy);

    os::Image result = *world->fImage;
    DisposeRgn(mask);
    DisposeRgn(a);
    DisposeRgn(b);
    DisposeRgn(r);
    DisposeGWorld(disc);
    DisposeGWorld(spriteWorld);
    DisposeGWorld(world);
    ResetDrawingLayer();
    os::SetFontFolder("Data");
    os::MapDefaultFaces();
    return result;
}

TEST(QuickDrawImage, MatchesThePinnedPicture)
{
    if (!std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSerif.ttf")) GTEST_SKIP() << "fonts-dejavu-core missing";
    os::Image image = DrawTestImage();
    uint64_t hash = image.Hash();
    EXPECT_EQ(DrawTestImage().Hash(), hash) << "drawing the same picture twice gives the same pixels";
    if (hash != kExpectedHash) {
        bool written = bmpfile::Write(image, kFailureImage);
        char got[32];
        std::snprintf(got, sizeof got, "0x%016" PRIx64, hash);
        const std::string freeType = os::FontLibraryVersion();
        const std::string dejaVu = os::FontFileRevision(std::string(kDejaVu) + "/DejaVuSerif.ttf");
        ADD_FAILURE() << "picture hash " << got << " differs from the pinned one; the picture is "
                      << (written ? std::filesystem::absolute(kFailureImage).string()
                                  : std::string("not written"))
                      << ". Pinned for FreeType " << kPinnedFreeType << " and DejaVu " << kPinnedDejaVu
                      << "; drawn with FreeType " << (freeType.empty() ? "(none)" : freeType)
                      << " and DejaVu " << (dejaVu.empty() ? "(unreadable)" : dejaVu)
                      << (freeType == kPinnedFreeType && dejaVu == kPinnedDejaVu
                              ? ", the same versions: the drawing changed"
                              : ", other versions: the glyphs may differ");
    }
}

}  // namespace
