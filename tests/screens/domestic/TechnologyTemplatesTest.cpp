// The technology store's template, the history window and the status screen's template build the pane trees
// of the game's layout: the panes in creation order under each superview, their classes, places and states;
// the technology builder answers only its own two numbers.
#include "screens/domestic/TechnologyTemplates.h"

#include "framework/TWindow.h"
#include "framework/UBook.h"
#include "framework/UScrollView.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "screens/domestic/UStatusPicture.h"
#include "screens/domestic/UTechStore.h"
#include "screens/shell/ShellTemplates.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace templatetest;

// The identifiers of a view's subviews, back to front, joined by "|".

// The identifier of four characters.
FourCC Id(const char* text)
{
    // Packs the first character into the highest byte, so "tab0" becomes 0x74616230. The text
    // needs at least four characters, and trailing spaces count, as in "end ". The cast to uint8_t
    // keeps a character above 127 from spreading its sign over the other bytes.
    FourCC id = 0;
    for (int i = 0; i < 4; ++i) id = (id << 8) | uint8_t(text[i]);
    return id;
}

// Gives null both for an empty tree and for an identifier that is not in it. Callers that go on to
// use the view directly rely on it being there.
TView* Find(const Tree& tree, const char (&id)[5])
{
    return tree ? tree->FindSubView(MakeFourCC(id)) : nullptr;
}

// One expected pane. A Rect literal carries the place, but its last two numbers are a size and not
// an edge: {7, 6, 225, 84} is a pane 225 wide and 84 high at (7, 6). Give fPicture only for
// classes derived from TPicture; any negative value skips that check.
struct PaneCase {
    const char* fId;
    const char* fClass;
    Rect fPlace; // left, top, width, height
    bool fShown;
    bool fEnabled;
    int16_t fPicture; // -1: not a picture
};

// Checks panes by identifier, wherever they sit in the tree; their order and superview are checked
// separately through SubviewIds. A failed ASSERT returns from this function only: the remaining
// panes go unchecked, but the calling test carries on. The tree must not be null.
void ExpectPanes(const Tree& tree, std::initializer_list<PaneCase> cases)
{
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.fId);
        TView* view = tree->FindSubView(Id(c.fId));
        ASSERT_NE(view, nullptr);
        // Compares the name of the exact class, so a pane built as a derived or base class fails.
        // A dynamic_cast would accept a derived one.
        EXPECT_STREQ(view->GetRuntimeClass()->fClassName, c.fClass);
        EXPECT_EQ(view->fLocation, (Point{c.fPlace.left, c.fPlace.top}));
        // The right and bottom fields hold width and height here, so they are compared with the
        // size directly.
        EXPECT_EQ(view->fSize, (Point{c.fPlace.right, c.fPlace.bottom}));
        EXPECT_EQ(view->fShown != 0, c.fShown);
        EXPECT_EQ(view->IsEnabled(), c.fEnabled);
        if (c.fPicture >= 0) {
            auto* picture = dynamic_cast<TPicture*>(view);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->fPictureId, c.fPicture);
        }
    }
}

TEST(TechnologyTemplatesTest, TheStoreBuildsItsBookPageCornersTitlesAndToolbars)
{
    // Each SubviewIds string below fixes the creation order of one superview, and an added,
    // missing or moved pane changes it. A new pane in the template therefore needs its identifier
    // in the string of its superview and, for its place and state, a row in the table.
    Tree tree(BuildTechnologyTemplates(nullptr, 2300));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(IdText(tree->fIdentifier), "base");
    EXPECT_EQ(SubviewIds(tree.get()), "main");
    TView* main = Find(tree, "main");
    ASSERT_NE(dynamic_cast<TBook*>(main), nullptr);
    EXPECT_EQ(SubviewIds(main), "tool|topB|tbr2|page|lcor|rcor|ttl1|ttl2|ttl3|curs");
    EXPECT_EQ(SubviewIds(Find(tree, "tool")), "end |seas|trea");
    EXPECT_EQ(SubviewIds(Find(tree, "topB")), "tran|city|trad|dipl");
    EXPECT_EQ(SubviewIds(Find(tree, "tbr2")), "quer");
    // The buttons 'end ' and 'quer' are built enabled but not shown; the two states are separate
    // columns and are checked separately.
    ExpectPanes(tree, {
                          {"main", "TBook", {0, 0, 640, 480}, true, false, 2300},
                          {"tool", "TToolBarCluster", {7, 6, 225, 84}, true, false, -1},
                          {"end ", "TPictureButton", {1, 32, 30, 50}, false, true, 2301},
                          {"seas", "TDropShadowText", {44, 4, 94, 17}, true, false, -1},
                          {"trea", "TDropShadowText", {141, 4, 75, 17}, true, false, -1},
                          {"topB", "TToolBarCluster", {267, 5, 105, 26}, true, false, -1},
                          {"tran", "TUpDownPictureButton", {3, 3, 14, 18}, true, true, 9455},
                          {"city", "TUpDownPictureButton", {31, 3, 14, 18}, true, true, 9453},
                          {"trad", "TUpDownPictureButton", {59, 3, 14, 18}, true, true, 9451},
                          {"dipl", "TUpDownPictureButton", {88, 3, 14, 18}, true, true, 9449},
                          {"tbr2", "TToolBarCluster", {600, 31, 30, 48}, true, false, -1},
                          {"quer", "TPictureButton", {8, 9, 22, 38}, false, true, 2302},
                          {"page", "TTechStorePage", {38, 64, 562, 378}, true, false, -1},
                          {"lcor", "TNoHilitePicture", {17, 445, 32, 30}, true, true, 2361},
                          {"rcor", "TNoHilitePicture", {590, 445, 32, 30}, true, true, 2362},
                          {"ttl1", "TDropShadowText", {67, 40, 128, 16}, true, false, -1},
                          {"ttl2", "TDropShadowText", {240, 40, 128, 16}, true, false, -1},
                          {"ttl3", "TDropShadowText", {392, 40, 128, 16}, true, false, -1},
                          {"curs", "TInfoBarText", {386, 5, 201, 30}, true, false, -1},
                      });
    // The info bar alone does not track its subviews; the titles start as placeholders.
    EXPECT_EQ(Find(tree, "curs")->fSubviewCursorFlag, 0);
    // The page is checked as the contrast to the info bar, so the 0 above is a deliberate setting
    // and not what every pane has.
    EXPECT_EQ(Find(tree, "page")->fSubviewCursorFlag, 1);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(tree, "ttl2"))->fText, "Static Text");
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(tree, "trea"))->fText, "$55,555");
    // The book's corners are the page-turn corners of its page.
    tree->DoPostCreate(0);
    // The corners are looked at only after DoPostCreate, and must be the very panes of the tree,
    // not merely panes with the same picture.
    auto* book = dynamic_cast<TBook*>(main);
    EXPECT_EQ(book->fLeftCorner, Find(tree, "lcor"));
    EXPECT_EQ(book->fRightCorner, Find(tree, "rcor"));
}

// Asks the same builder for its second number, whose root is a window instead of the 'base' view
// of the store. The panes nest one inside the other: the window holds 'DLOG', that holds 'top ',
// and only 'top ' holds the title, picture, scroll view and button.
TEST(TechnologyTemplatesTest, TheHistoryWindowIsAModalDialogWithoutDefaultOrCancelButton)
{
    Tree tree(BuildTechnologyTemplates(nullptr, kTechHistoryWindow));
    ASSERT_NE(tree, nullptr);
    auto* window = dynamic_cast<TWindow*>(tree.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(IdText(window->fIdentifier), "WIND");
    EXPECT_EQ(window->fLocation, (Point{151, 128}));
    // 'DLOG' and 'top ' in the table below have this same size, so the three have to be changed
    // together.
    EXPECT_EQ(window->fSize, (Point{360, 295}));
    EXPECT_EQ(window->fKind, 2);
    EXPECT_TRUE(window->IsModal());
    // Return presses 'okay' only once the store makes it the default; Escape presses nothing.
    EXPECT_EQ(window->fDialogBehavior.fDefaultButton, kNoIdentifier);
    EXPECT_EQ(window->fDialogBehavior.fCancelButton, kNoIdentifier);
    EXPECT_EQ(SubviewIds(window), "DLOG");
    EXPECT_EQ(SubviewIds(Find(tree, "DLOG")), "top ");
    EXPECT_EQ(SubviewIds(Find(tree, "top ")), "titl|pict|scvw|okay");
    ExpectPanes(tree, {
                          {"DLOG", "TTechHistoryView", {0, 0, 360, 295}, true, false, -1},
                          {"top ", "TPicture", {0, 0, 360, 295}, true, false, 2370},
                          {"titl", "TDropShadowText", {81, 19, 264, 32}, true, false, -1},
                          {"pict", "TPicture", {10, 10, 60, 60}, true, false, 2373},
                          {"scvw", "TScrollView", {9, 76, 342, 175}, true, false, -1},
                          {"okay", "TUpDownPictureButton", {281, 260, 61, 24}, true, true, 9410},
                      });
    // The table has no column for the event number, so it is checked apart.
    EXPECT_EQ(dynamic_cast<TControl*>(Find(tree, "okay"))->fEventNumber, 34);
}

TEST(TechnologyTemplatesTest, TheBuilderAnswersOnlyItsOwnNumbers)
{
    // 2299 and 2301 are the neighbours of the store's own 2300, and 4300 is the status screen,
    // which BuildShellTemplates builds. Null is the answer for a number that is not the builder's
    // own, not an empty tree.
    for (const int32_t number : {0, 2011, 2299, 2301, 2369, 2371, 4300, 9200}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(BuildTechnologyTemplates(nullptr, number), nullptr);
    }
}

TEST(TechnologyTemplatesTest, TheStatusScreenHoldsTenTabsOfWhichOnlyTheFirstShows)
{
    // This template comes from the shell's builder, not from the technology one.
    Tree tree(BuildShellTemplates(nullptr, 4300));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(IdText(tree->fIdentifier), "base");
    auto* main = dynamic_cast<TStatusPicture*>(Find(tree, "main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fMode, -1) << "set up only after the tree is built";
    EXPECT_EQ(SubviewIds(main), "tool|curs|tab0|tab1|tab2|tab3|tab4|tab5|tab6|tab7|tab8|tab9|tbr2");
    EXPECT_EQ(SubviewIds(Find(tree, "tool")), "end ");
    EXPECT_EQ(SubviewIds(Find(tree, "tbr2")), "quer");
    // The tabs form two columns of five: tab0 to tab4 at left 13 and tab5 to tab9 at left 567,
    // with the same five tops. The tops are 134, 190, 245, 300 and 356, so the steps are 56, 55,
    // 55 and 56 and cannot be reckoned from one fixed distance. Picture numbers follow the tab:
    // tab n has 4301 + n, so tab9 has 4310.
    ExpectPanes(tree, {
                          {"main", "TStatusPicture", {0, 0, 640, 480}, true, false, 4300},
                          {"tool", "TToolBarCluster", {3, 6, 64, 91}, true, false, -1},
                          {"end ", "TPictureButton", {5, 32, 31, 51}, false, true, 4325},
                          {"curs", "TInfoBarText", {386, 5, 201, 30}, true, false, -1},
                          {"tab0", "TNoHilitePicture", {13, 134, 60, 56}, true, true, 4301},
                          {"tab1", "TNoHilitePicture", {13, 190, 60, 56}, false, true, 4302},
                          {"tab2", "TNoHilitePicture", {13, 245, 60, 56}, false, true, 4303},
                          {"tab3", "TNoHilitePicture", {13, 300, 60, 56}, false, true, 4304},
                          {"tab4", "TNoHilitePicture", {13, 356, 60, 56}, false, true, 4305},
                          {"tab5", "TNoHilitePicture", {567, 134, 60, 56}, false, true, 4306},
                          {"tab6", "TNoHilitePicture", {567, 190, 60, 56}, false, true, 4307},
                          {"tab7", "TNoHilitePicture", {567, 245, 60, 56}, false, true, 4308},
                          {"tab8", "TNoHilitePicture", {567, 300, 60, 56}, false, true, 4309},
                          {"tab9", "TNoHilitePicture", {567, 356, 60, 56}, false, true, 4310},
                          {"tbr2", "TToolBarCluster", {602, 36, 40, 46}, true, false, -1},
                          {"quer", "TPictureButton", {6, 3, 22, 38}, false, true, 4145},
                      });
    // A sample of both columns: the first tab of each and the last tab of all.
    for (const char* tab : {"tab0", "tab5", "tab9"})
        EXPECT_EQ(dynamic_cast<TControl*>(tree->FindSubView(Id(tab)))->fEventNumber, 10) << tab;
    EXPECT_EQ(Find(tree, "curs")->fSubviewCursorFlag, 0);
    // Without a game no power is in play: the set-up shows the overall standing with no rows.
    tree->DoPostCreate(0);
    // The mode goes from -1 to 0 in the set-up even when there is nothing to rank.
    EXPECT_EQ(main->fMode, 0);
    // All seven ranks are empty, and an empty rank gets no portrait, so not even 'pic0' is
    // created.
    EXPECT_EQ(main->fRankCountries, (StatusCountries{-1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Find(tree, "pic0"), nullptr);
}

} // namespace
