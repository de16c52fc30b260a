// The framework's classes that no screen of the game makes, each made by its class name as a pane table or the
// archive would make it, and used: the plain radio control sends its event on a click as any control does (its
// construction reports a check), the scroll bar's arrow button plays its click sound on the press without
// tracking the mouse, and the window iterator walks the open windows newest first.
#include "WidgetFixture.h"

#include "framework/UScrollView.h"
#include "platform/TObject.h"

namespace {

using wtest::Plain;
using wtest::TestPicture;

constexpr int16_t kArrowPicture = 600;

// A view of the named class made from its class record and placed in the superview at the frame, by the template
// runtime's own steps; null when no class of the name is registered or it is no view.
TView* MakeByName(const char* name, TView* super, const char (&id)[5], Rect frame)
{
    const os::RuntimeClass* cls = os::RuntimeClass::FromName(name);
    if (!cls) return nullptr;
    auto* view = dynamic_cast<TView*>(cls->CreateObject());
    if (!view) return nullptr;
    view->TView::Init(0, super, Point{frame.left, frame.top}, Point{frame.right - frame.left, frame.bottom - frame.top});
    view->fIdentifier = MakeFourCC(id);
    return view;
}

class ClassesNoScreenMakesTest : public wtest::WidgetTest {
protected:
    std::vector<TestPicture> Pictures() const override { return {Plain(kArrowPicture, 18, 18, 55)}; }
    int32_t Count(int32_t number, FourCC source) const
    {
        return int32_t(std::count(fRoot->fSeen.begin(), fRoot->fSeen.end(), fwtest::Seen{number, source}));
    }
};

TEST_F(ClassesNoScreenMakesTest, APlainRadioControlReportsItsMakingAndSendsItsEventOnAClick)
{
    const int32_t checks = ReportedAssertionCount();
    TView* made = MakeByName("TRadio", fRoot, "radi", Rect{100, 100, 140, 120});
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->fClassName, "TRadio");
    EXPECT_GT(ReportedAssertionCount(), checks) << "making one reports a check";
    auto* radio = dynamic_cast<TCtlMgr*>(made);
    ASSERT_NE(radio, nullptr) << "a control manager";
    EXPECT_EQ(radio->fEventNumber, kEvtControlDefault);
    Click(110, 110);
    EXPECT_EQ(Count(kEvtControlDefault, MakeFourCC("radi")), 1) << "a click inside sends its event once";
    EXPECT_EQ(radio->fHilite, 0) << "not a radio picture button: it does not stay lit";
    Press(110, 110);
    Release(300, 300);
    EXPECT_EQ(Count(kEvtControlDefault, MakeFourCC("radi")), 1) << "a release outside sends nothing";
}

TEST_F(ClassesNoScreenMakesTest, TheScrollBarsArrowButtonClicksOnThePressAndTracksNothing)
{
    RegisterScrollViewClasses();
    TView* made = MakeByName("TScrollerButton", fRoot, "scup", Rect{200, 100, 218, 118});
    ASSERT_NE(made, nullptr);
    auto* arrow = dynamic_cast<TPictureButton*>(made);
    ASSERT_NE(arrow, nullptr) << "a picture button";
    arrow->SetPicture(kArrowPicture, false);
    arrow->SetShown(false, false); // a picture button shows its picture while pressed
    arrow->fEventNumber = 77;
    fSounds.clear();
    Press(205, 105);
    EXPECT_EQ(fSounds, std::vector<int32_t>{arrow->fClickSound}) << "the press plays the click sound";
    EXPECT_EQ(arrow->fHilite, 0) << "no tracking: the press lights nothing";
    Move(300, 300);
    Move(206, 106);
    Release(206, 106);
    EXPECT_EQ(Count(77, MakeFourCC("scup")), 0) << "no tracking: the release sends nothing";
    EXPECT_EQ(arrow->fHilite, 0);
    EXPECT_FALSE(arrow->fShown);

    // The same press on a plain picture button of the same place tracks: it lights and sends its event.
    TView* plain = MakeByName("TPictureButton", fRoot, "plai", Rect{300, 100, 318, 118});
    ASSERT_NE(plain, nullptr);
    static_cast<TPictureButton*>(plain)->fEventNumber = 77;
    Click(305, 105);
    EXPECT_EQ(Count(77, MakeFourCC("plai")), 1);
}

TEST_F(ClassesNoScreenMakesTest, TheWindowIteratorWalksTheOpenWindowsNewestFirst)
{
    auto* older = new TWindow();
    older->Init(0, nullptr, Point{10, 10}, Point{100, 100});
    older->fIdentifier = MakeFourCC("oldr");
    auto* newer = new TWindow();
    newer->Init(0, nullptr, Point{20, 20}, Point{100, 100});
    newer->fIdentifier = MakeFourCC("newr");

    TWindowIterator windows;
    windows.Init(true);
    std::vector<TWindow*> seen;
    for (TWindow* w = windows.First(); windows.More(); w = windows.Next()) seen.push_back(w);
    ASSERT_EQ(seen.size(), gWindowList.size());
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], newer);
    EXPECT_EQ(seen[1], older);
    EXPECT_NE(std::find(seen.begin(), seen.end(), fRoot), seen.end()) << "the game's own window too";
    EXPECT_EQ(windows.Next(), nullptr) << "past the end it stays at the end";
    EXPECT_FALSE(windows.More());

    // A walk goes over the windows open when it began: one closed meanwhile is not visited past, nor is one
    // opened after; a new Init sees the list as it is now.
    windows.Init(true);
    EXPECT_EQ(windows.First(), newer);
    newer->Free();
    auto* latest = new TWindow();
    latest->Init(0, nullptr, Point{30, 30}, Point{100, 100});
    EXPECT_EQ(windows.Next(), older);
    windows.Init(true);
    EXPECT_EQ(windows.First(), latest);
    EXPECT_EQ(windows.Next(), older);
}

TEST_F(ClassesNoScreenMakesTest, AnEmptyWindowListGivesNoWindow)
{
    const std::vector<TWindow*> open = gWindowList;
    gWindowList.clear();
    TWindowIterator windows;
    windows.Init(false);
    EXPECT_EQ(windows.First(), nullptr);
    EXPECT_FALSE(windows.More());
    EXPECT_EQ(windows.Next(), nullptr);
    gWindowList = open;
}

} // namespace
