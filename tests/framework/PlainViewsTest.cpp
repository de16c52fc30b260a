// The plain views and helpers no screen of the game makes: the scroller (back-most, with its superview's
// creation context), the subview iterator in both directions, the view that shows an off-screen world, and
// the plain window class of dialog templates.
#include "tests/support/FrameworkFixture.h"

#include "framework/DisplayMgr.h"

#include <algorithm>

namespace {

using fwtest::FrameworkTest;

class PlainViewsTest : public FrameworkTest {
protected:
    // Init wants a size, not a far corner, so the rectangle is split here: Rect{10, 10, 310, 210}
    // gives a view at (10, 10) that is 300 wide and 200 high.
    TView* AddView(TView* super, const char (&id)[5], Rect frame)
    {
        auto* view = new TView();
        view->Init(0, super, Point{frame.left, frame.top}, Point{frame.right - frame.left, frame.bottom - frame.top});
        view->fIdentifier = MakeFourCC(id);
        return view;
    }
    // The loop asks More() after First() and before the view is read, so a view without subviews
    // gives an empty list and no null is followed.
    static std::vector<FourCC> Walk(TView* view, bool backToFront)
    {
        std::vector<FourCC> ids;
        TSubviewIterator it;
        it.Init(view, backToFront);
        for (TView* v = it.First(); it.More(); v = it.Next()) ids.push_back(v->fIdentifier);
        return ids;
    }
    // Run comes first so that a redraw asked for just before has happened when the frame is
    // composed. The frame is one row after another, so (60, 50) is at 50 * kFrameWidth + 60. An
    // empty frame answers 0, which none of the checks expect.
    uint8_t PixelAt(int32_t x, int32_t y)
    {
        Run(5);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        return frame.empty() ? 0 : frame[size_t(y) * os::kFrameWidth + size_t(x)];
    }
};

TEST_F(PlainViewsTest, AScrollerGoesBehindItsSiblingsWithItsSuperviewsContext)
{
    TView* panel = AddView(fRoot, "panl", Rect{10, 10, 310, 210});
    // Set before the scroller is made: its Init takes no context, so the 77 checked below can come
    // from nowhere but the superview.
    panel->fContext = 77;
    AddView(panel, "one ", Rect{0, 0, 50, 50});
    auto* scroller = new TScroller();
    scroller->Init(panel, Point{5, 6}, Point{100, 80});
    ASSERT_EQ(panel->fSubViews.size(), 2u);
    EXPECT_EQ(panel->fSubViews.front(), scroller) << "back-most";
    EXPECT_EQ(scroller->fContext, 77);
    EXPECT_EQ(scroller->fSuperView, panel);
    EXPECT_EQ(scroller->fLocation, (Point{5, 6}));
    EXPECT_EQ(scroller->fSize, (Point{100, 80}));
}

TEST_F(PlainViewsTest, TheSubviewIteratorWalksTheSubviewsEitherWay)
{
    TView* panel = AddView(fRoot, "panl", Rect{10, 10, 310, 210});
    AddView(panel, "back", Rect{0, 0, 10, 10});
    AddView(panel, "midl", Rect{0, 0, 10, 10});
    AddView(panel, "frnt", Rect{0, 0, 10, 10});
    const std::vector<FourCC> backToFront = {MakeFourCC("back"), MakeFourCC("midl"), MakeFourCC("frnt")};
    EXPECT_EQ(Walk(panel, true), backToFront);
    // Built from the reverse iterators, so the expected list is frnt, midl, back.
    EXPECT_EQ(Walk(panel, false), (std::vector<FourCC>{backToFront.rbegin(), backToFront.rend()}));
    EXPECT_TRUE(Walk(AddView(fRoot, "empt", Rect{0, 0, 5, 5}), true).empty());
    TSubviewIterator none;
    none.Init(nullptr);
    EXPECT_EQ(none.First(), nullptr);
    EXPECT_FALSE(none.More());
}

TEST_F(PlainViewsTest, APeekerShowsItsWorldAtTheSameRectangleAndNothingWithoutOne)
{
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 8, Rect{0, 0, 200, 100}), 0);
    ASSERT_NE(world, nullptr);
    // Two values split at column 100, so that a picture drawn shifted or in the wrong place shows
    // up in the pixels read below.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x) world->fImage->SetPixel(x, y, uint8_t(x < 100 ? 120 : 121));
    auto* peeker = new TGWorldPeeker();
    peeker->Init(0, fRoot, Point{40, 30}, Point{200, 100});
    fRoot->ForceRedraw();
    EXPECT_EQ(PixelAt(60, 50), 20) << "without a world the window's own fill shows";
    peeker->fWorld = world;
    peeker->ForceRedraw();
    EXPECT_EQ(PixelAt(40 + 10, 30 + 10), 120);
    // Pixel (150, 90) of the world, in its right half, lands at (190, 120) of the screen because
    // the view starts at (40, 30).
    EXPECT_EQ(PixelAt(40 + 150, 30 + 90), 121);
    EXPECT_EQ(PixelAt(39, 30 + 10), 20) << "nothing beyond the view";
    // The view goes before the world it points to.
    peeker->Free();
    DisposeGWorld(world);
}

TEST_F(PlainViewsTest, TheDialogTemplatesWindowClassMakesAPlainListedWindow)
{
    // As the template factory makes a window: by its run-time class.
    os::Object* made = TDlgWindow::kRuntimeClass.fCreateObject();
    auto* window = dynamic_cast<TWindow*>(made);
    ASSERT_NE(window, nullptr);
    window->Init(0, nullptr, Point{100, 100}, Point{200, 120});
    EXPECT_EQ(window->fSize, (Point{200, 120}));
    EXPECT_EQ(gWindowList.front(), window) << "the newest window first";
    window->Free();
    // Only the address is compared; the window must not be used after Free.
    EXPECT_EQ(std::find(gWindowList.begin(), gWindowList.end(), made), gWindowList.end());
}

} // namespace
