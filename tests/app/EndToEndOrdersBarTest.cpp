// The information bar tells of what stands in front of the person, played by clicks and keys: with the game
// menu open over the map it tells nothing of the map under the menu, and the labels beside the menu's
// buttons tell and do what their buttons do; after a fleet's order on the fleets' map, back on the detailed
// map the bar no longer tells the order.
#include "EndToEndOrders.h"
#include "framework/ScreenNumbers.h"
#include "oslayer/Headless.h"
#include "screens/shell/GameMenu.h"

#include <string>

namespace {

bool Says(const std::string& bar, const std::string& part)
{
    return bar.find(part) != std::string::npos;
}

std::string ListEntry(int32_t list, int32_t entry)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, entry - 1, text);
    return text;
}

constexpr int32_t kListGameMenu = 10051;
constexpr int32_t kPreferencesHelp = 13; // the help of the game menu's Preferences button
constexpr int32_t kMenuRight = 102 + 250; // the game menu's window lies left of this

} // namespace

// The army of a province selected, the pointer rests on the map beside the game menu's place where the map
// tells a march; Escape opens the game menu. Under the menu the bar tells nothing of the map; on the label
// "Preferences" it tells what the Preferences button does; a click on the label "Back to the Game" goes back.
TEST_F(EndToEndOrdersTest, WithTheGameMenuOpenTheBarTellsOfTheMenuAndItsLabelsActAsItsButtons)
{
    Front front;
    ASSERT_TRUE(StartWithTheFrontsArmySelected(front));
    // A point right of the menu's place where the map tells what a click does.
    TMapDialog* map = ArmyMap();
    ASSERT_NE(map, nullptr);
    std::string mapText;
    Point at{-1, -1};
    for (int32_t tile = 0; tile < kNumTiles && mapText.empty(); ++tile) {
        if (!map->IsTileVisible(tile)) continue;
        const Point p = PointOfTile(map, tile, 1);
        if (p.h <= kMenuRight + 8 || gArmyMgr->DescribeClick(tile, 1).fCode != 3) continue;
        Hover(p);
        if (!InfoBarText().empty()) at = p, mapText = InfoBarText();
    }
    ASSERT_FALSE(mapText.empty()) << "no march told right of the menu's place";
    ASSERT_TRUE(Says(mapText, "march")) << mapText;

    std::string underMenu, onLabel;
    bool labelsRead = false;
    fAnswers.push_back([&](TWindow* window) {
        if (!window->FindSubView(MakeFourCC("txt4"))) return AnswerAsAPerson(window);
        underMenu = InfoBarText();
        const Point label = Centre(window->FindSubView(MakeFourCC("txt4")));
        os::headless::QueueMouseMove(os::NowMs() + 1, label.h, label.v);
        return true;
    });
    fAnswers.push_back([&](TWindow* window) {
        onLabel = InfoBarText();
        labelsRead = true;
        QueueClickAt(Centre(window->FindSubView(MakeFourCC("txt7"))));
        return true;
    });
    // The menu still standing after the click on the label is closed by its Back button.
    bool stillOpen = false;
    fAnswers.push_back([&](TWindow* window) {
        if (!window->FindSubView(MakeFourCC("txt7"))) return AnswerAsAPerson(window);
        stillOpen = true;
        return ClickButtonOf(window, "cncl");
    });
    os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    for (int i = 0; i < 40 && !(labelsRead && gModalWindows.empty()); ++i) Run(50);
    ASSERT_TRUE(labelsRead) << "the game menu came up";
    EXPECT_FALSE(Says(underMenu, "march")) << "under the menu the bar told the map: " << underMenu;
    EXPECT_EQ(onLabel, ListEntry(kListGameMenu, kPreferencesHelp)) << "the label tells its button's help";
    EXPECT_FALSE(stillOpen) << "a click on the label \"Back to the Game\" closed the menu";
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_TRUE(AtMap());
}

// A frigate ordered to sail on the fleets' map: the bar says where it sails, and the map goes on to the next
// civilian that waits for orders, on the detailed map, whose bar no longer tells the fleet's order.
TEST_F(EndToEndOrdersTest, BackOnTheMapAfterAFleetsOrderTheBarNoLongerTellsTheOrder)
{
    int16_t power = -1;
    TZone* home = nullptr;
    TTaskForce* fleet = StartScenarioWithFleetChosen(power, home);
    ASSERT_NE(fleet, nullptr);
    TZone* next = OpenSeaBeside(home);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(OrderFleetAt(OrderTileIn(next), 15));
    EXPECT_EQ(fleet->fMission, kMissionSail);
    Run(200);
    // The map goes on to the next civilian that waits for orders, on the detailed map.
    ASSERT_TRUE(MapFrame()->fDetailedShown) << "the detailed map is back";
    EXPECT_FALSE(Says(InfoBarText(), "Sails for")) << "the bar kept the fleet's order on the detailed map";
}
