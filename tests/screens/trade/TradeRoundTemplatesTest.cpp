// The trade round's three templates build the pane trees of the game's layout: the classes, the places,
// the shown and enabled states and the pictures of the panes the screens look for; other numbers build
// nothing.
#include "screens/trade/TradeRoundTemplates.h"

#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/DealTabControl.h"
#include "screens/trade/NewspaperView.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeBook.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace templatetest;

// Builds the offer desk, the deal book and the newspaper and holds chosen panes of each against a
// table, then checks how deal tabs map to commodities and to points. CheckPanes finds each pane by
// its tag anywhere in the tree and compares its superview, frame, states and picture. CountPanes
// gives the size of the whole tree, which catches panes the tables do not name.
FourCC Tag(const char* s)
{
    // The first character goes into the highest byte, so "main" gives 0x6D61696E. The casts to
    // uint8_t keep a negative char from spreading its sign into the other bytes. Four characters
    // are read in any case, so short ids are padded with a blank, as in "end ".
    return (FourCC(uint8_t(s[0])) << 24) | (FourCC(uint8_t(s[1])) << 16) | (FourCC(uint8_t(s[2])) << 8) |
           FourCC(uint8_t(s[3]));
}

int32_t CountPanes(const TView* view)
{
    // Starts at 1 for the view itself, so the totals in the tests include the root pane.
    int32_t n = 1;
    for (const TView* sub : view->fSubViews) n += CountPanes(sub);
    return n;
}

// One expected pane. fSuper names the direct superview, not just some pane further up.
struct PaneCase {
    const char* fId;
    const char* fSuper;
    Rect fFrame; // left, top, width, height
    bool fShown;
    bool fEnabled;
    int32_t fPicture; // -1 not a picture
};

void CheckPanes(TView* root, const std::vector<PaneCase>& cases)
{
    for (const PaneCase& c : cases) {
        // Adds the pane's id to each failure below, since the checks themselves do not name it.
        SCOPED_TRACE(c.fId);
        TView* view = root->FindSubView(Tag(c.fId));
        // A failed ASSERT returns from this helper only: the remaining cases of the table are
        // skipped, but the calling test goes on.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->fSuperView, nullptr);
        // The search finds a pane at any depth, so this is the check that fixes where it hangs.
        EXPECT_EQ(view->fSuperView->fIdentifier, Tag(c.fSuper));
        EXPECT_EQ(view->fLocation.h, c.fFrame.left);
        EXPECT_EQ(view->fLocation.v, c.fFrame.top);
        EXPECT_EQ(view->fSize.h, c.fFrame.right);
        EXPECT_EQ(view->fSize.v, c.fFrame.bottom);
        EXPECT_EQ(view->fShown != 0, c.fShown);
        EXPECT_EQ(view->fEnabled != 0, c.fEnabled);
        // With -1 nothing is checked about the class or picture, so a table row cannot prove that
        // a pane is not a picture.
        if (c.fPicture != -1) {
            auto* picture = dynamic_cast<TPicture*>(view);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->fPictureId, c.fPicture);
        }
    }
}

TEST(TradeRoundTemplatesTest, TheOfferDeskBuildsItsSheetsBookAndButtons)
{
    Tree tree(BuildTradeRoundTemplates(nullptr, kOfferDeskTemplate));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(CountPanes(tree.get()), 36);
    TView* main = tree->FindSubView(Tag("main"));
    ASSERT_NE(dynamic_cast<TOfferDeskPicture*>(main), nullptr);
    EXPECT_NE(dynamic_cast<TDealTabControl*>(main->FindSubView(Tag("tabs"))), nullptr);
    EXPECT_NE(dynamic_cast<TTradeBookView*>(main->FindSubView(Tag("book"))), nullptr);
    EXPECT_NE(dynamic_cast<TToggleButton*>(main->FindSubView(Tag("nomo"))), nullptr);
    // The desk is 640 wide, so "wait" at left 2045 and "book" at 2000 lie outside it although both
    // are shown. Only the sheet "shee" starts in view.
    CheckPanes(tree.get(), {
                               {"main", "base", {0, 0, 640, 480}, true, false, kOfferDeskPicture},
                               {"shee", "main", {45, 128, 510, 313}, true, false, -1},
                               {"wait", "main", {2045, 165, 225, 276}, true, false, 8535},
                               {"book", "main", {2000, 45, 499, 426}, true, false, -1},
                               {"acce", "shee", {152, 246, 57, 57}, false, true, 8532},
                               {"reje", "shee", {23, 246, 57, 57}, false, true, 8533},
                               {"nomo", "clus", {9, 4, 18, 11}, false, true, 8501},
                               {"icow", "wait", {97, 62, 32, 24}, true, false, 700},
                               {"rtil", "book", {271, 9, 199, 20}, false, false, -1},
                               {"tsol", "book", {7, 44, 240, 340}, true, false, -1},
                               {"ForM", "main", {225, 48, 87, 116}, false, true, 8825},
                               {"quer", "tbr2", {0, 0, 23, 39}, false, true, 8404},
                           });
    auto* field = dynamic_cast<TNumberText*>(main->FindSubView(Tag("purc")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->fMaximum, 9999);
    ASSERT_NE(field->fColors, nullptr);
    // The field has colours of its own, hence the null check before this read.
    EXPECT_EQ(field->fColors->fSecond, os::MakeRGB(255, 204, 153));
    EXPECT_EQ(field->fSubviewCursorFlag, 0);
}

TEST(TradeRoundTemplatesTest, TheDealBookAndTheNewspaperBuildTheirPanes)
{
    Tree book(BuildTradeRoundTemplates(nullptr, kDealBookTemplate));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CountPanes(book.get()), 19);
    EXPECT_NE(dynamic_cast<TDealBookPicture*>(book->FindSubView(Tag("main"))), nullptr);
    EXPECT_NE(dynamic_cast<TTradePageSellView*>(book->FindSubView(Tag("tsol"))), nullptr);
    // "sold" and "boug" lie side by side on the picture, 240 wide from 65 and from 314. "tbou" is
    // shown too, but at left 1000 it is beyond the right edge of 640.
    CheckPanes(book.get(), {
                               {"main", "base", {0, 0, 640, 480}, true, false, kDealBookPicture},
                               {"end ", "tool", {5, 32, 30, 51}, false, true, 8814},
                               {"sold", "main", {65, 89, 240, 340}, true, false, -1},
                               {"boug", "main", {314, 89, 240, 340}, true, false, -1},
                               {"titL", "main", {101, 54, 157, 22}, true, false, -1},
                               {"tbou", "main", {1000, 90, 240, 340}, true, false, -1},
                               {"mark", "main", {8, 136, 40, 53}, false, false, 8812},
                               {"curs", "base", {245, 6, 365, 22}, true, false, -1},
                           });
    Tree paper(BuildTradeRoundTemplates(nullptr, kNewspaperTemplate));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(CountPanes(paper.get()), 9);
    EXPECT_NE(dynamic_cast<TNewspaperView*>(paper->FindSubView(Tag("main"))), nullptr);
    // "over" is a strip along the bottom edge: top 475 plus height 5 ends exactly at 480. The
    // season line's id and width come from constants, so the table follows them if they change.
    CheckPanes(paper.get(), {
                                {"main", "base", {0, 0, 640, 480}, true, false, kNewspaperPicture},
                                {"end ", "tool", {23, 15, 22, 33}, false, true, 8454},
                                {"date", "main", {500, 54, 116, 16}, true, false, -1},
                                {kNewsSeasonLine, "main", {20, 54, kNewsSeasonLineWidth, 16}, true, false, -1},
                                {"over", "base", {0, 475, 640, 5}, true, false, 8453},
                            });
    // 2009 does build a tree in BuildTradeTemplates, so the builders must not answer to each
    // other's numbers.
    EXPECT_EQ(BuildTradeRoundTemplates(nullptr, 2009), nullptr);
}

TEST(DealTabTest, TheTabsMapToCommoditiesByTheOilFlag)
{
    // The flag changes both the order and the length. Tab 9 is commodity 0 without oil and 12 with
    // it; tab 15 is already past the end without oil, while tab 16 still gives commodity 6 with
    // it. Outside the range, below zero included, the answer is -1.
    EXPECT_EQ(DealTabCommodity(0, false), 13);
    EXPECT_EQ(DealTabCommodity(9, false), 0);
    EXPECT_EQ(DealTabCommodity(15, false), -1);
    EXPECT_EQ(DealTabCommodity(16, false), -1);
    EXPECT_EQ(DealTabCommodity(9, true), 12);
    EXPECT_EQ(DealTabCommodity(16, true), 6);
    EXPECT_EQ(DealTabCommodity(17, true), -1);
    EXPECT_EQ(DealTabCommodity(-1, true), -1);
    // The control is made directly and not by a template, so TabAt has only the size, tab height
    // and tab count set here to work with.
    Tree tree(new TDealTabControl());
    auto& tabs = static_cast<TDealTabControl&>(*tree);
    tabs.fSize = Point{31, 423};
    tabs.fTabHeight = 25;
    tabs.fTabCount = 15;
    EXPECT_EQ(tabs.TabAt(Point{5, 0}), 0);
    // Fifteen tabs of 25 cover 0 to 374, and 374 / 25 is 14, the last tab. The point at 380 is
    // still inside the control's height of 423, but 380 / 25 is 15, which is no tab.
    EXPECT_EQ(tabs.TabAt(Point{5, 374}), 14);
    EXPECT_EQ(tabs.TabAt(Point{5, 380}), -1) << "below the last tab";
}

} // namespace
