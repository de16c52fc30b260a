// The stand-in roster pages: the view manager puts one into each roster window and it reports nothing chosen.
#include "tests/support/FrameworkFixture.h"

#include "framework/DisplayMgr.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/WindowMessages.h"
#include "screens/map/RosterPagesStandIn.h"

namespace {

// MakePane takes left and top before width and height, and gives each pane it builds the tag
// "view", so panes differ by class and identifier.
PaneSpec MakePane(uint8_t depth, const char* cls, FourCC id, int32_t l, int32_t t, int32_t w, int32_t h)
{
    PaneSpec p;
    p.fDepth = depth;
    p.fClass = cls;
    p.fTag = MakeFourCC("view");
    p.fIdentifier = id;
    p.fLeft = l;
    p.fTop = t;
    p.fWidth = w;
    p.fHeight = h;
    return p;
}

// Depth gives the nesting: the picture lies in the window, and the page and the okay picture are
// siblings inside that picture. Both roster numbers get the same panes.
ViewTemplate RosterLayout(int16_t number)
{
    ViewTemplate t{number, {}};
    PaneSpec wind = MakePane(0, "TWindow", MakeFourCC("WIND"), 70, 40, 484, 400);
    wind.fDialog = PaneDialogBehavior{true, false, MakeFourCC("okay"), kNoIdentifier};
    t.fPanes = {wind, MakePane(1, "TPicture", MakeFourCC("DLOG"), 0, 0, 484, 400),
                MakePane(2, "TView", MakeFourCC("page"), 13, 46, 458, 310),
                MakePane(2, "TPicture", MakeFourCC("okay"), 410, 365, 61, 24)};
    return t;
}

class RosterStandInTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        fTemplates = std::make_unique<TemplateFamily>(
            std::vector<ViewTemplate>{RosterLayout(kNavyRosterTemplate), RosterLayout(kLandRosterTemplate)});
        gViewFactory = new TViewFactory();
        // The builder reads fTemplates through this, so the factory must not outlive the fixture;
        // TearDown deletes it.
        gViewFactory->AddBuilder([this](CHostWindow* host, int32_t n) { return fTemplates->Build(host, n); });
        gViewMgr = new TViewMgr();
        InstallRosterPageStandIns();
    }
    void TearDown() override
    {
        InstallRosterHooks({});
        delete gViewMgr;
        gViewMgr = nullptr;
        delete gViewFactory;
        gViewFactory = nullptr;
        FrameworkTest::TearDown();
    }
    std::unique_ptr<TemplateFamily> fTemplates;
};

TEST_F(RosterStandInTest, EveryRosterGetsAnEmptyPageThatChoosesNothing)
{
    // The zero defaults differ from the expected -1, so a page that was never read cannot pass.
    struct Seen {
        bool standIn = false;
        int32_t choice = 0, seaZone = 0;
    } seen;
    // Each roster call returns only after its window is dismissed, so the checks inside the window
    // have to run from a timer message.
    os::SetMessageHandler(0x7FFF7781, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER) return 0;
        // Stopping the timer first makes it fire once per roster.
        os::KillTimer(0x7FFF7781, 1);
        if (gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        // A page of another class gives null here, which leaves standIn false and fails the test.
        auto* page = dynamic_cast<TRosterPageStandIn*>(window->FindSubView(MakeFourCC("page")));
        if (page) seen = Seen{true, page->fChoice, page->fSeaZone};
        window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    void (TViewMgr::*const kRosters[])() = {&TViewMgr::ShowNavyRoster, &TViewMgr::ShowArmyRoster,
                                            &TViewMgr::ShowCivRoster};
    for (auto roster : kRosters) {
        // Clearing seen keeps one roster's result from passing for the next.
        seen = Seen{};
        os::SetTimer(0x7FFF7781, 1, 30);
        (gViewMgr->*roster)();
        EXPECT_TRUE(seen.standIn);
        EXPECT_EQ(seen.choice, -1);
        EXPECT_EQ(seen.seaZone, -1);
        EXPECT_TRUE(gModalWindows.empty());
    }
    // The handler holds seen by reference, so it is removed before the test returns.
    os::SetMessageHandler(0x7FFF7781, {});
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

} // namespace
