// The Board of Trade's two templates and the transport ledger's template build the pane trees of the game's
// layout: the panes in creation order under each superview, their classes, places, pictures and states.
#include "screens/trade/TradeTemplates.h"

#include "framework/UAmountBars.h"
#include "framework/UArmyInfo.h"
#include "framework/UArrows.h"
#include "framework/UPictureView.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "screens/trade/TradeScreenClasses.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace templatetest;

// Builds the two trade boards, 2009 and 2010, and the transport ledger, 2014, and compares their
// pane trees with the layout. Build hides which of two builders makes a number. The other helpers
// count panes, walk them, find them by id and read their frames. The tests go from whole-tree
// properties to single rows and their children, and the last one checks that each builder refuses
// the other's numbers, which Build depends on.
Tree Build(int32_t number)
{
    // A null from the board builder means the number is not one of its own, and the ledger builder
    // is tried next. If both refuse, the Tree is empty, which is why callers check it before use.
    if (TView* view = BuildTradeTemplates(nullptr, number)) return Tree(view);
    return Tree(BuildTransportTemplate(nullptr, number));
}

int32_t CountPanes(const TView* view)
{
    // The view counts itself, so a pane without subviews gives 1 and the totals below include the
    // root.
    int32_t n = 1;
    for (const TView* sub : view->fSubViews) n += CountPanes(sub);
    return n;
}

// Visits a view before its subviews, and those in creation order. The callback is taken by
// reference, so counters it captures by reference add up over the whole tree.
void ForEachPane(TView* view, const std::function<void(TView*)>& f)
{
    f(view);
    for (TView* sub : view->fSubViews) ForEachPane(sub, f);
}

TView* Sub(TView* view, const char (&id)[5])
{
    // A null view gives null back, so nested calls such as Sub(Sub(...)) end in a null result that
    // a test can assert on.
    return view ? view->FindSubView(MakeFourCC(id)) : nullptr;
}

Rect Frame(const TView* view)
{
    // The last two members hold width and height, not the right and bottom edges. The expected
    // Rects in the tests are written the same way.
    return Rect{view->fLocation.h, view->fLocation.v, view->fSize.h, view->fSize.v};
}

// Rows from the top in the two templates, by row position.
const char* const kRowsFromTopWithoutOil[17] = {"gd0 ", "gd1 ", "gd2 ", "gd3 ", "ma0 ", "ma1 ",
                                                "ma2 ", "ma3 ", "ma4 ", "rs0 ", "rs1 ", "rs2 ",
                                                "rs3 ", "rs4 ", "rs5 ", "rs6 ", "ma5 "};
// With oil, "ma5 " moves up from the last place to position 9, and the seven "rs" rows each move
// down by one.
const char* const kRowsFromTopWithOil[17] = {"gd0 ", "gd1 ", "gd2 ", "gd3 ", "ma0 ", "ma1 ",
                                             "ma2 ", "ma3 ", "ma4 ", "ma5 ", "rs0 ", "rs1 ",
                                             "rs2 ", "rs3 ", "rs4 ", "rs5 ", "rs6 "};

FourCC IdOf(const char* s)
{
    // Does for pointers from the tables what MakeFourCC does for literals: the first character
    // ends up in the highest byte, so "rs0 " gives 0x72733020. The trailing blank is part of the
    // id and must not be dropped.
    return (FourCC(uint8_t(s[0])) << 24) | (FourCC(uint8_t(s[1])) << 16) | (FourCC(uint8_t(s[2])) << 8) |
           FourCC(uint8_t(s[3]));
}

TEST(TradeTemplatesTest, BothBoardsBuildTheirPanesAndLeaveThePaneStackEmpty)
{
    for (const int32_t number : {2009, 2010}) {
        SCOPED_TRACE(number);
        Tree tree = Build(number);
        ASSERT_NE(tree, nullptr);
        // The stack is global and outlives the build, so a pane left on it would still be there
        // for the next one.
        EXPECT_TRUE(gPaneStack.empty());
        // The 17 rows with their 7 direct children account for 17 * 8 = 136 of these; the rest are
        // the panes around the rows.
        EXPECT_EQ(CountPanes(tree.get()), 168);
        EXPECT_EQ(tree->fIdentifier, MakeFourCC("base"));
        TView* main = Sub(tree.get(), "main");
        ASSERT_NE(dynamic_cast<TTradeScreenPicture*>(main), nullptr);
        // The picture is the one visible sign here of which board was built: 2101 for 2009 and
        // 2102 for 2010.
        EXPECT_EQ(static_cast<TPicture*>(main)->fPictureId, number == 2009 ? 2101 : 2102);
        ASSERT_NE(main->fColors, nullptr);
        EXPECT_EQ(main->fColors->fSecond, 0xFFFFFFu);
        EXPECT_EQ(main->fColors->fText, 0u);
        int32_t clusters = 0;
        ForEachPane(tree.get(), [&clusters](TView* view) {
            if (auto* row = dynamic_cast<TTradeCluster*>(view)) {
                ++clusters;
                // Seven children in each row: the number, two order pictures, two arrows, the
                // slider and the bar.
                EXPECT_EQ(row->fSubViews.size(), 7u) << IdText(row->fIdentifier);
                EXPECT_EQ(row->fSuperView->fIdentifier, MakeFourCC("main"));
            }
            // Every pane takes part in tracking; only the numbers and the info bar keep it from their
            // subviews.
            const bool own = view->fIdentifier == MakeFourCC("mCap") ||
                             view->fIdentifier == MakeFourCC("curs") ||
                             view->fIdentifier == MakeFourCC("Sell");
            EXPECT_EQ(view->fCursorFlag, 1) << IdText(view->fIdentifier);
            EXPECT_EQ(view->fSubviewCursorFlag, own ? 0 : 1) << IdText(view->fIdentifier);
        });
        // Four "gd" rows, six "ma" rows and seven "rs" rows.
        EXPECT_EQ(clusters, 17);
        // Row position r lies at top 98 + 20 r.
        const auto& order = number == 2009 ? kRowsFromTopWithoutOil : kRowsFromTopWithOil;
        // The tables are indexed by position on the screen, not by creation order. Position 0 lies
        // at top 98 and position 16 at 98 + 320 = 418.
        for (int32_t r = 0; r < 17; ++r) {
            TView* row = main->FindSubView(IdOf(order[r]));
            ASSERT_NE(row, nullptr) << order[r];
            EXPECT_EQ(Frame(row), (Rect{51, 98 + 20 * r, 519, 20})) << order[r];
            EXPECT_TRUE(row->fShown);
            // The rows are shown but start disabled.
            EXPECT_FALSE(row->IsEnabled());
        }
    }
    // Two builds are two trees.
    Tree a = Build(2009);
    // Both trees are alive at the same time, so a pane shared between them would show up as an
    // equal pointer.
    Tree b = Build(2010);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(Sub(a.get(), "rs0 "), Sub(b.get(), "rs0 "));
}

TEST(TradeTemplatesTest, TheBoardsPlaceOilAndFuelAsTheRuleSays)
{
    Tree without = Build(2009);
    Tree with = Build(2010);
    // 418 is position 16 and 398 is position 15. On the board with oil "ma5 " sits at position 9,
    // so 98 + 180 = 278, directly below "ma4 " at 258.
    EXPECT_EQ(Sub(without.get(), "ma5 ")->fLocation.v, 418) << "fuel is the bottom row";
    EXPECT_EQ(Sub(without.get(), "rs6 ")->fLocation.v, 398);
    EXPECT_EQ(Sub(with.get(), "rs6 ")->fLocation.v, 418) << "oil is the last resource";
    EXPECT_EQ(Sub(with.get(), "ma5 ")->fLocation.v, 278);
    EXPECT_EQ(Sub(with.get(), "ma4 ")->fLocation.v, 258);
    // The rows' creation orders.
    TView* main = Sub(without.get(), "main");
    // The cast picks the rows out of main's other subviews. Each id adds its four characters with
    // the blank, so the joined string ends in a blank.
    std::string rows;
    for (const TView* sub : main->fSubViews)
        if (dynamic_cast<const TTradeCluster*>(sub)) rows += IdText(sub->fIdentifier);
    // Creation order differs from the order on the screen, so the positions checked above do not
    // cover it.
    EXPECT_EQ(rows, "gd0 gd1 gd2 gd3 ma2 ma3 ma1 ma0 rs5 rs6 rs4 rs3 rs2 rs1 rs0 ma4 ma5 ");
    rows.clear();
    for (const TView* sub : Sub(with.get(), "main")->fSubViews)
        if (dynamic_cast<const TTradeCluster*>(sub)) rows += IdText(sub->fIdentifier);
    // The two boards differ in more than one swap: the "rs" rows start with "rs4 " instead of "rs5
    // ", and "ma5 " comes before "ma4 ". In both, the row created last is the bottom one.
    EXPECT_EQ(rows, "gd0 gd1 gd2 gd3 ma2 ma3 ma1 ma0 rs4 rs5 rs3 rs2 rs1 rs0 ma5 ma4 rs6 ");
}

TEST(TradeTemplatesTest, EachRowHasItsChildrenInItsOrderWithTheBarInFront)
{
    Tree tree = Build(2009);
    // One row's expected children and the frames and pictures that vary from row to row. Whatever
    // is the same in all the rows tested is checked in the loop instead.
    struct Case {
        const char* fRow;
        const char* fChildren;
        Rect fSell;
        Rect fCard;
        int16_t fCardPicture;
        Rect fOffer;
        int16_t fOfferPicture;
    };
    // Eight of the 17 rows, chosen to cover the three child orders: slider between the arrows,
    // after both, or before both. "Sell" comes first and "bar " last in each. The number fields
    // differ in width but end at the same place, for instance 334 + 41 = 375 and 344 + 31 = 375.
    const Case kCases[] = {
        {"rs0 ",
         "Sell|card|offr|left|gree|rght|bar ",
         {334, 3, 41, 15},
         {82, 0, 16, 18},
         2112,
         {163, 0, 14, 19},
         2113},
        {"ma0 ",
         "Sell|card|offr|left|gree|rght|bar ",
         {343, 3, 32, 15},
         {82, 0, 16, 18},
         2112,
         {163, 0, 14, 19},
         2114},
        {"ma2 ",
         "Sell|card|offr|left|gree|rght|bar ",
         {344, 3, 31, 15},
         {82, 0, 16, 18},
         2112,
         {163, 0, 14, 19},
         2114},
        {"ma4 ",
         "Sell|card|offr|left|gree|rght|bar ",
         {334, 3, 41, 15},
         {82, 0, 16, 18},
         2112,
         {163, 0, 14, 19},
         2113},
        {"gd0 ",
         "Sell|card|offr|left|rght|gree|bar ",
         {342, 3, 33, 15},
         {82, 0, 17, 20},
         2126,
         {163, 0, 17, 20},
         2128},
        {"gd1 ",
         "Sell|card|offr|gree|left|rght|bar ",
         {343, 3, 32, 15},
         {82, 0, 17, 20},
         2112,
         {163, 0, 17, 20},
         2114},
        {"gd2 ",
         "Sell|card|offr|gree|left|rght|bar ",
         {344, 3, 31, 15},
         {82, 0, 16, 18},
         2112,
         {163, 0, 14, 19},
         2114},
        {"gd3 ",
         "Sell|card|offr|gree|left|rght|bar ",
         {343, 3, 32, 15},
         {82, 0, 16, 18},
         2112,
         {163, 0, 14, 19},
         2114},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fRow);
        TView* row = tree->FindSubView(IdOf(c.fRow));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(SubviewIds(row), c.fChildren);
        TView* sell = Sub(row, "Sell");
        ASSERT_NE(dynamic_cast<TMyNumberText*>(sell), nullptr);
        EXPECT_EQ(Frame(sell), c.fSell);
        // The number starts hidden, although its frame is already set.
        EXPECT_FALSE(sell->fShown);
        // Both order pictures have the same class, so only their ids tell them apart.
        auto* card = dynamic_cast<TTradeOrderPicture*>(Sub(row, "card"));
        auto* offer = dynamic_cast<TTradeOrderPicture*>(Sub(row, "offr"));
        ASSERT_NE(card, nullptr);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(Frame(card), c.fCard);
        EXPECT_EQ(card->fPictureId, c.fCardPicture);
        EXPECT_EQ(Frame(offer), c.fOffer);
        EXPECT_EQ(offer->fPictureId, c.fOfferPicture);
        TView* slider = Sub(row, "gree");
        TView* bar = Sub(row, "bar ");
        ASSERT_NE(dynamic_cast<TSliderPicture*>(slider), nullptr);
        ASSERT_NE(dynamic_cast<TTraderAmtBar*>(bar), nullptr);
        EXPECT_EQ(bar->fLocation.v, slider->fLocation.v + 1)
            << "the bar lies one pixel lower, over the slider";
        // Later subviews lie in front of earlier ones, so being last keeps the bar from being
        // covered by the slider it overlaps.
        EXPECT_EQ(row->fSubViews.back(), bar);
        EXPECT_EQ(Frame(Sub(row, "left")), (Rect{383, 5, 16, 10}));
        EXPECT_EQ(Frame(Sub(row, "rght")), (Rect{498, 5, 15, 11}));
        EXPECT_NE(dynamic_cast<TSidewaysArrow*>(Sub(row, "left")), nullptr);
    }
}

TEST(TradeTemplatesTest, TheScreenButtonsAndInfoBarHangWhereEachBoardPutsThem)
{
    Tree without = Build(2009);
    Tree with = Build(2010);
    for (const char* id : {"topB", "curs"}) {
        SCOPED_TRACE(id);
        // Searched from the root, because on the 2010 board these panes are not under "main" and a
        // search from there would miss them.
        TView* a = without->FindSubView(IdOf(id));
        TView* b = with->FindSubView(IdOf(id));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->fSuperView->fIdentifier, MakeFourCC("main"));
        EXPECT_EQ(b->fSuperView->fIdentifier, MakeFourCC("base"));
        EXPECT_EQ(Frame(a), Frame(b));
    }
    EXPECT_EQ(SubviewIds(Sub(without.get(), "topB")), "tran|city|trad|dipl");
    EXPECT_NE(dynamic_cast<TInfoBarText*>(Sub(with.get(), "curs")), nullptr);
    // The only difference between the boards' "tbr2" checked here is one pixel of height.
    EXPECT_EQ(Sub(without.get(), "tbr2")->fSize.v, 44);
    EXPECT_EQ(Sub(with.get(), "tbr2")->fSize.v, 43);
    // The capacity number and its placeholder texts.
    auto* capacity = dynamic_cast<TDropShadowNumberText*>(Sub(with.get(), "mCap"));
    ASSERT_NE(capacity, nullptr);
    // The template itself supplies 185, before any screen has set a value.
    EXPECT_EQ(capacity->GetValue(), 185);
    EXPECT_EQ(capacity->fSubviewCursorFlag, 0);
    // For these panes only their presence is checked, at any depth of the tree.
    for (const char* id :
         {"topT", "comT", "ordT", "priT", "avaT", "qtyT", "seas", "trea", "cott", "wool", "food",
          "timb", "coal", "iron", "oil ", "fabr", "lumb", "stee", "mPic", "quer", "end "})
        EXPECT_NE(with->FindSubView(IdOf(id)), nullptr) << id;
    EXPECT_EQ(static_cast<TPicture*>(Sub(without.get(), "oil "))->fPictureId, 1323);
    // Hidden but enabled: the two states are independent, so showing the button is enough to make
    // it usable.
    EXPECT_FALSE(Sub(without.get(), "quer")->fShown);
    EXPECT_TRUE(Sub(without.get(), "quer")->IsEnabled());
}

TEST(TradeTemplatesTest, TheLedgerBuildsItsLinesInTwoColumns)
{
    // 2014 reaches the ledger builder only because the board builder answers null for it.
    Tree tree = Build(2014);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(gPaneStack.empty());
    EXPECT_EQ(CountPanes(tree.get()), 71);
    TView* main = Sub(tree.get(), "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(static_cast<TPicture*>(main)->fPictureId, 1021);
    EXPECT_EQ(
        SubviewIds(main),
        "topB|tbr2|tool|tota|fish|prod|grai|timb|lumb|furn|coal|iron|stee|hard|cott|fabr|clot|oil |fuel|"
        "hors|gold|gems|titL|titR|curs");
    int32_t lines = 0;
    int32_t arrows = 0;
    ForEachPane(tree.get(), [&](TView* view) {
        // A comparison adds 1 when the cast succeeds and 0 otherwise.
        lines += dynamic_cast<TTransportPicture*>(view) != nullptr;
        arrows += dynamic_cast<TSidewaysArrow*>(view) != nullptr;
    });
    EXPECT_EQ(lines, 19);
    // Of the 19 lines, 18 have a left and a right arrow, which makes 36. The line "tota" has the
    // same class but no arrows, as the next check says.
    EXPECT_EQ(arrows, 36);
    EXPECT_TRUE(Sub(main, "tota")->fSubViews.empty());
    EXPECT_EQ(Frame(Sub(main, "tota")), (Rect{325, 397, 224, 30}));
    struct Case {
        const char* fId;
        int32_t fLeft, fTop;
        int16_t fPicture;
    };
    // The first and last lines and some between, from both columns. The pictures run on in
    // creation order from "fish" at 4001 through "hard" at 4010 and "cott" at 4011 to "gems" at
    // 4018.
    const Case kCases[] = {{"fish", 70, 118, 4001}, {"iron", 70, 335, 4008},  {"stee", 70, 367, 4009},
                           {"hard", 70, 397, 4010}, {"cott", 325, 118, 4011}, {"gems", 325, 335, 4018}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fId);
        auto* line = dynamic_cast<TTransportPicture*>(main->FindSubView(IdOf(c.fId)));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(Frame(line), (Rect{c.fLeft, c.fTop, 224, 30}));
        EXPECT_EQ(line->fPictureId, c.fPicture);
        EXPECT_EQ(SubviewIds(line), "left|rght");
        // The left edge tells the column: 70 or 325. In the right column both arrows lie 4 pixels
        // further left, so they stay 126 apart, and they use pictures 4022 and 4023 in place of
        // 4020 and 4021.
        const bool right = c.fLeft == 325;
        auto* left = static_cast<TPicture*>(Sub(line, "left"));
        auto* rght = static_cast<TPicture*>(Sub(line, "rght"));
        EXPECT_EQ(Frame(left), (Rect{right ? 81 : 85, 8, 11, 12}));
        EXPECT_EQ(Frame(rght), (Rect{right ? 207 : 211, 8, 11, 12}));
        EXPECT_EQ(left->fPictureId, right ? 4022 : 4020);
        EXPECT_EQ(rght->fPictureId, right ? 4023 : 4021);
    }
    EXPECT_EQ(SubviewIds(Sub(main, "tool")), "end |seas|trea");
    EXPECT_EQ(Frame(Sub(main, "tool")), (Rect{3, 6, 218, 88}));
    // "quer" is not among main's direct subviews listed above, so it is found one or more levels
    // further down.
    EXPECT_EQ(static_cast<TPicture*>(Sub(main, "quer"))->fPictureId, 4025);
}

TEST(TradeTemplatesTest, OtherNumbersBuildNothing)
{
    // The list includes 2014, and the one below includes 2009 and 2010. Build tries the two
    // builders in turn and would give the wrong tree if either answered to a number of the other.
    for (const int32_t number : {0, 2008, 2011, 2013, 2014})
        EXPECT_EQ(BuildTradeTemplates(nullptr, number), nullptr);
    for (const int32_t number : {0, 2009, 2010, 2015})
        EXPECT_EQ(BuildTransportTemplate(nullptr, number), nullptr);
    // gRootPane is global as well, so a refused number must not leave a root behind for the next
    // build.
    EXPECT_EQ(gRootPane, nullptr);
}

} // namespace
