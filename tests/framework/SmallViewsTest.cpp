// Pictures, static texts, edit and number texts and clusters.
#include "tests/support/FrameworkFixture.h"

#include "framework/USmallViews.h"
#include "oslayer/WindowKeys.h"
#include "platform/ResourceMgr.h"

namespace {

using fwtest::FrameworkTest;
using fwtest::Seen;
namespace hl = os::headless;

class SmallViewsTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        gResourceMgr = &fResources;
    }
    void TearDown() override
    {
        FrameworkTest::TearDown();
        gResourceMgr = nullptr;
    }
    CResourceMgr fResources;
};

TEST_F(SmallViewsTest, AMissingPictureIsABlankOfTheViewsSizeSharedByCopies)
{
    auto* picture = new TPicture();
    picture->Init(fRoot, Point{10, 10}, Point{30, 20}, 0, 0, 4321);
    EXPECT_EQ(picture->fPictureId, 4321);
    ASSERT_NE(picture->fDib, nullptr);
    EXPECT_EQ(picture->fDib->Header().fWidth, 30);
    EXPECT_EQ(fResources.RefCount(4321), 1);
    auto* copy = static_cast<TPicture*>(picture->Clone());
    EXPECT_EQ(copy->fDib, picture->fDib);
    EXPECT_EQ(fResources.RefCount(4321), 2);
    picture->Free();
    EXPECT_EQ(fResources.RefCount(4321), 1); // the copy still holds it
    copy->Free();
    EXPECT_EQ(fResources.RefCount(4321), 0);
    EXPECT_EQ(TPicture().fEventNumber, kEvtPictureDefault);
}

TEST_F(SmallViewsTest, APictureDrawsItsBitmapOverTheScreen)
{
    auto* picture = new TPicture();
    picture->Init(fRoot, Point{100, 100}, Point{16, 16}, 0, 0, 77);
    fRoot->ForceRedraw();
    Run(10);
    // The blank picture counts its pixel values up from 0 in buffer order (bottom row first).
    const auto& frame = os::ComposedFrame();
    EXPECT_EQ(frame[size_t(115) * 640 + 100], 0);
    EXPECT_EQ(frame[size_t(115) * 640 + 101], 1);
    EXPECT_EQ(frame[size_t(99) * 640 + 100], 20); // the window around it
}

TEST_F(SmallViewsTest, StaticTexts)
{
    auto* text = new TStaticText();
    text->Init(fRoot, Point{10, 10}, Point{200, 40}, 0, 0, -1, 0);
    EXPECT_EQ(text->GetText(), "");
    EXPECT_FALSE(text->IsEnabled()); // takes no clicks
    EXPECT_EQ(text->fEventNumber, kEvtStaticTextDefault);
    Run(10);
    text->SetText("Hello", true);
    EXPECT_FALSE(os::SurfaceUpdateRegion(fView->Surface()).IsEmpty());
    Run(10);
    text->SetText("Hello", true); // unchanged: nothing to redraw
    EXPECT_TRUE(os::SurfaceUpdateRegion(fView->Surface()).IsEmpty());
    // A click on it reaches the window behind, not the text.
    EXPECT_TRUE(fRoot->HandleMouseDown(Point{20, 20}, nullptr, 0, 0));
    EXPECT_GT(text->GetTextHeight(), 0);
    auto* copy = static_cast<TStaticText*>(text->Clone());
    EXPECT_EQ(copy->GetText(), "Hello");
    copy->Free();
}

TEST_F(SmallViewsTest, EditTextCutsToItsLimitAndTakesTypedText)
{
    auto* edit = new TEditText();
    edit->Init(fRoot, Point{100, 200}, Point{120, 22}, 5);
    edit->fIdentifier = MakeFourCC("name");
    edit->SetText("abcdefg", true);
    EXPECT_EQ(edit->GetText(), "abcde");
    ASSERT_NE(edit->fEditControl, 0u); // made as soon as it could be
    EXPECT_EQ(os::GetSurfaceRect(edit->fEditControl), (os::IntRect{100, 200, 220, 222}));
    EXPECT_EQ(os::GetEditLimit(edit->fEditControl), 5);
    // Typing goes to the control once it has the focus; the limit holds.
    edit->ActivateInWindow(false);
    EXPECT_EQ(os::GetEditSelection(edit->fEditControl).y, 5); // all selected
    hl::QueueText(os::NowMs() + 5, "Ann-Marie");
    Run(20);
    EXPECT_EQ(edit->GetText(), "Ann-M");
    // The change notice redraws the view through the game view.
    EXPECT_EQ(fView->LastPaintClip(), (Rect{100, 200, 220, 222}));
    // Moving the view moves its control.
    edit->SetLocation(Point{110, 210}, false);
    EXPECT_EQ(os::GetSurfaceRect(edit->fEditControl), (os::IntRect{110, 210, 230, 232}));
    // Return typed in the control still reaches the window's keys.
    hl::QueueKey(os::NowMs() + 1, os::VK_RETURN);
    Run(10);
    EXPECT_EQ(fRoot->fKeys, (std::vector<int32_t>{13}));
    const os::SurfaceId control = edit->fEditControl;
    edit->Free();
    EXPECT_FALSE(os::SurfaceExists(control));
}

TEST_F(SmallViewsTest, NumberTextsReadTheirControl)
{
    struct Case {
        const char* fText;
        int32_t fValue;
    };
    const Case cases[] = {
        {"  -12x", -12},
        {"x", 0},
        {"", 0},
        {"+7", 7},
        {"0042", 42},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    auto* number = new TNumberText();
    number->Init(fRoot, Point{10, 10}, Point{60, 20}, 17, 0, 100);
    EXPECT_EQ(number->GetText(), "17");
    EXPECT_EQ(number->GetValue(), 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        os::SetEditText(number->fEditControl, c.fText);
        EXPECT_EQ(number->GetValue(), c.fValue);
    }
    number->SetValue(250, false); // nothing clamps to the maximum
    EXPECT_EQ(number->GetValue(), 250);
    number->Free();
}

TEST_F(SmallViewsTest, ClusterOfRadioControls)
{
    auto* cluster = new TCluster();
    cluster->Init(fRoot, Point{300, 300}, Point{200, 40});
    cluster->fIdentifier = MakeFourCC("clus");
    std::vector<fwtest::TPaintedControl*> members;
    const FourCC ids[] = {MakeFourCC("rad1"), MakeFourCC("rad2"), MakeFourCC("rad3")};
    for (int i = 0; i < 3; ++i)
        members.push_back(
            fwtest::MakeControl(cluster, ids[i], Rect{i * 60, 0, i * 60 + 50, 40}, kEvtRadioSelect));
    cluster->SetSelection(ids[0]);
    EXPECT_EQ(members[0]->fHilite, 1);
    EXPECT_EQ(cluster->GetSelection(), ids[0]);
    Run(10);
    fRoot->fSeen.clear();
    hl::QueueClick(os::NowMs() + 5, 300 + 80, 310); // the second member
    Run(20);
    EXPECT_EQ(members[0]->fHilite, 0);
    EXPECT_EQ(members[1]->fHilite, 1);
    EXPECT_EQ(members[2]->fHilite, 0);
    EXPECT_EQ(cluster->GetSelection(), ids[1]);
    // 12 goes on past the cluster to its superview, from the member.
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{kEvtRadioSelect, ids[1]}}));
    auto* copy = static_cast<TCluster*>(cluster->Clone());
    EXPECT_EQ(copy->GetSelection(), ids[1]);
    copy->Free();
}

} // namespace
