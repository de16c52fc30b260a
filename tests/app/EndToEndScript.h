// A person's game played from the start menu by scripted mouse clicks and keys on the headless back end:
// every step clicks where a person clicks (the panes of the screen shown, the tiles and countries drawn on
// its maps) and reads the game's state only to find those places and to check what happened.
//
// A watcher runs every 20 ms inside whatever loop is running (the program's, a modal window's, a screen
// that waits for an answer): it answers the windows and the waits the way the script asks, and otherwise as
// a person who reads and goes on would (OK, accept).
#pragma once

#include "ScreenSession.h"
#include "app/GameHooks.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/MainFrm.h"
#include "screens/domestic/UCityProductionView.h"
#include "screens/domestic/UUnitWindows.h"
#include "screens/map/UCitySiteView.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/shell/LoadSavePicture.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/HelpWindows.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/shell/ScenarioChooser.h"
#include "screens/trade/DiplomacyMapView.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class EndToEndScript : public ScreenSessionTest {
protected:
    static constexpr os::TargetId kWatcher = 0x7FFF7A60;

    // What the watcher does with the modal window on top; true when it has acted (the window is then left
    // alone for a while, until the click or key has been taken).
    using ModalAnswer = std::function<bool(TWindow* window)>;

    // What happened on the way, for the checks: the dialogs answered (their view's class name), the answers
    // given to the offers of the trade round and the proposals of the diplomacy phase.
    struct Seen {
        std::vector<std::string> fDialogs;
        int32_t fOffersAnswered = 0;
        int32_t fOffersAccepted = 0;
        int32_t fProposalsAnswered = 0;
        int32_t fReportsRead = 0;     // report screens (newspaper, deal book, battle reports) closed
        int32_t fNewspapersRead = 0;
        int32_t fOwnBattlesReported = 0; // battle reports read of a battle the person's power fought
        std::vector<int32_t> fScreens;   // the screens the turns went through, in order
        std::vector<std::string> fTexts; // the texts of the windows answered that had one, in order
        // Beside each of those texts: its window's title, and whether the window showed a coat of arms.
        std::vector<std::string> fTitles;
        std::vector<bool> fCoats;
    };

    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        InstallWorldPromptHooks(nullptr);
        fAnswers.clear();
        ScreenSessionTest::TearDown();
    }

    // The program on its start menu, watched.
    bool StartWatched()
    {
        if (!Start()) return false;
        // Headless, the game answers its questions as an absent player; here a person answers them on the
        // screens, as under a real window.
        InstallWorldPromptHooks(&ScreenPromptHooks());
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage == os::WM_TIMER) Watch();
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
        // The pointer rests over the toolbar, away from the edges that scroll the map.
        os::headless::QueueMouseMove(os::NowMs() + 1, 580, 300);
        return true;
    }

    // ---- Input as a person gives it ----

    // In a shown part of the screen (drawing aside, which the headless tests may leave off); the view
    // itself may be an undrawn click zone, which answers where it lies.
    static bool Shown(TView* view)
    {
        if (!view) return false;
        for (view = view->fSuperView; view; view = view->fSuperView)
            if (!view->fShown) return false;
        return true;
    }
    static Point Centre(TView* view)
    {
        const Rect at = view->GetGlobalFrame();
        return Point{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
    }
    static void QueueClickAt(Point global, uint32_t delay = 1)
    {
        os::headless::QueueMouseDown(os::NowMs() + delay, global.h, global.v);
        os::headless::QueueMouseUp(os::NowMs() + delay + 20, global.h, global.v);
    }
    // A click in the program's loop, which then runs on a little.
    void ClickPoint(Point global)
    {
        QueueClickAt(global);
        Run(120);
    }
    // A click on a pane of the screen shown (looked for anywhere under the main view); false when the
    // screen has no such pane or it is hidden.
    bool ClickPane(const char (&id)[5]) { return ClickPane(MakeFourCC(id)); }
    bool ClickPane(FourCC id)
    {
        TView* view = gDisplayMgr ? gDisplayMgr->GetMainView()->FindSubView(id) : nullptr;
        if (!view || !Shown(view)) return false;
        ClickPoint(Centre(view));
        return true;
    }
    void PressKey(int vk, uint32_t runMs = 150)
    {
        os::headless::QueueKey(os::NowMs() + 1, vk);
        Run(runMs);
    }
    // Clicks the window's button: true when the window has it.
    static bool ClickButtonOf(TWindow* window, const char (&id)[5])
    {
        TView* button = window ? window->FindSubView(MakeFourCC(id)) : nullptr;
        if (!button) return false;
        QueueClickAt(Centre(button));
        return true;
    }
    static FourCC Four(std::string_view id)
    {
        FourCC code = 0;
        for (size_t i = 0; i < 4; ++i) code = (code << 8) | FourCC(uint8_t(i < id.size() ? id[i] : ' '));
        return code;
    }
    static ModalAnswer Press(std::string_view id)
    {
        const FourCC code = Four(id);
        return [code](TWindow* window) {
            TView* button = window->FindSubView(code);
            if (!button) return false;
            QueueClickAt(Centre(button));
            return true;
        };
    }
    // The answer given after the window's view is checked to be of the class named.
    static std::string DialogClass(TWindow* window)
    {
        TView* dialog = window ? window->FindSubView(MakeFourCC("DLOG")) : nullptr;
        return dialog ? dialog->GetRuntimeClass()->fClassName : std::string();
    }

    // ---- The steps of a game ----

    // The start menu's random world: the seed text typed into the window its key button opens, the power
    // picked by a click on its land in the preview, the level (0 Introductory ... 4 Nigh-On Impossible; from
    // the normal level on the person chooses the capital's site), and OK.
    bool MakeWorldAndPickPower(const std::string& seed, int16_t& power, int32_t level = 2)
    {
        if (!ClickPane("rand")) return Fail("the start menu has no random-map button");
        if (!RunUntil([] { return gMapMgr && gMapMgr->fMapMade && SetupScreen(); })) return Fail("no set-up screen");
        Run(100);
        fAnswers.push_back([seed](TWindow* window) {
            if (!window->FindSubView(MakeFourCC("plan"))) return false;
            os::headless::QueueText(os::NowMs() + 60, seed);
            os::headless::QueueKey(os::NowMs() + 120, os::VK_RETURN);
            return true;
        });
        if (!ClickPane("key ")) return Fail("the set-up has no seed-text button");
        if (!RunUntil([&] { return SetupScreen() && SetupScreen()->fSeedText == seed && gMapMgr->fMapMade; }))
            return Fail("the seed text's world was not made: " + SetupScreen()->fSeedText + " answers left " +
                        std::to_string(fAnswers.size()) + " dialogs " + std::to_string(fSeen.fDialogs.size()));
        Run(100);
        power = PowerBesideMinors();
        if (power < 0) return Fail("no great power borders a minor nation");
        TView* preview = SetupScreen()->FindSubView(MakeFourCC("map "));
        const Point at = PreviewPointOf(preview, power);
        if (at.h < 0) return Fail("the power is not in the preview");
        ClickPoint(at);
        if (SetupScreen()->fChosenPower != power) return Fail("the click on the preview did not pick the power");
        const char levelPane[5] = {'d', 'i', 'f', char('0' + level), 0};
        if (!ClickPane(Four(levelPane))) return Fail("no such level on the set-up");
        if (!ClickPane("okay")) return Fail("no OK on the set-up");
        return true;
    }
    // The start menu's scenarios, the first scenario, the first power that may be played picked on its map,
    // start; the scenario's first map. The power played, or -1.
    int16_t PlayTheFirstScenario()
    {
        TScenarioChooser* chooser = ChooseTheFirstScenario();
        if (!chooser) return -1;
        TView* map = chooser->FindSubView(MakeFourCC("pmap"));
        for (int16_t power = 0; power < kNumGreatPowers; ++power) {
            if (chooser->fDescription.fDifficulty[size_t(power)] == -1) continue;
            const Point p = PreviewPointOf(map, power);
            if (p.h < 0) continue;
            ClickPoint(p);
            break;
        }
        return StartTheChosenScenario() ? gSimMgr->GetCurrentPower() : int16_t(-1);
    }
    // From the start menu: its scenarios, and the first scenario clicked in the chooser's list, its map shown.
    // The chooser, or none after a failure.
    TScenarioChooser* ChooseTheFirstScenario()
    {
        if (!ClickPane("scen")) return Fail("the start menu has no scenarios button"), nullptr;
        auto chooser = [] { return dynamic_cast<TScenarioChooser*>(Main()); };
        if (!RunUntil([&] { return chooser() != nullptr; })) return Fail("no scenario chooser"), nullptr;
        Run(200);
        TView* list = Main()->FindSubView(MakeFourCC("list"));
        if (!list) return Fail("the chooser has no list"), nullptr;
        const Rect at = list->GetGlobalFrame();
        ClickPoint(Point{(at.left + at.right) / 2, at.top + 6});
        if (!RunUntil([&] { return chooser()->fSelectedScenario == 0 && chooser()->fMapShown; }))
            return Fail("the first scenario was not chosen"), nullptr;
        return chooser();
    }
    // The chooser's start, played on to the scenario's first map.
    bool StartTheChosenScenario()
    {
        if (!ClickPane("star")) return Fail("the chooser has no start button"), false;
        if (!RunUntil([] { return gSimMgr->fScenario && gMapMgr && gMapMgr->IsAllocated(); }))
            return Fail("the scenario did not start"), false;
        return PlayOnToMap();
    }
    // The great power with the most provinces beside a minor nation's (the war's front), -1 when none has one.
    static int16_t PowerBesideMinors()
    {
        int16_t best = -1;
        int32_t most = 0;
        for (int16_t power = 0; power < kNumGreatPowers; ++power) {
            int32_t count = 0;
            for (int32_t p = 0; p < kNumProvinces; ++p) {
                if (gMapMgr->GetProvinceRuler(p) != power) continue;
                const ProvinceRec* record = gMapMgr->GetProvince(p);
                for (int32_t i = 0; record && i < kMaxProvinceNeighbours; ++i) {
                    const int32_t n = record->fNeighbours[size_t(i)];
                    const int32_t ruler = IsValidProvince(n) ? gMapMgr->GetProvinceRuler(n) : -1;
                    count += ruler >= kNumGreatPowers && ruler < kDipMapCountries;
                }
            }
            if (count > most) most = count, best = power;
        }
        return best;
    }
    static TSetupRandomMapPicture* SetupScreen() { return dynamic_cast<TSetupRandomMapPicture*>(Main()); }
    // A point of the preview in the power's colour (window coordinates).
    static Point PreviewPointOf(TView* view, int16_t power)
    {
        auto* preview = dynamic_cast<TMapPreviewView*>(view);
        if (!preview) return Point{-1, -1};
        const Rect frame = preview->GetGlobalFrame();
        const auto colour = uint8_t(TViewMgr::GetPaletteIndex(power));
        // The middle of the power's land rather than its edge: the colour's pixel nearest the centre of
        // its pixels.
        int64_t sx = 0, sy = 0, n = 0;
        for (int32_t y = 0; y < kPreviewHeight; ++y)
            for (int32_t x = 0; x < kPreviewWidth; ++x)
                if (preview->fPixels[size_t(y) * kPreviewWidth + size_t(x)] == colour) sx += x, sy += y, ++n;
        if (n == 0) return Point{-1, -1};
        Point best{-1, -1};
        int64_t bestDistance = INT64_MAX;
        for (int32_t y = 0; y < kPreviewHeight; ++y)
            for (int32_t x = 0; x < kPreviewWidth; ++x) {
                if (preview->fPixels[size_t(y) * kPreviewWidth + size_t(x)] != colour) continue;
                const int64_t d = (x - sx / n) * (x - sx / n) + (y - sy / n) * (y - sy / n);
                if (d < bestDistance) bestDistance = d, best = Point{x, y};
            }
        return Point{frame.left + best.h, frame.top + best.v};
    }

    // The capital's site: a click on the first tile of the power shown where the capital may stand, then
    // OK in the place-city dialog; the turn runs on to the map. The site chosen, or -1.
    int32_t PlaceCapital(int16_t power)
    {
        if (!RunUntil([] { return SiteView() && gModalWindows.empty(); })) return Fail("no site choice"), -1;
        Run(200);
        TCitySiteView* view = SiteView();
        int32_t site = -1;
        Point at{-1, -1};
        for (int32_t tile = 0; tile < kNumTiles && site < 0; ++tile) {
            const TileRec& t = gMapMgr->fTiles[size_t(tile)];
            if (t.fOwner != power || t.fHighlight != 0 || !IsCapitalTerrain(t.fTerrain) ||
                !gMapMgr->CanHaveOwnWatersPort(tile))
                continue;
            at = SitePointOf(view, tile);
            if (at.h >= 0) site = tile;
        }
        if (site < 0) return Fail("no site for the capital in view"), -1;
        fAnswers.push_back(Press("okay"));
        ClickPoint(at);
        Run(300);
        return site;
    }
    static TCitySiteView* SiteView()
    {
        if (gViewMgr->fCurrentScreen != kScreenCitySite) return nullptr;
        TView* main = Main();
        return main ? dynamic_cast<TCitySiteView*>(main->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    }
    static Point SitePointOf(TMapDialog* map, int32_t tile)
    {
        int32_t x = 0, y = 0;
        map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
        if (x + 32 < 0 || y + 40 < 0 || x + 32 >= kMapViewWidth || y + 40 >= kMapViewHeight) return Point{-1, -1};
        return Point{map->fGlobalOrigin.h + x + 32, map->fGlobalOrigin.v + y + 40};
    }

    // ---- The map ----

    static TMapUberPicture* MapFrame() { return dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture); }
    // A point of the map view inside the tile's quadrant (window coordinates), or (-1, -1) when the tile is
    // not shown.
    static Point PointOfTile(TMapDialog* map, int32_t tile, int32_t quadrant)
    {
        int32_t x = 0, y = 0;
        map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
        const int32_t dx = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantLowerLeft ? 16 : 48;
        const int32_t dy = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantUpperRight ? 16 : 48;
        if (x + dx < 0 || y + dy < 0 || x + dx >= kMapViewWidth || y + dy >= kMapViewHeight)
            return Point{-1, -1};
        return Point{map->fGlobalOrigin.h + x + dx, map->fGlobalOrigin.v + y + dy};
    }
    // The first point of the map view where `wanted` holds for the tile and quadrant.
    template <typename Wanted> static Point FindOnMap(TMapDialog* map, Wanted wanted)
    {
        for (int32_t tile = 0; tile < kNumTiles; ++tile) {
            if (!map->IsTileVisible(tile)) continue;
            for (int32_t q = 1; q <= 4; ++q)
                if (wanted(tile, q)) {
                    const Point p = PointOfTile(map, tile, q);
                    if (p.h >= 0) return p;
                }
        }
        return Point{-1, -1};
    }
    // The civilian the map offers: a click where its cursor offers a move gives it that order. The unit
    // ordered, or null.
    TCivUnit* OrderCivilian()
    {
        TMapUberPicture* frame = MapFrame();
        TCivUnit* civilian = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
        if (!frame || !civilian) return Fail("no civilian to order"), nullptr;
        const Point at =
            FindOnMap(frame->fMapView, [](int32_t tile, int32_t q) { return gCivMgr->ClassifyClick(tile, q) == kClickMove; });
        if (at.h < 0) return Fail("the civilian has nowhere to go in view"), nullptr;
        ClickPoint(at);
        return civilian->fOrder != 0 ? civilian : nullptr;
    }

    // ---- The turn ----

    static bool AtMap()
    {
        return gViewMgr->fCurrentScreen == kScreenMainMap && gSimMgr->fPhase == kPhWaitingToEndTurn && MapFrame() &&
               gModalWindows.empty();
    }
    // The Introductory level's briefing window, read and closed by its close box as a person does (it lies
    // over the screen's buttons); true when none is left.
    bool CloseBriefing()
    {
        if (!gHelpMgr || !gHelpMgr->fHelpWindow || !gHelpMgr->fHelpWindow->fHostWindow) return true;
        const os::IntRect box = os::SurfaceCloseBoxRect(gHelpMgr->fHelpWindow->fHostWindow->Surface());
        os::headless::QueueClick(os::NowMs() + 1, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        Run(100);
        return gHelpMgr->fHelpWindow == nullptr;
    }
    // Runs the turn on as a person does until the map waits for orders: the report screens are read and
    // closed by their end button, the trade round's offers answered by a click on accept.
    bool PlayOnToMap(int32_t steps = 1200)
    {
        int32_t closedScreen = -1, closedPhase = -1, closedTurn = -1;
        uint32_t closedAt = 0;
        for (int32_t i = 0; i < steps; ++i) {
            Run(50);
            if (AtMap()) return true;
            if (!gModalWindows.empty() || TScreenHold::IsHeld()) continue;
            if (!CloseBriefing()) continue;
            const int32_t screen = gViewMgr->fCurrentScreen;
            const bool lost = screen == kScreenMovie && !gSimMgr->IsCountryActive(gSimMgr->GetCurrentPower());
            if (lost || screen == kScreenFinalScore || screen == kScreenHighScores || screen == kScreenStartMenu) {
                // The game is over: won, lost (the ending's movie) or the century ended.
                fGameOver = true;
                return false;
            }
            if (fSeen.fScreens.empty() || fSeen.fScreens.back() != screen) fSeen.fScreens.push_back(screen);
            if (screen == kScreenBattleReport) NoteBattleReports();
            if (screen == kScreenTradeRound) {
                AnswerOffer();
                continue;
            }
            if (screen == kScreenMainMap || screen == kScreenBattle || screen == kScreenBattle2) continue;
            // The screen's way on: its end button, or the OK of a report drawn into its picture.
            TView* end = nullptr;
            for (const char* id : {"end ", "okay"}) {
                TView* v = gDisplayMgr->GetMainView()->FindSubView(Four(id));
                if (!end && v && v->IsEnabled() && Shown(v)) end = v;
            }
            if (!end) continue;
            const bool same = screen == closedScreen && gSimMgr->fPhase == closedPhase && gSimMgr->GetTurn() == closedTurn;
            if (same && os::NowMs() - closedAt < 2000) continue;
            closedScreen = screen, closedPhase = gSimMgr->fPhase, closedTurn = gSimMgr->GetTurn();
            closedAt = os::NowMs();
            if (screen == kScreenNewspaper) ++fSeen.fNewspapersRead;
            ++fSeen.fReportsRead;
            ClickPoint(Centre(end));
        }
        return Fail("the turn did not come back to the map");
    }
    // Ends `turns` turns (fewer when the game ends first); the turns ended.
    int32_t EndTurns(int32_t turns)
    {
        int32_t ended = 0;
        while (ended < turns && !fGameOver && EndTurn()) ++ended;
        return ended;
    }
    // An offer on the desk of the trade round: accept the quantity the desk proposes, or, when the script says
    // what to take (fOfferAmount), type that amount over it and accept, or refuse with Reject for none.
    void AnswerOffer()
    {
        TView* sheet = Main() ? Main()->FindSubView(MakeFourCC("shee")) : nullptr;
        TView* accept = Main() ? Main()->FindSubView(MakeFourCC("acce")) : nullptr;
        if (!sheet || !accept || !accept->IsEnabled() || !gTradeMgr || !gTradeMgr->IsWaitingForAnswer()) return;
        // The offer sheet is in front (it is parked off the screen between offers).
        const Point at = Centre(accept);
        if (at.h < 0 || at.v < 0 || at.h >= 640 || at.v >= 480) return;
        const int16_t buyer = gTradeMgr->WaitingOffer().fBuyer;
        const int32_t before = gGreatPowers[size_t(buyer)]->fTreasury;
        ++fSeen.fOffersAnswered;
        if (fOfferAmount) {
            // The desk proposes the whole offer (or the holds left) in its field, selected: typing replaces it.
            auto* field = dynamic_cast<TNumberText*>(Main()->FindSubView(MakeFourCC("purc")));
            const int32_t most = field ? field->fMaximum : 0;
            const int32_t take = std::min(fOfferAmount(gTradeMgr->WaitingOffer()), most);
            TView* reject = Main()->FindSubView(MakeFourCC("reje"));
            if (take <= 0 && reject) {
                ClickPoint(Centre(reject));
                Run(100);
                return;
            }
            os::headless::QueueText(os::NowMs() + 1, std::to_string(take));
            Run(100);
        }
        ClickPoint(Centre(accept));
        Run(100);
        if (gGreatPowers[size_t(buyer)]->fTreasury != before) ++fSeen.fOffersAccepted;
    }
    // The battle reports on the screen that name the person's power as a side.
    void NoteBattleReports()
    {
        const int32_t turn = gSimMgr->GetTurn();
        if (turn == fReportsNotedTurn || !gArmyMgr) return;
        fReportsNotedTurn = turn;
        const int16_t power = gSimMgr->GetCurrentPower();
        for (const BattleReportRec& report : gArmyMgr->fReports)
            fSeen.fOwnBattlesReported += report.fKind == kReportLandBattle &&
                                         (report.fSideCountry[0] == power || report.fSideCountry[1] == power);
    }
    // Ends the turn by the map's next-phase button and plays on to the next turn's map.
    bool EndTurn()
    {
        const int32_t turn = gSimMgr->GetTurn();
        for (int press = 0; press < 4 && gSimMgr->GetTurn() == turn; ++press) {
            if (!AtMap() && !PlayOnToMap()) return false;
            if (!ClickPane("DONE")) return Fail("the map has no next-phase button");
            for (int32_t i = 0; i < 100 && gSimMgr->GetTurn() == turn && AtMap(); ++i) Run(50);
            if (gSimMgr->GetTurn() == turn && !PlayOnToMap()) return false;
        }
        if (gSimMgr->GetTurn() == turn) return Fail("the turn did not end");
        return PlayOnToMap();
    }

    // ---- The screens a person opens from the map (keys 2, 3 and 4) ----

    // Goes back to the map from an optional screen by its end button.
    bool BackToMap()
    {
        if (AtMap()) return true;
        if (!ClickPane("end ")) return Fail("the screen has no end button");
        return PlayOnToMap();
    }
    // The industry screen (key 2): a click on the building opens its window, a click on the plus of its row
    // `row` orders one more of the row's unit (slot `firstOrder` + row of the power's orders). The quantity
    // ordered then, -1 when a step failed.
    int32_t OrderInBuilding(int16_t power, int16_t building, int32_t firstOrder, int32_t row)
    {
        if (gViewMgr->fCurrentScreen != kScreenCity) PressKey('2', 300);
        TCityProductionView* screen = CurrentCityView();
        if (gViewMgr->fCurrentScreen != kScreenCity || !screen) return Fail("key 2 did not show the industry screen"), -1;
        if (!screen->fBuildingWindows[size_t(building)]) {
            const Point at = BuildingPoint(*screen, building);
            if (at.h < 0) return Fail("the building is not on the screen"), -1;
            ClickPoint(at);
        }
        TView* window = screen->fBuildingWindows[size_t(building)];
        if (!window) return Fail("the building's window did not open"), -1;
        const char cell[5] = {'c', 'l', 'u', char('0' + row), 0};
        TView* line = window->FindSubView(MakeFourCC(cell));
        TView* plus = line ? line->FindSubView(MakeFourCC("plus")) : nullptr;
        if (!plus) return Fail("the building's window has no plus in the row"), -1;
        ClickPoint(Centre(plus));
        TProductionOrder* order = gGreatPowers[size_t(power)]->fCity->GetOrder(firstOrder + row);
        return order ? order->fQuantity : -1;
    }
    // A point of the industry screen (window coordinates) where building b, and only the buildings behind
    // it, answer.
    static Point BuildingPoint(const TCityProductionView& view, int16_t b)
    {
        const Rect frame = const_cast<TCityProductionView&>(view).GetGlobalFrame();
        for (int32_t y = 36; y < 480; ++y)
            for (int32_t x = 51; x < 590; ++x)
                if (view.HitBuilding(Point{x, y}) == b) return Point{frame.left + x, frame.top + y};
        return Point{-1, -1};
    }
    // The board of trade: a click on the buy card of each row named opens a bid. The rows whose bid is
    // open afterwards.
    int32_t BidOnTheBoard(std::initializer_list<const char*> rows)
    {
        PressKey('3', 300);
        if (gViewMgr->fCurrentScreen != kScreenTrade && gViewMgr->fCurrentScreen != kScreenTrade2)
            return Fail("key 3 did not show the board of trade"), -1;
        int32_t open = 0;
        for (const char* id : rows) {
            auto* row = dynamic_cast<TTradeCluster*>(Main() ? Main()->FindSubView(Four(id)) : nullptr);
            TView* card = row ? row->FindSubView(MakeFourCC("card")) : nullptr;
            if (!card || !Shown(card)) continue;
            if (!row->IsBidOpen()) ClickPoint(Centre(card));
            open += row->IsBidOpen() ? 1 : 0;
        }
        return open;
    }
    // The diplomacy screen: the treaties tab, the tool of the radio button named (scr0 empire ... scr4 war,
    // scr5 consulate, scr6 embassy), and a click on the country on the map. True when the power's action
    // towards the country is then the tool's.
    bool ProposeOnDiplomacyMap(int16_t power, std::string_view tool, int32_t country, bool loud = true)
    {
        if (gViewMgr->fCurrentScreen != kScreenDiplomacy) PressKey('4', 300);
        auto* map = dynamic_cast<TDiplomacyMapView*>(Main());
        if (!map) return Fail("key 4 did not show the diplomacy screen");
        if (map->fCurrentPanel != kPanelTreaties && !ClickPane("trtt")) return Fail("no treaties tab");
        if (!ClickPane(Four(tool))) return Fail("no treaty button " + std::string(tool));
        const Point at = CountryPoint(map, country);
        if (at.h < 0) return Fail("the country is not on the diplomacy map");
        const int16_t before = gGreatPowers[size_t(power)]->fDiplomaticAction[size_t(country)];
        ClickPoint(at);
        const int16_t after = gGreatPowers[size_t(power)]->fDiplomaticAction[size_t(country)];
        if (after != before && after >= 0) return true;
        return loud ? Fail("the diplomatic order " + std::string(tool) + " was not taken") : false;
    }
    // The same, where a refusal is an answer the script expects (its message box is read and closed).
    bool ProposeQuietly(int16_t power, std::string_view tool, int32_t country)
    {
        return ProposeOnDiplomacyMap(power, tool, country, false);
    }
    static int32_t Marching(int16_t power, int32_t province)
    {
        int32_t n = 0;
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
            n += unit->fOwner == power && unit->GetUnitClass() >= 1 && unit->GetUnitClass() <= 7;
        return n;
    }
    // A point of the diplomacy map inside the country's land (window coordinates).
    static Point CountryPoint(TDiplomacyMapView* map, int32_t country)
    {
        const Rect g = map->GetGlobalFrame();
        for (int32_t y = kDiplomacyMapFrame.top + 2; y < kDiplomacyMapFrame.bottom; y += 3)
            for (int32_t x = kDiplomacyMapFrame.left + 2; x < kDiplomacyMapFrame.right; x += 3) {
                const Point p{g.left + x, g.top + y};
                if (gMacViewMgr->PointInRegion(p, country) && gMacViewMgr->PointInRegion(Point{p.h + 2, p.v + 2}, country))
                    return p;
            }
        return Point{-1, -1};
    }

    // The army: a click on the capital tile of its province selects it (the army mode), a click on the
    // neighbouring province where the order cursor offers a march orders the march. True when a unit of
    // the province marches to `to`.
    bool MarchArmy(int32_t from, int32_t to)
    {
        TMapUberPicture* frame = MapFrame();
        if (!frame) return Fail("no map");
        TMapDialog* map = frame->fMapView;
        const int32_t capital = gMapMgr->GetProvince(from)->fCapitalTile;
        if (!map->IsTileVisible(capital)) {
            // The map centred on the province, as its name in the armies' roster or a scroll would.
            frame->CenterOnTile(capital);
            Run(100);
        }
        Point at = FindOnMap(map, [&](int32_t tile, int32_t q) {
            return gMapMgr->GetTile(tile)->fProvince == from && ClassifyArmyClick(tile, q) == 2;
        });
        if (at.h < 0) return Fail("the army's province cannot be selected in view");
        ClickPoint(at);
        if (gArmyMgr->fSelectedProvince != from) return Fail("the click did not select the army");
        auto target = [&](int32_t tile, int32_t q) {
            const int code = gArmyMgr->ClassifyOrderClick(tile, q);
            return gMapMgr->GetTile(tile)->fProvince == to && (code == 3 || code == 4 || code == 5);
        };
        at = FindOnMap(map, target);
        if (at.h < 0) {
            // The target's province lies beyond the view: the map scrolled to it, as a person would.
            frame->CenterOnTile(gMapMgr->GetProvince(to)->fCapitalTile);
            Run(100);
            at = FindOnMap(map, target);
        }
        if (at.h < 0) return Fail("the army's target is not in view");
        ClickPoint(at);
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(from))
            if (unit->fOrder == kOrderMove && unit->fTarget == to) return true;
        return Fail("no unit was ordered to march");
    }

    // A province of the power beside a minor nation's province, preferring a province of the power that holds
    // units that march, then a defended province (a battle is fought there).
    struct Front {
        int32_t fFrom = -1;
        int32_t fTo = -1;
        int32_t fEnemy = -1;
    };
    static Front ChooseFront(int16_t power)
    {
        Front best;
        int32_t bestScore = -1;
        for (int32_t p = 0; p < kNumProvinces; ++p) {
            if (gMapMgr->GetProvinceRuler(p) != power) continue;
            const ProvinceRec* record = gMapMgr->GetProvince(p);
            int32_t marching = 0;
            for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(p))
                marching += unit->fOwner == power && unit->GetUnitClass() >= 1 && unit->GetUnitClass() <= 7;
            for (int32_t i = 0; record && i < kMaxProvinceNeighbours && record->fNeighbours[size_t(i)] >= 0; ++i) {
                const int32_t n = record->fNeighbours[size_t(i)];
                if (!IsValidProvince(n)) continue;
                const int32_t ruler = gMapMgr->GetProvinceRuler(n);
                if (ruler < kNumGreatPowers || ruler >= kDipMapCountries || !gSimMgr->IsCountryActive(ruler)) continue;
                const int32_t score = (marching > 0 ? 2 : 0) + (gMapMgr->ListProvinceUnits(n).empty() ? 0 : 1);
                if (score > bestScore) bestScore = score, best = Front{p, n, ruler};
            }
        }
        return best;
    }

    // ---- Saving and loading ----

    // The game menu (the flag on the toolbar), its save button, a slot, the title typed, OK.
    bool SaveIntoSlot(const char (&slot)[5], const std::string& title)
    {
        fAnswers.push_back(Press("save"));
        if (!ClickPane("Flag")) return Fail("the toolbar has no flag");
        if (!RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; })) return Fail("no save screen");
        Run(100);
        if (!ClickPane(slot)) return Fail("no slot on the save screen");
        os::headless::QueueText(os::NowMs() + 1, title);
        Run(200);
        if (!ClickPane("okay")) return Fail("no OK on the save screen");
        return PlayOnToMap();
    }
    // The game menu's load button, the slot, OK and OK to the question.
    bool LoadSlot(const char (&slot)[5])
    {
        fAnswers.push_back(Press("load"));
        if (!ClickPane("Flag")) return Fail("the toolbar has no flag");
        if (!RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; })) return Fail("no load screen");
        Run(100);
        if (!ClickPane(slot)) return Fail("no slot on the load screen");
        if (!ClickPane("okay")) return Fail("no OK on the load screen");
        return PlayOnToMap();
    }

    bool Fail(const std::string& why)
    {
        ADD_FAILURE() << why << " (screen " << (gViewMgr ? gViewMgr->fCurrentScreen : -1) << ", phase "
                      << (gSimMgr ? gSimMgr->fPhase : -1) << ")";
        return false;
    }

    // ---- The watcher ----

    void Watch()
    {
        // A person answers a window once the hand is done with what opened it: a window that opens on a press
        // gets the release of that press first, and a new click queued before it would be split by it.
        if (os::NowMs() < fQuietUntil || os::headless::PendingInputCount() > 0) return;
        if (!gModalWindows.empty()) {
            TWindow* window = gModalWindows.front();
            bool acted = false;
            if (!fAnswers.empty()) {
                ModalAnswer answer = std::move(fAnswers.front());
                fAnswers.pop_front();
                acted = answer(window);
                if (!acted) fAnswers.push_front(std::move(answer));
            } else {
                acted = AnswerAsAPerson(window);
            }
            if (acted) {
                fSeen.fDialogs.push_back(DialogClass(window));
                if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")))) {
                    fSeen.fTexts.push_back(info->GetText());
                    auto* title = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl")));
                    fSeen.fTitles.push_back(title ? title->GetText() : std::string());
                    TView* coat = window->FindSubView(MakeFourCC("coat"));
                    fSeen.fCoats.push_back(coat && coat->fShown);
                    // As the person saw it, for a person to look at (TV_KEEP_FRAMES names a folder).
                    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                        os::ComposeAndPresent();
                        os::headless::WriteFrameBmp(std::string(keep) + "/box" +
                                                    std::to_string(fSeen.fTexts.size()) + ".bmp");
                    }
                }
                fQuietUntil = os::NowMs() + 150;
            }
            return;
        }
        if (TScreenHold::IsHeld() && gViewMgr && gViewMgr->fCurrentScreen == kScreenDiplomacy) {
            // A proposal on the offers panel waits for the person's key: Return takes it.
            ++fSeen.fProposalsAnswered;
            os::headless::QueueKey(os::NowMs() + 1, fProposalKey);
            fQuietUntil = os::NowMs() + 150;
        }
    }
    // A person reads the window and takes its first way on: OK (in a battle's start picture, OK lets the
    // computer fight the battle), else the other buttons a window of one answer has.
    bool AnswerAsAPerson(TWindow* window)
    {
        for (const char* id : {"okay", "OKAY", "done", "cont", "yes "}) {
            TView* button = window->FindSubView(Four(id));
            if (button && Shown(button)) {
                QueueClickAt(Centre(button));
                return true;
            }
        }
        // A window without a button of these answers to Return.
        os::headless::QueueKey(os::NowMs() + 1, os::VK_RETURN);
        return true;
    }

    std::deque<ModalAnswer> fAnswers; // the script's answers to the next windows, in order
    // What the person takes of an offer on the desk (0 refuses it); unset, the desk's proposal is accepted.
    std::function<int32_t(const DealRec& offer)> fOfferAmount;
    Seen fSeen;
    uint32_t fQuietUntil = 0;
    bool fGameOver = false;
    int32_t fReportsNotedTurn = -1;
    int fProposalKey = os::VK_RETURN;
};
