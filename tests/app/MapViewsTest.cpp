// The strategic map screen of a game in play as a person works it with the keys: Z swaps the detailed map
// and the fleets' map through the frame, and on the fleets' map the chosen civilian's or army's marker blinks.
#include "RunningGame.h"
#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowSurface.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UOceanDialog.h"
#include "military/UArmyMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

#include <set>
#include <vector>

namespace {

constexpr int16_t kPower = 1;
constexpr int16_t kInfantryKind = 1; // class 1: a unit that marches
constexpr int kArmyClickSelects = 2;   // the army manager's answer for a click that chooses the province

class MapViewsTest : public RunningGameTest {
protected:
    TMapUberPicture* ShowMap()
    {
        if (!StartGame("Map views", kPower, 0)) return nullptr;
        gViewMgr->ShowScreen(kScreenMainMap, kPower);
        Run(300);
        return dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture);
    }
    void PressKey(int key)
    {
        os::headless::QueueKey(os::NowMs() + 2, key);
        Run(100);
    }
    // A point of the detailed map inside the tile's square and quadrant (the view's own coordinates), or
    // (-1, -1) when the tile is not shown.
    static Point PointOfTile(TMapDialog* map, int32_t tile, int32_t quadrant)
    {
        int32_t x = 0, y = 0;
        map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
        const int32_t dx = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantLowerLeft ? 16 : 48;
        const int32_t dy = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantUpperRight ? 16 : 48;
        if (x + dx < 0 || y + dy < 0 || x + dx >= kMapViewWidth || y + dy >= kMapViewHeight) return Point{-1, -1};
        return Point{x + dx, y + dy};
    }
    // The pixels of a rectangle of the window's frame, as last composed.
    static std::vector<uint8_t> Pixels(const Rect& r)
    {
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        std::vector<uint8_t> out;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) out.push_back(frame[size_t(y) * os::kFrameWidth + size_t(x)]);
        return out;
    }
};

TEST_F(MapViewsTest, TheZKeySwapsTheMapsAndTheChosenUnitsMarkerBlinksOnTheFleetsMap)
{
    TMapUberPicture* frame = ShowMap();
    ASSERT_NE(frame, nullptr);
    TMapDialog* map = frame->fMapView;
    TOceanDialog* ocean = frame->fOceanView;
    // Z shows the fleets' map with the chosen unit's marker blinking on its cell: the view takes both phases
    // and, where the test art's badges differ (the civilian's), the cell two pictures in turn. Z again shows
    // the detailed map.
    auto blinksOnFleetsMap = [&](int32_t tile, bool cellDiffers) {
        PressKey('Z');
        EXPECT_EQ(frame->fCurrentView, ocean) << "Z shows the fleets' map";
        ocean->CenterOnTile(tile);
        int32_t x = 0, y = 0;
        ocean->TileToViewPoint(tile, Point{ocean->fOriginX, ocean->fOriginY}, y, x, 1);
        const Point at = ocean->LocalToGlobal(x, y);
        std::set<std::vector<uint8_t>> seen;
        std::set<int> phases;
        for (int i = 0; i < 12; ++i) {
            Run(100);
            seen.insert(Pixels(Rect{at.h, at.v, at.h + kOceanCell, at.v + kOceanCell}));
            phases.insert(ocean->fSelectionShown);
        }
        EXPECT_EQ(phases.size(), 2u) << "the marker blinks";
        if (cellDiffers) EXPECT_GE(seen.size(), 2u) << "the cell shows the marker in turn";
        PressKey('Z');
        EXPECT_EQ(frame->fCurrentView, map) << "Z again shows the detailed map";
    };

    // A civilian of the power, chosen.
    frame->SelectNextUnit();
    TCivUnit* civilian = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
    ASSERT_NE(civilian, nullptr) << "a civilian of the power is chosen";
    ASSERT_EQ(frame->fMode, kMapModeCivilians);
    {
        SCOPED_TRACE("a civilian");
        blinksOnFleetsMap(civilian->fLocation, true);
        EXPECT_EQ(frame->fMode, kMapModeCivilians) << "the civilian stays chosen";
    }

    // An army raised in the capital's province, chosen by a click on it.
    const int32_t capital = gGreatPowers[kPower]->fCapitalTile;
    const int16_t province = gMapMgr->GetTile(capital)->fProvince;
    auto* unit = new TMilitaryUnit;
    unit->Init(kInfantryKind, province, gGreatPowers[kPower], 0);
    map->CenterOnTile(capital);
    Run(100);
    Point click{-1, -1};
    for (int32_t q = 0; q < 4 && click.h < 0; ++q)
        if (ClassifyArmyClick(capital, q) == kArmyClickSelects) click = PointOfTile(map, capital, q);
    ASSERT_GE(click.h, 0) << "the army's province answers a click";
    Click(map, click);
    ASSERT_EQ(frame->fMode, kMapModeArmies);
    ASSERT_EQ(gArmyMgr->fSelectedProvince, province);
    {
        SCOPED_TRACE("an army");
        blinksOnFleetsMap(gMapMgr->GetProvince(province)->fCapitalTile, false);
    }
}

// A great power whose capital's province falls is conquered and leaves the game: the map's country regions
// are made again from the provinces' owners, so its capital's tile lies in the conqueror's region.
TEST_F(MapViewsTest, AConqueredPowersCapitalJoinsTheConquerorsRegionOnTheMap)
{
    ASSERT_NE(ShowMap(), nullptr);
    constexpr int16_t kLoser = 2;
    const int32_t capital = gGreatPowers[kLoser]->fCapitalTile;
    const int16_t province = gMapMgr->GetTile(capital)->fProvince;
    int32_t x = 0, y = 0;
    TileToCellOrigin(capital, 16, 0, 0, x, y);
    // The middle of the tile's square in the regions' coordinates (five pixels a tile).
    const Point inside{int16_t(49 - int32_t(-0.3125f * float(x)) + 2), int16_t(45 - int32_t(-0.3125f * float(y)) + 2)};
    ASSERT_TRUE(gMacViewMgr->PointInRegion(inside, kLoser));
    ASSERT_FALSE(gMacViewMgr->PointInRegion(inside, kPower));

    gArmyMgr->fCombatOwner[size_t(province)] = kPower; // the battles of the turn left the province to the power
    gArmyMgr->FinishCombat(); // the end of the turn's combat
    EXPECT_GE(gGreatPowers[kLoser]->fStatus, kStatusConqueredBase) << "the power is conquered";
    EXPECT_TRUE(gMacViewMgr->PointInRegion(inside, kPower));
    EXPECT_FALSE(gMacViewMgr->PointInRegion(inside, kLoser));
}

} // namespace
