// The diplomacy, council and battle-report templates build the pane trees of the layout: the panes in
// creation order under each superview, their classes, places, pictures and states.
#include "screens/trade/DiplomacyTemplates.h"

#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/USmallViews.h"
#include "screens/trade/CouncilView.h"
#include "screens/trade/DiplomacyPanels.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace templatetest;

// Builds the diplomacy, council and battle-report pane trees by template number and compares them
// with the expected layout. Each test passes a null first argument, holds the result in a Tree and
// looks panes up by four-character id, starting from the root or from a pane already found. The
// starting pane matters, because some ids occur more than once in a tree. The order of subviews is
// compared as one joined string, so a pane that is missing, extra or moved fails the same check.
TView* Find(TView* root, const char (&id)[5])
{
    // The parameter is an array of five chars, four characters and the terminator, so ids held as
    // pointers in the tables below go through PaneId instead.
    return root->FindSubView(MakeFourCC(id));
}

TEST(DiplomacyTemplatesTest, TheDiplomacyScreenHasItsSixPanelsWithOnlyTheInformationPanelInPlace)
{
    Tree root(BuildDiplomacyTemplates(nullptr, 2008));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fSize, (Point{2000, 2000}));
    auto* map = dynamic_cast<TDiplomacyMapView*>(Find(root.get(), "main"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->fPictureId, 5000);
    EXPECT_EQ(map->fSize, (Point{640, 480}));
    EXPECT_EQ(SubviewIds(map),
              "info|gran|trty|trad|offr|too2|ltab|rtab|inft|cout|trtt|grat|trat|coun|too3|topB|curs|tool");
    // The map picture is 480 high, so a panel at top 800 lies wholly below it. The five parked
    // panels are out of sight by their place alone, and their shown flag stays true like that of
    // the panel at 354.
    const struct {
        const char* id;
        const os::RuntimeClass* cls;
        int32_t top;
    } kPanels[] = {
        {"info", &TInfoPanelView::kRuntimeClass, 354},   {"gran", &TGrantsView::kRuntimeClass, 800},
        {"trty", &TTreatiesView::kRuntimeClass, 800},    {"trad", &TTradePanelView::kRuntimeClass, 800},
        {"offr", &TOffersPanelView::kRuntimeClass, 800}, {"coun", &TCouncilPanelView::kRuntimeClass, 800}};
    for (const auto& panel : kPanels) {
        TView* view = map->FindSubView(PaneId(panel.id));
        // An ASSERT, not an EXPECT, because the next checks read through the pointer.
        ASSERT_NE(view, nullptr) << panel.id;
        EXPECT_EQ(view->GetRuntimeClass(), panel.cls) << panel.id;
        EXPECT_EQ(view->fLocation, (Point{57, panel.top})) << panel.id;
        EXPECT_EQ(view->fSize, (Point{518, 122})) << panel.id;
        EXPECT_TRUE(view->fShown) << panel.id;
    }
    // The panels' controls, back to front.
    EXPECT_EQ(SubviewIds(Find(map, "info")), "mkey|clus");
    // Looked up in two steps because the "trad" panel has a "clus" of its own.
    EXPECT_EQ(SubviewIds(Find(Find(map, "info"), "clus")), "ovr2|ovr0|ovr4|ovr1");
    EXPECT_EQ(SubviewIds(Find(map, "gran")), "    |docs");
    // "docs" hangs under "gran", not directly under the map, so this lookup relies on the search
    // going down through the levels.
    EXPECT_EQ(SubviewIds(Find(map, "docs")), "doc7|doc6|doc5|doc4|doc3|doc2|doc1|doc0");
    EXPECT_EQ(SubviewIds(Find(map, "scro")), "scr6|scr5|scr3|scr4|scr2|scr1|scr0");
    // Three panes carry the id "trad": the panel, a button in its cluster and a button in "topB".
    // The search from the map has to give the panel, since the cluster is then sought inside it.
    EXPECT_EQ(SubviewIds(Find(Find(map, "trad"), "clus")), "traa|trab|trac|trad|trae|traf|trag|link");
    EXPECT_EQ(SubviewIds(Find(map, "offr")), "shee|wait");
    EXPECT_EQ(SubviewIds(Find(map, "shee")), "prop|reje|acce");
    EXPECT_EQ(SubviewIds(Find(map, "topB")), "tran|city|trad|dipl");
    EXPECT_EQ(SubviewIds(Find(map, "tool")), "seas|trea");
    auto* season = dynamic_cast<TStaticText*>(Find(map, "seas"));
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->fText, "Winter, 1888");
    EXPECT_EQ(season->fTextStyle.fFamily, 3);
    EXPECT_EQ(season->fTextStyle.fSize, 9);
    EXPECT_EQ(season->fJustification, 1);
    EXPECT_NE(dynamic_cast<TMapKey*>(Find(map, "mkey")), nullptr);
    EXPECT_NE(dynamic_cast<TRadioPictureButton*>(Find(map, "scr5")), nullptr);
    EXPECT_EQ(dynamic_cast<TPicture*>(Find(map, "scr5"))->fPictureId, 5020);
    // The tab zones are invisible but take clicks.
    for (const char* id : {"inft", "cout", "trtt", "grat", "trat"}) {
        TView* zone = map->FindSubView(PaneId(id));
        ASSERT_NE(dynamic_cast<TClickZone*>(zone), nullptr) << id;
        EXPECT_FALSE(zone->fShown) << id;
        EXPECT_TRUE(zone->IsEnabled()) << id;
    }
    EXPECT_TRUE(Find(map, "ltab")->fShown);
    EXPECT_FALSE(Find(map, "rtab")->fShown);
}

TEST(DiplomacyTemplatesTest, TheMapKeyShowsThePictureOfEachColouring)
{
    Tree root(BuildDiplomacyTemplates(nullptr, 2008));
    ASSERT_NE(root, nullptr);
    auto* key = dynamic_cast<TMapKey*>(Find(root.get(), "mkey"));
    ASSERT_NE(key, nullptr);
    // Picture 5011 for the great powers, else 5012 + {0, 2, 3, 0, 1}[mode]. No button picks colouring 3.
    const struct {
        int32_t mode;
        int16_t picture;
        const char* what;
    } kCases[] = {
        {0, 5011, "the great powers"}, {1, 5014, "relations"}, {2, 5015, "trade"},
        {3, 5012, "colouring 3"},      {4, 5013, "treaties"},
    };
    // One key goes through all the modes in turn, so each SetMode has to replace the picture of
    // the one before. Mode 1 gives 5012 + 2 = 5014 and mode 4 gives 5012 + 1 = 5013, while mode 0
    // takes 5011 without the table.
    for (const auto& c : kCases) {
        key->SetMode(c.mode);
        EXPECT_EQ(key->fPictureId, c.picture) << c.what;
        EXPECT_EQ(key->fMode, c.mode) << c.what;
    }
}

TEST(DiplomacyTemplatesTest, TheCouncilScreenHoldsTheTallyPanesHiddenUntilTheCountEnds)
{
    Tree root(BuildDiplomacyTemplates(nullptr, 2016));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fSize, (Point{2000, 2000}));
    auto* council = dynamic_cast<TCouncilView*>(Find(root.get(), "main"));
    ASSERT_NE(council, nullptr);
    EXPECT_EQ(council->fPictureId, 4139);
    // Creation order is not numeric order here: "num7" to "num5" come before "num4", and "sco1"
    // comes last, after the info bar.
    EXPECT_EQ(SubviewIds(council),
              "tool|tbr2|ttl0|ttl1|ttl2|ttl3|can0|can1|num0|num1|num2|num3|sco0|num7|num6|num5|"
              "num4|coa0|coa1|titl|curs|sco1");
    // A sample of the fourteen tally panes, taken from each of the three groups: ttl0 to ttl3,
    // num0 to num7, sco0 and sco1.
    for (const char* id : {"ttl0", "ttl3", "num0", "num7", "sco0", "sco1"})
        EXPECT_FALSE(council->FindSubView(PaneId(id))->fShown) << id;
    for (const char* id : {"can0", "can1", "coa0", "coa1", "titl"})
        EXPECT_TRUE(council->FindSubView(PaneId(id))->fShown) << id;
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(council, "ttl3"))->fText, "Other Great Power");
    EXPECT_EQ(Find(council, "sco1")->fLocation, (Point{451, 402}));
}

TEST(DiplomacyTemplatesTest, TheBattleReportScreenAndItsDetailWindow)
{
    Tree report(BuildDiplomacyTemplates(nullptr, 1351));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->fSize, (Point{640, 480}));
    TView* main = Find(report.get(), "main");
    ASSERT_NE(dynamic_cast<TBattleReportView*>(main), nullptr);
    EXPECT_EQ(SubviewIds(main), "curs|prev|next|okay|info|resu|fflg|fadm|eflg|eadm|loca|fshp|eshp|tbr2");

    Tree detail(BuildDiplomacyTemplates(nullptr, 1352));
    // In this template the root is itself the window, so the cast is made on the tree's root and
    // not on a "main" pane below it.
    auto* window = dynamic_cast<TWindow*>(detail.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fLocation, (Point{27, 35}));
    EXPECT_EQ(window->fSize, (Point{480, 431}));
    TView* book = Find(window, "DLOG");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(SubviewIds(book), "lcor|rcor|okay|flgR|flgL|natL|natR|page|pagf");
}

TEST(DiplomacyTemplatesTest, OtherNumbersBuildNothing)
{
    // Mostly the direct neighbours of the numbers that do build, 1351, 1352, 2008 and 2016, so
    // that a range test in place of exact numbers would fail here.
    for (int32_t number : {0, 2007, 2009, 2011, 1350, 1353, 2015, 2017})
        EXPECT_EQ(BuildDiplomacyTemplates(nullptr, number), nullptr) << number;
}

} // namespace
