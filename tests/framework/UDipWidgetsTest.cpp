// The diplomacy dialogs' and the trade-policy panel's grouping rules, clicked through the window.
#include "tests/framework/WidgetFixture.h"

#include "framework/UDipWidgets.h"

namespace {

using wtest::Place;

constexpr int32_t kPicture = 2000;

class DipWidgetsTest : public wtest::WidgetTest {
protected:
    // A toggle at a column of the row y = 100, off.
    template <class Toggle = TToggleButton>
    Toggle* MakeToggle(TView* super, const char (&id)[5], int32_t column)
    {
        // Place takes a frame relative to the superview, while the columns are meant in window
        // coordinates. In a cluster at x 150, column 4 is placed at 200 - 150 = 50 and still shows
        // at 200.
        const Point origin = super->GetGlobalOrigin();
        auto* toggle = Place<Toggle>(
            super, id,
            Rect{column * 50 - origin.h, 100 - origin.v, column * 50 + 40 - origin.h, 124 - origin.v},
            kPicture);
        toggle->SetShown(false, false);
        return toggle;
    }
    // Hits the middle of the 40-pixel width: column 4 is clicked at x 220. The y of 110 lies
    // within the row, 100 to 124.
    void ClickColumn(int32_t column) { Click(column * 50 + 20, 110); }
};

TEST_F(DipWidgetsTest, NoMemberOfADialogClusterTurnsOnBeforeASubsidyOrSanctionIsChosen)
{
    struct Case {
        const char* fName;
        bool fWithSanction;
        int32_t fTurnOn; // column clicked before the member (0 none)
        bool fMemberOn;
    };
    // The last row separates a sanction toggle that merely exists from one that is on; only the
    // latter lets the member turn on.
    const Case kCases[] = {
        {"nothing chosen", false, 0, false},
        {"the subsidy chosen", false, 1, true},
        {"a sanction chosen", true, 2, true},
        {"a sanction toggle that is off", true, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        auto* dialog = Place<TView>(fRoot, "DLOG", Rect{0, 0, 640, 480});
        MakeToggle(dialog, "subs", 1);
        if (c.fWithSanction) MakeToggle(dialog, "sanc", 2);
        // The cluster starts at x 150, right of columns 1 and 2, which end at 90 and 140, so
        // clicks there reach the dialog's own toggles.
        auto* cluster = Place<TDipDlgCluster>(dialog, "dipc", Rect{150, 0, 640, 480});
        auto* member = MakeToggle(cluster, "all1", 4);
        if (c.fTurnOn) ClickColumn(c.fTurnOn);
        ClickColumn(4);
        EXPECT_EQ(member->IsOn(), c.fMemberOn);
        // The whole dialog goes, so no 'subs' or 'sanc' toggle of this case is found by the next.
        dialog->Free();
    }
}

TEST_F(DipWidgetsTest, ADialogClusterWithoutItsSubsidyToggleReportsIt)
{
    auto* cluster = Place<TDipDlgCluster>(fRoot, "dipc", Rect{0, 0, 640, 480});
    auto* member = MakeToggle(cluster, "all1", 4);
    // The count is a running total, so the test looks for growth instead of a fixed number.
    const int32_t reports = ReportedAssertionCount();
    ClickColumn(4);
    EXPECT_FALSE(member->IsOn());
    EXPECT_GT(ReportedAssertionCount(), reports);
}

TEST_F(DipWidgetsTest, TheBoycottClearsThePoliciesAndLeavesThemAloneWhenSwitchedOff)
{
    auto* policies = Place<TUberCluster>(fRoot, "clus", Rect{0, 0, 400, 480});
    auto* normal = MakeToggle(policies, "p100", 1);
    auto* subsidy = MakeToggle(policies, "p095", 2);
    // Placed in the root at x 450, outside the policy cluster that ends at 400, so it has to reach
    // into another cluster to clear it.
    auto* boycott = MakeToggle<TBoycottButton>(fRoot, "boyc", 9);
    ClickColumn(1);
    EXPECT_TRUE(normal->IsOn());
    EXPECT_EQ(policies->GetSelection(), MakeFourCC("p100"));
    ClickColumn(9);
    EXPECT_TRUE(boycott->IsOn());
    EXPECT_FALSE(normal->IsOn());
    // The boycott clears the cluster's stored selection as well as the toggle; the two must agree.
    EXPECT_EQ(policies->GetSelection(), kNoIdentifier);
    // A policy can be chosen while the boycott is on, which gives the next click something it must
    // leave alone.
    ClickColumn(2);
    EXPECT_TRUE(subsidy->IsOn());
    ClickColumn(9);
    EXPECT_FALSE(boycott->IsOn());
    EXPECT_TRUE(subsidy->IsOn()) << "switched off, the boycott leaves the policy";
    EXPECT_EQ(policies->GetSelection(), MakeFourCC("p095"));
}

TEST_F(DipWidgetsTest, ATogglesSwitchOffInTheTradePolicyClusterClearsBothClusters)
{
    auto* policies = Place<TUberCluster>(fRoot, "clus", Rect{0, 0, 200, 480});
    auto* normal = MakeToggle(policies, "p100", 1);
    auto* panel = Place<TTradePolicyCluster>(fRoot, "tpcl", Rect{200, 0, 640, 480});
    auto* first = MakeToggle(panel, "emb1", 5);
    auto* second = MakeToggle(panel, "emb2", 6);
    ClickColumn(1);
    // Turning a panel toggle on leaves the policy as it was; the clearing comes only when it is
    // switched off.
    ClickColumn(5);
    EXPECT_TRUE(first->IsOn());
    EXPECT_TRUE(normal->IsOn());
    ClickColumn(5); // turned off: event 103
    EXPECT_FALSE(first->IsOn());
    EXPECT_FALSE(second->IsOn());
    EXPECT_FALSE(normal->IsOn());
    // The switch-off is made in the panel, yet both clusters end without a selection.
    EXPECT_EQ(panel->GetSelection(), kNoIdentifier);
    EXPECT_EQ(policies->GetSelection(), kNoIdentifier);
    // The root notes the events that reach it, so a 103 passed on by the panel would be in this
    // list.
    for (const fwtest::Seen& seen : fRoot->fSeen)
        EXPECT_NE(seen.fNumber, kEvtToggleOff) << "103 goes no further";
}

} // namespace
