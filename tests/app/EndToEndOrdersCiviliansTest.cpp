// The civilians' orders played by clicks on the map at the Normal level: the engineer lays a railway and
// builds a depot, the prospector searches and reports what it found, civilians trained at the university
// improve a farm and develop a mine (a click on a worker at its job shows its report, a click on the toolbar's
// count of free land brings such land into view), a refused job says why on the information bar, and the map
// shades the tiles where the chosen civilian's work cannot go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "EndToEndOrders.h"
#include "oslayer/Headless.h"
#include "framework/UCivToolbar.h"
#include "framework/UPanelHooks.h"
#include "framework/UUtilities.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/domestic/UUnitWindows.h"
#include "world/text/TextFormat.h"
#include "world/units/EngineerWorks.h"

namespace {

// Items of the civilians' click texts.
constexpr int kTextBuildHere = 14, kTextRail = 15, kTextProspect = 16, kTextDevelop = 17,
              kTextRefusedMove = 20, kTextFound = 21;

std::string ClickText(int item, const std::string& first = {})
{
    std::string out;
    FormatText(out, ListItemText(kListCivClickTexts, item), {first});
    return out;
}

std::string RefusalText(int refusal)
{
    return ClickText(refusal - 1);
}

std::string MoneyText(int32_t amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}

bool IsRailClick(int32_t tile)
{
    const int code = gCivMgr->ClassifyClick(tile, kQuadrantLowerLeft);
    return code == kClickRailEastWest || code == kClickRailNorthEast || code == kClickRailSouthEast;
}

} // namespace

TEST_F(EndToEndOrdersTest, TheEngineerLaysARailwayAndATileBesideADepotIsRefusedWithItsReason)
{
    int16_t power = -1;
    int32_t next = -1;
    TCivUnit* engineer = StartWithEngineerBesideRail(power, next);
    ASSERT_NE(engineer, nullptr) << "no engineer, or no tile beside the capital takes a railway";
    TGreatPower* self = gGreatPowers[size_t(power)];
    const int32_t capital = engineer->fLocation;

    // A tile beside the capital takes a railway: the information bar names the cost, the click pays it.
    const int32_t cost = TCivMgr::RailCost(next);
    EXPECT_EQ(HoverText(next), ClickText(kTextRail, MoneyText(cost)));
    // The pointer is the railway's cursor of that direction.
    const int railCursor = TCivMgr::CursorOfClick(gCivMgr->ClassifyClick(next, kQuadrantLowerLeft));
    EXPECT_EQ(os::CurrentWindowCursor(), gViewMgr->GetCursor(railCursor - kFirstMapCursor + kFirstCursorId));
    Keep("civilians-rail-offered");
    const int32_t before = self->fTreasury;
    ClickTile(next);
    EXPECT_EQ(engineer->fOrder, kCivBuildRail);
    EXPECT_EQ(before - self->fTreasury, cost);
    EXPECT_EQ(engineer->fLocation, next);
    ASSERT_TRUE(EndTurn());
    EXPECT_EQ(engineer->fOrder, kCivIdle);
    const int32_t direction = GetDirectionToward(capital, next);
    EXPECT_NE(gMapMgr->GetTile(capital)->fRails & DirectionBit(direction), 0) << "the railway is built";

    // Its new tile lies beside the capital's depot: no depot, no port, no fort there. The tile is shaded,
    // the information bar says why, and a click opens no dialog and leaves the engineer idle.
    ASSERT_TRUE(PickCivilian(engineer));
    ASSERT_FALSE(ComputeEngineerOptions(next, power).Any());
    const std::string why = RefusalText(kRefusedNothingToBuild);
    EXPECT_EQ(HoverText(next), why);
    Keep("civilians-nothing-to-build");
    const size_t dialogs = fSeen.fDialogs.size();
    ClickTile(next);
    EXPECT_EQ(fSeen.fDialogs.size(), dialogs) << "no engineer dialog with nothing to offer";
    EXPECT_EQ(engineer->fOrder, kCivIdle);
    EXPECT_EQ(InfoBarText(), why);
    // A shaded tile in view: where a click would move him, the information bar also tells why no railway.
    const int32_t away = TileWithClick(
        {kClickMove}, [](int32_t tile) { return PointOfTile(MapView(), tile, kQuadrantLowerLeft).h >= 0; });
    ASSERT_GE(away, 0);
    EXPECT_EQ(HoverText(away),
              ClickText(kTextRefusedMove,
                        TCivMgr::RefusalText(gCivMgr->JobRefusal(*engineer, away), *engineer, away)));
}

TEST_F(EndToEndOrdersTest, TheEngineerBuildsADepotWhereNoneServes)
{
    int16_t power = -1;
    TCivUnit* engineer = StartWithCivilianPicked(kCivEngineer, power);
    ASSERT_NE(engineer, nullptr);
    TGreatPower* self = gGreatPowers[size_t(power)];
    // A tile of ours away from every depot and port: a click on it (shaded, too far for a railway) walks
    // him there, and the information bar says so.
    const int32_t site = TileWithClick({kClickMove}, [&](int32_t tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        return t.fOwner == power && IsRailTerrain(t.fTerrain, power) &&
               ComputeEngineerOptions(tile, power).fDepot && !gMapMgr->FindUnitOnTile(tile, power);
    });
    ASSERT_GE(site, 0);
    EXPECT_EQ(HoverText(site), ClickText(kTextRefusedMove, RefusalText(kRefusedNotAdjacent)));
    ClickTile(site);
    ASSERT_EQ(engineer->fLocation, site);
    ASSERT_TRUE(EndTurn());

    // His own tile takes a depot: the dialog offers it, and the depot is paid and built in three turns.
    ASSERT_TRUE(PickCivilian(engineer));
    EXPECT_EQ(HoverText(site), ClickText(kTextBuildHere));
    fAnswers.push_back([](TWindow* window) {
        KeepFrameNow("civilians-engineer-dialog");
        return Press("rail")(window);
    });
    const int32_t before = self->fTreasury;
    ClickTile(site);
    EXPECT_EQ(engineer->fOrder, kCivBuildDepot);
    EXPECT_EQ(before - self->fTreasury, kDepotCost);
    for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(EndTurn());
    EXPECT_NE(gMapMgr->GetTile(site)->fFlags & kTileDepot, 0) << "the depot stands";
}

TEST_F(EndToEndOrdersTest, TheProspectorFindsAMineralAndTheUniversitysMinerDevelopsIt)
{
    int16_t power = -1;
    TCivUnit* prospector = StartWithCivilianPicked(kCivProspector, power);
    ASSERT_NE(prospector, nullptr);
    // Where the prospector may search (a tile that holds a mineral), the information bar says so and the
    // click orders it.
    const int32_t site =
        TileWithClick({kClickProspect}, [](int32_t tile) { return gMapMgr->HasMineralResource(tile); });
    ASSERT_GE(site, 0) << "nowhere to prospect for a mineral";
    EXPECT_EQ(HoverText(site), ClickText(kTextProspect));
    EXPECT_EQ(os::CurrentWindowCursor(), gViewMgr->GetCursor(TCivMgr::CursorOfClick(kClickProspect) -
                                                             kFirstMapCursor + kFirstCursorId));
    ClickTile(site);
    EXPECT_EQ(prospector->fOrder, kCivProspect);
    // A miner is trained at the university meanwhile (row 0 of its orders).
    EXPECT_EQ(OrderInBuilding(power, kUniversity, kUniversityFirstOrder, 0), 1) << "a miner is in training";
    ASSERT_TRUE(BackToMap());

    // The next turn the prospector comes back for orders with a word of what it found.
    std::string province;
    gMapMgr->GetProvinceName(gMapMgr->GetTile(site)->fProvince, province);
    std::string report;
    ReadMessageHolding(province, report, "civilians-prospecting-report");
    ASSERT_TRUE(EndTurn());
    EXPECT_NE(gMapMgr->GetTile(site)->fProspected & (1u << power), 0u) << "the tile is prospected";
    const std::string found = ClickText(kTextFound);
    EXPECT_EQ(report.substr(0, 10), found.substr(0, 10)) << report;

    // The prospector goes on to search elsewhere (a tile where another civilian stands answers for that
    // civilian), and the miner develops the mine: the cost is paid, and three turns later its level is up.
    ASSERT_TRUE(PickCivilian(prospector));
    const int32_t further = TileWithClick({kClickProspect});
    ASSERT_GE(further, 0) << "nowhere left to prospect";
    ClickTile(further);
    EXPECT_EQ(prospector->fLocation, further);
    TCivUnit* miner = Civilian(power, kCivMiner);
    ASSERT_NE(miner, nullptr) << "the university trained no miner";
    DevelopByClick(power, miner, site, ClickText(kTextDevelop, MoneyText(TCivMgr::DevelopCost(site, true))));
}

// At the Introductory level the domestic adviser explains a civilian's first work of each kind: the
// prospector's first find comes back with the adviser's tip on minerals.
TEST_F(EndToEndOrdersTest, AtTheIntroductoryLevelTheAdviserExplainsTheProspectorsFirstFind)
{
    const int16_t power = StartWithCivilians(0);
    ASSERT_GE(power, 0);
    // The level's briefing on the map is read and closed.
    ASSERT_NE(gHelpMgr->fHelpWindow, nullptr) << "the Introductory level briefs the player on the map";
    ASSERT_TRUE(CloseBriefing());
    TCivUnit* prospector = Civilian(power, kCivProspector);
    ASSERT_TRUE(prospector && PickCivilian(prospector));
    const int32_t site =
        TileWithClick({kClickProspect}, [](int32_t tile) { return gMapMgr->HasMineralResource(tile); });
    ASSERT_GE(site, 0) << "nowhere to prospect for a mineral";
    ClickTile(site);
    ASSERT_EQ(prospector->fOrder, kCivProspect);
    ASSERT_TRUE(BackToMap());

    constexpr int32_t kMineralTipTitle = 44; // the tip's title; its text follows it
    const std::string tip =
        AdviserMessageText(AdviserMessage{kKindAdvice, kMineralTipTitle, kMineralTipTitle + 1, kDomesticAdviser, {}, {}});
    ASSERT_GT(tip.size(), 30u);
    std::string shown;
    ReadMessageHolding(tip.substr(0, 30), shown, "civilians-introductory-tip");
    ASSERT_TRUE(EndTurn());
    EXPECT_NE(gMapMgr->GetTile(site)->fProspected & (1u << power), 0u) << "the tile is prospected";
    EXPECT_EQ(shown, tip) << "the adviser's tip was shown";
    EXPECT_NE(tip.find("prospector"), std::string::npos) << "the tip speaks of the prospector's find: " << tip;
}

TEST_F(EndToEndOrdersTest, TheUniversitysFarmerImprovesAFarm)
{
    const int16_t power = StartWithCivilians();
    ASSERT_GE(power, 0);
    EXPECT_EQ(OrderInBuilding(power, kUniversity, kUniversityFirstOrder, 2), 1) << "a farmer is in training";
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    TCivUnit* farmer = Civilian(power, 2);
    ASSERT_NE(farmer, nullptr) << "the university trained no farmer";
    ASSERT_TRUE(PickCivilian(farmer));
    // The toolbar counts the country's free land of each kind the farmer works; a click on a count's icon
    // centres the map on such a tile.
    TView* toolbar = TViewMgr::FindMainSubview(MakeFourCC("uciv"));
    auto* description = toolbar ? dynamic_cast<TCivDescription*>(toolbar->FindSubView(MakeFourCC("back"))) : nullptr;
    ASSERT_NE(description, nullptr);
    Run(100);
    const std::vector<CountryTileFacts> land = GetPanelGameHooks().fCountryTiles(description->fCountry);
    int32_t category = -1;
    std::vector<int32_t> free;
    for (int32_t c = 0; c < kTerrainClassAreas && category < 0; ++c) {
        if (EmptyRect(description->fAreas[size_t(c)])) continue;
        for (const CountryTileFacts& tile : land)
            if (!tile.fTaken && tile.fTerrainClass == c) free.push_back(tile.fTile);
        if (!free.empty()) category = c;
    }
    ASSERT_GE(category, 0) << "no count of free land to click";
    const auto anyInView = [&free] {
        return std::any_of(free.begin(), free.end(), [](int32_t tile) { return MapView()->IsTileVisible(tile); });
    };
    const int32_t across = free[0] - free[0] % kMapColumns + (free[0] % kMapColumns + kMapColumns / 2) % kMapColumns;
    MapFrame()->CenterOnTile(across);
    Run(100);
    ASSERT_FALSE(anyInView()) << "the map looks elsewhere first";
    const Rect frame = description->GetGlobalFrame();
    const Rect& icon = description->fAreas[size_t(category)];
    // The pointer on the icon: the bar names the land counted, the count and what a click does.
    const Point onIcon{frame.left + (icon.left + icon.right) / 2, frame.top + (icon.top + icon.bottom) / 2};
    Hover(onIcon);
    EXPECT_EQ(InfoBarText(), ListText(10029, 13, {ListText(10069, category), std::to_string(free.size())}));
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/count-help.bmp");
    }
    ClickPoint(onIcon);
    EXPECT_TRUE(anyInView()) << "the map shows a tile of the land counted";
    const int32_t farm = TileWithClick({kClickDevelop});
    ASSERT_GE(farm, 0) << "no farm to improve";
    DevelopByClick(power, farmer, farm,
                   ClickText(kTextDevelop, MoneyText(TCivMgr::DevelopCost(farm, false))));
}

TEST_F(EndToEndOrdersTest, TheMapShadesTheTilesWhereTheChosenCivilianCannotWork)
{
    int16_t power = -1;
    TCivUnit* engineer = StartWithCivilianPicked(kCivEngineer, power);
    ASSERT_NE(engineer, nullptr);
    auto inView = [](int32_t tile) {
        const Point at = PointOfTile(MapView(), tile, kQuadrantLowerLeft);
        return at.h >= 0 && at.v >= MapView()->fGlobalOrigin.v + 48;
    };
    const int32_t open =
        TileWithClick({kClickRailEastWest, kClickRailNorthEast, kClickRailSouthEast}, inView);
    const int32_t shaded = TileWithClick({kClickMove}, [&](int32_t tile) {
        return inView(tile) && gMapMgr->fTiles[size_t(tile)].fOwner == power;
    });
    ASSERT_GE(open, 0);
    ASSERT_GE(shaded, 0);
    ASSERT_TRUE(IsRailClick(open));
    // Every other pixel of a shaded square carries the shade (the middle of the square lies half under the
    // neighbouring rows' squares); a tile where the work can go shows its own picture.
    EXPECT_GE(ShadePercent(shaded), 45);
    EXPECT_LT(ShadePercent(open), 35);
    Keep("civilians-engineer-range");

    // The civilian toolbar's disband button tells what a plain click does, and Ctrl+click.
    TView* toolbar = Main()->FindSubView(MakeFourCC("uciv"));
    TView* disband = toolbar ? toolbar->FindSubView(MakeFourCC("garr")) : nullptr;
    ASSERT_NE(disband, nullptr);
    const Point at = Centre(disband);
    os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
    Run(100);
    EXPECT_EQ(InfoBarText(), ListItemText(10034, 15));
    Keep("civilians-disband-help");

    // The portrait of the civilian chosen says whom it shows, over the panel that reaches under it.
    TView* portrait = toolbar->FindSubView(MakeFourCC("unit"));
    ASSERT_NE(portrait, nullptr);
    ASSERT_TRUE(portrait->fShown);
    const Point face = Centre(portrait);
    os::headless::QueueMouseMove(os::NowMs() + 1, face.h, face.v);
    Run(100);
    EXPECT_EQ(InfoBarText(), ListItemText(10029, 12));
}

// The map's key W wakes the civilians standing by; with a province's army chosen a click on a civilian's
// tile chooses the civilian and puts the map back to the civilians; the toolbar's disband button, confirmed,
// sends it home.
TEST_F(EndToEndOrdersTest, TheWKeyWakesCiviliansAClickChoosesOneFromTheArmiesAndDisbandingSendsItHome)
{
    int16_t power = -1;
    int32_t next = -1;
    TCivUnit* engineer = StartWithEngineerBesideRail(power, next);
    ASSERT_NE(engineer, nullptr) << "no engineer, or no tile beside the capital takes a railway";
    const int32_t capital = engineer->fLocation;
    TView* toolbar = Main()->FindSubView(MakeFourCC("uciv"));
    TView* standBy = toolbar ? toolbar->FindSubView(MakeFourCC("dfnd")) : nullptr;
    ASSERT_NE(standBy, nullptr);
    ClickPoint(Centre(standBy));
    EXPECT_EQ(engineer->fOrder, kCivStandBy);
    PressKey('W');
    EXPECT_EQ(engineer->fOrder, kCivIdle);

    // Then off its capital (where the province's army answers a click), on a tile beside it.
    gCivMgr->MoveUnitTo(next, engineer);
    Run(100);
    ASSERT_EQ(engineer->fLocation, next);
    ASSERT_TRUE(SelectArmy(gMapMgr->GetTile(capital)->fProvince));
    ASSERT_EQ(MapFrame()->GetMapMode(), kMapModeArmies);
    ClickTile(next);
    EXPECT_EQ(gCivMgr->CurrentUnit(), engineer);
    EXPECT_EQ(MapFrame()->GetMapMode(), kMapModeCivilians);

    // The toolbar's disband button asks first; confirmed, the civilian is sent home.
    const auto& civilians = gGreatPowers[size_t(power)]->fCivilians;
    const size_t before = civilians.size();
    std::string asked;
    ReadMessageHolding("", asked);
    TView* disband = Main()->FindSubView(MakeFourCC("uciv"))->FindSubView(MakeFourCC("garr"));
    ASSERT_NE(disband, nullptr);
    ClickPoint(Centre(disband));
    Run(300);
    EXPECT_FALSE(asked.empty()) << "the disbanding was confirmed in a box";
    EXPECT_EQ(civilians.size(), before - 1);
    EXPECT_EQ(std::find(civilians.begin(), civilians.end(), engineer), civilians.end());
}

// A job the treasury cannot pay is refused in a box that names its cost; nothing is paid or ordered.
TEST_F(EndToEndOrdersTest, AJobTheTreasuryCannotPayIsRefusedInABoxNamingItsCost)
{
    int16_t power = -1;
    int32_t next = -1;
    TCivUnit* engineer = StartWithEngineerBesideRail(power, next);
    ASSERT_NE(engineer, nullptr) << "no engineer, or no tile beside the capital takes a railway";
    const int32_t capital = engineer->fLocation;
    TGreatPower* self = gGreatPowers[size_t(power)];
    self->fTreasury = 0;
    self->fCreditLimit = 0;
    const std::string cost = MoneyText(TCivMgr::RailCost(next));
    std::string told;
    ReadMessageHolding(cost, told);
    ClickTile(next);
    Run(300);
    EXPECT_NE(told.find(cost), std::string::npos) << told;
    EXPECT_EQ(self->fTreasury, 0);
    EXPECT_EQ(engineer->fOrder, kCivIdle);
    EXPECT_EQ(engineer->fLocation, capital);
}

// A click on a civilian at work shows its report; the report's Cancel calls the job off: the railway's cost
// comes back, the engineer goes back to where it stood and is chosen again there.
TEST_F(EndToEndOrdersTest, ACiviliansReportCancelCallsItsJobOffAndRefundsIt)
{
    int16_t power = -1;
    int32_t next = -1;
    TCivUnit* engineer = StartWithEngineerBesideRail(power, next);
    ASSERT_NE(engineer, nullptr) << "no engineer, or no tile beside the capital takes a railway";
    TGreatPower* self = gGreatPowers[size_t(power)];
    const int32_t capital = engineer->fLocation;
    const int32_t before = self->fTreasury;
    ClickTile(next);
    ASSERT_EQ(engineer->fOrder, kCivBuildRail);
    ASSERT_LT(self->fTreasury, before);

    EXPECT_EQ(AnswerCivilianReport(next, "canc"), 1u) << "the civilian's report";
    EXPECT_EQ(engineer->fOrder, kCivIdle);
    EXPECT_EQ(self->fTreasury, before) << "the railway's cost came back";
    EXPECT_EQ(engineer->fLocation, capital);
    EXPECT_EQ(gCivMgr->CurrentUnit(), engineer);
}

// After a click on the map the pointer still rests where it clicked, and the information bar tells at once
// what a click there does now (the words a pointer moving onto the place gives), no longer what the click
// just did: here the engineer's railway laid.
TEST_F(EndToEndOrdersTest, AfterAClickOnTheMapTheInformationBarTellsWhatTheNextClickThereDoes)
{
    int16_t power = -1;
    int32_t next = -1;
    TCivUnit* engineer = StartWithEngineerBesideRail(power, next);
    ASSERT_NE(engineer, nullptr) << "no engineer, or no tile beside the capital takes a railway";
    const Point at = TilePoint(next);
    PointAt(at);
    const std::string offered = InfoBarText();
    EXPECT_EQ(offered, ClickText(kTextRail, MoneyText(TCivMgr::RailCost(next))));
    ClickPoint(at);
    ASSERT_EQ(engineer->fOrder, kCivBuildRail);
    const std::string afterClick = InfoBarText();
    EXPECT_NE(afterClick, offered) << "the railway's offer is gone";
    // The pointer leaves for another tile of the map and comes back: the bar said the same already.
    const Point middle = Centre(MapView());
    PointAt(std::abs(middle.h - at.h) + std::abs(middle.v - at.v) > 96 ? middle : Point{middle.h + 160, middle.v});
    PointAt(at);
    EXPECT_EQ(afterClick, InfoBarText());
}
