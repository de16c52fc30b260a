// The developer's map editor in the running program, opened by its key over a game in play: the overview
// map in its toolbar is dragged with the pointer and the big map follows it; a Ctrl-click centres the map
// on the clicked tile. The editor's showing of every resource ends with it.
#include "RunningGame.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"
#include "framework/UTextWidgets.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowSurface.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapEditView.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UMiniMapView.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string PaneIdOf(const TView* view)
{
    std::string id(4, ' ');
    for (int i = 0; i < 4; ++i) id[size_t(i)] = char((view->fIdentifier >> (24 - 8 * i)) & 0xFF);
    return id;
}

class MapEditorScreenTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        // A test that stops with the editor open may leave every resource shown; the next test's maps start without.
        TMapDialog::sShowSurfaceResources = false;
        RunningGameTest::TearDown();
    }
    // Ctrl+Alt+Shift+E, as a developer opens the editor.
    TMapUberPicture* OpenEditor()
    {
        const uint32_t at = os::NowMs() + 5;
        const std::vector<int> held = {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT};
        for (int k : held) os::headless::QueueKeyDown(at, k);
        os::headless::QueueKey(at + 5, 'E');
        for (int k : held) os::headless::QueueKeyUp(at + 10, k);
        Run(300);
        if (gViewMgr->fCurrentScreen != kMapEditorTemplate) return nullptr;
        return dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture);
    }
    static int32_t ViewColumn() { return gMapMgr->fViewOrigin % kMapColumns; }
    static int32_t ViewRow() { return gMapMgr->fViewOrigin / kMapColumns; }
};

TEST_F(MapEditorScreenTest, TheOverviewDraggedAndACtrlClickMoveTheMap)
{
    ASSERT_TRUE(StartGame("Map editor", 1, 0));
    TMapUberPicture* frame = OpenEditor();
    ASSERT_NE(frame, nullptr) << "the editor's screen came up";
    ASSERT_NE(dynamic_cast<TMapEditView*>(frame->fMapView), nullptr);
    TMiniMapView* overview = frame->fOverviewMap;
    ASSERT_NE(overview, nullptr) << "the editor shows the overview map";
    TMapDialog* map = frame->fMapView;

    // The frame follows the pointer while the button is held; on release the big map scrolls to the place
    // under it and the frame returns to the middle of the overview.
    Run(100);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/mapeditor.bmp");
    }
    const Rect at = overview->GetGlobalFrame();
    const Point press{56, 32};
    const Point release{90, 20};
    os::headless::QueueMouseDown(os::NowMs() + 1, at.left + press.h, at.top + press.v);
    Run(30);
    os::headless::QueueMouseMove(os::NowMs() + 1, at.left + release.h, at.top + release.v);
    Run(30);
    EXPECT_EQ(overview->fMarkerLeft, release.h - overview->fMarkerWidth) << "the frame follows the pointer";
    EXPECT_EQ(overview->fMarkerTop, release.v - overview->fMarkerHeight);
    const int32_t leftColumn = overview->fLeftColumn;
    const int32_t topRow = overview->fTopRow;
    os::headless::QueueMouseUp(os::NowMs() + 1, at.left + release.h, at.top + release.v);
    Run(60);
    const int32_t column = (release.h / 2 + leftColumn - overview->fMarkerWidth / 2 + kMapColumns) % kMapColumns;
    const int32_t row = release.v / 2 + topRow - overview->fMarkerHeight / 2;
    EXPECT_EQ(ViewColumn(), column);
    EXPECT_EQ(ViewRow(), std::clamp(row, 0, int32_t(kLastTopRow)));
    EXPECT_EQ(overview->fMarkerLeft, overview->fSize.h / 2 - overview->fMarkerWidth) << "back in the middle";
    EXPECT_EQ(overview->fMarkerTop, overview->fSize.v / 2 - overview->fMarkerHeight);

    // A Ctrl-click on a tile of the big map centres the map on it (four columns left, three rows up of its
    // top-left corner); a plain click changes nothing in the editor.
    const Point click{400, 300};
    int32_t clickedColumn = 0, clickedRow = 0, quadrant = 0;
    map->PointToTile(click, clickedColumn, clickedRow, quadrant);
    const int16_t before = gMapMgr->fViewOrigin;
    Click(map, click);
    EXPECT_EQ(gMapMgr->fViewOrigin, before) << "a plain click";
    os::headless::QueueKeyDown(os::NowMs() + 1, os::VK_CONTROL);
    Run(20);
    Click(map, click);
    os::headless::QueueKeyUp(os::NowMs() + 1, os::VK_CONTROL);
    Run(20);
    EXPECT_EQ(ViewColumn(), (clickedColumn - kVisibleColumns / 2 + kMapColumns) % kMapColumns);
    EXPECT_EQ(ViewRow(), std::clamp(clickedRow - 3, 0, int32_t(kLastTopRow)));
    EXPECT_NE(gMapMgr->fViewOrigin, before);

    // A right-click gives the clicked tile's province to the country the number field shows (0 here), and
    // on the sea, which has no province, it only beeps.
    auto shownTile = [&](auto wanted) {
        for (int32_t y = 40; y < kMapViewHeight - 40; y += 32)
            for (int32_t x = 40; x < kMapViewWidth - 40; x += 32) {
                int32_t column = 0, row = 0, q = 0;
                map->PointToTile(Point{x, y}, column, row, q);
                if (wanted(*gMapMgr->GetTile(MakeTileIndex(column, row)))) return Point{x, y};
            }
        return Point{-1, -1};
    };
    auto rightClick = [&](Point local) {
        const Point global = map->LocalToGlobal(local.h, local.v);
        os::headless::QueueClick(os::NowMs() + 1, global.h, global.v, 1);
        Run(80);
    };
    for (int32_t step = 0; step < 4; ++step) {
        const Point sea = shownTile([](const TileRec& t) { return t.fProvince < 0; });
        const Point land = shownTile([](const TileRec& t) { return t.fProvince >= 0 && t.fOwner != 0; });
        if (sea.h >= 0 && land.h >= 0) {
            const int beeps = os::headless::BeepCount();
            rightClick(sea);
            EXPECT_EQ(os::headless::BeepCount(), beeps + 1) << "the sea has no province to give";
            int32_t column = 0, row = 0, q = 0;
            map->PointToTile(land, column, row, q);
            const int16_t province = gMapMgr->GetTile(MakeTileIndex(column, row))->fProvince;
            rightClick(land);
            EXPECT_EQ(os::headless::BeepCount(), beeps + 1);
            for (const TileRec& t : gMapMgr->fTiles)
                if (t.fProvince == province) EXPECT_EQ(t.fOwner, 0) << "the whole province goes to country 0";
            return;
        }
        map->ScrollToColumnRow(ViewColumn() + 9, ViewRow()); // on along the world for a coast
        Run(50);
    }
    ADD_FAILURE() << "no coast came into view";
}

// The map's every-resource switch belongs to the editor: leaving it for the main map gives back what the
// maps showed before, so the game played next shows only the resources its player has found.
TEST_F(MapEditorScreenTest, LeavingTheEditorGivesBackTheResourcesShownBefore)
{
    ASSERT_TRUE(StartGame("Map editor", 1, 0));
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "every resource shown before" : "the found resources shown before");
        TMapDialog::sShowSurfaceResources = shownBefore;
        ASSERT_NE(OpenEditor(), nullptr) << "the editor's screen came up";
        EXPECT_TRUE(TMapDialog::sShowSurfaceResources) << "the editor shows every resource";
        gViewMgr->ShowScreen(kScreenMainMap, 1);
        Run(100);
        ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);
        auto* frame = dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(dynamic_cast<TMapEditView*>(frame->fMapView), nullptr) << "the main map is no editor";
        EXPECT_EQ(TMapDialog::sShowSurfaceResources, shownBefore);
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"); keep && !shownBefore) {
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/mapaftereditor.bmp");
        }
    }
}

// The editor is left as a person leaves a screen, by Escape or by the toolbar's flag, for the map of the
// power at the controls; its map, its country number and its flag each say what they are for.
TEST_F(MapEditorScreenTest, EscapeAndTheFlagLeaveTheEditorWhoseControlsSayWhatTheyDo)
{
    ASSERT_TRUE(StartGame("Map editor", 1, 0));
    for (const bool byFlag : {false, true}) {
        SCOPED_TRACE(byFlag ? "by the flag" : "by Escape");
        TMapUberPicture* frame = OpenEditor();
        ASSERT_NE(frame, nullptr) << "the editor's screen came up";
        TView* flag = TViewMgr::FindMainSubview(MakeFourCC("Flag"));
        ASSERT_NE(flag, nullptr) << "the editor's toolbar has its flag";
        TView* number = TViewMgr::FindMainSubview(MakeFourCC("prnu"));
        ASSERT_NE(number, nullptr);
        for (const TView* view : {flag, number, static_cast<TView*>(frame->fMapView)})
            EXPECT_FALSE(view->fHelpText.empty()) << PaneIdOf(view);
        if (byFlag) {
            Click(flag, Point{12, 17});
        } else {
            os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
            Run(100);
        }
        Run(200);
        EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);
        EXPECT_EQ(gModalWindows.size(), 0u) << "no game menu over the map";
    }
}

// The number field says "Keys , and . step it": the keys pressed as a keyboard gives them (the key, then the
// character it types; with Shift "<" and ">") step the number with the pointer over the map, the field showing
// the number alone, and a right-click then gives the province to the country stepped to. Over the map the bar
// says what the editor's map does, not what the overview map under the pointer before said.
TEST_F(MapEditorScreenTest, TheCommaAndFullStopStepTheCountryARightClickGives)
{
    ASSERT_TRUE(StartGame("Map editor", 1, 0));
    TMapUberPicture* frame = OpenEditor();
    ASSERT_NE(frame, nullptr) << "the editor's screen came up";
    TMapDialog* map = frame->fMapView;
    auto* number = dynamic_cast<TNumberText*>(TViewMgr::FindMainSubview(MakeFourCC("prnu")));
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->GetValue(), 0);
    TWindow* window = frame->GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(gInfoBar, nullptr);
    // The pointer rests on the overview map, then on the editor's map.
    auto rest = [&](TView* view, Point local) {
        const Point global = view->LocalToGlobal(local.h, local.v);
        os::headless::QueueMouseMove(os::NowMs() + 1, global.h, global.v);
        Run(60);
        return gInfoBar->GetText();
    };
    ASSERT_NE(frame->fOverviewMap, nullptr);
    const std::string overviewText = rest(frame->fOverviewMap, Point{20, 20});
    EXPECT_FALSE(overviewText.empty());
    EXPECT_EQ(rest(map, Point{200, 200}), map->fHelpText) << "the bar says what the editor's map does";
    EXPECT_NE(map->fHelpText, overviewText);

    struct Press {
        int fKey;        // the key
        char fCharacter; // what it types
        bool fShift;
        int32_t fAfter; // the number after it
    };
    auto press = [&](const Press& p) {
        const uint32_t at = os::NowMs() + 1;
        if (p.fShift) os::headless::QueueKeyDown(at, os::VK_SHIFT);
        os::headless::QueueKeyDown(at + 1, p.fKey);
        os::headless::QueueChar(at + 1, uint8_t(p.fCharacter));
        os::headless::QueueKeyUp(at + 2, p.fKey);
        if (p.fShift) os::headless::QueueKeyUp(at + 3, os::VK_SHIFT);
        Run(40);
        EXPECT_EQ(number->GetValue(), p.fAfter) << "after " << p.fCharacter;
        EXPECT_EQ(number->GetText(), std::to_string(p.fAfter)) << "the field shows the number alone";
    };
    // With the pointer over the map.
    for (const Press& p : {Press{os::VK_OEM_PERIOD, '.', false, 1}, Press{os::VK_OEM_PERIOD, '.', false, 2},
                           Press{os::VK_OEM_PERIOD, '>', true, 3}, Press{os::VK_OEM_COMMA, ',', false, 2},
                           Press{os::VK_OEM_COMMA, '<', true, 1}})
        press(p);
    // With the field holding the keyboard, a number just typed into it: the keys step it as well.
    Click(number, Point{number->fSize.h - 4, number->fSize.v / 2});
    os::headless::QueueKey(os::NowMs() + 1, os::VK_BACK);
    os::headless::QueueChar(os::NowMs() + 1, 8);
    os::headless::QueueKey(os::NowMs() + 2, '5');
    os::headless::QueueChar(os::NowMs() + 2, '5');
    Run(40);
    ASSERT_EQ(number->GetValue(), 5) << "the number typed";
    for (const Press& p : {Press{os::VK_OEM_PERIOD, '.', false, 6}, Press{os::VK_OEM_COMMA, '<', true, 5},
                           Press{os::VK_OEM_COMMA, ',', false, 4}, Press{os::VK_OEM_PERIOD, '>', true, 5},
                           Press{os::VK_OEM_COMMA, ',', false, 4}, Press{os::VK_OEM_COMMA, ',', false, 3}})
        press(p);

    // A right-click on a province of another country gives it to country 3.
    map->CenterOnTile(gCountries[1]->GetCenterTile());
    Run(50);
    for (int32_t step = 0; step < 6; ++step) {
        for (int32_t y = 40; y < kMapViewHeight - 40; y += 32)
            for (int32_t x = 40; x < kMapViewWidth - 40; x += 32) {
                int32_t column = 0, row = 0, q = 0;
                map->PointToTile(Point{x, y}, column, row, q);
                const TileRec* t = gMapMgr->GetTile(MakeTileIndex(column, row));
                if (t->fProvince < 0 || t->fOwner == 3) continue;
                const int16_t province = t->fProvince;
                const Point global = map->LocalToGlobal(x, y);
                os::headless::QueueClick(os::NowMs() + 1, global.h, global.v, 1);
                Run(80);
                for (const TileRec& tile : gMapMgr->fTiles)
                    if (tile.fProvince == province) EXPECT_EQ(tile.fOwner, 3) << "the whole province goes to 3";
                if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                    os::ComposeAndPresent();
                    os::headless::WriteFrameBmp(std::string(keep) + "/mapeditor-stepped.bmp");
                }
                return;
            }
        map->ScrollToColumnRow(ViewColumn() + 9, ViewRow());
        Run(50);
    }
    ADD_FAILURE() << "no land came into view";
}

} // namespace
