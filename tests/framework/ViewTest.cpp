// Views: tree order, drawing back to front within the request, clicks front to back, invalidation,
// finding views, the drawing switch, global origins, copies; windows' geometry and focus view.
#include "tests/support/FrameworkFixture.h"

#include <functional>

#include "oslayer/WindowSurface.h"

namespace {

using fwtest::FrameworkTest;

// A view that notes its draws and clicks in a shared log.
class TLoggingView : public TView {
public:
    std::vector<std::string>* fLog = nullptr;
    std::string fName;
    void Draw(const Rect& rect) override
    {
        fLog->push_back("draw " + fName + " " + std::to_string(rect.left) + "," + std::to_string(rect.top) +
                        "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    }
    void DoMouseDown(Point where, const MouseEventRec*, int32_t, int32_t) override
    {
        fLog->push_back("click " + fName + " " + std::to_string(where.h) + "," + std::to_string(where.v));
    }
};

class ViewTest : public FrameworkTest {
protected:
    TLoggingView* Add(TView* super, const std::string& name, Rect frame, bool atEnd = true)
    {
        auto* v = new TLoggingView();
        v->fLog = &fLog;
        v->fName = name;
        v->Init(0, super, Point{frame.left, frame.top},
                Point{frame.right - frame.left, frame.bottom - frame.top}, 0, 0, atEnd);
        return v;
    }
    std::vector<std::string> fLog;
};

TEST_F(ViewTest, DrawsBackToFrontAndClicksFrontFirst)
{
    TView* a = Add(fRoot, "A", Rect{10, 10, 110, 110});
    Add(fRoot, "B", Rect{20, 20, 120, 120});
    TLoggingView* c = Add(fRoot, "C", Rect{30, 30, 130, 130});
    EXPECT_EQ(fRoot->fSubViews.back(), c);
    Run(10); // the set-up's paint
    fLog.clear();
    DrawContext dc{Rect{0, 0, 640, 480}, fView.get(), false};
    fRoot->DrawAll(Rect{0, 0, 640, 480}, &dc);
    EXPECT_EQ(fLog,
              (std::vector<std::string>{"draw A 0,0,100,100", "draw B 0,0,100,100", "draw C 0,0,100,100"}));
    fLog.clear();
    // A request inside the window limits every view to its part of the request.
    fRoot->DrawAll(Rect{100, 100, 125, 125}, &dc);
    EXPECT_EQ(fLog, (std::vector<std::string>{"draw A 90,90,100,100", "draw B 80,80,100,100",
                                              "draw C 70,70,95,95"}));
    fLog.clear();
    EXPECT_TRUE(fRoot->HandleMouseDown(Point{50, 50}, nullptr, 0, 0));
    EXPECT_EQ(fLog, (std::vector<std::string>{"click C 20,20"}));
    fLog.clear();
    // A disabled view passes clicks to its subviews but takes none itself; a hidden one takes none.
    c->SetEnabled(false);
    fRoot->HandleMouseDown(Point{50, 50}, nullptr, 0, 0);
    EXPECT_EQ(fLog, (std::vector<std::string>{"click B 30,30"}));
    fLog.clear();
    c->SetEnabled(true);
    c->SetShown(false, false);
    fRoot->HandleMouseDown(Point{50, 50}, nullptr, 0, 0);
    EXPECT_EQ(fLog, (std::vector<std::string>{"click B 30,30"}));
    (void)a;
}

TEST_F(ViewTest, ARequestThatMissesAViewDrawsNoneOfItsSubviews)
{
    TView* parent = Add(fRoot, "P", Rect{0, 0, 50, 50});
    Add(parent, "child", Rect{100, 100, 150, 150}); // outside its parent's extent
    DrawContext dc{Rect{0, 0, 640, 480}, fView.get(), false};
    fLog.clear();
    fRoot->DrawAll(Rect{100, 100, 150, 150}, &dc);
    EXPECT_TRUE(fLog.empty());
}

TEST_F(ViewTest, InvalidationFollowsShowingHidingAndTheDrawingSwitch)
{
    TView* v = Add(fRoot, "V", Rect{40, 50, 60, 80});
    Run(10);
    const os::SurfaceId surface = fView->Surface();
    struct Case {
        const char* fName;
        bool fShownBefore;
        bool fShow;
        bool fDrawing;
        bool fInvalidates;
    };
    const Case cases[] = {
        {"hiding a visible view", true, false, true, true},
        {"showing a hidden view", false, true, true, true},
        {"hiding a hidden view", false, false, true, false},
        {"drawing switched off", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        v->fShown = c.fShownBefore ? 1 : 0;
        os::ValidateSurface(surface, nullptr);
        const int32_t was = SetDrawingEnabled(c.fDrawing ? 1 : 0);
        v->SetShown(c.fShow, true);
        SetDrawingEnabled(was);
        const os::Region region = os::SurfaceUpdateRegion(surface);
        EXPECT_EQ(!region.IsEmpty(), c.fInvalidates);
        if (c.fInvalidates) {
            EXPECT_EQ(region.Bounds(), (os::IntRect{40, 50, 60, 80}));
        }
    }
    // With drawing off nothing counts as visible or draws.
    SuspendDrawing();
    EXPECT_FALSE(v->IsVisible());
    DrawContext dc{Rect{0, 0, 640, 480}, fView.get(), false};
    fLog.clear();
    fRoot->DrawAll(Rect{0, 0, 640, 480}, &dc);
    EXPECT_TRUE(fLog.empty());
    SetDrawingEnabled(1);
}

TEST_F(ViewTest, FindsViewsAndKeepsGlobalOrigins)
{
    TView* box = Add(fRoot, "box", Rect{100, 100, 300, 300});
    TView* inner = Add(box, "inner", Rect{10, 10, 110, 110});
    TView* okay = Add(inner, "okay", Rect{5, 5, 25, 25});
    okay->fIdentifier = MakeFourCC("okay");
    EXPECT_EQ(fRoot->FindSubView(MakeFourCC("okay")), okay);
    EXPECT_EQ(fRoot->FindSubView(MakeFourCC("none")), nullptr);
    EXPECT_EQ(fRoot->FindSubView(MakeFourCC("game")), fRoot);
    EXPECT_EQ(okay->GetGlobalOrigin(), (Point{115, 115}));
    EXPECT_EQ(okay->LocalToWindowPoint(Point{1, 2}), (Point{116, 117}));
    EXPECT_EQ(okay->WindowToLocalPoint(Point{116, 117}), (Point{1, 2}));
    EXPECT_EQ(okay->GetWindow(), fRoot);
    os::ValidateSurface(fView->Surface(), nullptr);
    box->SetLocation(Point{200, 150}, true);
    EXPECT_EQ(okay->GetGlobalOrigin(), (Point{215, 165}));
    // Moving the view invalidated where it was and where it is.
    EXPECT_EQ(os::SurfaceUpdateRegion(fView->Surface()).Bounds(), (os::IntRect{100, 100, 400, 350}));
    // The list is made with the first subview and goes with the last.
    inner->RemoveSubView(okay);
    EXPECT_TRUE(inner->fSubViews.empty());
    EXPECT_EQ(okay->fSuperView, nullptr);
    okay->Free();
    const int32_t before = ReportedAssertionCount();
    TLoggingView stranger;
    inner->RemoveSubView(&stranger); // not there: an assertion, nothing else
    EXPECT_EQ(ReportedAssertionCount(), before + 1);
}

TEST_F(ViewTest, CopiesHoldTheSubviewsInReverseOrder)
{
    TView* parent = new TView();
    parent->Init(0, nullptr, Point{0, 0}, Point{100, 100});
    for (const char* id : {"aaaa", "bbbb", "cccc"}) {
        auto* v = new TView();
        v->Init(0, parent, Point{}, Point{10, 10});
        v->fIdentifier = MakeFourCC(*reinterpret_cast<const char(*)[5]>(id));
    }
    auto* copy = static_cast<TView*>(parent->Clone());
    ASSERT_EQ(copy->fSubViews.size(), 3u);
    EXPECT_EQ(copy->fSubViews[0]->fIdentifier, MakeFourCC("cccc"));
    EXPECT_EQ(copy->fSubViews[2]->fIdentifier, MakeFourCC("aaaa"));
    EXPECT_NE(copy->fSubViews[0], parent->fSubViews[2]);
    copy->Free();
    parent->Free();
}

TEST_F(ViewTest, AShallowCopySharesTheTreeAndAFullCopyMakesItsOwn)
{
    TView* parent = new TView();
    parent->Init(0, nullptr, Point{0, 0}, Point{100, 100});
    TView* child = new TView();
    child->Init(0, parent, Point{}, Point{10, 10});
    TView* grandchild = new TView();
    grandchild->Init(0, child, Point{}, Point{5, 5});

    // As a copy of the object's bytes: the very same superview and subviews.
    auto* shallow = static_cast<TView*>(child->ShallowClone());
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(shallow->fSuperView, parent);
    EXPECT_EQ(shallow->fSubViews, std::vector<TView*>{grandchild});
    EXPECT_EQ(shallow->fHostWindow, child->fHostWindow);
    EXPECT_EQ(parent->fSubViews, std::vector<TView*>{child}); // the copy joined nothing
    // Taken out of the shared tree before it goes, or it would free the original's views.
    shallow->fSuperView = nullptr;
    shallow->fSubViews.clear();
    shallow->Free();

    auto* copy = static_cast<TView*>(child->Clone());
    EXPECT_EQ(copy->fSuperView, nullptr);
    ASSERT_EQ(copy->fSubViews.size(), 1u);
    EXPECT_NE(copy->fSubViews[0], grandchild);
    EXPECT_EQ(copy->fSubViews[0]->fSuperView, copy);
    EXPECT_EQ(child->fSubViews, std::vector<TView*>{grandchild});
    copy->Free();
    parent->Free();
}

TEST_F(ViewTest, WindowsCentreFocusAndList)
{
    auto* w = new TWindow();
    w->Init(0, nullptr, Point{5, 7}, Point{200, 100});
    EXPECT_EQ(gWindowList.front(), w);
    EXPECT_EQ(w->fFocusView, w);
    w->Center(true, false);
    EXPECT_EQ(w->fLocation, (Point{220, 7}));
    w->Center(false, true);
    EXPECT_EQ(w->fLocation, (Point{220, 190}));
    // Focus: 25 to the view that loses it; none when unchanged.
    auto* field = new fwtest::TRecordingWindow(); // any view that records its events will do
    field->Init(0, nullptr, Point{}, Point{10, 10});
    w->SetFocusView(nullptr);
    EXPECT_EQ(w->fFocusView, w);
    w->SetFocusView(field);
    w->SetFocusView(nullptr);
    EXPECT_EQ(field->fSeen, (std::vector<fwtest::Seen>{{kEvtFocusLost, kNoIdentifier}}));
    EXPECT_EQ(w->Clone(), nullptr);
    field->Free();
    w->Free();
    EXPECT_EQ(std::find(gWindowList.begin(), gWindowList.end(), w), gWindowList.end());
}

TEST_F(ViewTest, OpeningTwiceSendsOpenedAgainButShowsOnce)
{
    auto* w = new TWindow();
    w->Init(0, nullptr, Point{50, 60}, Point{100, 80});
    w->fKind = 2;
    w->Open();
    ASSERT_NE(w->fHostWindow, nullptr);
    EXPECT_TRUE(w->fHostWindow->IsWindowVisible());
    EXPECT_EQ(os::GetSurfaceRect(w->fHostWindow->Surface()), (os::IntRect{50, 60, 150, 140}));
    os::ValidateSurface(w->fHostWindow->Surface(), nullptr);
    w->Open();
    EXPECT_TRUE(os::SurfaceUpdateRegion(w->fHostWindow->Surface()).IsEmpty());
    w->Close();
    EXPECT_FALSE(w->fHostWindow->IsWindowVisible());
    const os::SurfaceId surface = w->fHostWindow->Surface();
    w->Free();
    EXPECT_FALSE(os::SurfaceExists(surface));
}

// A window moved once its host is open takes the host along: what is drawn, where clicks land and the views'
// global frames stay one place, whether it is placed, centred, or dragged by its caption.
TEST_F(ViewTest, AnOpenWindowMovedTakesItsHostAlong)
{
    auto* w = new TWindow();
    w->Init(0, nullptr, Point{50, 60}, Point{100, 80});
    w->fKind = 2;
    auto* button = Add(w, "button", Rect{10, 20, 30, 40});
    w->Open();
    const os::SurfaceId surface = w->fHostWindow->Surface();
    const struct {
        const char* move;
        std::function<void()> act;
        os::IntRect at;
    } kCases[] = {
        {"placed", [&] { w->SetLocation(Point{200, 150}, false); }, os::IntRect{200, 150, 300, 230}},
        {"centred", [&] { w->Center(true, true); }, os::IntRect{270, 200, 370, 280}},
        // The layer moves a dragged host first, then tells the window.
        {"dragged",
         [&] {
             os::SetSurfaceRect(surface, os::IntRect{30, 40, 130, 120});
             w->HostMoved(Point{30, 40});
         },
         os::IntRect{30, 40, 130, 120}},
    };
    for (const auto& c : kCases) {
        c.act();
        EXPECT_EQ(os::GetSurfaceRect(surface), c.at) << c.move;
        const Rect frame = button->GetGlobalFrame();
        EXPECT_EQ(frame.left, c.at.left + 10) << c.move;
        EXPECT_EQ(os::SurfaceAtFramePoint(frame.left + 5, frame.top + 5), surface) << c.move;
    }
    w->Free();
}

} // namespace
