// The orders a person gives on the map screens, played by clicks at the frame's own coordinates on the
// headless back end: a new world at the Normal level started from the start menu, then the armies, fleets,
// civilians, the battle screen, diplomacy and the turn's end, each checked by what the game did and by what
// the screen told the person (the cursor over a tile, the information bar, a message).
//
// Every test of the suite shares this fixture; the helpers of each kind of order stand in its own section.
#pragma once

#include "EndToEndScript.h"
#include "framework/UPlacards.h"
#include "framework/UTextWidgets.h"
#include "military/UNavy.h"
#include "screens/map/UOceanDialog.h"
#include "screens/map/UOceanViews.h"
#include "screens/map/UWorldView.h"
#include "screens/shell/ScenarioChooser.h"
#include "world/map/UOcean.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

class EndToEndOrdersTest : public EndToEndScript {
protected:
    // A world of the seed text at Normal (level 2), the power beside a minor nation taken, the capital
    // placed by a click, the first turn's map waiting for orders: the power played, or -1.
    int16_t StartAtNormal(const std::string& seed = "Harrowgate")
    {
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(seed, power, 2)) return -1;
        if (PlaceCapital(power) < 0 || !PlayOnToMap()) return -1;
        return power;
    }

    // The text the information bar shows now ("" when there is no bar).
    static std::string InfoBarText() { return gInfoBar ? gInfoBar->GetText() : std::string(); }

    // ---- Armies ----

    // ---- Fleets ----

    // A new world at Normal gives the person no warship, and a frigate wants arms a new power has none of:
    // the fleets are played on the data set's scenario, as the great power that starts with two frigates
    // at sea (Westmark), picked on the scenario chooser's map. The power, or -1.
    int16_t StartScenarioWithFleet()
    {
        if (!StartWatched()) return -1;
        if (!ClickPane("scen")) return Fail("the start menu has no scenarios button"), -1;
        auto chooser = [] { return dynamic_cast<TScenarioChooser*>(Main()); };
        if (!RunUntil([&] { return chooser() != nullptr; })) return Fail("no scenario chooser"), -1;
        Run(200);
        TView* list = Main()->FindSubView(MakeFourCC("list"));
        if (!list) return Fail("the chooser has no list"), -1;
        const Rect at = list->GetGlobalFrame();
        ClickPoint(Point{(at.left + at.right) / 2, at.top + 6});
        if (!RunUntil([&] { return chooser()->fSelectedScenario == 0 && chooser()->fMapShown; }))
            return Fail("the scenario was not chosen"), -1;
        constexpr int16_t kFleetPower = 0;
        ClickPoint(PreviewPointOf(Main()->FindSubView(MakeFourCC("pmap")), kFleetPower));
        if (!ClickPane("star")) return Fail("the chooser has no start button"), -1;
        if (!RunUntil([] { return gSimMgr->fScenario && gMapMgr && gMapMgr->IsAllocated(); }))
            return Fail("the scenario did not start"), -1;
        if (!PlayOnToMap()) return -1;
        return gSimMgr->GetCurrentPower() == kFleetPower ? kFleetPower : int16_t(-1);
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
    // The window's cursor of a map cursor id (1008 refused ... 1016 sail into port).
    static os::CursorHandle MapCursor(int32_t id) { return gViewMgr->GetCursor(id - kFirstMapCursor + kFirstCursorId); }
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

    // ---- The turn's end ----

    // ---- The battle screen ----

    // ---- Diplomacy ----
};
