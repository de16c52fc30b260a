// The strategic map screen's template builds the pane tree of the screen's layout: its pane count, the
// frame and its two map views, the toolbars and their panes in creation order, the hidden panes, and the
// builder's answer of none for every other number.
#include "screens/map/MapTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/UCivToolbar.h"
#include "framework/UPictureButton.h"
#include "framework/UToolBar.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UOceanDialog.h"
#include "tests/support/TemplateTree.h"

namespace {

using namespace templatetest;

std::string SubviewIds(const TView* view)
{
    std::string out;
    for (const TView* sub : view->fSubViews) {
        if (!out.empty()) out += '|';
        out += IdText(sub->fIdentifier);
    }
    return out;
}

int32_t CountPanes(const TView* view)
{
    int32_t n = 1;
    for (const TView* sub : view->fSubViews) n += CountPanes(sub);
    return n;
}

TView* Sub(TView* view, const char (&id)[5])
{
    return view ? view->FindSubView(MakeFourCC(id)) : nullptr;
}

TEST(MapTemplatesTest, TheMainMapTemplateIsTheFrameWithItsViewsAndToolbars)
{
    Tree root(MapMilitaryTemplateBuilder(nullptr, kMainMapTemplate));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CountPanes(root.get()), 73);
    EXPECT_EQ(IdText(root->fIdentifier), "base");
    EXPECT_EQ(root->fSize, (Point{2000, 2000}));
    ASSERT_EQ(root->fSubViews.size(), 1u);
    TView* main = root->fSubViews[0];
    ASSERT_NE(dynamic_cast<TMapUberPicture*>(main), nullptr);
    EXPECT_EQ(main->fSize, (Point{640, 480}));
    EXPECT_EQ(SubviewIds(main), "DLOG|DOOG|tool|tbr1|curs|send");

    auto* map = dynamic_cast<TMapDialog*>(Sub(main, "DLOG"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->fLocation, (Point{5, 27}));
    EXPECT_EQ(map->fSize, (Point{512, 448}));
    auto* ocean = dynamic_cast<TOceanDialog*>(Sub(main, "DOOG"));
    ASSERT_NE(ocean, nullptr);
    EXPECT_EQ(ocean->fLocation, (Point{1001, 27}));

    TView* tool = Sub(main, "tool");
    ASSERT_NE(dynamic_cast<TToolBarCluster*>(tool), nullptr);
    EXPECT_EQ(SubviewIds(tool), "Flag|mmap|quer|trad|tran|city|dipl|unav|uarm|DONE|uciv|ocea");
    // The unit toolbars start outside the toolbar's 123 pixels; the frame moves the one of its mode in.
    for (const char* id : {"unav", "uarm", "uciv"}) {
        const TView* bar = tool->FindSubView(MakeFourCC(reinterpret_cast<const char(&)[5]>(*id)));
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_EQ(bar->fLocation.h, 128) << id;
    }
    EXPECT_EQ(SubviewIds(Sub(tool, "unav")), "back|dfnd|done|bomb|next|cls0|cls1|cls2|cls3|agr0|agr1|agr2");
    EXPECT_EQ(SubviewIds(Sub(Sub(tool, "unav"), "cls2")), "ship|arro");
    EXPECT_EQ(
        SubviewIds(Sub(tool, "uarm")),
        "arr0|arr1|arr2|arr3|arr4|arr5|arr6|arr7|arr8|arr9|dfnd|done|garr|latr|pic0|pic1|pic2|pic3|pic4|"
        "pic5|pic6|pic7|pic8|pic9");
    EXPECT_NE(dynamic_cast<TCivToolbar*>(Sub(tool, "uciv")), nullptr);
    EXPECT_EQ(SubviewIds(Sub(tool, "uciv")), "back|unit|dfnd|done|garr|latr");
    EXPECT_EQ(SubviewIds(Sub(main, "tbr1")), "seas|trea");

    // Hidden at creation: the game menu, help query, next phase, zoom, unit picture and message buttons.
    for (TView* hidden :
         {Sub(tool, "Flag"), Sub(tool, "quer"), Sub(tool, "DONE"), Sub(Sub(tool, "ocea"), "ZmOt"),
          Sub(Sub(tool, "uciv"), "unit"), Sub(main, "send")}) {
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->fShown) << IdText(hidden->fIdentifier);
    }
    EXPECT_FALSE(Sub(main, "send")->IsEnabled());
    // The navy toolbar's button is the first "dfnd" a search of the frame finds.
    EXPECT_EQ(main->FindSubView(MakeFourCC("dfnd"))->fSuperView, Sub(tool, "unav"));
}

// The toolbar's art has only an empty plate under the end-turn bar: once shown, the bar stays drawn through a
// press and its release (a warning at the turn's end then keeps the map, and the bar, up).
TEST(MapTemplatesTest, TheEndTurnBarStaysShownThroughAPressAndShowsItsPressedPictureMeanwhile)
{
    Tree root(MapMilitaryTemplateBuilder(nullptr, kMainMapTemplate));
    ASSERT_NE(root, nullptr);
    auto* bar = dynamic_cast<TPicture*>(Sub(Sub(root->fSubViews[0], "tool"), "DONE"));
    ASSERT_NE(bar, nullptr);
    bar->SetShown(true, false);
    const struct {
        bool fPressed;
        int16_t fPicture;
    } kSteps[] = {{true, 1012}, {false, 1011}, {true, 1012}, {false, 1011}};
    for (const auto& step : kSteps) {
        bar->SetHilite(step.fPressed, false);
        EXPECT_TRUE(bar->fShown) << (step.fPressed ? "pressed" : "released");
        EXPECT_EQ(bar->fPictureId, step.fPicture);
    }
}

TEST(MapTemplatesTest, TheBuilderAnswersNoneForEveryOtherNumber)
{
    for (int32_t number : {0, 2011, 2012, 2014, 9460, 9464, 9466, 9473, 9476, 9477, 9999})
        EXPECT_EQ(MapMilitaryTemplateBuilder(nullptr, number), nullptr) << number;
}

} // namespace
