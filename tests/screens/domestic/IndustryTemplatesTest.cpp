// The industry screen's template, the building windows and the two dialogs build the pane trees of the
// game's layout: the panes in creation order under each superview, their classes, places and states.
#include "screens/domestic/IndustryTemplates.h"

#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/USmallViews.h"
#include "screens/domestic/UBuildingDialogs.h"
#include "screens/domestic/UBuildingViews.h"
#include "screens/domestic/UCityProductionView.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace templatetest;

// The identifiers of a view's subviews, back to front, joined by "|".

Tree Build(int32_t number)
{
    // Each builder returns null for a number it does not know, which is what lets the second be
    // tried after the first. A number neither knows gives an empty Tree, so the tests check for
    // null before they use it.
    if (TView* view = BuildCityProductionTemplate(nullptr, number)) return Tree(view);
    return Tree(BuildIndustryTemplates(nullptr, number));
}

// One row for each window. The tests borrow Rect for a place and a size, so its right and bottom
// members hold the width and the height, not edges.
struct Expected {
    int32_t fNumber;
    const char* fWindowClass;
    Rect fWindow; // left, top, width, height
    // Null where the class is not compared, as for 9213.
    const char* fContentClass;
    bool fContentEnabled;
    // Listed apart from the window's number because the two can differ: 9215 shows 9216, 9220
    // shows 9270 and 9221 shows 9251.
    int16_t fPicture;
    // Direct subviews only, in creation order. Identifiers are always four characters, so "or  "
    // and "oil " keep their trailing spaces, and moving a pane in the order breaks the match.
    const char* fSubviews;
};

// The windows and their 'DLOG' views' subviews as the layout gives them.
const Expected kWindows[] = {
    {9200,
     "TFloatWindow",
     {98, 166, 270, 128},
     "TIndustryView",
     false,
     9200,
     "equa|labV|fabr|expa|flag|or  |name|capT|cott|wool"},
    {9201,
     "TFloatWindow",
     {297, 250, 270, 128},
     "TIndustryView",
     false,
     9201,
     "equa|labV|clot|expa|flag|name|capT|fabr"},
    {9202,
     "TFloatWindow",
     {206, 98, 270, 128},
     "TIndustryView",
     false,
     9202,
     "equa|labV|stee|expa|flag|name|capT|coal|iron"},
    {9203,
     "TFloatWindow",
     {280, 153, 270, 160},
     "TIndustryView",
     false,
     9203,
     "equa|labV|hard|arma|expa|flag|or  |name|capT|stee"},
    {9204,
     "TFloatWindow",
     {75, 164, 270, 160},
     "TIndustryView",
     false,
     9204,
     "equa|labV|lumb|pape|expa|flag|or  |name|capT|timb"},
    {9205,
     "TFloatWindow",
     {245, 271, 270, 128},
     "TIndustryView",
     false,
     9205,
     "equa|labV|furn|expa|flag|name|capT|lumb"},
    {9206,
     "TFloatWindow",
     {198, 66, 270, 128},
     "TIndustryView",
     false,
     9206,
     "equa|labV|fuel|expa|flag|name|capT|oil "},
    {9209,
     "TFloatWindow",
     {110, 57, 270, 270},
     "TTradeSchoolView",
     true,
     9209,
     "trai|prof|cos1|cos2|name|equ1|equ2|equ3|pap1|pap2|untV|traV|mon1|mon2|equ4|equ5"},
    {9211, "TFloatWindow", {254, 98, 270, 120}, "TIndustryView", false, 9211, "equa|powe|name|fuel"},
    {9212,
     "TFloatWindow",
     {136, 101, 270, 160},
     "TIndustryView",
     false,
     9212,
     "equa|labV|food|or  |name|prod|grai|fish"},
    {9213,
     "TFloatWindow",
     {71, 61, 176, 300},
     nullptr,
     true,
     9213,
     "fabr|cott|timb|lumb|coal|stee|arma|clot|wool|pape|furn|iron|hard|hors|food|fuel|oil "
     "|name|labo|powe|live|"
     "prod|grai"},
    {9214,
     "TFloatWindow",
     {210, 90, 270, 128},
     "TIndustryView",
     false,
     9214,
     "equa|labV|rail|name|stee|lumb"},
    {9215,
     "TFloatWindow",
     {63, 236, 270, 128},
     "TIndustryView",
     false,
     9216,
     "capT|equa|food|popu|name|clot|furn|prov"},
    {9220,
     "TWindow",
     {147, 64, 320, 320},
     "TBuildingConstructionView",
     false,
     9270,
     "okay|cncl|tex1|tex2|warn|name|cost|capT|or  |buck"},
    {9221,
     "TWindow",
     {159, 137, 320, 225},
     "TBuildingExpansionView",
     false,
     9251,
     "okay|cncl|name|capT|cost|warn|buck"},
};

// Checks the outer two levels of each tree, the window and its single 'DLOG' view, and the names
// of the panes on the third. What lies inside a cluster is left to the tests below.
TEST(IndustryTemplatesTest, EachWindowBuildsItsPaneTree)
{
    for (const Expected& e : kWindows) {
        SCOPED_TRACE(e.fNumber);
        Tree tree = Build(e.fNumber);
        // An assertion ends the whole test, so the rows after a window that fails to build are not
        // looked at.
        ASSERT_NE(tree, nullptr);
        auto* window = dynamic_cast<TWindow*>(tree.get());
        ASSERT_NE(window, nullptr);
        // Compares the name of the exact class. The cast above would also accept a class derived
        // from TWindow, and so could not tell a TWindow from a TFloatWindow if one derives from
        // the other.
        EXPECT_STREQ(window->GetRuntimeClass()->fClassName, e.fWindowClass);
        EXPECT_EQ(IdText(window->fIdentifier), "WIND");
        EXPECT_EQ(window->fLocation, (Point{e.fWindow.left, e.fWindow.top}));
        // Width and height out of the borrowed Rect: 9200 stands at 98, 166 and measures 270 by
        // 128.
        EXPECT_EQ(window->fSize, (Point{e.fWindow.right, e.fWindow.bottom}));
        // The dialogs are modal, and Return and Escape press their OK and Cancel as in every other dialog;
        // the windows are not, and the keys press none of their buttons.
        const bool dialog = e.fNumber >= 9220;
        EXPECT_EQ(window->fDialogBehavior.fDefaultButton, dialog ? MakeFourCC("okay") : kNoIdentifier);
        EXPECT_EQ(window->fDialogBehavior.fCancelButton, dialog ? MakeFourCC("cncl") : kNoIdentifier);
        EXPECT_EQ(window->IsModal(), dialog);
        ASSERT_EQ(window->fSubViews.size(), 1u);
        auto* content = dynamic_cast<TPicture*>(window->fSubViews[0]);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(IdText(content->fIdentifier), "DLOG");
        if (e.fContentClass) {
            EXPECT_STREQ(content->GetRuntimeClass()->fClassName, e.fContentClass);
        }
        // The content covers its window completely, so places inside the 'DLOG' view are also
        // places inside the window.
        EXPECT_EQ(content->fSize, window->fSize);
        EXPECT_EQ(content->IsEnabled(), e.fContentEnabled);
        EXPECT_EQ(content->fPictureId, e.fPicture);
        EXPECT_EQ(SubviewIds(content), e.fSubviews);
    }
}

// Covers what the table above leaves out: the panes inside a cluster and their classes, first for
// the two clusters of 9203 and then for the three windows with rail clusters.
TEST(IndustryTemplatesTest, ClustersHoldTheirArrowsNumberAndBar)
{
    Tree tree = Build(9203);
    ASSERT_NE(tree, nullptr);
    TView* content = tree->FindSubView(MakeFourCC("DLOG"));
    ASSERT_NE(content, nullptr);
    // The two clusters lie 30 pixels apart and share their panes' identifiers.
    for (const auto& [id, top] : {std::pair{"hard", 92}, std::pair{"arma", 122}}) {
        SCOPED_TRACE(id);
        TView* cluster = nullptr;
        // Looks at the direct subviews only and leaves the pointer null if none matches. The cast
        // that follows yields null for a null pointer too, so its assertion covers both a missing
        // cluster and one of the wrong class.
        for (TView* sub : content->fSubViews)
            if (IdText(sub->fIdentifier) == id) cluster = sub;
        ASSERT_NE(dynamic_cast<TIndustryCluster*>(cluster), nullptr);
        EXPECT_EQ(cluster->fLocation, (Point{19, top}));
        EXPECT_EQ(SubviewIds(cluster), "left|rght|move|bar ");
        // The search starts at the cluster, not at the window: both clusters have a 'move' pane,
        // and a search from the top could return the other one's.
        auto* move = dynamic_cast<TNumberText*>(cluster->FindSubView(MakeFourCC("move")));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->fMaxChars, 3);
        EXPECT_EQ(move->fMinimum, 0);
        // The largest number that fits in the three characters allowed above.
        EXPECT_EQ(move->fMaximum, 999);
        EXPECT_NE(dynamic_cast<TIndustryAmtBar*>(cluster->FindSubView(MakeFourCC("bar "))), nullptr);
    }
    // The railway's and the power plant's clusters are rail clusters with rail bars.
    for (const auto& [number, id] :
         {std::pair{9214, "rail"}, std::pair{9211, "powe"}, std::pair{9215, "popu"}}) {
        Tree t = Build(number);
        // The position follows the creation order listed in kWindows: 'powe' is at 1 in 9211,
        // 'rail' at 2 in 9214 and 'popu' at 3 in 9215. A pane added before one of them shifts its
        // position.
        TView* cluster =
            t->FindSubView(MakeFourCC("DLOG"))->fSubViews[number == 9215 ? 3 : (number == 9211 ? 1 : 2)];
        EXPECT_EQ(IdText(cluster->fIdentifier), id);
        EXPECT_NE(dynamic_cast<TRailCluster*>(cluster), nullptr) << number;
        EXPECT_NE(dynamic_cast<TRailAmtBar*>(cluster->FindSubView(MakeFourCC("bar "))), nullptr) << number;
    }
}

TEST(IndustryTemplatesTest, TheDialogsStartWithTheirWarningHidden)
{
    struct Case {
        int32_t fNumber;
        // The hidden panes in creation order, joined as in the table of windows. Any other pane
        // that starts hidden makes the comparison fail as well.
        const char* fHidden;
    };
    for (const Case& c : {Case{9220, "warn|or  |buck"}, Case{9221, "warn|buck"}}) {
        SCOPED_TRACE(c.fNumber);
        Tree tree = Build(c.fNumber);
        ASSERT_NE(tree, nullptr);
        std::string hidden;
        // The separator goes in only once something has been collected, so a single hidden pane
        // gives no stray "|".
        for (const TView* sub : tree->FindSubView(MakeFourCC("DLOG"))->fSubViews)
            if (!sub->fShown) hidden += (hidden.empty() ? "" : "|") + IdText(sub->fIdentifier);
        EXPECT_EQ(hidden, c.fHidden);
        auto* warn = dynamic_cast<TStaticText*>(tree->FindSubView(MakeFourCC("warn")));
        ASSERT_NE(warn, nullptr);
        // The line break is part of the text, so the two words stand on separate lines.
        EXPECT_EQ(warn->GetText(), "Insufficient\nMaterials");
        EXPECT_EQ(warn->fJustification, 1);
        // Cancel is a pixel shorter than OK.
        EXPECT_EQ(tree->FindSubView(MakeFourCC("okay"))->fSize.v, 24);
        EXPECT_EQ(tree->FindSubView(MakeFourCC("cncl"))->fSize.v, 23);
    }
}

// Every pane of the construction and expansion dialogs, shown or shown later (the warning in the OK's
// place), stands inside the window's border of 6 pixels. The warning reached over the border (9220 to row
// 315, 9221 to row 222 of 225).
TEST(IndustryTemplatesTest, TheDialogsPanesStandInsideTheirBorder)
{
    for (const int32_t number : {9220, 9221}) {
        SCOPED_TRACE(number);
        Tree tree = Build(number);
        ASSERT_NE(tree, nullptr);
        const TView* dialog = tree->FindSubView(MakeFourCC("DLOG"));
        ASSERT_NE(dialog, nullptr);
        // Hidden panes are measured too, since the loop does not ask whether they are shown; the
        // warning starts hidden and would otherwise slip through.
        for (const TView* sub : dialog->fSubViews) {
            SCOPED_TRACE(IdText(sub->fIdentifier));
            // Locations count from the dialog's own corner, so the border's width is also the
            // smallest place allowed.
            EXPECT_GE(sub->fLocation.h, 6);
            EXPECT_GE(sub->fLocation.v, 6);
            EXPECT_LE(sub->fLocation.h + sub->fSize.h, dialog->fSize.h - 6);
            // In 9220 the warning ends at row 282 + 30 = 312 and may reach 320 - 6 = 314. In 9221
            // it ends at 187 + 30 = 217 and may reach 225 - 6 = 219, so two rows are left in both.
            EXPECT_LE(sub->fLocation.v + sub->fSize.v, dialog->fSize.v - 6);
        }
    }
}

// Number 2011 is the one the city production builder answers. Its tree has a plain root, 'base',
// holding a single view that covers the 640 by 480 screen.
TEST(IndustryTemplatesTest, TheIndustryScreenBuildsItsPanes)
{
    Tree tree = Build(2011);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(IdText(tree->fIdentifier), "base");
    ASSERT_EQ(tree->fSubViews.size(), 1u);
    auto* main = dynamic_cast<TCityProductionView*>(tree->fSubViews[0]);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fPictureId, 6000);
    EXPECT_EQ(main->fSize, (Point{640, 480}));
    EXPECT_EQ(SubviewIds(main),
              "labP|untr|trai|prof|powe|sick|dead|prod|grai|meat|clot|hard|furn|tool|topB|tbr2|curs");
    // The buttons belong to three bars, not to the main view, so they are missing from the list
    // above and are compared bar by bar.
    EXPECT_EQ(SubviewIds(main->FindSubView(MakeFourCC("tool"))), "end |seas|trea");
    EXPECT_EQ(SubviewIds(main->FindSubView(MakeFourCC("topB"))), "tran|city|trad|dipl");
    EXPECT_EQ(SubviewIds(main->FindSubView(MakeFourCC("tbr2"))), "quer");
    // The hidden buttons take clicks; the placards sit in two columns.
    for (const char* id : {"end ", "quer"}) {
        // MakeFourCC takes an array of five characters, four and the terminator, but the loop
        // leaves only a pointer. The cast restores the array type and holds only for strings of
        // exactly four characters.
        const TView* button = main->FindSubView(MakeFourCC(*reinterpret_cast<const char(*)[5]>(id)));
        // Shown and enabled are separate states: a button may be invisible and still enabled, and
        // both halves have to stay as they are for these two.
        EXPECT_FALSE(button->fShown);
        EXPECT_TRUE(const_cast<TView*>(button)->IsEnabled());
    }
    struct Placard {
        const char* fId;
        Point fAt;
        int32_t fHeight;
        int16_t fPicture;
    };
    // A sample from both columns: the left one stands at 6 across, the right one at 595. 'meat' is
    // taller than the other three, 80 against 35.
    for (const Placard& p : {Placard{"labP", {6, 110}, 35, 6013}, Placard{"dead", {6, 389}, 35, 6009},
                             Placard{"meat", {595, 189}, 80, 6012}, Placard{"hard", {595, 395}, 35, 6004}}) {
        auto* view = dynamic_cast<TPicture*>(
            main->FindSubView(MakeFourCC(*reinterpret_cast<const char(*)[5]>(p.fId))));
        ASSERT_NE(view, nullptr) << p.fId;
        EXPECT_EQ(view->fLocation, p.fAt) << p.fId;
        EXPECT_EQ(view->fSize.v, p.fHeight) << p.fId;
        EXPECT_EQ(view->fPictureId, p.fPicture) << p.fId;
    }
}

// The list holds the gaps in the numbers from 9200 to 9221 and the neighbours just outside both
// ranges. A new template for one of these numbers has to be taken out of here.
TEST(IndustryTemplatesTest, OtherNumbersBuildNothing)
{
    for (const int32_t number : {2010, 2012, 9207, 9208, 9210, 9216, 9217, 9218, 9219, 9222}) {
        EXPECT_EQ(BuildCityProductionTemplate(nullptr, number), nullptr) << number;
        EXPECT_EQ(BuildIndustryTemplates(nullptr, number), nullptr) << number;
    }
    // Neither builder answers the other's numbers, so the order in which Build asks them cannot
    // change the result.
    EXPECT_EQ(BuildIndustryTemplates(nullptr, 2011), nullptr);
    EXPECT_EQ(BuildCityProductionTemplate(nullptr, 9200), nullptr);
}

TEST(IndustryTemplatesTest, TheInfoBarKeysAreDistinct)
{
    const auto& rects = BuildingHelpRects();
    // Compares each pair once. As the rectangles serve as keys, two equal ones could not be told
    // apart.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i] == rects[j]) << i << " " << j;
    EXPECT_EQ(rects[0], (Rect{200, 235, 210, 245}));
    // Unlike the keys, sites may coincide: entries 6 and 11 must stay at the same place.
    EXPECT_EQ(kBuildingSites[6], kBuildingSites[11]);
}

TEST(IndustryTemplatesTest, PanesSitWhereTheLayoutPutsThem)
{
    // A place to check, reached by name and not by position, so panes added elsewhere do not
    // disturb it.
    struct Spot {
        int32_t fNumber;
        const char* fPath; // identifiers from the 'DLOG' view down, "/" between levels
        // Counted from the pane's direct parent: "fabr/left" at 49, 4 is measured from the corner
        // of the 'fabr' cluster, not from the window.
        Rect fRect;        // left, top, width, height
        bool fShown;
        bool fEnabled;
        int16_t fPicture; // -1: not a picture
    };
    // Clusters that look alike may differ by a pixel or so: the right arrow stands at 212 in 9200
    // but at 211 in 9214. One window's numbers therefore cannot be copied to another.
    const Spot spots[] = {
        {9200, "expa", {196, 9, 61, 24}, true, true, 9244},
        {9200, "flag", {137, 6, 53, 29}, false, false, 9246},
        {9200, "equa", {16, 49, 235, 32}, true, false, -1},
        {9200, "labV", {64, 71, 14, 14}, false, false, -1},
        {9200, "wool", {196, 71, 14, 14}, false, false, -1},
        {9200, "or  ", {126, 59, 30, 15}, true, false, -1},
        {9200, "fabr", {19, 87, 239, 36}, true, false, -1},
        {9200, "fabr/left", {49, 4, 13, 13}, true, true, 9240},
        {9200, "fabr/rght", {212, 4, 13, 13}, true, true, 9242},
        {9200, "fabr/move", {63, 14, 21, 11}, true, false, -1},
        {9200, "fabr/bar ", {62, 8, 150, 6}, true, true, -1},
        {9203, "arma/move", {59, 17, 21, 15}, true, false, -1},
        {9211, "equa", {16, 44, 235, 32}, true, false, -1},
        {9211, "powe/move", {63, 20, 21, 11}, true, false, -1},
        {9212, "equa", {16, 49, 235, 60}, true, false, -1},
        {9212, "food", {20, 121, 239, 36}, true, false, -1},
        {9214, "rail/rght", {211, 4, 13, 13}, true, true, 9242},
        {9214, "rail/move", {63, 15, 21, 15}, true, false, -1},
        {9215, "name", {19, 6, 117, 16}, true, false, -1},
        {9215, "capT", {19, 20, 117, 16}, true, false, -1},
        {9215, "prov", {136, 20, 124, 16}, true, false, -1},
        {9215, "equa", {17, 48, 235, 32}, true, false, -1},
        {9209, "cos2", {134, 200, 56, 17}, true, false, -1},
        {9209, "name", {20, 13, 230, 26}, true, false, -1},
        {9209, "prof", {20, 233, 239, 36}, true, false, -1},
        {9209, "equ5", {24, 192, 224, 32}, true, false, -1},
        {9213, "fuel", {77, 228, 36, 17}, false, false, -1},
        {9213, "grai", {21, 228, 36, 17}, true, false, -1},
        {9213, "arma", {133, 188, 36, 17}, true, false, -1},
        {9213, "name", {62, 8, 109, 16}, true, false, -1},
        {9220, "okay", {246, 289, 61, 24}, true, true, 9410},
        {9220, "cncl", {13, 289, 61, 23}, true, true, 9412},
        {9220, "warn", {224, 282, 84, 30}, false, false, -1},
        {9220, "buck", {227, 92, 86, 35}, false, false, -1},
        {9221, "okay", {243, 194, 61, 24}, true, true, 9410},
        {9221, "warn", {222, 187, 84, 30}, false, false, -1},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(std::to_string(spot.fNumber) + " " + spot.fPath);
        Tree tree = Build(spot.fNumber);
        ASSERT_NE(tree, nullptr);
        TView* view = tree->FindSubView(MakeFourCC("DLOG"));
        std::string path = spot.fPath;
        // Goes down one level for each identifier. "fabr/left" first gives "fabr" and leaves
        // "left", which then leaves nothing and ends the loop.
        while (view && !path.empty()) {
            const std::string id = path.substr(0, 4);
            // Five characters are one identifier and its slash. A path no longer than that has no
            // further level, and the test keeps substr from starting past the end.
            path = path.size() > 5 ? path.substr(5) : std::string();
            TView* next = nullptr;
            for (TView* sub : view->fSubViews)
                if (IdText(sub->fIdentifier) == id) next = sub;
            // Becomes null if this level has no such pane; the loop then stops and the assertion
            // below reports the path.
            view = next;
        }
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->fLocation, (Point{spot.fRect.left, spot.fRect.top}));
        EXPECT_EQ(view->fSize, (Point{spot.fRect.right, spot.fRect.bottom}));
        EXPECT_EQ(view->fShown != 0, spot.fShown);
        EXPECT_EQ(view->IsEnabled(), spot.fEnabled);
        // With -1 the class and the picture are both left unchecked.
        if (spot.fPicture >= 0) {
            auto* picture = dynamic_cast<TPicture*>(view);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->fPictureId, spot.fPicture);
        }
    }
    // The fabric number starts at 123 in the small figure; the warehouse's figures at 2000.
    Tree textile = Build(9200);
    // Goes through the 'fabr' cluster first, as 'move' is a name that clusters share.
    auto* move =
        dynamic_cast<TNumberText*>(textile->FindSubView(MakeFourCC("fabr"))->FindSubView(MakeFourCC("move")));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetValue(), 123);
    Tree warehouse = Build(9213);
    EXPECT_EQ(warehouse->fUserValue, 101);
}

} // namespace
