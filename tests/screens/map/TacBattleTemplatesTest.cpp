// The battle's templates build their pane trees: the land and sea battle screens with their frames, field
// views, info bars and toolbars; the end and start dialogs with their pictures, texts and buttons; the
// toolbar's hidden panes shown by the toolbar's own calls; and none for every other number.
#include "screens/map/TacBattleTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "military/UTacNavyViews.h"
#include "screens/map/UTacMapUberPicture.h"
#include "screens/shell/MapPreview.h"
#include "tests/support/TemplateTree.h"

namespace {

using namespace templatetest;

// Packs four characters into one number with the first in the highest byte, so "base" gives
// 0x62617365. The pane tables keep their ids as plain pointers, whose length is not checked here,
// so each must point to at least four characters. The uint8_t casts keep a negative char from
// spreading its sign into the higher bytes.
FourCC IdOf(const char* s)
{
    return FourCC(uint8_t(s[0])) << 24 | FourCC(uint8_t(s[1])) << 16 | FourCC(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

// Counts the view itself and, by recursion, everything below it. ExpectPanes looks only at the
// panes its table names, so this total is what catches an extra pane. The view must not be null.
int32_t CountPanes(const TView* view)
{
    int32_t n = 1;
    for (const TView* sub : view->fSubViews) n += CountPanes(sub);
    return n;
}

// One expected pane. Rows are matched by id and not by place in the tree, so their order is free;
// a null fParent leaves the parent unchecked, as the root rows need.
struct PaneRow {
    const char* fId;
    const char* fParent;
    const os::RuntimeClass* fClass;
    // The right and bottom fields hold a size here, not edges: {221, 3, 360, 22} is a pane at
    // (221, 3) that is 360 wide and 22 high.
    Rect fFrame; // left, top, width, height
    bool fEnabled;
    bool fShown;
    int32_t fPicture; // -1: no picture checked
};

// Finds each row's pane by id and compares it with the row. A failed ASSERT returns from this
// function only: the rows after it go unchecked, while the calling test runs on.
void ExpectPanes(TView* root, const std::vector<PaneRow>& rows)
{
    for (const PaneRow& row : rows) {
        const FourCC id = IdOf(row.fId);
        // The root is compared first because a table also has a row for the root itself, and the
        // search is meant for the panes below it.
        TView* view = root->fIdentifier == id ? root : root->FindSubView(id);
        ASSERT_NE(view, nullptr) << row.fId;
        EXPECT_TRUE(view->IsKindOf(row.fClass)) << row.fId;
        if (row.fParent) {
            ASSERT_NE(view->fSuperView, nullptr) << row.fId;
            EXPECT_EQ(view->fSuperView->fIdentifier, IdOf(row.fParent))
                << row.fId;
        }
        EXPECT_EQ(view->fLocation, (Point{row.fFrame.left, row.fFrame.top})) << row.fId;
        EXPECT_EQ(view->fSize, (Point{row.fFrame.right, row.fFrame.bottom})) << row.fId;
        EXPECT_EQ(view->IsEnabled(), row.fEnabled) << row.fId;
        EXPECT_EQ((view->fShown != 0), row.fShown) << row.fId;
        // Rows with -1 skip this, since panes such as the text and field views need not be
        // pictures. Any other number also demands that the pane is a TPicture, or the cast gives
        // null and the row fails.
        if (row.fPicture >= 0) {
            auto* picture = dynamic_cast<TPicture*>(view);
            ASSERT_NE(picture, nullptr) << row.fId;
            EXPECT_EQ(picture->fPictureId, row.fPicture) << row.fId;
        }
    }
}

} // namespace

TEST(BattleTemplates, TheBattleScreenIsTheFrameWithItsFieldInfoBarAndToolbar)
{
    Tree root(BuildBattleTemplates(nullptr, kBattleScreenTemplate));
    ASSERT_NE(root, nullptr);
    // The root, the frame, three panes in the frame and eight in the toolbar: 1 + 1 + 3 + 8. A
    // pane added to the template needs a new total here as well as a new row.
    EXPECT_EQ(CountPanes(root.get()), 13);
    const auto* up = &TUpDownPictureButton::kRuntimeClass;
    const auto* pic = &TPicture::kRuntimeClass;
    ExpectPanes(root.get(), {
                                {"base", nullptr, &TView::kRuntimeClass, {0, 0, 2000, 2000}, false, true, -1},
                                {"main", "base", &TTacMapUberPicture::kRuntimeClass, {0, 0, 640, 480}, false, true, 3800},
                                {"curs", "main", &TInfoBarText::kRuntimeClass, {221, 3, 360, 22}, false, true, -1},
                                {"DLOG", "main", &TTacArmyView::kRuntimeClass, {5, 25, 575, 450}, true, true, -1},
                                {"tool", "main", &TTacticalToolbar::kRuntimeClass, {583, 0, 55, 479}, false, true, -1},
                                {"help", "tool", up, {9, 8, 35, 44}, true, true, 3786},
                                {"targ", "tool", up, {9, 151, 35, 34}, true, true, 3788},
                                {"done", "tool", up, {9, 186, 35, 34}, true, true, 3790},
                                {"retr", "tool", up, {9, 221, 35, 34}, true, true, 3792},
                                {"coat", "tool", pic, {0, 63, 52, 72}, false, true, 3750},
                                {"curr", "tool", pic, {2, 291, 50, 50}, false, false, 3870},
                                {"auto", "tool", &TPictureButton::kRuntimeClass, {2, 412, 50, 62}, true, false, 3798},
                                {"tpic", "tool", pic, {2, 356, 50, 50}, false, false, 3870},
                            });
    auto* frame = dynamic_cast<TTacMapUberPicture*>(root->FindSubView(MakeFourCC("main")));
    ASSERT_NE(frame, nullptr);
    // Compares pointers, so the frame must hold this very pane of the tree and not merely one of
    // the same class.
    EXPECT_EQ(frame->BattleView(), root->FindSubView(MakeFourCC("DLOG"))) << "the frame hands keys to its field";
    ASSERT_NE(frame->fColors, nullptr);
    EXPECT_EQ(frame->fColors->fText, 0u);
    EXPECT_EQ(frame->fColors->fSecond, 0xffffffu);
}

// The sea battle screen: the same frame, info bar and buttons around the sea field; the toolbar shows the
// wind and the three aiming items where the land toolbar shows its units.
TEST(BattleTemplates, TheSeaBattleScreenIsTheFrameWithTheSeaFieldTheWindAndTheAim)
{
    Tree root(BuildBattleTemplates(nullptr, kSeaBattleScreenTemplate));
    ASSERT_NE(root, nullptr);
    // Two more than on land: the toolbar has ten panes, with wind, crew, hull and sail in place of
    // curr and tpic.
    EXPECT_EQ(CountPanes(root.get()), 15);
    const auto* up = &TUpDownPictureButton::kRuntimeClass;
    const auto* radio = &TRadioPictureButton::kRuntimeClass;
    const auto* pic = &TPicture::kRuntimeClass;
    ExpectPanes(root.get(),
                {
                    {"base", nullptr, &TView::kRuntimeClass, {0, 0, 2000, 2000}, false, true, -1},
                    {"main", "base", &TTacMapUberPicture::kRuntimeClass, {0, 0, 640, 480}, false, true, 3801},
                    {"curs", "main", &TInfoBarText::kRuntimeClass, {221, 3, 360, 22}, false, true, -1},
                    {"DLOG", "main", &TTacNavyView::kRuntimeClass, {5, 25, 575, 450}, true, true, -1},
                    {"tool", "main", &TTacNavyToolbar::kRuntimeClass, {583, 0, 55, 479}, false, true, -1},
                    {"help", "tool", up, {9, 8, 35, 44}, true, true, 3786},
                    {"targ", "tool", up, {9, 151, 35, 34}, true, true, 3788},
                    {"done", "tool", up, {9, 186, 35, 34}, true, true, 3790},
                    {"retr", "tool", up, {9, 221, 35, 34}, true, true, 3792},
                    {"coat", "tool", pic, {0, 63, 52, 72}, false, true, 3750},
                    {"wind", "tool", pic, {2, 264, 50, 50}, false, true, kSeaWindPicture},
                    {"crew", "tool", radio, {2, 322, 50, 26}, true, true, 3780},
                    {"hull", "tool", radio, {2, 350, 50, 26}, true, true, 3782},
                    {"sail", "tool", radio, {2, 378, 50, 26}, true, true, 3784},
                    {"auto", "tool", &TPictureButton::kRuntimeClass, {2, 412, 50, 62}, true, false, 3798},
                });
    auto* toolbar = dynamic_cast<TTacNavyToolbar*>(root->FindSubView(MakeFourCC("tool")));
    ASSERT_NE(toolbar, nullptr);
    // The test makes this call itself, before it reads the selection. No click comes in between,
    // so hull has to be the starting choice.
    toolbar->PostCreate(0);
    EXPECT_EQ(toolbar->GetSelection(), MakeFourCC("hull")) << "the guns aim at the hull until told otherwise";
    EXPECT_TRUE(dynamic_cast<TControl*>(toolbar->FindSubView(MakeFourCC("hull")))->fHilite);
    EXPECT_FALSE(dynamic_cast<TControl*>(toolbar->FindSubView(MakeFourCC("crew")))->fHilite);
    // The six wind pictures are numbered in a row, so direction 3 must show kSeaWindPicture + 3.
    // Direction 0 gives the picture the pane was built with, so only the later passes prove that
    // the picture changes.
    for (int d = 0; d < 6; ++d) {
        toolbar->SetWind(d);
        EXPECT_EQ(dynamic_cast<TPicture*>(toolbar->FindSubView(MakeFourCC("wind")))->fPictureId,
                  kSeaWindPicture + d);
    }
}

TEST(BattleTemplates, TheToolbarShowsItsHiddenPanesForAUnitAndForFighting)
{
    Tree root(BuildBattleTemplates(nullptr, kBattleScreenTemplate));
    ASSERT_NE(root, nullptr);
    auto* toolbar = dynamic_cast<TTacticalToolbar*>(root->FindSubView(MakeFourCC("tool")));
    ASSERT_NE(toolbar, nullptr);
    // Taking the id as an array of five, four letters and the ending zero, keeps its length known
    // for MakeFourCC. The pane found is used without a null check, so the id must exist in this
    // toolbar.
    auto shown = [&](const char (&id)[5]) { return (toolbar->FindSubView(MakeFourCC(id))->fShown != 0); };
    auto picture = [&](const char (&id)[5]) {
        return dynamic_cast<TPicture*>(toolbar->FindSubView(MakeFourCC(id)))->fPictureId;
    };
    // Declared after the tree, the unit is destroyed before it; both panes are set back to null
    // well before that.
    TArmyTacUnit unit;
    unit.fKind = 5;
    unit.fSide = 1;
    toolbar->SetUnit(&unit);
    EXPECT_TRUE(shown("curr"));
    // Two pictures a kind, one for each side: kind 5 and side 1 give 3870 + 10 + 1 = 3881. Unequal
    // values for kind and side matter, because swapping them would give 3877 and fail.
    EXPECT_EQ(picture("curr"), 3870 + 2 * 5 + 1);
    toolbar->SetSecondUnit(&unit);
    EXPECT_TRUE(shown("tpic"));
    toolbar->SetUnit(nullptr);
    toolbar->SetSecondUnit(nullptr);
    EXPECT_FALSE(shown("curr"));
    EXPECT_FALSE(shown("tpic"));

    // The auto pane is hidden from the start, so here it must merely stay hidden, while targ has
    // to change from shown to hidden.
    toolbar->SetMode(false);
    EXPECT_FALSE(shown("targ"));
    EXPECT_FALSE(shown("auto"));
    EXPECT_EQ(picture("done"), kTacDoneDeploying);
    EXPECT_EQ(picture("retr"), kTacRetreatDeploying);
    // Going back to fighting must undo the deploying state, pictures included, and it shows auto
    // for the first time in this test.
    toolbar->SetMode(true);
    EXPECT_TRUE(shown("targ"));
    EXPECT_TRUE(shown("auto"));
    EXPECT_TRUE(toolbar->FindSubView(MakeFourCC("auto"))->IsEnabled());
    EXPECT_EQ(picture("done"), kTacDoneFighting);
    EXPECT_EQ(picture("retr"), kTacRetreatFighting);
}

TEST(BattleTemplates, TheEndAndStartDialogsAreModalWindowsWithTheirPanes)
{
    const auto* up = &TUpDownPictureButton::kRuntimeClass;
    const auto* text = &TMyStaticText::kRuntimeClass;
    const auto* deluxe = &TDeluxeText::kRuntimeClass;
    {
        Tree root(BuildBattleTemplates(nullptr, kBattleEndTemplate));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(CountPanes(root.get()), 6);
        // The picture fills the window exactly, and the okay button is centred in it: (235 - 61) /
        // 2 = 87.
        ExpectPanes(root.get(), {
                                    {"WIND", nullptr, &TWindow::kRuntimeClass, {100, 80, 235, 350}, true, true, -1},
                                    {"DLOG", "WIND", &TTacticalAdiosPicture::kRuntimeClass, {0, 0, 235, 350}, false, true, 3821},
                                    {"okay", "DLOG", up, {87, 314, 61, 24}, true, true, 9410},
                                    {"info", "DLOG", deluxe, {13, 201, 210, 112}, false, true, -1},
                                    {"titl", "DLOG", text, {7, 163, 221, 19}, false, true, -1},
                                    {"loca", "DLOG", text, {7, 182, 221, 19}, false, true, -1},
                                });
        auto* window = dynamic_cast<TWindow*>(root.get());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsModal());
    }
    {
        Tree root(BuildBattleTemplates(nullptr, kBattleStartTemplate));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(CountPanes(root.get()), 10);
        // The titl and loca frames are the same as in the end dialog, though this window is
        // larger. They overlap pmap, which reaches from 5 down to 185 while titl begins at 163.
        ExpectPanes(root.get(), {
                                    {"WIND", nullptr, &TWindow::kRuntimeClass, {80, 80, 442, 297}, true, true, -1},
                                    {"DLOG", "WIND", &TTacticalHolaPicture::kRuntimeClass, {0, 0, 442, 297}, false, true, 3865},
                                    {"pmap", "DLOG", &TMapPreviewView::kRuntimeClass, {59, 5, 324, 180}, false, true, -1},
                                    {"okay", "DLOG", up, {369, 261, 61, 24}, true, true, 9410},
                                    {"info", "DLOG", deluxe, {12, 197, 417, 59}, false, true, -1},
                                    {"titl", "DLOG", text, {7, 163, 221, 19}, false, true, -1},
                                    {"loca", "DLOG", text, {7, 182, 221, 19}, false, true, -1},
                                    {"cncl", "DLOG", up, {12, 261, 61, 24}, true, true, 9412},
                                    {"acoa", "DLOG", &TPicture::kRuntimeClass, {3, 18, 52, 72}, false, true, 3757},
                                    {"dcoa", "DLOG", &TPicture::kRuntimeClass, {385, 18, 52, 72}, false, true, 3772},
                                });
    }
}

TEST(BattleTemplates, EveryOtherNumberBuildsNothing)
{
    // The list holds 3801 although the sea frame uses that number for its picture: a picture's
    // number does not make it a template's.
    for (int32_t number : {0, 3799, 3801, 3820, 3822, 3864, 3866, 3899, 3901, 2013, -1}) {
        // Cleared on each pass, so that a root left by an earlier build cannot be taken for one
        // made by this call.
        gRootPane = nullptr;
        EXPECT_EQ(BuildBattleTemplates(nullptr, number), nullptr) << number;
        EXPECT_EQ(gRootPane, nullptr) << number;
    }
}
