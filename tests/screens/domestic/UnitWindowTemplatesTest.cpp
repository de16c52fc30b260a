// The armory, shipyard and university templates build their pane trees in the layout's creation order,
// with the classes, places and states of the panes, and each builder answers only its own number.
#include "screens/domestic/UnitWindowTemplates.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "screens/domestic/IndustryTemplates.h"
#include "screens/domestic/UUnitWindows.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace templatetest;
using panes::ExpectPanes;
using panes::PaneId;

// Returns null for a null tree, and a dynamic_cast of null is null again, so a failed build ends
// in a failed assertion in the caller. The pane still belongs to the tree, so use the pointer only
// while the tree is alive.
TView* Dlog(const Tree& tree)
{
    return tree ? tree->FindSubView(MakeFourCC("DLOG")) : nullptr;
}

// Crosses the three builders with seven numbers: of the 21 calls, three must give a tree and the
// other 18 null.
TEST(UnitWindowTemplatesTest, EachBuilderAnswersOnlyItsOwnNumber)
{
    struct Case {
        TView* (*fBuilder)(CHostWindow*, int32_t);
        int32_t fOwn;
    };
    for (const Case& c : {Case{BuildArmoryTemplate, 9208}, Case{BuildShipyardTemplate, 9207},
                          Case{BuildUniversityTemplate, 9210}}) {
        // Each builder is also asked for its two siblings' numbers and for 9209, which lies
        // between two of them, so a builder that accepted a range instead of one number would fail
        // here.
        for (int32_t number : {9200, 9207, 9208, 9209, 9210, 9213, 2011}) {
            Tree tree(c.fBuilder(nullptr, number));
            // Comparing the two conditions checks both directions at once: 9208 must give the
            // armory a tree, and 9207 must give it null.
            EXPECT_EQ(tree != nullptr, number == c.fOwn) << c.fOwn << " asked for " << number;
        }
    }
    // The building windows' builder, registered before them, leaves their numbers to them.
    for (int32_t number : {9207, 9208, 9210}) EXPECT_EQ(BuildIndustryTemplates(nullptr, number), nullptr);
}

TEST(UnitWindowTemplatesTest, TheArmoryBuildsItsCellsInCreationOrder)
{
    Tree tree(BuildArmoryTemplate(nullptr, 9208));
    ASSERT_NE(tree, nullptr);
    auto* window = dynamic_cast<TWindow*>(tree.get());
    ASSERT_NE(window, nullptr);
    // The cast above also accepts any subclass of TWindow; the runtime class name pins the exact
    // one. Wrapping the literal in std::string compares the text, not the pointers.
    EXPECT_EQ(window->GetRuntimeClass()->fClassName, std::string("TFloatWindow"));
    TView* dlog = Dlog(tree);
    ASSERT_NE(dynamic_cast<TArmoryView*>(dlog), nullptr);
    EXPECT_EQ(SubviewIds(tree.get()), "DLOG");
    EXPECT_EQ(SubviewIds(dlog), "unit|sele|plaq|desc|titl");
    // Cells are created in the order 4, 6, 3, 5, 2, 7, 1, 0, each cluster just before its button.
    // The two are siblings under "sele", not parent and child.
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("sele"))),
              "clu4|civ4|clu6|civ6|clu3|civ3|clu5|civ5|clu2|civ2|clu7|civ7|clu1|civ1|clu0|civ0");
    // The count is nested one level deeper than the shipyard's: "numb" sits inside "num0", which
    // sits inside the cluster.
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("clu0"))), "num0|minu|plus");
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("num0"))), "numb");
    // The fourth entry's cost, available and statistic panes come between "sta0" and "sta1", so
    // this order can't be generated by counting up.
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("plaq"))),
              "cos0|cos1|cos2|ava0|ava1|ava2|cost|avai|sta0|cos3|ava3|sta3|sta1|sta2|lab0|lab1|lab2|lab3");
    // Places are relative to the parent pane. "civ3" covers 94 to 154 across and 9 to 65 down,
    // inside its sibling "clu3" at 91 to 155 and 8 to 84. The -3 of "cos0" is intended: it starts
    // left of its plaque.
    ExpectPanes(tree.get(), {
                                {"DLOG", "TArmoryView", {0, 0}, {370, 410}, true, false},
                                {"sele", "TCluster", {200, 50}, {165, 346}, true, false},
                                {"plaq", "TPicture", {14, 80}, {179, 183}, true, false},
                                {"clu3", "TCluster", {91, 8}, {64, 76}, true, false},
                                {"civ3", "TRadioPictureButton", {94, 9}, {60, 56}, true, true},
                                {"civ7", "TRadioPictureButton", {15, 260}, {60, 56}, true, true},
                                {"cos0", "TNumberText", {-3, 113}, {43, 18}, true, false},
                                {"sta3", "TStaticText", {75, 62}, {36, 18}, true, false},
                                {"titl", "TStaticText", {102, 9}, {158, 33}, true, false},
                            });
}

TEST(UnitWindowTemplatesTest, TheShipyardBuildsEightCellsEachButtonBeforeItsCluster)
{
    Tree tree(BuildShipyardTemplate(nullptr, 9207));
    ASSERT_NE(tree, nullptr);
    TView* dlog = Dlog(tree);
    ASSERT_NE(dynamic_cast<TShipyardView*>(dlog), nullptr);
    EXPECT_EQ(SubviewIds(dlog), "sele|snam|fix0|fix1|desc|titl|spic");
    // Here the numbers run straight from 0 to 7, and the button comes first, the reverse of the
    // armory.
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("sele"))),
              "but0|clu0|but1|clu1|but2|clu2|but3|clu3|but4|clu4|but5|clu5|but6|clu6|but7|clu7");
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("clu5"))), "numb|minu|plus");
    // Button and cluster overlap: "but0" reaches down to 90 while "clu0" starts at 70.
    ExpectPanes(tree.get(), {
                                {"sele", "TCluster", {0, 230}, {370, 180}, true, false},
                                {"but0", "TOverlayRadioButton", {8, 12}, {89, 78}, true, true},
                                {"clu0", "TCluster", {12, 70}, {83, 22}, true, false},
                                {"but7", "TOverlayRadioButton", {275, 90}, {89, 78}, true, true},
                                {"clu7", "TCluster", {276, 148}, {80, 22}, true, false},
                                {"spic", "TPicture", {231, 74}, {86, 45}, true, false},
                            });
    // The picture number is a TPicture field, so the check also needs the button's class to derive
    // from TPicture.
    EXPECT_EQ(dynamic_cast<TPicture*>(dlog->FindSubView(PaneId("but3")))->fPictureId, 9814);
}

TEST(UnitWindowTemplatesTest, TheUniversityBuildsSevenCellsInItsOwnOrder)
{
    Tree tree(BuildUniversityTemplate(nullptr, 9210));
    ASSERT_NE(tree, nullptr);
    TView* dlog = Dlog(tree);
    ASSERT_NE(dynamic_cast<TUniversityView*>(dlog), nullptr);
    EXPECT_EQ(SubviewIds(dlog), "apap|cpap|fix1|fix0|fix2|cash|desc|trea|titl|unit|sele|cexp|aexp|fix3|fix4");
    // The cells run 0, 1, 2, 3, 4, 8, 5, with no 6 or 7. Cells 0, 4 and 5 create the cluster
    // first, the others the button, so neither rule of the other two windows fits.
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("sele"))),
              "clu0|civ0|civ1|clu1|civ2|clu2|civ3|clu3|clu4|civ4|civ8|clu8|clu5|civ5");
    EXPECT_EQ(SubviewIds(dlog->FindSubView(PaneId("clu8"))), "num8|minu|plus");
    // "civ8" ends at 259 + 60 = 319, exactly where "clu8" begins, so these two touch without
    // overlapping. "num8" is placed within "clu8".
    ExpectPanes(tree.get(), {
                                {"clu8", "TCluster", {90, 319}, {61, 25}, true, false},
                                {"civ8", "TRadioPictureButton", {88, 259}, {64, 60}, true, true},
                                {"num8", "TPicture", {21, 0}, {18, 20}, true, false},
                                {"cexp", "TNumberText", {37, 186}, {23, 21}, true, false},
                                {"fix4", "TStaticText", {139, 254}, {40, 26}, true, false},
                            });
    EXPECT_EQ(dynamic_cast<TPicture*>(dlog->FindSubView(PaneId("civ8")))->fPictureId, 9936);
}

} // namespace
