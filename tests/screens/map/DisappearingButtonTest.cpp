// The navy toolbar's disappearing button: gone while it is pressed, back when it is let go, its click
// climbing like any picture's, and the window repainted at once when the highlight asks for a redraw.
#include "tests/framework/WidgetFixture.h"

#include "screens/map/UOceanViews.h"

namespace {

using fwtest::Seen;
using wtest::Place;
using wtest::Plain;

constexpr Rect kButtonFrame{100, 100, 140, 124};
constexpr int32_t kInX = 110;
constexpr int32_t kInY = 110;
constexpr uint8_t kBackdrop = 30;
constexpr uint8_t kButton = 60;

class DisappearingButtonTest : public wtest::WidgetTest {
protected:
    std::vector<wtest::TestPicture> Pictures() const override
    {
        return {Plain(4000, 640, 480, kBackdrop), Plain(2050, 40, 24, kButton)};
    }
    void SetUp() override
    {
        WidgetTest::SetUp();
        Place<TPicture>(fRoot, "back", Rect{0, 0, 640, 480}, 4000);
        fButton = Place<TDisappearingButton>(fRoot, "bomb", kButtonFrame, 2050);
        fButton->SetEventNumber(kEvtPictureDefault);
        Repaint();
    }
    // The frame as it stands, without running the loop (nothing waiting is painted).
    static uint8_t PixelNow(int32_t x, int32_t y)
    {
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        return frame.empty() ? 0 : frame[size_t(y) * os::kFrameWidth + size_t(x)];
    }

    TDisappearingButton* fButton = nullptr;
};

TEST_F(DisappearingButtonTest, ThePressedButtonIsGoneUntilItIsLetGo)
{
    ASSERT_EQ(Pixel(kInX, kInY), kButton);
    Press(kInX, kInY);
    EXPECT_EQ(fButton->fHilite, 1);
    EXPECT_FALSE(fButton->fShown);
    EXPECT_EQ(PixelNow(kInX, kInY), kBackdrop) << "repainted as it was pressed";
    Release(kInX, kInY);
    EXPECT_EQ(fButton->fHilite, 0);
    EXPECT_TRUE(fButton->fShown);
    EXPECT_EQ(PixelNow(kInX, kInY), kButton);
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{kEvtPictureDefault, MakeFourCC("bomb")}})) << "the click climbs";
}

TEST_F(DisappearingButtonTest, OnlyAChangedHighlightActsAndOnlyARedrawRepaintsAtOnce)
{
    // Without redraw the button is hidden but the window waits for its next paint.
    fButton->SetHilite(true, false);
    EXPECT_FALSE(fButton->fShown);
    EXPECT_EQ(PixelNow(kInX, kInY), kButton);
    // The same highlight again changes nothing, even with redraw.
    fButton->SetHilite(true, true);
    EXPECT_EQ(PixelNow(kInX, kInY), kButton);
    // Let go with redraw: shown, and the window repainted before the loop runs.
    fButton->SetHilite(false, true);
    EXPECT_TRUE(fButton->fShown);
    EXPECT_EQ(PixelNow(kInX, kInY), kButton);
    fButton->SetHilite(true, true);
    EXPECT_EQ(PixelNow(kInX, kInY), kBackdrop);
}

} // namespace
