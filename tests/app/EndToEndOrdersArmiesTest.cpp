// The armies' orders played by clicks on the map at the Normal level: war declared on a neighbouring minor
// nation on the diplomacy screen, the army's province selected by a click on its capital, the attack ordered
// by a click on the enemy's province, the turn ended and the battle fought by the computer and reported; the
// cursor the window shows over a tile of each click code, the information bar's words for a refused click,
// and the selection's mark on the map.
#include "EndToEndOrders.h"
#include "screens/map/UOceanDialog.h"

#include <algorithm>
#include <set>

namespace {

// The army's picture at the top left of its capital tile.
constexpr int32_t kArmyMarkWidth = kMarkerCellWidth;
constexpr int32_t kArmyMarkHeight = kMarkerStripHeight;

bool Contains(const std::string& text, const std::string& part)
{
    return !part.empty() && text.find(part) != std::string::npos;
}

std::string Province(int32_t p)
{
    std::string name;
    gMapMgr->GetProvinceName(p, name);
    return name;
}

// War on the neighbour, the army selected and the attack ordered by clicks; the turn's end fights the battle
// on the computer's side (the preference for battles on the screen is off, as a new player has it) and the
// battle report names it.
TEST_F(EndToEndOrdersTest, AnAttackOrderedByClicksIsFoughtAndReported)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    EXPECT_EQ(gSimMgr->fOptions[0], 0) << "battles are fought by the computer";
    Front front;
    ASSERT_TRUE(AtWarOnTheFront(power, front));
    ASSERT_TRUE(SelectArmy(front.fFrom));
    EXPECT_TRUE(Contains(InfoBarText(), Province(front.fFrom)) || InfoBarText().empty());

    const Point at = PointInProvince(5, front.fTo);
    ASSERT_GE(at.h, 0) << "the enemy's province offers an attack";
    Hover(at);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(1007)) << "the attack cursor";
    EXPECT_TRUE(Contains(InfoBarText(), "attack") && Contains(InfoBarText(), Province(front.fTo))) << InfoBarText();
    const int32_t marching = Marching(power, front.fFrom);
    ClickPoint(at);
    EXPECT_EQ(OrderedTo(front.fFrom, front.fTo), marching) << "every unit that can march attacks";
    EXPECT_TRUE(Contains(InfoBarText(), "attacks") && Contains(InfoBarText(), Province(front.fTo))) << InfoBarText();
    ASSERT_GT(marching, 0);

    ASSERT_TRUE(EndTurn());
    const auto& reports = gArmyMgr->fReports;
    const auto battle = std::find_if(reports.begin(), reports.end(), [&](const BattleReportRec& r) {
        return r.fPlace == front.fTo && r.fSideCountry[0] == power && r.fSideCountry[1] == front.fEnemy;
    });
    ASSERT_NE(battle, reports.end()) << "the attack was reported";
    EXPECT_TRUE(battle->fKind == kReportLandBattle || battle->fKind == kReportTakenUnopposed);
    EXPECT_NE(std::find(fSeen.fScreens.begin(), fSeen.fScreens.end(), kScreenBattleReport), fSeen.fScreens.end())
        << "the battle report was shown";
    EXPECT_GT(fSeen.fOwnBattlesReported, 0);
    EXPECT_EQ(OrderedTo(front.fFrom, front.fTo), 0) << "the orders were carried out";
}

// Over a tile of each code the window shows the code's cursor, and the information bar says what a click
// does there; a march leaves an arrow, whose cursor is the one that opens its orders.
TEST_F(EndToEndOrdersTest, EachClickCodeShowsItsCursorAndItsWords)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    Front front;
    ASSERT_TRUE(AtWarOnTheFront(power, front));
    ASSERT_TRUE(SelectArmy(front.fFrom));
    // Every code a tile in view has, once: the window's cursor is the code's, and the bar has its words.
    std::set<int32_t> seen;
    auto check = [&](int32_t tile, int32_t q) {
        const ArmyClickInfo info = gArmyMgr->DescribeClick(tile, q);
        const Point at = PointOfTile(ArmyMap(), tile, q);
        // Where a civilian's or a fleet's cursor comes before the selection's orders, the tile is theirs.
        const TileRec* t = gMapMgr->GetTile(tile);
        if (seen.count(info.fCode) || at.h < 0 ||
            (info.fFromSelection && (gMapMgr->GetFirstCivilian(tile) || t->fZoneMarker >= 0)))
            return;
        seen.insert(info.fCode);
        Hover(at);
        EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyOrderCursorTable[size_t(info.fCode)]))
            << "code " << info.fCode << " at tile " << tile;
        EXPECT_EQ(InfoBarText(), info.fText) << "code " << info.fCode;
        EXPECT_FALSE(InfoBarText().empty()) << "code " << info.fCode;
    };
    TMapDialog* map = ArmyMap();
    for (int32_t tile = 0; tile < kNumTiles; ++tile)
        for (int32_t q = 1; q <= 4 && map->IsTileVisible(tile); ++q) check(tile, q);
    // The enemy's capital: an intelligence estimate.
    const Point capital = PointInProvince(8, front.fTo);
    ASSERT_GE(capital.h, 0);
    Hover(capital);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyCursorTable[8]));
    EXPECT_TRUE(Contains(InfoBarText(), "Intelligence") && Contains(InfoBarText(), "attack")) << InfoBarText();
    for (int32_t code : {0, 1, 2, 3, 5}) EXPECT_TRUE(seen.count(code)) << "no tile of code " << code << " in view";
    // A distant province of our own, the map scrolled to it: a move by transport.
    for (int32_t p = 0; p < kNumProvinces && !seen.count(4); ++p) {
        if (gMapMgr->GetProvinceRuler(p) != power || gMapMgr->AreProvincesAdjacent(front.fFrom, p) || p == front.fFrom)
            continue;
        const Point far = PointInProvince(4, p);
        if (far.h < 0) continue;
        Hover(far);
        seen.insert(4);
        EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyOrderCursorTable[4]));
        EXPECT_TRUE(Contains(InfoBarText(), "transport") && Contains(InfoBarText(), Province(front.fFrom)))
            << InfoBarText();
    }
    EXPECT_TRUE(seen.count(4)) << "no distant province of our own";
    ASSERT_TRUE(SelectArmy(front.fFrom));

    // A march into the neighbouring province of our own leaves an arrow; over it the arrow's cursor.
    const Point own = PointOfCode(3);
    ASSERT_GE(own.h, 0);
    ClickPoint(own);
    const Point arrow = PointOfCode(6);
    ASSERT_GE(arrow.h, 0) << "the march left an arrow";
    Hover(arrow);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyCursorTable[6]));
    EXPECT_TRUE(Contains(InfoBarText(), "cancel")) << InfoBarText();
}

// A click the game refuses changes nothing and the information bar says why: before the war an attack, after
// a march the province that has no unit left to march.
TEST_F(EndToEndOrdersTest, ARefusedClickSaysWhyOnTheInformationBar)
{
    Front front;
    ASSERT_TRUE(StartWithTheFrontsArmySelected(front));
    // At peace with the neighbour: the click on its province is refused.
    const Point enemy = PointInProvince(1, front.fTo);
    ASSERT_GE(enemy.h, 0);
    ClickPoint(enemy);
    EXPECT_EQ(OrderedTo(front.fFrom, front.fTo), 0);
    std::string country;
    TCountry::GetDisplayName(gCountries[front.fEnemy], country);
    EXPECT_TRUE(Contains(InfoBarText(), "not at war") && Contains(InfoBarText(), country)) << InfoBarText();
    Hover(enemy);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(1008)) << "the refused cursor";

    // The army marches into a province of our own; another click for its province finds no unit to march.
    ASSERT_TRUE(SelectArmy(front.fFrom));
    const Point own = PointOfCode(3);
    ASSERT_GE(own.h, 0);
    ClickPoint(own);
    ASSERT_TRUE(SelectArmy(front.fFrom)) << "the province can still be selected";
    const Point again = PointOfCode(1, [&](int32_t tile) { return gMapMgr->GetTile(tile)->fProvince >= 0; });
    ASSERT_GE(again.h, 0);
    ClickPoint(again);
    EXPECT_TRUE(Contains(InfoBarText(), "no unit") && Contains(InfoBarText(), Province(front.fFrom)))
        << InfoBarText();
}

// The army toolbar's "later" button leaves the chosen army's idle units for later, in the game.
TEST_F(EndToEndOrdersTest, TheArmyToolbarsLaterButtonLeavesTheChosenArmysIdleUnitsForLater)
{
    Front front;
    ASSERT_TRUE(StartWithTheFrontsArmySelected(front));
    TView* toolbar = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("uarm"));
    TView* later = toolbar ? toolbar->FindSubView(MakeFourCC("latr")) : nullptr;
    ASSERT_TRUE(later && Shown(later)) << "the army toolbar's later button";
    std::vector<TMilitaryUnit*> idle;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(front.fFrom))
        if (unit->fOrder == kOrderIdle) idle.push_back(unit);
    ASSERT_FALSE(idle.empty());
    ClickPoint(Centre(later));
    for (TMilitaryUnit* unit : idle) EXPECT_EQ(unit->fOrder, kOrderLater);
}

// The selected province's army blinks on the map: its picture at the capital tile changes with the blink's
// phase, while the rest of the map stays as it was.
TEST_F(EndToEndOrdersTest, TheSelectedArmyIsMarkedOnTheMap)
{
    Front front;
    ASSERT_TRUE(StartWithTheFrontsArmySelected(front));
    TMapDialog* map = ArmyMap();
    int32_t x = 0, y = 0;
    map->TileToViewPoint(gMapMgr->GetProvince(front.fFrom)->fCapitalTile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
    const Rect mark{map->fGlobalOrigin.h + x, map->fGlobalOrigin.v + y, map->fGlobalOrigin.h + x + kArmyMarkWidth,
                    map->fGlobalOrigin.v + y + kArmyMarkHeight};
    const Rect view = map->GetGlobalFrame();
    // Frames through two blinks; the pointer rests on the toolbar.
    std::set<std::vector<uint8_t>> marks;
    std::set<std::vector<uint8_t>> rest;
    for (int i = 0; i < 12; ++i) {
        Run(60);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        std::vector<uint8_t> inMark, outside;
        for (int32_t v = view.top; v < view.bottom; ++v)
            for (int32_t h = view.left; h < view.right; ++h) {
                const uint8_t p = frame[size_t(v) * 640 + size_t(h)];
                const bool in = h >= mark.left && h < mark.right && v >= mark.top && v < mark.bottom;
                (in ? inMark : outside).push_back(p);
            }
        marks.insert(inMark);
        rest.insert(outside);
    }
    EXPECT_EQ(marks.size(), 2u) << "the army's picture shows in two phases";
    EXPECT_EQ(rest.size(), 1u) << "nothing else on the map changes";
}

// On the zoomed-out map a click on a foreign province's capital gives the intelligence estimate: its cursor
// and the bar say so before the click.
TEST_F(EndToEndOrdersTest, OnTheZoomedOutMapAForeignCapitalSaysItGivesAnEstimate)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    PressKey('Z');
    TMapUberPicture* frame = MapFrame();
    ASSERT_TRUE(frame && !frame->ShowsDetailedMap()) << "key Z zooms out";
    TOceanDialog* ocean = frame->fOceanView;
    ASSERT_NE(ocean, nullptr);
    Point at{-1, -1};
    int32_t province = -1;
    for (int32_t tile = 0; tile < kNumTiles && at.h < 0; ++tile) {
        const Point cell = ocean->CellOf(tile);
        const Rect view = ocean->GetExtent();
        if (!ocean->IsTileVisible(tile) || cell.h < 0 || cell.v < 0 || cell.h + 8 >= view.right ||
            cell.v + 8 >= view.bottom || gArmyMgr->DescribeClick(tile, kQuadrantUpperLeft).fCode != 8)
            continue;
        at = Point{ocean->fGlobalOrigin.h + cell.h + 8, ocean->fGlobalOrigin.v + cell.v + 8};
        province = gMapMgr->GetTile(tile)->fProvince;
    }
    ASSERT_GE(at.h, 0) << "no foreign capital on the zoomed-out map";
    Hover(at);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyCursorTable[8]));
    EXPECT_TRUE(Contains(InfoBarText(), "intelligence") && Contains(InfoBarText(), Province(province)))
        << InfoBarText();
}

// With its army chosen, a click on the province's own capital (or the toolbar's garrison button) shows its
// garrison, one on a foreign capital the intelligence estimate, and one on a march's arrow the report of the
// units marching, whose Cancel calls the march off.
TEST_F(EndToEndOrdersTest, TheArmysClicksShowTheGarrisonTheEstimateAndTheMarchsReport)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    const int32_t home = gMapMgr->GetTile(gGreatPowers[size_t(power)]->fCapitalTile)->fProvince;
    ASSERT_TRUE(SelectArmy(home));

    const Point own = PointOfCode(7);
    ASSERT_GE(own.h, 0) << "the chosen province's capital is in view";
    fSeen.fDialogs.clear();
    ClickPoint(own);
    Run(300);
    ASSERT_EQ(fSeen.fDialogs.size(), 1u) << "the garrison's window";

    // The army toolbar's garrison button shows the same window.
    const std::vector<std::string> garrisonWindow = fSeen.fDialogs;
    ASSERT_TRUE(SelectArmy(home));
    TView* toolbar = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("uarm"));
    TView* garrison = toolbar ? toolbar->FindSubView(MakeFourCC("garr")) : nullptr;
    ASSERT_TRUE(garrison && Shown(garrison)) << "the army toolbar's garrison button";
    fSeen.fDialogs.clear();
    ClickPoint(Centre(garrison));
    Run(300);
    EXPECT_EQ(fSeen.fDialogs, garrisonWindow);

    ASSERT_TRUE(SelectArmy(home));
    Point foreign{-1, -1};
    for (int32_t p = 0; p < kNumProvinces && foreign.h < 0; ++p)
        if (gMapMgr->GetProvinceRuler(p) != power && gMapMgr->AreProvincesAdjacent(home, p)) foreign = PointInProvince(8, p);
    ASSERT_GE(foreign.h, 0) << "a neighbour's capital brought into view";
    IntelligenceWindow estimate;
    ReadIntelligenceWindow(estimate);
    ClickPoint(foreign);
    Run(300);
    EXPECT_EQ(estimate.fWindows, 1) << "the estimate's window";
    EXPECT_GT(estimate.fText["ship"].size(), 2u) << "the estimate in its window";

    // A march into a neighbouring province of our own, then its arrow: the report, and Cancel.
    ASSERT_TRUE(SelectArmy(home));
    const Point next = PointOfCode(3);
    ASSERT_GE(next.h, 0);
    ClickPoint(next);
    auto marching = [&] {
        int32_t n = 0;
        for (const TMilitaryUnit* unit : gCountries[size_t(power)]->fUnits) n += unit->fTarget != -1 ? 1 : 0;
        return n;
    };
    ASSERT_GT(marching(), 0) << "the march was ordered";
    const Point arrow = PointOfCode(6);
    ASSERT_GE(arrow.h, 0) << "the march left an arrow";
    fAnswers.push_back(Press("canc"));
    fSeen.fDialogs.clear();
    ClickPoint(arrow);
    Run(300);
    EXPECT_EQ(fSeen.fDialogs.size(), 1u) << "the march's report";
    EXPECT_EQ(marching(), 0) << "Cancel called the march off";
}

} // namespace
