// The orders a person gives on the map screens, played by clicks at the frame's own coordinates on the
// headless back end: a new world at the Normal level started from the start menu, then the armies, fleets,
// civilians, the battle screen, diplomacy and the turn's end, each checked by what the game did and by what
// the screen told the person (the cursor over a tile, the information bar, a message).
//
// Every test of the suite shares this fixture; the helpers of each kind of order stand in its own section.
#pragma once

#include "EndToEndScript.h"
#include "framework/UTextWidgets.h"

#include <cstdint>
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
    // The cursor the window shows for a map cursor id of the armies' tables (0: the arrow).
    static os::CursorHandle MapCursor(int32_t id)
    {
        return id == 0 ? os::CursorHandle(0) : gViewMgr->GetCursor(id - kFirstMapCursor + kFirstCursorId);
    }

    // ---- Fleets ----

    // ---- Civilians ----

    // ---- The turn's end ----

    // ---- The battle screen ----

    // ---- Diplomacy ----
};
