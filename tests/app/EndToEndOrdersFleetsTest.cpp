// The fleet orders a person gives on the fleets' map by clicks, on the scenario whose power starts with a
// fleet at sea: choosing a fleet, leaving a ship behind and sending the rest to another sea zone (the move
// made in the navy turn), an order out of reach refused with its reason, the fleet roster, the fleets
// dissolved, a blockade, and an invasion for which the army embarks and lands.
#include "EndToEndOrders.h"
#include "framework/ScreenNumbers.h"
#include "oslayer/Headless.h"
#include "tools/BarTexts.h"
#include "world/text/TextFormat.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

int32_t ShipsIn(const TZone* zone, int16_t power)
{
    int32_t n = 0;
    for (TShip* s = gFirstShip; s; s = s->fNext) n += s->fOwner == power && s->fZone == zone;
    return n;
}

bool Says(const std::string& bar, const std::string& part)
{
    return bar.find(part) != std::string::npos;
}

} // namespace

TEST_F(EndToEndOrdersTest, AFleetIsChosenSplitAndSentToSeaAndAFarZoneIsRefused)
{
    const int16_t power = StartScenarioWithFleet();
    ASSERT_GE(power, 0);
    TZone* home = FleetZone(power);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(ShipsIn(home, power), 2);
    TTaskForce* fleet = ChooseFleet(home);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->GetShipCount(), 2);

    // Far beyond a frigate's three zones a turn: the cursor refuses and the click says why.
    const int32_t far = FindOnFleetsMap([&](int32_t tile) {
        TZone* z = GetZoneOfTile(tile);
        return gMapMgr->GetTile(tile)->fZoneMarker < 0 && z && !z->IsPortZone() && ZoneDistance(home, z) > 3;
    });
    ASSERT_GE(far, 0) << "no far sea zone in view";
    const Point farPoint = OceanPointOf(far);
    EXPECT_EQ(CursorAt(farPoint), MapCursor(1008));
    ClickPoint(farPoint);
    EXPECT_EQ(fleet->fMission, kMissionNone);
    EXPECT_TRUE(Says(InfoBarText(), "out of reach")) << InfoBarText();

    // One frigate stays behind; the other sails to the next sea zone.
    ASSERT_TRUE(LeaveOneShipBehind(1));
    TZone* next = OpenSeaBeside(home);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(OrderFleetAt(OrderTileIn(next), 15));
    EXPECT_EQ(fleet->fMission, kMissionSail);
    EXPECT_EQ(fleet->fTargetZone, next);
    EXPECT_EQ(fleet->GetShipCount(), 1) << "the frigate left behind is free";
    std::string name;
    next->GetNameInText(name);
    // The bar tells the order while the fleets' map stays in front; when the map goes on to a civilian
    // that waits for orders, on the detailed map, it tells of that map.
    if (!MapFrame()->fDetailedShown)
        EXPECT_TRUE(Says(InfoBarText(), "Sails for " + name)) << InfoBarText();
    else
        EXPECT_FALSE(Says(InfoBarText(), "Sails for ")) << InfoBarText();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/fleet-order.bmp");
    }

    ASSERT_TRUE(EndTurn());
    EXPECT_EQ(ShipsIn(next, power), 1) << "the fleet sailed in the navy turn";
    EXPECT_EQ(ShipsIn(home, power), 1);

    // With the frigate at home chosen, a click on the other zone's fleet chooses that one instead: the
    // frigate at home is free again.
    TTaskForce* atHome = ChooseFleet(home);
    ASSERT_NE(atHome, nullptr);
    TShip* homeShip = atHome->fShips.front().fShip;
    TTaskForce* away = ChooseFleet(next);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->GetShipCount(), 1);
    EXPECT_EQ(away->fShips.front().fShip->fZone, next);
    EXPECT_EQ(homeShip->fTaskForce, nullptr);
}

// The navy toolbar holds the chosen ships back: 'done' for this turn (free again when the next turn begins),
// 'dfnd' until the person chooses them again. The ship left unchosen stays free each time.
TEST_F(EndToEndOrdersTest, TheToolbarHoldsTheChosenShipsBackForATurnOrForGood)
{
    const int16_t power = StartScenarioWithFleet();
    ASSERT_GE(power, 0);
    TZone* home = FleetZone(power);
    ASSERT_NE(home, nullptr);
    struct Case {
        const char* fPane;
        int32_t fHeld;      // the chosen ship's hold, after the click
        int32_t fNextTurn;  // and once the next turn has begun
    };
    for (const Case& c : {Case{"done", 1, 0}, Case{"dfnd", 2, 2}}) {
        SCOPED_TRACE(c.fPane);
        TTaskForce* fleet = ChooseFleet(home);
        ASSERT_NE(fleet, nullptr);
        ASSERT_EQ(fleet->GetShipCount(), 2);
        ASSERT_TRUE(LeaveOneShipBehind(1));
        TShip* chosen = nullptr;
        TShip* other = nullptr;
        for (const ShipNode& node : fleet->fShips) (node.fSelected ? chosen : other) = node.fShip;
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(ClickPane(Four(c.fPane)));
        EXPECT_EQ(chosen->fHoldState, c.fHeld);
        EXPECT_EQ(other->fHoldState, 0) << "the ship left unchosen is not held";
        ASSERT_TRUE(EndTurn());
        EXPECT_EQ(chosen->fHoldState, c.fNextTurn);
        EXPECT_EQ(chosen->fZone, home) << "a held ship stays in its zone";
        chosen->fHoldState = 0; // the next case starts with both ships free
    }
}

TEST_F(EndToEndOrdersTest, TheRosterShowsTheFleetAndTheFleetsAreDissolved)
{
    int16_t power = -1;
    TZone* home = nullptr;
    ASSERT_NE(StartScenarioWithFleetChosen(power, home), nullptr);

    // A click on the chosen fleet's marker opens its roster, one line a ship. A click on the first ship's name
    // opens the rename dialog, where the person types a new name and presses OK; the roster then shows it.
    TShip* renamed = nullptr;
    int32_t lines = -1;
    std::string shown;
    auto rows = [](TWindow* window) {
        std::vector<TShipView*> out;
        if (TView* page = window->FindSubView(MakeFourCC("page")))
            for (TView* row : page->fSubViews)
                if (auto* line = dynamic_cast<TShipView*>(row)) out.push_back(line);
        return out;
    };
    fAnswers.push_back([&](TWindow* window) {
        const std::vector<TShipView*> roster = rows(window);
        TView* name = roster.empty() ? nullptr : roster.front()->FindSubView(MakeFourCC("name"));
        if (!name) return false;
        lines = int32_t(roster.size());
        renamed = roster.front()->fShip;
        QueueClickAt(Centre(name));
        return true;
    });
    bool dialogShown = false;
    fAnswers.push_back([&](TWindow* window) {
        auto* field = dynamic_cast<TEditText*>(window->FindSubView(MakeFourCC("name")));
        if (!field) return Press("okay")(window); // the roster again: the click opened no dialog
        dialogShown = true;
        EXPECT_EQ(field->GetText(), renamed->fName) << "the dialog offers the ship's name";
        // A click into the field, the old name rubbed out from its end, the new one typed, OK.
        uint32_t delay = 1;
        QueueClickAt(Centre(field), delay);
        os::headless::QueueKey(os::NowMs() + (delay += 40), os::VK_END);
        for (size_t i = 0; i < renamed->fName.size(); ++i) os::headless::QueueChar(os::NowMs() + (delay += 5), 8);
        os::headless::QueueText(os::NowMs() + (delay += 20), "Resolute");
        QueueClickAt(Centre(window->FindSubView(MakeFourCC("okay"))), delay + 40);
        return true;
    });
    fAnswers.push_back([&](TWindow* window) {
        const std::vector<TShipView*> roster = rows(window);
        if (!roster.empty()) shown = ShipTitle(*roster.front()->fShip);
        return Press("okay")(window);
    });
    const Point marker = OceanPointOf(home->fMarkerTile);
    EXPECT_EQ(CursorAt(marker), MapCursor(1011)) << "the chosen fleet's marker offers its roster";
    ClickPoint(marker);
    Run(1200);
    EXPECT_EQ(lines, 2) << "the roster shows the fleet's two frigates";
    EXPECT_TRUE(dialogShown) << "a click on the ship's name opens the rename dialog";
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->fName, "Resolute");
    EXPECT_TRUE(Says(shown, "Resolute")) << "the roster shows the new name: " << shown;
    EXPECT_TRUE(gModalWindows.empty());
    fAnswers.clear();

    // Its own sea zone: a patrol, listed with its marker; key N dissolves every fleet of the power.
    TTaskForce* fleet = gOcean->fSelectedTaskForce;
    ASSERT_NE(fleet, nullptr);
    ASSERT_TRUE(OrderFleetAt(OrderTileIn(home), 12));
    EXPECT_EQ(fleet->fMission, kMissionPatrol);
    PressKey('N');
    EXPECT_FALSE(gNavyMgr->IsListed(fleet));
    for (TShip* s = gFirstShip; s; s = s->fNext)
        if (s->fOwner == power) EXPECT_TRUE(s->fTaskForce == nullptr || s->fTaskForce == gOcean->fSelectedTaskForce);
    EXPECT_TRUE(Says(InfoBarText(), "dissolved")) << InfoBarText();
}

TEST_F(EndToEndOrdersTest, ABlockadeIsSetAndAnArmyEmbarksForAnInvasionThatLands)
{
    const int16_t power = StartScenarioWithFleet();
    ASSERT_GE(power, 0);
    TZone* home = FleetZone(power);
    ASSERT_NE(home, nullptr);
    // The minor nation whose port opens onto the fleet's waters, and its province on those waters.
    TZone* port = nullptr;
    for (TZone* z : home->fNeighbours)
        if (z->IsPortZone() && z->fCode >= kNumGreatPowers && !z->fNeighbours.empty() && z->fNeighbours.front() == home)
            port = z;
    ASSERT_NE(port, nullptr);
    const int32_t enemy = port->fCode;
    int32_t target = -1;
    for (int16_t p : home->fCoastalProvinces)
        if (gMapMgr->GetProvinceRuler(p) == enemy) target = p;
    ASSERT_GE(target, 0);
    // The army that embarks: a province of the power with an open port and marching units, not beside the
    // target.
    int32_t from = -1;
    for (int32_t p = 0; p < kNumProvinces && from < 0; ++p)
        if (gMapMgr->GetProvinceRuler(p) == power && gMapMgr->ProvinceHasOpenPort(p) && Marching(power, p) > 0 &&
            !gMapMgr->AreProvincesAdjacent(p, target))
            from = p;
    ASSERT_GE(from, 0);

    // Before the war the province cannot be invaded, and the click says why.
    ASSERT_NE(ChooseFleet(home), nullptr);
    auto coast = [&] {
        return FindOnFleetsMap([&](int32_t tile) {
            return GetTileProvince(tile) == target && ClassifyNavyClick(tile, 0) == 0 && ClassifyArmyClick(tile, 2) == 0;
        });
    };
    ClickPoint(OceanPointOf(coast()));
    EXPECT_TRUE(Says(InfoBarText(), "No war")) << InfoBarText();

    ASSERT_TRUE(ProposeOnDiplomacyMap(power, "scr4", enemy));
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gDiplomacyMgr->AtWarBeforeThisTurn(power, int16_t(enemy)));

    // One frigate blockades the port; the other stands off the province to land the army.
    TTaskForce* blockade = ChooseFleet(home);
    ASSERT_NE(blockade, nullptr);
    ASSERT_TRUE(LeaveOneShipBehind(1));
    const int32_t portTile = FindOnFleetsMap([&](int32_t tile) {
        return GetZoneOfTile(tile) == port && ClassifyNavyClick(tile, 0) == 0 && GetOrderCodeForTile(tile, 0) == 14;
    });
    ASSERT_TRUE(OrderFleetAt(portTile, 14));
    EXPECT_EQ(blockade->fMission, kMissionBlockade);
    EXPECT_EQ(blockade->fTargetZone, port);
    TTaskForce* invasion = gOcean->fSelectedTaskForce;
    if (!invasion || invasion->fZone != home) invasion = ChooseFleet(home);
    ASSERT_NE(invasion, nullptr);
    ASSERT_TRUE(OrderFleetAt(coast(), 16));
    EXPECT_EQ(invasion->fMission, kMissionInvade);
    // As a sail order's: told while the fleets' map stays in front.
    if (!MapFrame()->fDetailedShown) EXPECT_TRUE(Says(InfoBarText(), "for a landing")) << InfoBarText();
    else EXPECT_FALSE(Says(InfoBarText(), "for a landing")) << InfoBarText();
    ASSERT_TRUE(EndTurn());
    EXPECT_NE(gNavyMgr->fInvasionMask[size_t(target)] & (1u << power), 0u) << "the fleet stood off the coast";

    // The army's province chosen and the enemy province clicked with the fleet there: the attack from the
    // sea. The army stands on guard since the first turn: key A sends it back to waiting for orders.
    if (!gArmyMgr->ProvinceHasIdleMobileUnit(from)) PressKey('A');
    ASSERT_TRUE(gArmyMgr->ProvinceHasIdleMobileUnit(from));
    ASSERT_TRUE(MarchArmy(from, target)) << "the attack from the sea was taken: the army embarked";

    // The turn's end: the fleet carries the army over and it lands, taking the province or fighting there.
    ASSERT_TRUE(EndTurn());
    bool fought = false; // a battle there, or the province taken without one
    for (const BattleReportRec& report : gArmyMgr->fReports)
        fought = fought || ((report.fKind == 0 || report.fKind == 4) && report.fPlace == target &&
                            report.fSideCountry[size_t(report.fAttackingSide & 1)] == power);
    const bool taken = gMapMgr->GetProvinceRuler(target) == power && Marching(power, target) > 0;
    EXPECT_TRUE(fought || taken) << "the invasion landed: a battle in the province, or the province taken";
}

// Every text the map's information bar takes from its lists (the armies' clicks, the fleets' orders, the
// civilians' jobs, and why each is refused) stands whole in the bar and in a legible type, filled with the
// longest names the data set makes, and so does the longest of the scenario's own sea zones and provinces.
TEST_F(EndToEndOrdersTest, EveryMapTextFitsTheInformationBarWithTheLongestNames)
{
    ASSERT_GE(StartScenarioWithFleet(), 0);
    ASSERT_NE(gInfoBar, nullptr);
    tools::LongestNames names = tools::FindLongestNames();
    ASSERT_FALSE(names.fProvince.empty());
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        std::string name;
        zone->GetNameInText(name); // as the sentences take it, with its article
        if (name.size() > names.fSeaInText.size()) names.fSeaInText = name;
    }
    const std::vector<std::string> texts = tools::BarTextsOfScreen(kScreenMainMap, names);
    ASSERT_GE(texts.size(), 60u) << "the armies', fleets' and civilians' texts";
    size_t kept = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        gInfoBar->ShowText(text);
        EXPECT_TRUE(gInfoBar->fWhole);
        EXPECT_LE(gInfoBar->GetTextHeight(), gInfoBar->fSize.v);
        EXPECT_GE(GetFontForStyle(gInfoBar->fTextStyle).Height(), 10) << "a legible line";
        // A person's look at the longest (the frames of the art data set are kept with TV_KEEP_FRAMES).
        if (gInfoBar->fCompact && kept < 6 && std::getenv("TV_KEEP_FRAMES")) {
            Run(30);
            KeepFrameNow(("map-bar-" + std::to_string(kept++)).c_str());
        }
    }
}
