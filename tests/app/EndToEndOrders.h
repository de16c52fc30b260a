// The orders a person gives on the map screens, played by clicks at the frame's own coordinates on the
// headless back end: a new world at the Normal level started from the start menu, then the armies, fleets,
// civilians, the battle screen, diplomacy and the turn's end, each checked by what the game did and by what
// the screen told the person (the cursor over a tile, the information bar, a message).
//
// Every test of the suite shares this fixture; the helpers of each kind of order stand in its own section.
#pragma once

#include "EndToEndScript.h"
#include "app/CivScreenHooks.h"
#include "framework/UPlacards.h"
#include "framework/UTextWidgets.h"
#include "military/UNavy.h"
#include "military/UTacPlayer.h"
#include "military/UTacViews.h"
#include "oslayer/WindowSurface.h"
#include "screens/map/UOceanDialog.h"
#include "screens/map/UOceanViews.h"
#include "screens/map/UWorldView.h"
#include "screens/shell/ScenarioChooser.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class EndToEndOrdersTest : public EndToEndScript {
protected:
    // A world of the seed text at Normal (level 2), the power beside a minor nation taken, the capital
    // placed by a click, the first turn's map waiting for orders: the power played, or -1.
    int16_t StartAtNormal(const std::string& seed = "Harrowgate") { return StartAtLevel(2, seed); }
    // The same at the level given; below Normal the capital is founded for the person.
    int16_t StartAtLevel(int32_t level, const std::string& seed = "Harrowgate")
    {
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(seed, power, level)) return -1;
        if ((level >= 2 && PlaceCapital(power) < 0) || !PlayOnToMap()) return -1;
        return power;
    }

    // The text the information bar shows now ("" when there is no bar).
    static std::string InfoBarText() { return gInfoBar ? gInfoBar->GetText() : std::string(); }

    // ---- Armies ----

    // The pointer moved onto the point, as a person moves the mouse; the window then shows its cursor.
    void Hover(Point global)
    {
        os::headless::QueueMouseMove(os::NowMs() + 1, global.h, global.v);
        Run(100);
    }
    // The map view of the map screen shown, or null.
    static TMapDialog* ArmyMap()
    {
        TMapUberPicture* frame = MapFrame();
        return frame ? frame->fMapView : nullptr;
    }
    // A point of the map view where a click has the armies' code (in the map's order of offers: the codes
    // without a selection first) and `also` holds for the tile; (-1, -1) when none is in view.
    template <typename Also> static Point PointOfCode(int32_t code, Also also)
    {
        TMapDialog* map = ArmyMap();
        if (!map || !gArmyMgr) return Point{-1, -1};
        return FindOnMap(map, [&](int32_t tile, int32_t q) {
            return gArmyMgr->DescribeClick(tile, q).fCode == code && also(tile);
        });
    }
    static Point PointOfCode(int32_t code)
    {
        return PointOfCode(code, [](int32_t) { return true; });
    }
    // The province's army selected by a click on its capital tile (the map centred on it first, as the
    // province's name in the roster or a scroll would bring it); true when it is the selection then.
    bool SelectArmy(int32_t province)
    {
        TMapUberPicture* frame = MapFrame();
        if (!frame || !gMapMgr) return Fail("no map");
        frame->CenterOnTile(gMapMgr->GetProvince(province)->fCapitalTile);
        Run(100);
        const Point at = PointOfCode(2, [&](int32_t tile) { return gMapMgr->GetTile(tile)->fProvince == province; });
        if (at.h < 0) return Fail("the army's capital is not in view");
        ClickPoint(at);
        return gArmyMgr->fSelectedProvince == province ? true : Fail("the click did not select the army");
    }
    // A world at Normal with its front toward a minor nation chosen (ChooseFront) and the army of the front's
    // own province selected; true when all went so.
    bool StartWithTheFrontsArmySelected(Front& front)
    {
        const int16_t power = StartAtNormal();
        if (power < 0) return Fail("the game did not start");
        front = ChooseFront(power);
        if (front.fFrom < 0) return Fail("the power borders no minor nation");
        return SelectArmy(front.fFrom);
    }
    // At war with the neighbouring minor nation of the front since the turn before: war declared on the
    // diplomacy screen, the turn ended.
    bool AtWarOnTheFront(int16_t power, Front& front)
    {
        front = ChooseFront(power);
        if (front.fEnemy < 0) return Fail("the power borders no minor nation");
        if (!ProposeOnDiplomacyMap(power, "scr4", front.fEnemy) || !BackToMap() || !EndTurn()) return false;
        return gDiplomacyMgr->AtWarBeforeThisTurn(power, front.fEnemy) ? true : Fail("no war after the turn");
    }
    // A point of the province where a click has the code (the map centred on its capital when none is in
    // view), or (-1, -1).
    Point PointInProvince(int32_t code, int32_t province)
    {
        auto inProvince = [&](int32_t tile) { return gMapMgr->GetTile(tile)->fProvince == province; };
        Point at = PointOfCode(code, inProvince);
        if (at.h < 0) {
            MapFrame()->CenterOnTile(gMapMgr->GetProvince(province)->fCapitalTile);
            Run(100);
            at = PointOfCode(code, inProvince);
        }
        return at;
    }
    // How many units of the province are ordered to march into the other.
    static int32_t OrderedTo(int32_t from, int32_t to)
    {
        int32_t n = 0;
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(from))
            n += unit->fOrder == kOrderMove && unit->fTarget == to;
        return n;
    }
    // The cursor the window shows for a map cursor id (0: the arrow; 1008 refused ... 1016 sail into port).
    static os::CursorHandle MapCursor(int32_t id)
    {
        return id == 0 ? os::CursorHandle(0) : gViewMgr->GetCursor(id - kFirstMapCursor + kFirstCursorId);
    }

    // The intelligence estimate's window as it came up: each text pane's words and whether it is shown.
    struct IntelligenceWindow {
        int32_t fWindows = 0;
        std::map<std::string, std::string> fText;
        std::map<std::string, bool> fShown;
    };
    // The next intelligence estimate's window read and closed by its OK, its frame kept as `keepAs` when
    // given; the windows before it are answered as a person does.
    void ReadIntelligenceWindow(IntelligenceWindow& seen, const char* keepAs = nullptr)
    {
        fAnswers.push_back([this, &seen, keepAs](TWindow* window) {
            if (!window->FindSubView(MakeFourCC("gpee")) || !window->FindSubView(MakeFourCC("adam"))) {
                ReadIntelligenceWindow(seen, keepAs);
                return AnswerAsAPerson(window);
            }
            ++seen.fWindows;
            for (const char* id : {"titl", "lab1", "gpee", "lab2", "zone", "lab3", "ship", "lab4", "adam"})
                if (auto* text = dynamic_cast<TStaticText*>(window->FindSubView(Four(id)))) {
                    seen.fText[id] = text->GetText();
                    seen.fShown[id] = text->fShown && Shown(text);
                }
            if (keepAs) KeepFrameNow(keepAs);
            return ClickButtonOf(window, "okay");
        });
    }

    // ---- Fleets ----

    // A new world at Normal gives the person no warship, and a frigate wants arms a new power has none of:
    // the fleets are played on the data set's scenario, as the great power that starts with two frigates
    // at sea (Westmark), picked on the scenario chooser's map. The power, or -1.
    int16_t StartScenarioWithFleet()
    {
        if (!StartWatched()) return -1;
        TScenarioChooser* chooser = ChooseTheFirstScenario();
        if (!chooser) return -1;
        constexpr int16_t kFleetPower = 0;
        ClickPoint(PreviewPointOf(chooser->FindSubView(MakeFourCC("pmap")), kFleetPower));
        if (!StartTheChosenScenario()) return -1;
        return gSimMgr->GetCurrentPower() == kFleetPower ? kFleetPower : int16_t(-1);
    }
    // The sea zone of the power's first warship, or null.
    static TZone* FleetZone(int16_t power)
    {
        for (TShip* s = gFirstShip; s; s = s->fNext)
            if (s->fOwner == power) return s->fZone;
        return nullptr;
    }
    // The same with the power's fleet chosen in its sea zone: the fleet, or null; the power in `power`, the
    // zone in `home`.
    TTaskForce* StartScenarioWithFleetChosen(int16_t& power, TZone*& home)
    {
        power = StartScenarioWithFleet();
        if (power < 0) return nullptr;
        home = FleetZone(power);
        if (!home) {
            Fail("the power has no warship");
            return nullptr;
        }
        return ChooseFleet(home);
    }
    // The first zone beside the zone that is open sea (no port's), or null.
    static TZone* OpenSeaBeside(const TZone* zone)
    {
        for (TZone* z : zone->fNeighbours)
            if (!z->IsPortZone()) return z;
        return nullptr;
    }

    // The fleets' map in place of the detailed one, by the magnifying glass.
    bool ShowFleetsMap()
    {
        TMapUberPicture* frame = MapFrame();
        if (!frame) return Fail("no map");
        if (frame->fDetailedShown && !ClickPane("ZmOt")) return Fail("the map has no magnifying glass");
        return !frame->fDetailedShown || Fail("the magnifying glass did not show the fleets' map");
    }
    // The middle of the tile's cell on the fleets' map (window coordinates), the map scrolled to it first
    // when it lies outside; (-1, -1) when the point does not answer for the tile.
    static Point OceanPointOf(int32_t tile)
    {
        TOceanDialog* ocean = MapFrame() ? MapFrame()->fOceanView : nullptr;
        if (!ocean) return Point{-1, -1};
        auto point = [&] {
            int32_t x = 0, y = 0;
            ocean->TileToViewPoint(tile, Point{}, y, x, 1);
            const Point local{x + 8, y + 8};
            int32_t column = 0, row = 0, quadrant = 0;
            ocean->PointToTile(local, column, row, quadrant);
            const bool inside = local.h >= 0 && local.v >= 0 && local.h < ocean->fSize.h && local.v < ocean->fSize.v;
            return inside && MakeTileIndex(column, row) == tile ? ocean->LocalToGlobal(local.h, local.v) : Point{-1, -1};
        };
        if (point().h < 0) ocean->CenterOnTile(tile);
        return point();
    }
    // The first tile of the fleets' map, from the middle of the view outwards, where `wanted` holds.
    template <typename Wanted> static int32_t FindOnFleetsMap(Wanted wanted)
    {
        TOceanDialog* ocean = MapFrame() ? MapFrame()->fOceanView : nullptr;
        const int32_t centre = ocean ? ocean->GetCenterTile() : -1;
        int32_t best = -1, bestDistance = INT32_MAX;
        for (int32_t tile = 0; ocean && tile < kNumTiles; ++tile) {
            if (!ocean->IsTileVisible(tile) || !wanted(tile)) continue;
            const int32_t d = std::abs(tile % kMapColumns - centre % kMapColumns) + std::abs(tile / kMapColumns - centre / kMapColumns);
            if (d < bestDistance) bestDistance = d, best = tile;
        }
        return best;
    }
    // The pointer moved to the point: the cursor the window shows there.
    os::CursorHandle CursorAt(Point at)
    {
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(60);
        return os::CurrentWindowCursor();
    }
    // A tile of the zone on the fleets' map where a click gives the chosen fleet an order, or -1.
    static int32_t OrderTileIn(const TZone* zone)
    {
        return FindOnFleetsMap(
            [&](int32_t tile) { return GetZoneOfTile(tile) == zone && ClassifyNavyClick(tile, 0) == 0; });
    }

    // A click on the zone's fleet marker chooses the fleet there; the task force chosen, or null.
    TTaskForce* ChooseFleet(TZone* zone)
    {
        if (!ShowFleetsMap()) return nullptr;
        const Point at = OceanPointOf(zone->fMarkerTile);
        if (at.h < 0) return Fail("the fleet's marker is not on the fleets' map"), nullptr;
        EXPECT_EQ(CursorAt(at), MapCursor(1009)) << "the pointer over a fleet offers to choose it";
        ClickPoint(at);
        TTaskForce* chosen = gOcean ? gOcean->fSelectedTaskForce : nullptr;
        if (!chosen || chosen->fZone != zone) return Fail("the click on the marker did not choose the fleet"), nullptr;
        return chosen;
    }
    // The navy toolbar's counter of a ship category, a click on its lower half: one ship fewer goes.
    bool LeaveOneShipBehind(int32_t category)
    {
        const char id[5] = {'c', 'l', 's', char('0' + category), 0};
        auto* cluster = dynamic_cast<TShipFractionCluster*>(Main() ? Main()->FindSubView(Four(id)) : nullptr);
        if (!cluster || !cluster->fCounter || !Shown(cluster->fCounter)) return Fail("no counter of the category on the navy toolbar");
        const int16_t before = cluster->fSelected;
        const Rect at = cluster->fCounter->GetGlobalFrame();
        ClickPoint(Point{(at.left + at.right) / 2, at.bottom - 3});
        return cluster->fSelected == before - 1 || Fail("the counter did not go down");
    }
    // A click on the tile of the fleets' map where the chosen fleet's order is `code` (12 patrol ... 16
    // invade), after the cursor there was checked. True when the click gave the order.
    bool OrderFleetAt(int32_t tile, int32_t code)
    {
        const Point at = OceanPointOf(tile);
        if (at.h < 0) return Fail("the tile is not on the fleets' map");
        EXPECT_EQ(CursorAt(at), MapCursor(kNavyCursorTable[size_t(code)])) << "the cursor offers the order " << code;
        TTaskForce* t = gOcean ? gOcean->fSelectedTaskForce : nullptr;
        ClickPoint(at);
        return (t && gNavyMgr->IsListed(t)) || Fail("the click gave no order");
    }

    // ---- Civilians ----

    // A person at the screens answers the civilians' dialogs and reads their messages, as under a window
    // (headless, the game's absent player answers them otherwise); put back when the test ends.
    struct CivilianScreens {
        bool fShown = false;
        void Show()
        {
            InstallCivScreenHooks(&ViewMgrCivScreenHooks());
            fShown = true;
        }
        ~CivilianScreens()
        {
            if (fShown) InstallCivScreenHooks(nullptr);
        }
    };
    CivilianScreens fCivilianScreens;

    // A new world at the level (Normal unless given) whose civilians' screens a person answers: the power
    // played, or -1.
    int16_t StartWithCivilians(int32_t level = 2)
    {
        const int16_t power = StartAtLevel(level);
        if (power >= 0) fCivilianScreens.Show();
        return power;
    }
    // The same, and the power's first civilian of the kind picked: that civilian, or null.
    TCivUnit* StartWithCivilianPicked(int kind, int16_t& power, int32_t level = 2)
    {
        power = StartWithCivilians(level);
        TCivUnit* unit = power >= 0 ? Civilian(power, kind) : nullptr;
        return unit && PickCivilian(unit) ? unit : nullptr;
    }
    // The great power's first civilian of the kind, or null.
    static TCivUnit* Civilian(int16_t power, int kind)
    {
        for (TCivUnit* unit : gGreatPowers[size_t(power)]->fCivilians)
            if (unit->fKind == kind) return unit;
        return nullptr;
    }
    static TMapDialog* MapView() { return MapFrame() ? MapFrame()->fMapView : nullptr; }
    // A point inside the tile's lower left quarter on the map, the map centred on the tile first when it lies
    // beyond the view (as a scroll would bring it).
    Point TilePoint(int32_t tile)
    {
        if (PointOfTile(MapView(), tile, kQuadrantLowerLeft).h < 0) {
            MapFrame()->CenterOnTile(tile);
            Run(100);
        }
        return PointOfTile(MapView(), tile, kQuadrantLowerLeft);
    }
    // The pointer rests on the tile: the information bar's text then.
    std::string HoverText(int32_t tile)
    {
        const Point at = TilePoint(tile);
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(100);
        return InfoBarText();
    }
    void ClickTile(int32_t tile) { ClickPoint(TilePoint(tile)); }
    // The civilian picked as a person picks it: the civilian toolbar's "later" button passes over the idle
    // civilians before it (a civilian on a capital cannot be clicked: the province's army answers there),
    // else a click on its tile.
    bool PickCivilian(TCivUnit* unit)
    {
        for (int32_t press = 0; press < 8 && gCivMgr->CurrentUnit() && gCivMgr->CurrentUnit() != unit;
             ++press) {
            TView* toolbar = Main() ? Main()->FindSubView(MakeFourCC("uciv")) : nullptr;
            TView* later = toolbar ? toolbar->FindSubView(MakeFourCC("latr")) : nullptr;
            if (!later) break;
            ClickPoint(Centre(later));
        }
        if (gCivMgr->CurrentUnit() != unit) ClickTile(unit->fLocation);
        return gCivMgr->CurrentUnit() == unit;
    }
    // The first tile (by index) where `wanted` holds and a click on the map would give one of the codes;
    // capitals aside, where a click reaches the province's army first. -1 when there is none.
    template <typename Wanted> static int32_t TileWithClick(std::initializer_list<int> codes, Wanted wanted)
    {
        for (int32_t tile = 0; tile < kNumTiles; ++tile) {
            const TileRec& t = gMapMgr->fTiles[size_t(tile)];
            if ((t.fFlags & (kTileNationalCapital | kTileProvinceCapital)) || !wanted(tile)) continue;
            for (int code : codes)
                if (gCivMgr->ClassifyClick(tile, kQuadrantLowerLeft) == code) return tile;
        }
        return -1;
    }
    // The same with the engineer picked on its capital, and a tile beside the capital where a click lays a
    // railway: the engineer, or null when either is missing.
    TCivUnit* StartWithEngineerBesideRail(int16_t& power, int32_t& next)
    {
        TCivUnit* engineer = StartWithCivilianPicked(kCivEngineer, power);
        next = engineer ? RailTileBeside(engineer->fLocation) : -1;
        return next >= 0 ? engineer : nullptr;
    }
    // A tile beside the given one where a click would lay a railway, or -1.
    static int32_t RailTileBeside(int32_t tile)
    {
        return TileWithClick({kClickRailEastWest, kClickRailNorthEast, kClickRailSouthEast},
                             [tile](int32_t other) { return AreNeighbours(tile, other); });
    }
    static int32_t TileWithClick(std::initializer_list<int> codes)
    {
        return TileWithClick(codes, [](int32_t) { return true; });
    }
    static bool AreNeighbours(int32_t a, int32_t b)
    {
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(a, around);
        return std::find(std::begin(around), std::end(around), b) != std::end(around);
    }
    // The worker develops the tile by a click: picked first, the information bar says `offer` over the tile,
    // the click orders the job and pays its cost, and three turns later the slot the worker develops is one
    // level higher.
    // A click on a busy civilian's tile, its report answered by the button: the dialogs the click showed.
    size_t AnswerCivilianReport(int32_t tile, std::string_view button)
    {
        fAnswers.push_back(Press(button));
        fSeen.fDialogs.clear();
        ClickTile(tile);
        Run(300);
        return fSeen.fDialogs.size();
    }
    void DevelopByClick(int16_t power, TCivUnit* worker, int32_t tile, const std::string& offer)
    {
        ASSERT_TRUE(PickCivilian(worker));
        const bool mineral = TCivMgr::DevelopsMineralLevel(worker->fKind);
        const int32_t cost = TCivMgr::DevelopCost(tile, mineral);
        EXPECT_EQ(HoverText(tile), offer);
        const int32_t before = gGreatPowers[size_t(power)]->fTreasury;
        const int32_t level = gMapMgr->GetResourceLevel(tile, mineral);
        ClickTile(tile);
        EXPECT_EQ(worker->fOrder, kCivDevelop);
        EXPECT_EQ(before - gGreatPowers[size_t(power)]->fTreasury, cost);
        // A click on the worker at its job shows its report; OK leaves the job going.
        EXPECT_EQ(AnswerCivilianReport(tile, "okay"), 1u) << "the civilian's report";
        EXPECT_EQ(worker->fOrder, kCivDevelop);
        for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(EndTurn());
        EXPECT_EQ(gMapMgr->GetResourceLevel(tile, mineral), level + 1) << "the tile is developed";
    }
    // The shade on the screen in the middle of the tile's square: of the pixels of one parity of the
    // checkerboard (the fuller one), the share in percent that are palette index 255.
    int32_t ShadePercent(int32_t tile)
    {
        const Point at = TilePoint(tile);
        Run(100);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        int32_t inParity[2] = {0, 0}, total = 0;
        for (int32_t y = at.v - 40; y < at.v - 8; ++y)
            for (int32_t x = at.h; x < at.h + 32; ++x, ++total)
                inParity[(x + y) & 1] += frame[size_t(y) * os::kFrameWidth + size_t(x)] == 255;
        return std::max(inParity[0], inParity[1]) * 200 / total;
    }
    // The text of the next message box whose text holds `needle` (the other windows on the way are read
    // and closed as a person does), once the loop has shown it; its frame kept as `keepAs` when given.
    void ReadMessageHolding(const std::string& needle, std::string& text, const char* keepAs = nullptr)
    {
        fAnswers.push_back([this, needle, &text, keepAs](TWindow* window) {
            return ReadOrPass(window, needle, text, keepAs);
        });
    }
    bool ReadOrPass(TWindow* window, const std::string& needle, std::string& text, const char* keepAs)
    {
        auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")));
        if (info && info->GetText().find(needle) != std::string::npos) {
            text = info->GetText();
            if (keepAs) KeepFrameNow(keepAs);
        } else {
            ReadMessageHolding(needle, text, keepAs);
        }
        return AnswerAsAPerson(window);
    }
    // The frame as it stands, kept as NAME.bmp in the folder TV_KEEP_FRAMES names (also inside a modal
    // window's loop, where the test's own loop cannot run).
    static void KeepFrameNow(const char* name)
    {
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/" + name + ".bmp");
        }
    }

    // ---- The turn's end ----

    // The composed frame's pixels inside the view's frame on the screen, row by row, once what waits to be
    // drawn is drawn.
    std::vector<uint8_t> FramePixelsOf(TView* view)
    {
        Run(100);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        const Rect at = view->GetGlobalFrame();
        std::vector<uint8_t> pixels;
        for (int32_t y = std::max(0, int32_t(at.top)); y < std::min(int32_t(os::kFrameHeight), int32_t(at.bottom)); ++y)
            for (int32_t x = std::max(0, int32_t(at.left)); x < std::min(int32_t(os::kFrameWidth), int32_t(at.right)); ++x)
                pixels.push_back(frame[size_t(y) * os::kFrameWidth + size_t(x)]);
        return pixels;
    }
    // The text of the message window on top, read, then its OK pressed; the texts read, in order.
    ModalAnswer ReadAndPressOK(std::vector<std::string>& read)
    {
        return [&read](TWindow* window) {
            auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")));
            TView* ok = window->FindSubView(MakeFourCC("okay"));
            if (!info || !ok) return false;
            read.push_back(info->fText);
            QueueClickAt(Centre(ok));
            return true;
        };
    }
    // The pointer moved to the point and left there a while.
    void PointAt(Point global)
    {
        os::headless::QueueMouseMove(os::NowMs() + 1, global.h, global.v);
        Run(100);
    }
    // Item n (counted from 0) of a string list, its placeholders filled with the arguments.
    static std::string ListText(int32_t list, int32_t index, std::initializer_list<std::string_view> args = {})
    {
        std::string item, text;
        gSimMgr->GetListString(list, index, item);
        FormatText(text, item, args);
        return text;
    }
    // Ends the turn by a click on the map's end-turn bar while the advisers warn, each warning read and
    // answered OK: the texts read. Checks that the map is back in the same turn with the bar drawn as it was
    // before the click (not the empty plate under it) and its help in the information bar, and that one more
    // click on the bar ends the turn.
    std::vector<std::string> EndTurnPastWarnings()
    {
        std::vector<std::string> read;
        TMapUberPicture* frame = MapFrame();
        TView* bar = frame ? frame->FindSubView(MakeFourCC("DONE")) : nullptr;
        if (!bar || !AtMap()) return Fail("no end-turn bar on the map"), read;
        const std::vector<uint8_t> drawn = FramePixelsOf(bar);
        bar->SetShown(false, true);
        const std::vector<uint8_t> plate = FramePixelsOf(bar);
        bar->SetShown(true, true);
        EXPECT_NE(drawn, plate) << "the bar is drawn over the toolbar's plate";

        fAnswers.clear();
        for (int i = 0; i < 8; ++i) fAnswers.push_back(ReadAndPressOK(read));
        const int32_t turn = gSimMgr->GetTurn();
        ClickPoint(Centre(bar));
        RunUntil([&] { return !read.empty() && gModalWindows.empty() && AtMap(); }, 200);
        Run(300);
        fAnswers.clear();
        EXPECT_FALSE(read.empty()) << "an adviser warned";
        EXPECT_EQ(gSimMgr->GetTurn(), turn) << "the turn waits after the warnings";
        EXPECT_TRUE(AtMap());
        EXPECT_TRUE(bar->fShown && Shown(bar));
        EXPECT_EQ(FramePixelsOf(bar), drawn) << "the bar's pane after the warnings is the bar drawn before them";
        Keep("EndTurnBarAfterWarnings");
        PointAt(Centre(bar));
        EXPECT_FALSE(InfoBarText().empty());
        EXPECT_EQ(InfoBarText(), ListText(10094, 0)) << "the bar's help";

        ClickPoint(Centre(bar));
        RunUntil([&] { return gSimMgr->GetTurn() != turn || !AtMap(); }, 100);
        EXPECT_FALSE(gSimMgr->GetTurn() == turn && AtMap()) << "one click on the bar ended the turn";
        EXPECT_TRUE(PlayOnToMap());
        EXPECT_EQ(gSimMgr->GetTurn(), turn + 1);
        return read;
    }

    // ---- The battle screen ----

    // The person's land battle: the start picture answered with Cancel (the person commands the battle),
    // the end picture's texts read and closed with OK, every other window as a person answers it. The
    // answer stays first among the script's answers until the end picture was closed.
    struct BattleSeen {
        int32_t fStartPictures = 0;
        int32_t fEndPictures = 0;
        std::string fEndTitle;
        std::string fEndPlace;
    };
    ModalAnswer CommandTheBattle()
    {
        return [this](TWindow* window) {
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            if (dynamic_cast<TTacticalHolaPicture*>(dialog)) {
                ++fBattleSeen.fStartPictures;
                fAnswers.push_front(CommandTheBattle());
                return ClickButtonOf(window, "cncl");
            }
            if (dynamic_cast<TTacticalAdiosPicture*>(dialog)) {
                ++fBattleSeen.fEndPictures;
                if (auto* title = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl"))))
                    fBattleSeen.fEndTitle = title->fText;
                if (auto* place = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("loca"))))
                    fBattleSeen.fEndPlace = place->fText;
                return ClickButtonOf(window, "okay");
            }
            fAnswers.push_front(CommandTheBattle());
            return AnswerAsAPerson(window);
        };
    }
    // The preference for battles fought on screen, switched on by its box on the game menu's preferences.
    bool FightBattlesOnScreen()
    {
        fAnswers.push_back(Press("pref"));
        if (!ClickPane("Flag")) return Fail("the toolbar has no flag");
        if (!RunUntil([] { return Main() && Main()->FindSubView(MakeFourCC("opte")); }))
            return Fail("no preferences screen");
        Run(100);
        if (gSimMgr->fOptions[0] == 0 && !ClickPane("opte")) return Fail("no box for battles on screen");
        if (!ClickPane("okay")) return Fail("no OK on the preferences");
        if (!PlayOnToMap()) return false;
        return gSimMgr->fOptions[0] != 0 || Fail("battles on screen did not stay on");
    }
    static TTacArmyView* BattleView()
    {
        return gViewMgr->fCurrentScreen == kScreenBattle
                   ? dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")))
                   : nullptr;
    }
    // The point at the middle of the hex as the field shows it now (window coordinates), or (-1, -1) when
    // the hex is not wholly in view.
    static Point PointOfHex(int32_t hex)
    {
        TTacArmyView* view = BattleView();
        if (!view) return Point{-1, -1};
        const Rect r = view->GetHexRect(hex);
        if (r.left < 0 || r.top < 0 || r.right > view->fSize.h || r.bottom > view->fSize.v) return Point{-1, -1};
        const Rect g = view->GetGlobalFrame();
        return Point{g.left + (r.left + r.right) / 2, g.top + (r.top + r.bottom) / 2};
    }
    // The pointer moved over the hex (true when it is in view).
    bool PointAtHex(int32_t hex)
    {
        const Point at = PointOfHex(hex);
        if (at.h < 0) return false;
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(60);
        return true;
    }
    bool ClickHex(int32_t hex)
    {
        const Point at = PointOfHex(hex);
        if (at.h < 0) return false;
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(30);
        ClickPoint(at);
        return true;
    }
    // The hexes in view where a click of the person does `action` now.
    static std::vector<int32_t> HexesWhere(int32_t action)
    {
        std::vector<int32_t> hexes;
        const TTacticalBattle* battle = gTacticalBattle;
        for (int32_t hex = 0; battle && hex < battle->fHexCount; ++hex)
            if (PointOfHex(hex).h >= 0 && battle->GetClickAction(hex) == action) hexes.push_back(hex);
        return hexes;
    }
    // The person's side of the battle (null when the person fights none).
    static TTacticalPlayer* PersonsSide()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        for (TTacticalPlayer* side : battle ? battle->fSides : std::array<TTacticalPlayer*, 2>{})
            if (side && side->fPerson && side->IsLocal()) return side;
        return nullptr;
    }
    // True while the battle waits for the person's order to the current unit.
    static bool PersonsTurn()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        const TTacticalPlayer* person = PersonsSide();
        TTacArmyView* view = BattleView();
        return battle && person && view && view->fInputEnabled && battle->fOutcome == kTacUndecided &&
               battle->fFighting && !person->fAutomatic && battle->fCurrentUnit &&
               battle->fSides[size_t(battle->fCurrentUnit->fSide & 1)] == person;
    }
    // Each unit of the person's side deployed by a click on a free hex of its zone; the units placed.
    int32_t DeployByClicks()
    {
        int32_t placed = 0;
        for (int32_t i = 0; i < 40 && gTacticalBattle && !gTacticalBattle->fFighting; ++i) {
            TTacticalUnit* unit = gTacticalBattle->fCurrentUnit;
            const std::vector<int32_t> free = HexesWhere(kTacClickDeploy);
            if (!unit || free.empty()) {
                Run(100);
                continue;
            }
            // Spread over the zone: every third free hex from the top.
            const int32_t hex = free[size_t(placed * 3) % free.size()];
            ClickHex(hex);
            if (unit->fHex == hex) ++placed;
        }
        return placed;
    }
    // One order of the person to the current unit: fire at an enemy in range, else move toward the nearest
    // enemy, else end the unit's turn by a click on the unit itself. The click action given and its hex.
    struct BattleOrder {
        int32_t fAction = kTacClickNothing;
        int32_t fHex = -1;
    };
    BattleOrder OrderCurrentUnit()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        const TTacticalUnit* c = battle->fCurrentUnit;
        for (int32_t action : {int32_t(kTacClickFireAdjacent), int32_t(kTacClickFire)}) {
            const std::vector<int32_t> targets = HexesWhere(action);
            if (!targets.empty() && ClickHex(targets.front())) return {action, targets.front()};
        }
        auto nearestEnemy = [&](int32_t hex) {
            int32_t best = 1000;
            for (const TTacticalUnit* e : battle->fUnits)
                if (e->fSide != c->fSide && e->OnField() && battle->IsHex(e->fHex))
                    best = std::min(best, int32_t(HexDistance(hex, e->fHex)));
            return best;
        };
        int32_t to = -1;
        int32_t closest = nearestEnemy(c->fHex);
        for (int32_t hex : HexesWhere(kTacClickMove))
            if (nearestEnemy(hex) < closest) closest = nearestEnemy(hex), to = hex;
        if (to >= 0 && ClickHex(to)) return {kTacClickMove, to};
        const int32_t own = c->fHex;
        if (ClickHex(own)) return {kTacClickEndTurn, own};
        return {};
    }
    // The cursor the window shows for a click action of the field (the battle's cursor ids count from 995).
    static os::CursorHandle CursorOfAction(int32_t action)
    {
        return gViewMgr->GetCursor(kTacClickCursor[size_t(action)] - 995 + kFirstCursorId);
    }

    BattleSeen fBattleSeen;

    // ---- Diplomacy ----

    // The diplomacy screen (key 4) with the panel of the tab shown and, when one is named, the panel's radio
    // button chosen; nullptr when a step failed.
    TDiplomacyMapView* ChooseDiplomacyTool(const char (&tab)[5], std::string_view tool)
    {
        if (gViewMgr->fCurrentScreen != kScreenDiplomacy) PressKey('4', 300);
        auto* map = dynamic_cast<TDiplomacyMapView*>(Main());
        if (!map) return Fail("key 4 did not show the diplomacy screen"), nullptr;
        if (!ClickPane(tab)) return Fail("no tab " + std::string(tab)), nullptr;
        if (!tool.empty() && !ClickPane(Four(tool))) return Fail("no button " + std::string(tool)), nullptr;
        return map;
    }
    // The minor nations in play on their own (not in an empire), in id order.
    static std::vector<int32_t> MinorsOnTheirOwn()
    {
        std::vector<int32_t> minors;
        for (int32_t c = kNumGreatPowers; c < kDipMapCountries; ++c)
            if (gCountries[c] && gSimMgr->IsCountryActive(c) && gCountries[c]->fStatus == kStatusIndependent)
                minors.push_back(c);
        return minors;
    }
};
