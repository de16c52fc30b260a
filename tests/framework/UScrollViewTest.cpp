// The scroll view and its bar: lines, pages and the dragged thumb move the content by the scroller's
// arithmetic; the content never draws outside the scroller; a bar too short for a track stays harmless.
#include "WidgetFixture.h"

#include "framework/UArtWorlds.h"
#include "framework/UScrollView.h"

namespace {

using wtest::Plain;
using wtest::TestPicture;

constexpr int16_t kContentPicture = 500;
constexpr uint8_t kContentIndex = 77;

class ScrollViewTest : public wtest::WidgetTest {
protected:
    std::vector<TestPicture> Pictures() const override
    {
        return {Plain(kContentPicture, 175, 300, kContentIndex)};
    }
    void TearDown() override
    {
        FreeSharedArtWorlds(); // the bar's art, built on first use from this test's pictures
        WidgetTest::TearDown();
    }

    // A scroller of 200 by 200 at (100, 100) whose content 'scro' is `contentHeight` high, made as a template
    // makes it: the content first, then the scroller's post-create step.
    TScrollView* MakeScroller(int32_t contentHeight, int32_t height = 200)
    {
        auto* scroller = new TScrollView();
        scroller->Init(fRoot, Point{100, 100}, Point{200, height});
        auto* content = new TPicture();
        content->Init(scroller, Point{0, 0}, Point{175, contentHeight}, 0, 0, kContentPicture);
        content->fIdentifier = MakeFourCC("scro");
        scroller->DoPostCreate(0);
        scroller->UpdateScrollBar();
        Run(20);
        return scroller;
    }
    int32_t ContentY(TScrollView* s) { return s->fContent->fLocation.v; }
};

TEST_F(ScrollViewTest, TheDownArrowMovesTwelvePixelsAClickAndStopsAtTheRange)
{
    TScrollView* s = MakeScroller(300);
    EXPECT_EQ(s->Range(), 100);
    ASSERT_NE(s->fScrollBar, nullptr);
    EXPECT_EQ(s->fScrollBar->fLocation, (Point{175, 0}));
    EXPECT_EQ(s->fScrollBar->fThumbMinimum, 18);
    EXPECT_EQ(s->fScrollBar->fThumbMaximum, 164);
    const int32_t expected[] = {-12, -24, -36, -48, -60, -72, -84, -96, -100};
    for (int32_t y : expected) {
        Click(100 + 175 + 3 + 9, 100 + 200 - 9); // 'scdn'
        EXPECT_EQ(ContentY(s), y);
    }
    EXPECT_EQ(s->fScrollBar->fThumb, 164);
    Click(100 + 175 + 3 + 9, 100 + 200 - 9);
    EXPECT_EQ(ContentY(s), -100);
    // Back up: the thumb follows the content by the bar's fraction.
    Click(100 + 175 + 3 + 9, 100 + 9); // 'scup'
    EXPECT_EQ(ContentY(s), -88);
    EXPECT_EQ(s->fScrollBar->fThumb, 18 - (-88 * 1024 / 100) * 146 / 1024);
}

TEST_F(ScrollViewTest, APageAreaClickScrollsByTheScrollersHeightWithTheClickSound)
{
    TScrollView* s = MakeScroller(300);
    fSounds.clear();
    Click(100 + 175 + 12, 100 + 150); // below the thumb: a page towards the bottom
    EXPECT_EQ(ContentY(s), -100);
    EXPECT_EQ(fSounds, std::vector<int32_t>{7000});
    Click(100 + 175 + 12, 100 + 30); // above the thumb, now at the bottom: a page towards the top
    EXPECT_EQ(ContentY(s), 0);
    // ScrollLines and ScrollPages by their parts.
    s->ScrollLines(1);
    EXPECT_EQ(ContentY(s), -12);
    s->ScrollLines(0);
    EXPECT_EQ(ContentY(s), 0);
    s->ScrollPages(0);
    EXPECT_EQ(ContentY(s), -100);
    s->ScrollPages(1);
    EXPECT_EQ(ContentY(s), 0);
    s->ScrollToFraction(512);
    EXPECT_EQ(ContentY(s), -50);
}

TEST_F(ScrollViewTest, DraggingTheThumbToTheBottomShowsTheContentsBottomOnRelease)
{
    TScrollView* s = MakeScroller(300);
    const int32_t x = 100 + 175 + 12;
    Press(x, 100 + 18 + 9);
    Move(x, 100 + 100);
    EXPECT_EQ(ContentY(s), 0) << "while dragging only the thumb moves";
    EXPECT_EQ(s->fScrollBar->fThumb, 100 - 9);
    Move(x, 470);
    Release(x, 470);
    EXPECT_EQ(s->fScrollBar->fThumb, 164);
    EXPECT_EQ(ContentY(s), -100);
}

TEST_F(ScrollViewTest, ContentNotTallerThanTheScrollerHidesAndDisablesTheBar)
{
    TScrollView* s = MakeScroller(200);
    EXPECT_FALSE(s->fScrollBar->fShown);
    EXPECT_FALSE(s->fScrollBar->IsEnabled());
    s->ScrollBy(0, -50);
    EXPECT_EQ(ContentY(s), 0);
    // Taller content after the owner replaced it: the bar comes back and the content starts at its top.
    s->fContent->SetSize(Point{175, 260}, false);
    s->fContent->SetLocation(Point{0, -30}, false);
    s->UpdateScrollBar();
    EXPECT_TRUE(s->fScrollBar->fShown);
    EXPECT_TRUE(s->fScrollBar->IsEnabled());
    EXPECT_EQ(ContentY(s), 0);
}

TEST_F(ScrollViewTest, TheContentNeverDrawsOutsideTheScroller)
{
    TScrollView* s = MakeScroller(300);
    s->ScrollBy(0, -50);
    Repaint();
    EXPECT_EQ(Pixel(150, 150), kContentIndex);
    EXPECT_NE(Pixel(150, 95), kContentIndex);  // the content's top, scrolled above the scroller
    EXPECT_NE(Pixel(150, 305), kContentIndex); // and its bottom below it
}

TEST_F(ScrollViewTest, ABarTooShortForATrackGivesTheTopInsteadOfDividingByNothing)
{
    TScrollView* s = MakeScroller(100, 30);
    ASSERT_LE(s->fScrollBar->fThumbMaximum, s->fScrollBar->fThumbMinimum);
    // Its arrows cover it all; a release of the thumb is all that could divide by the track.
    s->ScrollBy(0, -40);
    EXPECT_EQ(ContentY(s), -40);
    TMouseTracker tracker;
    s->fScrollBar->TrackMouse(2, tracker, Point{12, 20}, Point{12, 29}, true);
    EXPECT_EQ(ContentY(s), 0);
    s->fScrollBar->SetThumbFraction(1024, false);
    EXPECT_GE(s->fScrollBar->fThumb, std::min(s->fScrollBar->fThumbMinimum, s->fScrollBar->fThumbMaximum));
}

} // namespace
