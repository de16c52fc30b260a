// Picture views drawn through the window: colour-keyed pictures over the window's background, pictures kept
// in their own world with their draw flags, pictures that leave a region alone, and the plain variants.
#include "tests/framework/WidgetFixture.h"

#include "framework/UPictureView.h"

namespace {

using wtest::Place;
using wtest::Plain;

// The tests that need to tell fresh paint from old change the root's fill from this to 21 and look
// for the new index.
constexpr uint8_t kRootFill = 20;

// The background: the index is the column's tens, so a misplaced copy shows.
uint8_t BackgroundAt(int32_t x, int32_t)
{
    // Across 640 columns this runs from 100 to 163, so it fits a byte and never meets the other
    // indexes used here, such as 16, 20, 90 and 95.
    return uint8_t(100 + x / 10);
}

class PictureViewTest : public wtest::WidgetTest {
protected:
    std::vector<wtest::TestPicture> Pictures() const override
    {
        // Index 16 is the transparent one: 5001 consists of nothing else, and 5002 has it from
        // column 20 on.
        return {
            wtest::TestPicture{5000, 640, 480, BackgroundAt}, Plain(5001, 40, 30, 16),
            // Left half opaque, right half the transparent index.
            wtest::TestPicture{5002, 40, 30, [](int32_t x, int32_t) { return uint8_t(x < 20 ? 90 : 16); }},
            Plain(5200, 200, 200, 95)};
    }
    // White is looked up in the game's palette, so the checks do not depend on a fixed index.
    uint8_t White() { return os::ColorToIndex(kWhite, GetGamePalette()); }
};

TEST_F(PictureViewTest, AColourKeyedPictureShowsTheWindowBackgroundWhereItIsTransparent)
{
    Place<TPicture>(fRoot, "main", Rect{0, 0, 640, 480}, 5000);
    auto* clear = Place<TColorKeyPicture>(fRoot, "key1", Rect{100, 100, 140, 130}, 5001);
    auto* half = Place<TColorKeyPicture>(fRoot, "key2", Rect{300, 100, 340, 130}, 5002);
    Repaint();
    // The first column, one in the middle and the last of the 40 are read, expecting 110, 111 and
    // 113. A background copied from the wrong place would give other tens.
    for (int32_t x : {100, 115, 139}) EXPECT_EQ(Pixel(x, 110), BackgroundAt(x, 110)) << x;
    EXPECT_EQ(Pixel(305, 110), 90);
    EXPECT_EQ(Pixel(335, 110), BackgroundAt(335, 110));
    // Without a background view the picture's transparent pixels leave what the port shows.
    clear->Free();
    fRoot->FindSubView(MakeFourCC("main"))->Free();
    // With 'main' gone the half-transparent picture is drawn again on its own: its left half stays
    // 90, and its right half now lets the root's fill through.
    half->ForceRedraw();
    Run(20);
    EXPECT_EQ(Pixel(305, 110), 90);
    EXPECT_EQ(Pixel(335, 110), kRootFill);
}

struct MegaCase {
    const char* fName;
    int16_t fFlags;
    uint8_t fOpaque;      // (105, 105): the picture's left half
    // These are wider than a pixel because every byte value could be a real index, which leaves
    // only negative numbers for the special cases.
    int32_t fTransparent; // (130, 105): the picture's index-16 half; -1 the root's fill
    int32_t fOutside;     // (150, 150): inside the view, beyond the picture; -1 the root's fill, -2 white
};

TEST_F(PictureViewTest, AMegaPictureDrawsByItsFlags)
{
    const MegaCase kCases[] = {
        {"flags 0: the updated part from its world, index 16 copied", 0, 90, 16, -1},
        {"flags 4: cleared to white, the whole picture at its frame", 4, 90, 16, -2},
        {"flags 5: the whole picture transparently, nothing cleared", 5, 90, -1, -1},
    };
    for (const MegaCase& c : kCases) {
        SCOPED_TRACE(c.fName);
        auto* mega = new TMegaPicture();
        // The view is 100 by 80 but the picture only 40 by 30, so (150, 150) lies in the view with
        // no picture under it and shows whether the view was cleared.
        mega->InitWithFlags(fRoot, Point{100, 100}, Point{100, 80}, 5002, c.fFlags);
        ASSERT_NE(mega->fWorld, nullptr);
        EXPECT_EQ(mega->fPictureFrame, (Rect{0, 0, 40, 30}));
        Repaint();
        auto expect = [this](int32_t want) {
            return want == -1 ? kRootFill : want == -2 ? White() : uint8_t(want);
        };
        EXPECT_EQ(Pixel(105, 105), c.fOpaque);
        EXPECT_EQ(Pixel(130, 105), expect(c.fTransparent));
        EXPECT_EQ(Pixel(150, 150), expect(c.fOutside));
        mega->Free();
    }
}

TEST_F(PictureViewTest, AMegaPictureWithFlags0RepaintsOnlyTheUpdatedPart)
{
    auto* mega = new TMegaPicture();
    // The first paint clears the view to white, which then serves as the mark of pixels that were
    // not painted again.
    mega->InitWithFlags(fRoot, Point{100, 100}, Point{100, 80}, 5002, kMegaWhole);
    Repaint();
    EXPECT_EQ(Pixel(170, 150), White());
    // The flags change without a redraw, so the white stays on the screen until something is
    // invalidated.
    mega->SetDrawFlags(0, false);
    fRoot->fFill = 21;
    // In the view's coordinates; in the window this is (150, 100) to (160, 110). (155, 105) lies
    // inside it and to the right of the picture, which ends at 140, so it gets the new fill, while
    // (170, 150) stays untouched.
    const Rect part{50, 0, 60, 10};
    mega->InvalidateRect(&part);
    Run(20);
    EXPECT_EQ(Pixel(155, 105), 21) << "the updated part: beyond the picture nothing is copied";
    EXPECT_EQ(Pixel(170, 150), White()) << "outside it nothing is painted";
    EXPECT_EQ(Pixel(105, 105), 90);
}

TEST_F(PictureViewTest, ChangingDrawFlagsKeepsOrTakesOutBits)
{
    struct Case {
        int16_t fFlags, fBits;
        bool fSet;
        int16_t fAfter;
    };
    // With fSet true only the given bits are kept and none is added: 4 with 5 stays 4. With false
    // they are taken out: 5 less 4 leaves 1, and taking 4 out of 1 changes nothing.
    const Case kCases[] = {{5, 4, false, 1}, {5, 1, true, 1}, {1, 4, false, 1}, {4, 5, true, 4}};
    for (const Case& c : kCases) {
        TMegaPicture mega;
        mega.SetDrawFlags(c.fFlags, false);
        mega.ChangeDrawFlags(c.fBits, c.fSet, false);
        EXPECT_EQ(mega.fDrawFlags, c.fAfter) << c.fFlags << (c.fSet ? " and " : " less ") << c.fBits;
    }
}

TEST_F(PictureViewTest, AMegaPictureWithoutItsPictureKeepsNoWorldAndDrawsNothing)
{
    auto* mega = new TMegaPicture();
    // 5999 is not in the fixture. Even with kMegaWhole, which otherwise clears to white, the
    // root's fill must remain.
    mega->InitWithFlags(fRoot, Point{100, 100}, Point{40, 30}, 5999, kMegaWhole);
    EXPECT_EQ(mega->fWorld, nullptr);
    Repaint();
    EXPECT_EQ(Pixel(110, 110), kRootFill);
}

TEST_F(PictureViewTest, AnOffLimitsPictureLeavesItsRegionAlone)
{
    auto* picture = Place<TOffLimitsPicture>(fRoot, "map ", Rect{0, 0, 200, 200}, 5200);
    picture->DoPostCreate(0);
    ASSERT_NE(picture->fOffLimits, nullptr);
    EXPECT_TRUE(EmptyRgn(picture->fOffLimits));
    Repaint();
    EXPECT_EQ(Pixel(75, 75), 95) << "an empty region: drawn as a picture";
    RgnHandle panel = NewRgn();
    RectRgn(panel, Rect{50, 50, 100, 100});
    picture->SetOffLimits(panel);
    // The region is disposed of before the next paint, so the picture has to draw from a region of
    // its own and not from this handle.
    DisposeRgn(panel);
    // The new fill shows that the region is really left to the root: (75, 75) lies within 50 to
    // 100 and turns 21, while the points on either side keep the picture's 95.
    fRoot->fFill = 21;
    Repaint();
    EXPECT_EQ(Pixel(75, 75), 21);
    EXPECT_EQ(Pixel(25, 25), 95);
    EXPECT_EQ(Pixel(150, 150), 95);
}

TEST_F(PictureViewTest, ThePlainVariantsDrawAsPictures)
{
    int32_t left = 0;
    // All three views are made before the loop body first runs. They stand 50 columns apart, the
    // same step by which left advances, so each pass reads its own picture.
    for (TPicture* picture : std::initializer_list<TPicture*>{
             Place<TNoHilitePicture>(fRoot, "nohi", Rect{0, 300, 40, 330}, 5002),
             Place<TBackgroundPicture>(fRoot, "back", Rect{50, 300, 90, 330}, 5002),
             Place<TSliderPicture>(fRoot, "slid", Rect{100, 300, 140, 330}, 5002)}) {
        SCOPED_TRACE(picture->GetRuntimeClass()->fClassName);
        (void)picture;
        Repaint();
        EXPECT_EQ(Pixel(left + 5, 305), 90);
        EXPECT_EQ(Pixel(left + 30, 305), 16) << "no transparency";
        left += 50;
    }
}

} // namespace
