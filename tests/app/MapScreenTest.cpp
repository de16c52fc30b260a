// The strategic map screen in the running program, on a random world of a fixed seed text made on the
// start menu's set-up screen, in which the person plays one great power: the screen comes up after the opening phases and draws a
// stable frame (pinned); zoom swaps the map and fleet views; selecting the next unit walks civilians, then
// armies, then navies; the information bar's last words stay whole when the map is shown again; and clicks on
// the screen order a civilian, move an army and end the turn.
#include "RunningGame.h"
#include "RandomGameStart.h"
#include "TurnReports.h"
#include "app/GameApp.h"
#include "app/PlayLog.h"
#include "app/GameManagers.h"
#include "app/TKelvoApplication.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UAnimator.h"
#include "framework/UCombatReport.h"
#include "framework/UPlacards.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/Clock.h"
#include "oslayer/GfxTextObserver.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/ViewHost.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UMiniMapView.h"
#include "screens/map/UOceanDialog.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "tests/support/FramePin.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int16_t kPower = 2;
constexpr const char* kSeed = "Mapscreen";
constexpr uint64_t kExpectedFrameHash = 0xc737a9bed0239520ull;
constexpr uint64_t kFleetMapFrameHash = 0xaa2941568573ca86ull;
constexpr os::TargetId kDialogWatcher = 0x7FFF7A38;
constexpr uint32_t kClockSeconds = 1700000000;
constexpr int16_t kInfantryKind = 1; // class 1: a unit that marches

class MapScreenTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        SetSeedClock(nullptr);
        RunningGameTest::TearDown();
    }
    // The program started, the stand-in game made and run to the person's first turn on the map.
    bool Start()
    {
        if (!LayArtData()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        // Past the opening and its title picture.
        Run(3000);
        // A repeatable game: the names and draws that follow the clock follow the seed text instead.
        FixSeedClock(kClockSeconds);
        if (!StartFromSetupScreen()) return false;
        if (!RunToMap()) return false;
        // A box that comes up (an adviser's word at the end of the turn) is answered as a person would.
        os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
            if (m.fMessage == os::WM_TIMER && !gModalWindows.empty()) {
                ++sBoxesAnswered;
                gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
            }
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
        // The pointer rests over the toolbar, away from the edges that scroll the map.
        os::headless::QueueMouseMove(os::NowMs() + 1, 580, 300);
        Run(50);
        return true;
    }
    // A mobile army unit of the power in its capital's province (the opening gives it garrisons only).
    static int32_t RaiseArmy()
    {
        const TileRec* capital = gMapMgr->GetTile(gGreatPowers[kPower]->fCapitalTile);
        if (!capital || capital->fProvince < 0) return -1;
        auto* unit = new TMilitaryUnit;
        unit->Init(kInfantryKind, capital->fProvince, gGreatPowers[kPower], 0);
        return capital->fProvince;
    }
    // The start menu's random world at the easy level (no start-site choice).
    bool StartFromSetupScreen()
    {
        return gamestart::StartFromSetupScreen([this](uint32_t ms) { Run(ms); }, kSeed, kPower, "dif1");
    }
    bool RunToMap()
    {
        TurnReportReader reader;
        for (int i = 0; i < 400; ++i) {
            Run(50);
            if (gViewMgr->fCurrentScreen == kScreenMainMap && gSimMgr->fPhase == kPhWaitingToEndTurn &&
                Frame())
                return true;
            reader.CloseWhenShown();
        }
        return false;
    }
    static TMapUberPicture* Frame() { return dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture); }
    // The fleets' map shown with nothing selected, so that no selection blinks on it; null when it is not.
    static TOceanDialog* ShowStillFleetMap()
    {
        TMapUberPicture* frame = Frame();
        if (!frame || !frame->fOceanView) return nullptr;
        frame->ZoomOut(Find(frame, "ZmOt"));
        frame->SetMode(kMapModeNone);
        return frame->HasSelection() ? nullptr : frame->fOceanView;
    }
    static TView* Find(TView* in, const char (&id)[5])
    {
        return in ? in->FindSubView(MakeFourCC(id)) : nullptr;
    }
    void Click(Point global)
    {
        os::headless::QueueMouseDown(os::NowMs() + 1, global.h, global.v);
        Run(30);
        os::headless::QueueMouseUp(os::NowMs() + 1, global.h, global.v);
        Run(60);
    }
    // A point of the map view inside the tile's square and quadrant (window coordinates), or (-1, -1) when
    // the tile is not shown.
    static Point PointOfTile(TMapDialog* map, int32_t tile, int32_t quadrant)
    {
        int32_t x = 0;
        int32_t y = 0;
        map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
        const int32_t dx = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantLowerLeft ? 16 : 48;
        const int32_t dy = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantUpperRight ? 16 : 48;
        if (x + dx < 0 || y + dy < 0 || x + dx >= kMapViewWidth || y + dy >= kMapViewHeight)
            return Point{-1, -1};
        return Point{map->fGlobalOrigin.h + x + dx, map->fGlobalOrigin.v + y + dy};
    }

    static inline int32_t sBoxesAnswered = 0;
};

TEST_F(MapScreenTest, TheOpeningLeadsToThePersonsFirstTurnOnTheMapAndItsFrameIsStable)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), kPower);
    // The set-up went on to the first civilian that needs orders.
    EXPECT_EQ(frame->fMode, kMapModeCivilians);
    ASSERT_NE(gCivMgr->CurrentUnit(), nullptr);
    EXPECT_EQ(gCivMgr->CurrentUnit()->fOwner, kPower);
    EXPECT_TRUE(frame->fMapView->IsTileVisible(gCivMgr->CurrentUnit()->fLocation));
    // The civilian toolbar is in, the others out; the next-phase button shows.
    EXPECT_EQ(frame->fToolbars[kMapModeCivilians]->fLocation, (Point{0, 143}));
    EXPECT_NE(frame->fToolbars[kMapModeArmies]->fLocation, (Point{0, 146}));
    EXPECT_TRUE(Find(frame, "DONE")->fShown);
    // The frame is the application's edge-scroll target and the animator's blink target.
    EXPECT_EQ(gKelvoApplication->fScrollTarget, frame);
    EXPECT_EQ(gAnimator->fBlinkTarget, frame);

    // A stable frame: no blinking, no animation.
    FreeGameAnimator();
    frame->fMapView->fSelectionShown = 0;
    gDisplayMgr->GetMainView()->ForceRedraw();
    Run(50);
    os::ComposeAndPresent();
    const std::vector<uint8_t> first = os::ComposedFrame();
    // Drawn again with nothing changed, no tile is rendered anew and the frame is the same.
    const int32_t rendered = frame->fMapView->fRenderCount;
    gDisplayMgr->GetMainView()->ForceRedraw();
    Run(50);
    os::ComposeAndPresent();
    EXPECT_EQ(frame->fMapView->fRenderCount, rendered);
    EXPECT_EQ(os::ComposedFrame(), first);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        os::headless::WriteFrameBmp(std::string(keep) + "/map.bmp");
    frametest::ExpectFramePinned(first, kExpectedFrameHash, "MapScreen");
}

TEST_F(MapScreenTest, ZoomSwapsTheMapAndFleetViewsAndTheOverviewFollows)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TMapDialog* map = frame->fMapView;
    TOceanDialog* ocean = frame->fOceanView;
    ASSERT_NE(ocean, nullptr);
    frame->ShowOverviewMap();
    ASSERT_NE(frame->fOverviewMap, nullptr);
    EXPECT_EQ(frame->fOverviewMap->fMarkerWidth, 9);
    EXPECT_EQ(frame->fOverviewMap->fMarkerHeight, 8);
    TView* zoom = Find(frame, "ZmOt");
    ASSERT_NE(zoom, nullptr);

    // Zoom in while the detailed map shows: nothing, the button keeps its identifier.
    frame->ZoomIn(zoom);
    EXPECT_EQ(zoom->fIdentifier, MakeFourCC("ZmOt"));
    EXPECT_EQ(frame->fCurrentView, map);

    const int32_t centre = map->GetCenterTile();
    frame->ZoomOut(zoom);
    EXPECT_EQ(zoom->fIdentifier, MakeFourCC("ZmIn"));
    EXPECT_EQ(frame->fDetailedShown, 0);
    EXPECT_EQ(frame->fCurrentView, ocean);
    EXPECT_EQ(ocean->fLocation, kMapViewPlace);
    EXPECT_EQ(map->fLocation, kHiddenPlace);
    EXPECT_EQ(ocean->GetCenterTile() % kMapColumns, centre % kMapColumns);
    EXPECT_EQ(frame->fOverviewMap->fMarkerWidth, 32);
    EXPECT_EQ(frame->fOverviewMap->fMarkerHeight, 28);
    Run(50);
    // The fleets' map as a person sees it, still (its names off the ports' and fleets' badges, the seas'
    // names on their water, the powers in their colours of the diplomacy screen).
    // (The overview, which shows where the earlier tests left the world, is put away meanwhile.)
    FreeGameAnimator();
    frame->HideOverviewMap();
    ocean->fSelectionShown = 0;
    const int16_t keptLeft = ocean->fLeftColumn, keptTop = ocean->fTopRow;
    ocean->CenterOnTile(gCountries[kPower]->GetCenterTile());
    gDisplayMgr->GetMainView()->ForceRedraw();
    Run(50);
    os::ComposeAndPresent();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        os::headless::WriteFrameBmp(std::string(keep) + "/fleetmap.bmp");
    frametest::ExpectFramePinned(os::ComposedFrame(), kFleetMapFrameHash, "FleetMap");
    ocean->ScrollToColumnRow(keptLeft, keptTop);
    frame->ShowOverviewMap();
    // Zoom out again: nothing.
    frame->ZoomOut(zoom);
    EXPECT_EQ(zoom->fIdentifier, MakeFourCC("ZmIn"));
    EXPECT_EQ(frame->fCurrentView, ocean);

    // Scrolling the fleet map by the edge moves it four columns.
    const int16_t left = ocean->fLeftColumn;
    frame->EdgeScroll(kEdgeRight);
    EXPECT_EQ(ocean->fLeftColumn, (left + 4) % kMapColumns);

    frame->ZoomIn(zoom);
    EXPECT_EQ(zoom->fIdentifier, MakeFourCC("ZmOt"));
    EXPECT_EQ(frame->fDetailedShown, 1);
    EXPECT_EQ(frame->fCurrentView, map);
    EXPECT_EQ(map->fLocation, kMapViewPlace);
    EXPECT_EQ(ocean->fLocation, kHiddenPlace);
    EXPECT_EQ(map->GetCenterTile() % kMapColumns, ocean->GetCenterTile() % kMapColumns);
    EXPECT_EQ(frame->fOverviewMap->fMarkerWidth, 9);
    frame->HideOverviewMap();
    EXPECT_EQ(frame->fOverviewMap, nullptr);

    // The Z key zooms through the view the keys reach.
    KeyEventRec key{};
    key.fCode = 'z';
    frame->DoKeyEvent(key);
    EXPECT_EQ(frame->fCurrentView, ocean);
}

// The compass under the toolbar's top row says what it shows; the overview map shown over it says how it is
// used, and once it is put away the compass speaks again.
TEST_F(MapScreenTest, TheCompassAndTheOverviewMapSayWhatTheyAre)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TView* tool = Find(frame, "tool");
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(gInfoBar, nullptr);
    TWindow* window = frame->GetWindow();
    ASSERT_NE(window, nullptr);
    const Point middle{tool->fGlobalOrigin.h + kMiniMapPlace.h + kMiniMapSize.h / 2,
                       tool->fGlobalOrigin.v + kMiniMapPlace.v + kMiniMapSize.v / 2};
    const auto rest = [&] {
        gInfoBar->ShowText(std::string());
        window->HostAdjustCursor(Point{middle.h - window->fGlobalOrigin.h, middle.v - window->fGlobalOrigin.v});
        return gInfoBar->GetText();
    };
    const auto entry = [](int32_t n) {
        std::string text;
        gResourceMgr->GetIndString(text, 10032, n);
        return text;
    };
    ASSERT_FALSE(entry(45).empty());
    EXPECT_EQ(rest(), entry(45));
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        gDisplayMgr->GetMainView()->ForceRedraw();
        Run(50);
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/compass-help.bmp");
    }
    frame->ShowOverviewMap();
    EXPECT_EQ(rest(), entry(46));
    frame->HideOverviewMap();
    EXPECT_EQ(rest(), entry(45));
}

TEST_F(MapScreenTest, TheNextUnitWalksCiviliansThenArmiesThenNavies)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TGreatPower* power = gGreatPowers[kPower];
    ASSERT_NE(power, nullptr);
    ASSERT_EQ(frame->fMode, kMapModeCivilians);
    ASSERT_GE(RaiseArmy(), 0);
    // Every civilian done in turn: the frame stays with civilians while one is idle.
    size_t civilians = 0;
    while (frame->fMode == kMapModeCivilians && civilians <= power->fCivilians.size()) {
        TCivUnit* unit = gCivMgr->CurrentUnit();
        ASSERT_NE(unit, nullptr);
        unit->SetOrder(4, 0);
        frame->SelectNextUnit();
        ++civilians;
    }
    EXPECT_EQ(civilians, power->fCivilians.size());
    // Then the armies: the province of the power's idle units, centred.
    ASSERT_EQ(frame->fMode, kMapModeArmies);
    const int32_t province = gArmyMgr->fSelectedProvince;
    ASSERT_GE(province, 0);
    EXPECT_TRUE(frame->fMapView->IsTileVisible(gMapMgr->GetProvince(province)->fCapitalTile));
    // Every army unit done: then the navies, or nothing at all (mode 3, nothing selected).
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) unit->fOrder = kOrderDone;
    for (int p = 0; p < kNumProvinces; ++p)
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(p))
            if (unit->fOwner == kPower) unit->fOrder = kOrderDone;
    frame->SelectNextUnit();
    EXPECT_NE(frame->fMode, kMapModeArmies);
    EXPECT_EQ(gArmyMgr->fSelectedProvince, -1);
    bool freeShips = false;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext)
        freeShips = freeShips || zone->HasFreeShipsOf(kPower, false);
    EXPECT_EQ(frame->fMode == kMapModeNavies, freeShips);
    if (frame->fMode == kMapModeNavies) {
        ASSERT_NE(frame->fSelectedZone, nullptr);
        EXPECT_TRUE(frame->fSelectedZone->HasFreeShipsOf(kPower, false));
    } else {
        EXPECT_EQ(frame->fMode, kMapModeNone);
        EXPECT_FALSE(frame->HasSelection());
    }
}

// The bar's last words are drawn whole when the map is shown again (the turn engine and the screens that
// return to the map show it again while it is up, and its set-up gives the bar its colours and type anew): a
// civilian's click text that the bar's own type takes two lines for, set in the compact type, is drawn on
// the refresh in a box that holds all its lines. The bar kept the compact type's one-line box and drew the
// text in its own type, the second line cut, until the pointer gave it other words.
TEST_F(MapScreenTest, TheBarsLastWordsStayWholeWhenTheMapIsShownAgain)
{
    ASSERT_TRUE(Start());
    TMapDialog* map = Frame()->fMapView;
    ASSERT_EQ(Frame()->fMode, kMapModeCivilians);
    ASSERT_NE(gInfoBar, nullptr);
    FreeGameAnimator();
    // The first click text of a shown tile that the bar sets in the compact type, shown as the pointer on
    // its tile shows it.
    std::string words;
    for (int32_t tile = 0; tile < kNumTiles && words.empty(); ++tile) {
        if (!map->IsTileVisible(tile)) continue;
        for (int32_t q = 1; q <= 4 && words.empty(); ++q) {
            const std::string text = gCivMgr->ClickText(tile, q);
            if (text.empty()) continue;
            gInfoBar->ShowText(text);
            if (gInfoBar->fCompact && gInfoBar->fWhole) words = text;
        }
    }
    ASSERT_FALSE(words.empty()) << "a click text the bar sets in the compact type";
    gInfoBar->ShowText(words);
    Run(30);
    // Each draw of the words: the lines its box holds, as the audit measures them (a line's descenders may
    // touch the box's edge).
    struct Draw {
        os::IntRect fBox;
        int32_t fNeeded = 0; // the height the lines' letters take
        int32_t fWidth = 0;  // the width of the widest line
    };
    static std::string sWords;
    static std::vector<Draw> sDraws;
    sWords = words;
    sDraws.clear();
    const os::TextDrawObserver kept = os::SetTextDrawObserver([](const os::TextDrawn& text) {
        if (text.fText != sWords || !text.fFont) return;
        const os::IntPoint size = os::MeasureTextBox(*text.fFont, int32_t(text.fBox.Width()), text.fText, text.fFlags);
        const int32_t lines = size.y / std::max(1, text.fFont->Height());
        sDraws.push_back(Draw{text.fBox, (lines - 1) * text.fFont->Height() + text.fFont->Ascent(), size.x});
    });
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    Run(60);
    os::SetTextDrawObserver(kept);
    // For a person to look at: the bar as the refresh left it.
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/map-shown-again.bmp");
    }
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);
    ASSERT_FALSE(sDraws.empty()) << "the refresh drew the bar's words";
    for (const Draw& d : sDraws) {
        EXPECT_LE(d.fNeeded, d.fBox.Height() + 1) << "cut at the bottom: \"" << words << '"';
        EXPECT_LE(d.fWidth, d.fBox.Width() + 1) << words;
    }
    EXPECT_TRUE(gInfoBar->fCompact) << "still the compact type";
}

// A part of the fleet map drawn again (as under a window that closed) shows what the whole map shows: the
// names that cross its edge come back whole, not cut at it.
TEST_F(MapScreenTest, APartOfTheFleetMapDrawnAgainMatchesTheWholeMap)
{
    ASSERT_TRUE(Start());
    TOceanDialog* ocean = ShowStillFleetMap();
    ASSERT_NE(ocean, nullptr);
    ocean->ForceRedraw();
    Run(100);
    os::ComposeAndPresent();
    const std::vector<uint8_t> whole = os::headless::PresentedFrame();
    // Strips across the view, each cutting through the names it crosses.
    int32_t differing = 0;
    for (int32_t top = 0; top + 40 <= ocean->fSize.v; top += 37)
        for (int32_t left = 0; left + 90 <= ocean->fSize.h; left += 83) {
            const Rect part{left, top, left + 90, top + 40};
            ocean->InvalidateRect(&part);
            Run(30);
            os::ComposeAndPresent();
            differing += os::headless::PresentedFrame() != whole;
        }
    EXPECT_EQ(differing, 0) << "parts drawn again that differ from the whole map";
}

// Every name on the fleet map lies whole inside it: a sea whose name tile lies in the view's last column and
// row, or in its first, has its name shifted in from the edge, as have the countries' names near it.
TEST_F(MapScreenTest, EveryNameOnTheFleetMapLiesWholeInsideTheView)
{
    ASSERT_TRUE(Start());
    TOceanDialog* ocean = ShowStillFleetMap();
    ASSERT_NE(ocean, nullptr);
    FreeGameAnimator();
    std::set<std::string> names;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        std::string name;
        zone->GetName(name);
        names.insert(name);
    }
    for (TCountry* country : gCountries) {
        if (!country) continue;
        std::string name;
        TCountry::GetDisplayName(country, name);
        names.insert(name);
    }
    // The names drawn on the screen and their boxes, as a redraw of the whole view draws them.
    static std::vector<std::pair<std::string, os::IntRect>> sDrawn;
    const os::TextDrawObserver kept = os::SetTextDrawObserver([](const os::TextDrawn& text) {
        sDrawn.emplace_back(std::string(text.fText), text.fBox);
    });
    const Point origin = ocean->LocalToGlobal(0, 0);
    const os::IntRect view{origin.h, origin.v, origin.h + ocean->fSize.h, origin.v + ocean->fSize.v};
    struct Corner {
        const char* fName;
        int32_t fColumn, fRow; // where the name's tile goes in the view
    };
    const Corner corners[] = {{"last column and row", kOceanColumns - 1, kOceanRows - 1}, {"first column and row", 0, 0}};
    int32_t atTheEdge = 0;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        const int32_t tile = zone->GetLabelTile();
        if (!IsValidTile(tile)) continue;
        for (const Corner& c : corners) {
            ocean->ScrollToColumnRow(tile % kMapColumns - c.fColumn, tile / kMapColumns - c.fRow);
            sDrawn.clear();
            ocean->ForceRedraw();
            Run(30);
            std::string name;
            zone->GetName(name);
            for (const auto& [text, box] : sDrawn) {
                if (!names.count(text) || os::Intersect(box, view).IsEmpty()) continue;
                const bool edge = text == name && (box.left < view.left + 8 || box.right > view.right - 8 ||
                                                   box.top < view.top + 8 || box.bottom > view.bottom - 8);
                // The first such view kept for a person to look at.
                if (edge && atTheEdge++ == 0)
                    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                        os::ComposeAndPresent();
                        os::headless::WriteFrameBmp(std::string(keep) + "/fleetmap-edge.bmp");
                    }
                EXPECT_TRUE(box.left >= view.left && box.right <= view.right && box.top >= view.top &&
                            box.bottom <= view.bottom)
                    << '"' << text << "\" at (" << box.left << ", " << box.top << ")-(" << box.right << ", "
                    << box.bottom << ") with " << name << "'s tile in the " << c.fName;
            }
        }
    }
    os::SetTextDrawObserver(kept);
    EXPECT_GT(atTheEdge, 0) << "some sea's name came to lie at the view's edge";
}

// Every country's name stands on the fleet map, the person's own first: with its place and every place near
// it taken by fleet markers, the person's country is still named (nearby, in a smaller type or over the least
// of the badges), and so is every other country whose centre is in view.
TEST_F(MapScreenTest, EveryCountryIsNamedOnTheFleetMapThePersonsOwnFirst)
{
    ASSERT_TRUE(Start());
    TOceanDialog* ocean = ShowStillFleetMap();
    ASSERT_NE(ocean, nullptr);
    FreeGameAnimator();
    TCountry* own = gCountries[size_t(kPower)];
    const int32_t centre = own->GetCenterTile();
    ASSERT_TRUE(IsValidTile(centre));
    ocean->CenterOnTile(centre);
    // The tiles around the centre become fleet markers, which no name may cover.
    std::vector<std::pair<int32_t, int8_t>> kept;
    for (int32_t dr = -3; dr <= 3; ++dr)
        for (int32_t dc = -6; dc <= 6; ++dc) {
            const int32_t row = centre / kMapColumns + dr;
            if (row < 0 || row >= kMapRows) continue;
            const int32_t tile = MakeTileIndex((centre % kMapColumns + dc + kMapColumns) % kMapColumns, row);
            TileRec* record = gMapMgr->GetTile(tile);
            kept.emplace_back(tile, record->fZoneMarker);
            record->fZoneMarker = 16;
        }
    static std::vector<std::pair<std::string, os::IntRect>> sDrawn;
    sDrawn.clear();
    const os::TextDrawObserver before = os::SetTextDrawObserver(
        [](const os::TextDrawn& text) { sDrawn.emplace_back(std::string(text.fText), text.fBox); });
    ocean->ForceRedraw();
    Run(60);
    os::SetTextDrawObserver(before);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/fleetmap-own-country-crowded.bmp");
    }
    for (const auto& [tile, marker] : kept) gMapMgr->GetTile(tile)->fZoneMarker = marker;
    std::set<std::string> drawn;
    for (const auto& [text, box] : sDrawn) drawn.insert(text);
    std::string ownName;
    TCountry::GetDisplayName(own, ownName);
    EXPECT_TRUE(drawn.count(ownName)) << "the person's country is named on its crowded map";
    // Every country whose name's point lies in the view is named.
    for (TCountry* country : gCountries) {
        if (!country || country->GetCenterTile() == -1) continue;
        const int32_t tile = country->GetCenterTile();
        int32_t x = 0, y = 0;
        ocean->TileToViewPoint(tile, Point{}, y, x, 1);
        x += 8; // the name's point: the middle of the centre tile's cell
        if (x < 0 || x >= ocean->fSize.h || y + 8 < 0 || y + 8 >= ocean->fSize.v) continue;
        std::string name;
        TCountry::GetDisplayName(country, name);
        EXPECT_TRUE(drawn.count(name)) << name << " is named";
    }
}

// Every country whose land the fleet map shows is named on it, though its centre lies off the view: with the
// view scrolled so that a country's centre lies just beyond each of its edges, the country's name stands whole
// inside the view wherever some of its land is shown.
TEST_F(MapScreenTest, EveryCountrySeenOnTheFleetMapIsNamedThoughItsCentreIsOffTheView)
{
    ASSERT_TRUE(Start());
    TOceanDialog* ocean = ShowStillFleetMap();
    ASSERT_NE(ocean, nullptr);
    FreeGameAnimator();
    static std::vector<std::pair<std::string, os::IntRect>> sDrawn;
    const os::TextDrawObserver before = os::SetTextDrawObserver(
        [](const os::TextDrawn& text) { sDrawn.emplace_back(std::string(text.fText), text.fBox); });
    const Point origin = ocean->LocalToGlobal(0, 0);
    const os::IntRect view{origin.h, origin.v, origin.h + ocean->fSize.h, origin.v + ocean->fSize.v};
    // Whether the view shows the tile: the middle of its cell lies inside.
    const auto shown = [&](int32_t tile) {
        const Point cell = ocean->CellOf(tile);
        return cell.h + 8 >= 0 && cell.h + 8 < ocean->fSize.h && cell.v + 8 >= 0 && cell.v + 8 < ocean->fSize.v;
    };
    // Where the centre goes, in columns and rows from the view's top-left: beyond the right, left, bottom
    // and top edges.
    const struct {
        const char* fEdge;
        int32_t fColumn, fRow;
    } kBeyond[] = {{"right", kOceanColumns + 2, kOceanRows / 2},
                   {"left", -3, kOceanRows / 2},
                   {"bottom", kOceanColumns / 2, kOceanRows + 1},
                   {"top", kOceanColumns / 2, -2}};
    int32_t namedOffCentre = 0;
    for (int32_t c = 0; c < kNumCountries; ++c) {
        TCountry* country = gCountries[size_t(c)];
        if (!country || !IsValidTile(country->GetCenterTile())) continue;
        const int32_t centre = country->GetCenterTile();
        std::string name;
        TCountry::GetDisplayName(country, name);
        for (const auto& beyond : kBeyond) {
            ocean->ScrollToColumnRow(centre % kMapColumns - beyond.fColumn, centre / kMapColumns - beyond.fRow);
            if (shown(centre)) continue; // the view could not scroll so far (the world's top or bottom)
            bool seen = false;
            for (int32_t tile = 0; tile < kNumTiles && !seen; ++tile) {
                const TileRec* t = gMapMgr->GetTile(tile);
                seen = t->fOwner == c && t->fTerrain != kSeaTerrain && shown(tile);
            }
            if (!seen) continue;
            sDrawn.clear();
            ocean->ForceRedraw();
            Run(30);
            const auto named = std::find_if(sDrawn.begin(), sDrawn.end(), [&](const auto& d) {
                const os::IntRect& box = d.second;
                return d.first == name && box.left >= view.left && box.right <= view.right && box.top >= view.top &&
                       box.bottom <= view.bottom;
            });
            EXPECT_NE(named, sDrawn.end()) << name << " is named with its centre beyond the view's " << beyond.fEdge
                                           << " edge";
            if (named != sDrawn.end() && namedOffCentre++ == 0)
                if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                    os::ComposeAndPresent();
                    os::headless::WriteFrameBmp(std::string(keep) + "/fleetmap-centre-off-view.bmp");
                }
        }
    }
    os::SetTextDrawObserver(before);
    EXPECT_GT(namedOffCentre, 0) << "some country seen had its centre off the view";
}

// The navy's map clicks open the fleet reports: the report of one of the power's own task forces (Cancel
// calls its orders off and selects its zone, its ships chosen again) and the report of a foreign fleet, each filled from the
// fleet reports' texts.
TEST_F(MapScreenTest, TheFleetClicksOpenTheTaskForceAndForeignFleetReports)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    ASSERT_NE(gNavyScreenHooks.fShowTaskForceReport, nullptr);
    ASSERT_NE(gNavyScreenHooks.fShowForeignFleetReport, nullptr);
    // The window posed is read, then closed with the button of the case.
    static std::map<std::string, std::string> sTexts;
    static FourCC sAnswer = 0;
    static int32_t sWindows = 0;
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        for (const char* id : {"titl", "lab1", "lab2", "lab3", "lab4", "zone", "whom", "ords", "agro", "adam",
                               "gpee", "ship"})
            if (auto* text = dynamic_cast<TStaticText*>(window->FindSubView(
                    FourCC(uint8_t(id[0])) << 24 | FourCC(uint8_t(id[1])) << 16 | FourCC(uint8_t(id[2])) << 8 |
                    FourCC(uint8_t(id[3])))))
                sTexts[id] = text->GetText();
        ++sWindows;
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/fleet" + std::to_string(sWindows) + ".bmp");
        }
        window->Dismiss(sAnswer, true);
        return 0;
    });
    auto listItem = [](int32_t item) {
        std::string text;
        gSimMgr->GetListString(10082, item, text);
        return text;
    };

    // A squadron of the power, two ships sailing as a task force under orders to patrol.
    TZone* zone = gZoneList;
    while (zone && zone->fCode < 23) zone = zone->fNext;
    ASSERT_NE(zone, nullptr) << "an open sea zone";
    for (int i = 0; i < 2; ++i) {
        auto* ship = new TShip;
        ship->Init(1, zone, kPower, nullptr);
    }
    TTaskForce* taskForce = zone->FormTaskForce(kPower);
    ASSERT_NE(taskForce, nullptr);
    taskForce->Patrol(false);
    sAnswer = MakeFourCC("okay");
    gNavyScreenHooks.fShowTaskForceReport(taskForce);
    EXPECT_EQ(sWindows, 1);
    EXPECT_EQ(sTexts["titl"], listItem(7));
    EXPECT_FALSE(sTexts["titl"].empty());
    EXPECT_EQ(sTexts["zone"], zone->fName);
    EXPECT_EQ(sTexts["ords"], listItem(1)) << "on patrol";
    EXPECT_FALSE(sTexts["whom"].empty());
    EXPECT_FALSE(sTexts["agro"].empty());
    EXPECT_EQ(taskForce->fMission, kMissionPatrol) << "OK leaves the orders";
    const int32_t marker = taskForce->fMarkerTile;
    ASSERT_GE(marker, 0) << "the patrol's marker";
    sAnswer = MakeFourCC("canc");
    gNavyScreenHooks.fShowTaskForceReport(taskForce);
    EXPECT_EQ(sWindows, 2);
    EXPECT_FALSE(gNavyMgr->IsListed(taskForce)) << "Cancel calls the orders off";
    EXPECT_EQ(gMapMgr->GetTile(marker)->fZoneMarker, -1) << "and takes their marker away";
    EXPECT_EQ(frame->fMode, kMapModeNavies);
    EXPECT_EQ(frame->fSelectedZone, zone);
    // The zone is selected with its ships chosen, free for a new order.
    taskForce = gOcean->fSelectedTaskForce;
    ASSERT_NE(taskForce, nullptr);
    EXPECT_EQ(taskForce->GetShipCount(), 2);
    EXPECT_EQ(taskForce->fMission, kMissionNone);

    // The same ships seen as a foreign fleet, with and without their task force.
    const int16_t other = kPower == 0 ? 1 : 0;
    sAnswer = MakeFourCC("okay");
    sTexts.clear();
    gNavyScreenHooks.fShowForeignFleetReport(zone, kPower, taskForce);
    EXPECT_EQ(sWindows, 3);
    EXPECT_EQ(sTexts["titl"], listItem(46));
    EXPECT_EQ(sTexts["zone"], zone->fName);
    EXPECT_FALSE(sTexts["gpee"].empty());
    ASSERT_GE(sTexts["ship"].size(), 2u);
    EXPECT_EQ(sTexts["ship"].front(), '"');
    EXPECT_EQ(sTexts["ship"].back(), '"');
    gNavyScreenHooks.fShowForeignFleetReport(zone, other, nullptr);
    EXPECT_EQ(sWindows, 4);
    EXPECT_EQ(sTexts["titl"], listItem(41));
    EXPECT_EQ(sTexts["adam"], listItem(52)) << "no task force, no flagship";
    EXPECT_NE(sTexts["titl"], listItem(46));
}

// While a modal window is up over the map, the map's animations (the selected unit's blink) do not draw
// over it: the window's pixels stay as they were first shown until it closes.
TEST_F(MapScreenTest, TheMapsAnimationsDoNotDrawOverAModalWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gAnimator, nullptr);
    TCivUnit* civilian = gCivMgr->CurrentUnit();
    ASSERT_NE(civilian, nullptr) << "a selected civilian blinks";
    // Another civilian at work in the middle of the map, under the window: its work animates.
    for (TCivUnit* other : gGreatPowers[kPower]->fCivilians)
        if (other != civilian) {
            other->fOrder = 6;
            Frame()->CenterOnTile(other->fLocation);
            break;
        }
    Frame()->fMapView->ForceRedraw();
    Run(200);
    EXPECT_FALSE(gAnimator->fAnimations.empty()) << "the work under way animates";
    static std::vector<uint8_t> sFirst;
    static Rect sWindow;
    static int32_t sTimers = 0;
    static int32_t sChanged = 0;
    static int32_t sBlinks = 0;
    static bool sPhase = false;
    sBlinks = 0;
    sFirst.clear();
    sTimers = 0;
    sChanged = 0;
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        auto inside = [&] {
            std::vector<uint8_t> pixels;
            for (int32_t y = std::max(sWindow.top, 0); y < std::min(sWindow.bottom, 480); ++y)
                for (int32_t x = std::max(sWindow.left, 0); x < std::min(sWindow.right, 640); ++x)
                    pixels.push_back(frame[size_t(y) * 640 + size_t(x)]);
            return pixels;
        };
        ++sTimers;
        if (sTimers > 5 && gBlinkPhase != sPhase) ++sBlinks;
        sPhase = gBlinkPhase;
        if (sTimers == 5) {
            // The window's place in the frame: its host's corner, its own size.
            const Point o = window->fHostWindow ? window->fHostWindow->FrameOrigin() : window->fLocation;
            sWindow = Rect{o.h, o.v, o.h + window->fSize.h, o.v + window->fSize.v};
            sFirst = inside();
        } else if (sTimers > 5) {
            if (inside() != sFirst) ++sChanged;
            window->ForceRedraw();
        }
        // Long enough for the selection to blink several times (every 15 animator steps).
        if (sTimers >= 120) window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    gViewMgr->ShowMessageBox("A word over the map.", MessagePictureSpec{}, 0, false);
    EXPECT_GE(sTimers, 120);
    EXPECT_FALSE(sFirst.empty());
    EXPECT_GT(sBlinks, 1) << "the selection blinked while the window was up";
    EXPECT_EQ(sChanged, 0) << "the map drew over the modal window";
}

// The play log's civilian line (--play-log, read by tools/net-window-play): with the map waiting, the civilian the
// map offers orders to, a point where a click gives it work and the farthest shown point where a click sends it;
// a click on that point moves the civilian on, as the script's click does.
TEST_F(MapScreenTest, ThePlayLogSaysWhereAClickGivesTheCurrentCivilianWorkOrSendsIt)
{
    ASSERT_TRUE(Start());
    TMapDialog* map = Frame()->fMapView;
    TCivUnit* civilian = gCivMgr->CurrentUnit();
    ASSERT_NE(civilian, nullptr);
    std::string error;
    const std::string path = fGame + "/play.log";
    ASSERT_TRUE(StartPlayLog(path, &error)) << error;
    Run(300);
    StopPlayLog();
    std::ifstream in(path);
    std::string line, civilianLine;
    bool waits = false;
    for (std::string text; std::getline(in, text);) {
        if (text.rfind("state ", 0) == 0) {
            waits = text.find(" map 1 ") != std::string::npos;
            civilianLine.clear();
        }
        if (text.rfind("civilian ", 0) == 0) civilianLine = text;
    }
    EXPECT_TRUE(waits) << "the last state says the map waits";
    int kind = -1;
    Point work{}, move{};
    ASSERT_EQ(std::sscanf(civilianLine.c_str(), "civilian %d %d %d %d %d", &kind, &work.h, &work.v, &move.h, &move.v),
              5)
        << civilianLine;
    EXPECT_EQ(kind, civilian->fKind);
    // Each point stands in the map view on a shown tile, and what a click there does is what the line says.
    const auto clickAt = [map](Point global) {
        int32_t column = 0, row = 0, quadrant = 0;
        map->PointToTile(Point{global.h - map->fGlobalOrigin.h, global.v - map->fGlobalOrigin.v}, column, row,
                         quadrant);
        WrapColumnClampRow(column, row);
        const int32_t tile = MakeTileIndex(column, row);
        EXPECT_TRUE(map->IsTileVisible(tile));
        return gCivMgr->ClassifyClick(tile, quadrant);
    };
    if (work.h >= 0) {
        const int code = clickAt(work);
        EXPECT_TRUE((code >= kClickConstructHere && code <= kClickDevelop) || code == kClickBuyLand) << code;
    } else {
        EXPECT_EQ(work.v, -1);
    }
    ASSERT_GE(move.h, 0) << "a civilian at the first turn has somewhere to go";
    EXPECT_EQ(clickAt(move), kClickMove);
    // The farthest: no shown place a click sends it to lies farther from it.
    const Point at = PointOfTile(map, civilian->fLocation, kQuadrantUpperLeft);
    const int64_t reach = int64_t(move.h - at.h) * (move.h - at.h) + int64_t(move.v - at.v) * (move.v - at.v);
    for (int32_t tile = 0; tile < kNumTiles; ++tile) {
        if (!map->IsTileVisible(tile)) continue;
        for (int32_t q = 1; q <= 4; ++q) {
            if (gCivMgr->ClassifyClick(tile, q) != kClickMove) continue;
            // Where an army's or a fleet's cursor shows, the click is theirs.
            const MilitaryMapHooks& military = GetMilitaryMapHooks();
            if ((military.fArmyCursor && military.fArmyCursor(tile, q) != 0) ||
                (military.fNavyCursor && military.fNavyCursor(tile, q) != 0))
                continue;
            const Point p = PointOfTile(map, tile, q);
            if (p.h < 0) continue;
            EXPECT_LE(int64_t(p.h - at.h) * (p.h - at.h) + int64_t(p.v - at.v) * (p.v - at.v), reach) << tile;
        }
    }
    FreeGameAnimator();
    Click(move);
    EXPECT_NE(civilian->fOrder, 0) << "the click the line offers ordered the civilian";
    EXPECT_NE(gCivMgr->CurrentUnit(), civilian);
}

TEST_F(MapScreenTest, ClicksOrderACivilianMoveAnArmyAndEndTheTurn)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TMapDialog* map = frame->fMapView;
    FreeGameAnimator();

    // The civilian: a click where its cursor offers an order gives it that order, and the frame goes on.
    TCivUnit* civilian = gCivMgr->CurrentUnit();
    ASSERT_NE(civilian, nullptr);
    Point target{-1, -1};
    for (int32_t tile = 0; tile < kNumTiles && target.h < 0; ++tile)
        for (int32_t q = 1; q <= 4 && target.h < 0; ++q)
            if (gCivMgr->ClassifyClick(tile, q) == kClickMove && map->IsTileVisible(tile)) {
                const Point p = PointOfTile(map, tile, q);
                if (p.h >= 0) target = p;
            }
    ASSERT_GE(target.h, 0) << "the civilian has somewhere to go";
    Click(target);
    EXPECT_NE(civilian->fOrder, 0) << "the civilian was ordered";
    EXPECT_NE(gCivMgr->CurrentUnit(), civilian);

    // The army: its province selected, a click on a neighbouring province where its order cursor shows.
    const int32_t province = RaiseArmy();
    ASSERT_GE(province, 0);
    frame->SetMode(kMapModeArmies);
    gArmyMgr->SelectProvince(province);
    // The army toolbar shows the selected province's units.
    auto* armyToolbar = dynamic_cast<TArmyToolbar*>(Find(frame, "uarm"));
    ASSERT_NE(armyToolbar, nullptr);
    EXPECT_EQ(armyToolbar->fProvince, province);
    auto* infantry = dynamic_cast<TArmyPlacard*>(Find(armyToolbar, "pic1"));
    ASSERT_NE(infantry, nullptr);
    EXPECT_GE(infantry->fCount, 1) << "the raised army's infantry is counted";
    frame->CenterOnTile(gMapMgr->GetProvince(province)->fCapitalTile);
    Run(50);
    target = Point{-1, -1};
    for (int32_t tile = 0; tile < kNumTiles && target.h < 0; ++tile) {
        const int32_t there = gMapMgr->GetTile(tile)->fProvince;
        if (!map->IsTileVisible(tile) || there < 0 || there == province ||
            !gMapMgr->AreProvincesAdjacent(province, there))
            continue;
        for (int32_t q = 1; q <= 4 && target.h < 0; ++q)
            if (const int code = gArmyMgr->ClassifyOrderClick(tile, q); code == 3 || code == 4) {
                const Point p = PointOfTile(map, tile, q);
                if (p.h >= 0) target = p;
            }
    }
    ASSERT_GE(target.h, 0) << "the army has somewhere to march";
    Click(target);
    bool marching = false;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
        marching = marching || unit->fOrder == kOrderMove;
    EXPECT_TRUE(marching) << "the army was ordered to march";
    // Its arrow shows on the map: a tile of the view that carries one holds the same picture as the tile
    // rendered anew.
    int32_t arrows = 0;
    for (int32_t tile = 0; tile < kNumTiles; ++tile) {
        if (gMapMgr->GetTile(tile)->fMoveArrow == 0 || !map->IsTileVisible(tile)) continue;
        map->ForceRedraw();
        Run(30);
        auto picture = [&] {
            std::vector<uint8_t> pixels;
            const int32_t slot = TileCacheSlot(tile);
            if (slot < 0) return pixels;
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x)
                    pixels.push_back(map->fTileStrip->fImage->GetPixel(64 * slot + x, y));
            return pixels;
        };
        const std::vector<uint8_t> shown = picture();
        map->UncacheTile(tile);
        map->ForceRedraw();
        Run(30);
        EXPECT_EQ(shown, picture()) << "tile " << tile;
        ++arrows;
    }
    EXPECT_GT(arrows, 0);

    // The turn: the next-phase button ends it (the advisers may speak once first), and the next turn comes
    // back to the map.
    const int32_t turn = gSimMgr->GetTurn();
    for (int press = 0; press < 3 && gSimMgr->GetTurn() == turn; ++press) {
        TView* done = Find(Frame(), "DONE");
        ASSERT_NE(done, nullptr);
        const Rect at = done->GetGlobalFrame();
        Click(Point{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
        int32_t closedAt = -1;
        for (int i = 0; i < 200 && gSimMgr->GetTurn() == turn; ++i) {
            Run(50);
            // The deal book at the turn's end is read and closed, once.
            if (gViewMgr->fCurrentScreen == kScreenDealBook && closedAt != gSimMgr->fPhase) {
                closedAt = gSimMgr->fPhase;
                TSimMgr::PostStep();
            }
        }
    }
    EXPECT_EQ(gSimMgr->GetTurn(), turn + 1);
    EXPECT_TRUE(RunToMap()) << "screen " << gViewMgr->fCurrentScreen << ", phase " << gSimMgr->fPhase
                            << ", running phase " << gSimMgr->fRunningPhase;
}

TEST_F(MapScreenTest, CentringOnTheSelectionFollowsTheModeAndTheNewGameButtonTheKindOfGame)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TMapDialog* map = frame->fMapView;
    // Armies with no province selected: command 1030 leaves the map where it is.
    frame->SetMode(kMapModeArmies);
    ASSERT_EQ(gArmyMgr->fSelectedProvince, -1);
    map->ScrollToColumnRow(40, 30);
    const Point before{map->fOriginX, map->fOriginY};
    frame->DoCommand(kCommandCenterOnSelection);
    EXPECT_EQ((Point{map->fOriginX, map->fOriginY}), before);
    // No mode: the power's own country.
    frame->SetMode(kMapModeNone);
    frame->DoCommand(kCommandCenterOnSelection);
    EXPECT_TRUE(map->IsTileVisible(gMapMgr->GetCountryCenterTile(kPower, false)));

    // The new-game button asks for a new game; in a network game it only says why not.
    TView cancel;
    cancel.fIdentifier = MakeFourCC("canc");
    const int32_t requests = StartGameRequests();
    frame->DoEvent(kEvtPictureDefault, &cancel, nullptr);
    EXPECT_EQ(StartGameRequests(), requests + 1);
    gSimMgr->fNetworkRole = 1;
    sBoxesAnswered = 0;
    frame->DoEvent(kEvtPictureDefault, &cancel, nullptr);
    Run(100);
    gSimMgr->fNetworkRole = 0;
    EXPECT_EQ(StartGameRequests(), requests + 1);
    EXPECT_EQ(sBoxesAnswered, 1);
}

TEST_F(MapScreenTest, TheSearchKeysOpenTheirFieldEmpty)
{
    ASSERT_TRUE(Start());
    // The field's text as each search dialog opens, read before the dialog is answered.
    static std::vector<std::string> opened;
    opened.clear();
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        if (auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("plan"))))
            opened.push_back(field->GetText());
        dialog->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    // P searches a province, O a sea zone; the keyboard gives each key's character right behind the key.
    for (const int key : {'O', 'P'}) {
        SCOPED_TRACE(char(key));
        opened.clear();
        os::headless::QueueKeyDown(os::NowMs() + 1, key);
        os::headless::QueueChar(os::NowMs() + 1, uint32_t(key - 'A' + 'a'));
        os::headless::QueueKeyUp(os::NowMs() + 2, key);
        Run(300);
        EXPECT_EQ(opened, std::vector<std::string>{""});
    }
}

// A search with nothing typed, or left with Escape, asks for nothing: the map stays where it was (an empty
// name once matched an unused province record, whose tile is none, and the map went to the world's corner),
// and no box tells of a place not found.
TEST_F(MapScreenTest, AnEmptySearchOrEscapeLeavesTheMapWhereItIs)
{
    ASSERT_TRUE(Start());
    TMapDialog* map = Frame()->fMapView;
    map->ScrollToColumnRow(40, 30);
    const Point before{map->fOriginX, map->fOriginY};
    static int sAnswer = 0;                // 0 OK with the field empty, 1 Escape
    static bool sEscaped = false;          // the Escape key is on its way
    static std::vector<TWindow*> sPosed;   // the dialogs posed: the search field, and a box after it
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        if (std::find(sPosed.begin(), sPosed.end(), dialog) == sPosed.end()) sPosed.push_back(dialog);
        if (sAnswer == 1 && sPosed.size() == 1 && dialog->FindSubView(MakeFourCC("plan"))) {
            if (!sEscaped) os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
            sEscaped = true;
            return 0;
        }
        dialog->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    for (const int answer : {0, 1})
        for (const int key : {'O', 'P'}) {
            SCOPED_TRACE(std::to_string(answer) + char(key));
            sAnswer = answer;
            sEscaped = false;
            sPosed.clear();
            os::headless::QueueKeyDown(os::NowMs() + 1, key);
            os::headless::QueueChar(os::NowMs() + 1, uint32_t(key - 'A' + 'a'));
            os::headless::QueueKeyUp(os::NowMs() + 2, key);
            Run(400);
            EXPECT_TRUE(gModalWindows.empty());
            EXPECT_EQ(sPosed.size(), 1u) << "the search field, and no box after it";
            EXPECT_EQ((Point{map->fOriginX, map->fOriginY}), before);
        }
}

// A busy civilian's report shows its two ways out, OK and Cancel. Only Cancel stops the work (and returns
// its cost); Escape and Return leave the report as OK does, the work going on. (Escape cancelled the job and
// refunded it without a word, and neither button was shown.)
TEST_F(MapScreenTest, TheCivilianReportStopsTheWorkOnlyByItsCancelButton)
{
    ASSERT_TRUE(Start());
    ASSERT_FALSE(gGreatPowers[kPower]->fCivilians.empty());
    TCivUnit* unit = gGreatPowers[kPower]->fCivilians.front();
    static int sAnswer = 0; // 0 Escape, 1 Return, 2 a click on Cancel
    static bool sSent = false;
    static bool sButtonsShown = false;
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || sSent) return 0;
        TWindow* report = gModalWindows.front();
        TView* okay = report->FindSubView(MakeFourCC("okay"));
        TView* cancel = report->FindSubView(MakeFourCC("canc"));
        sButtonsShown = okay && cancel && okay->IsVisible() && cancel->IsVisible();
        sSent = true;
        if (sAnswer == 0) {
            os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
        } else if (sAnswer == 1) {
            os::headless::QueueKey(os::NowMs() + 1, os::VK_RETURN);
        } else if (cancel) {
            const Rect at = cancel->GetGlobalFrame();
            os::headless::QueueClick(os::NowMs() + 1, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        }
        return 0;
    });
    for (const int answer : {0, 1, 2}) {
        SCOPED_TRACE(answer);
        sAnswer = answer;
        sSent = false;
        sButtonsShown = false;
        EXPECT_EQ(gViewMgr->ShowCivReport(std::any(unit)), answer != 2) << "the work goes on";
        EXPECT_TRUE(sButtonsShown);
        EXPECT_TRUE(gModalWindows.empty());
    }
}

// A click on the zoom button with Ctrl held tells what world this is and which version of the game runs it,
// in a box; the map stays as it was.
TEST_F(MapScreenTest, CtrlAndTheZoomButtonTellTheWorldsSeedAndTheGamesVersion)
{
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TView* zoom = Find(frame, "ZmOt");
    ASSERT_NE(zoom, nullptr);
    ASSERT_FALSE(gMapMgr->fMapName.empty()) << "a random world has its seed text";
    static std::vector<std::string> sTexts;
    sTexts.clear();
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info"))))
            sTexts.push_back(info->GetText());
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/mapinfo.bmp");
        }
        window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    TView* shown = frame->fCurrentView;
    const Rect at = zoom->GetGlobalFrame();
    os::headless::QueueKeyDown(os::NowMs() + 1, os::VK_CONTROL);
    Run(20);
    Click(Point{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
    os::headless::QueueKeyUp(os::NowMs() + 1, os::VK_CONTROL);
    Run(20);
    ASSERT_EQ(sTexts.size(), 1u);
    EXPECT_EQ(sTexts[0], "This world was made from the seed text \"" + gMapMgr->fMapName + "\".\n\n(v. 1.0)");
    EXPECT_EQ(frame->fCurrentView, shown) << "the map did not zoom";
    EXPECT_EQ(zoom->fIdentifier, MakeFourCC("ZmOt"));
}

} // namespace
