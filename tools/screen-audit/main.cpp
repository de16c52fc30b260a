// screen-audit: starts the game headless on a game folder, plays a random world five turns (into the summer
// of its second year; the great powers at war across their land borders for the last two, so the turn
// engine fights battles; the Gazette of every turn audited as it is composed), then shows every screen the
// game has (the final score as the game's end shows it; the map's civilian toolbar with each kind of civilian, the map zoomed out
// and centred on every sea's name in turn, a small land battle
// of its own with its start and end pictures, a small sea battle of its own with its end picture, the
// battle reports of the turn's battles with their detail book, the notices over the Gazette, the council's
// vote, the capital's site, the preferences) and opens every window and dialog its templates make (the
// name-form question as the language asks it), types into the entry
// dialogs; on each screen whose bar the game fills (the map, the fleets' map, the capital's site, the
// battles, diplomacy, industry) it shows every such text in the bar, filled with the longest names the data
// set makes (tools/BarTexts.h); and at the end
// hosts a network game through the start menu (its name typed, the random-map set-up and its seed typed)
// into the lounge. It lists what a player could not read or use (tools/ScreenAudit.h): one line per
// finding, "<template> <pane>: <what>". Exits 0 when nothing is listed, 1 when something is, 2 on bad use
// or when the game does not start.
//   screen-audit --game-dir DIR [--seed TEXT] [--turns N] [--power P] [--frames DIR] [--label-figures]
//                [--difficulty N] [--historical-names]
// --frames keeps each state's frame as a BMP in DIR (relative to the working folder; made when missing); a
// frame that cannot be written ends the audit with 2, naming the file. --label-figures prints how each map
// label read by its letters on each screen, at 640 x 480 and at 1280 x 960 (the window shows each frame pixel
// as four there), and each screen's worst name. --difficulty (0-4, default 2) and --historical-names make the
// game as the set-up's level and names choice do; --power (0-6, default 0) is the great power at the controls,
// --turns (0-32767, default 5) the turns played first. Options are read by the game's rule
// (oslayer/CommandLineWords.h): a value left out, empty, not a whole number or out of range, an option in its
// place, an unknown option or one given twice is refused with words and 2.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/DeveloperBattle.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/DisplayMgr.h"
#include "framework/UAmountBars.h"
#include "framework/ScreenNumbers.h"
#include "framework/UPictureButton.h"
#include "framework/TWindow.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "military/AutoPlayWars.h"
#include "military/UArmyBattle.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "military/UNavyTacBattle.h"
#include "military/UTacNavyViews.h"
#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/CommandLineWords.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Settings.h"
#include "oslayer/Window.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "platform/ViewHost.h"
#include "screens/ScreenBuilders.h"
#include "screens/map/TacBattleTemplates.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UOceanDialog.h"
#include "screens/map/UWorldView.h"
#include "framework/UCivToolbar.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/NameClassQuestion.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/trade/BattleReportView.h"
#include "screens/trade/CouncilView.h"
#include "screens/trade/DiplomacyTemplates.h"
#include "tools/AuditFrames.h"
#include "tools/BarTexts.h"
#include "tools/ScreenAudit.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/map/UOcean.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr os::TargetId kAuditTarget = 0x7FFF0A0D; // our own receiver for the timer that audits a modal window
constexpr os::TargetId kGuardTarget = 0x7FFF0A0E; // closes a modal window a press on a tab opened
constexpr size_t kMostTabs = 16;                   // presses on one screen at most
constexpr uint32_t kClockSeconds = 1700000000;     // the seed clock, so the world is the same every run
constexpr os::TargetId kBattleTarget = 0x7FFF0A0F; // audits and answers the battle's start and end pictures
constexpr int kBattleUnitKind = 0;                 // the line infantry: every power has it
constexpr int32_t kCivilianKinds = 9;              // the civilian kinds the map's toolbar describes
constexpr int32_t kEventNoticeKinds = 13;          // the kinds of event notice the turn start poses
constexpr size_t kMostReports = 4;                 // battle reports looked at, one after the other
constexpr const char* kUnknownName = "Mare Incognitum"; // typed where no sea zone has that name
constexpr int32_t kListSetupTexts = 10072;         // item 5 the seed prompt, 9 and 10 the flat and round world
constexpr int32_t kSeedPromptItem = 5;
constexpr int32_t kFlatItem = 9;
constexpr int32_t kNameClassTemplate = 966;         // the name-form question

constexpr int32_t kMostOpenBids = 4;               // the Board of Trade's buy orders at once

struct Options {
    std::string fGameDir, fFrames;
    std::string fSeed = "Audit";
    int32_t fTurns = 5;
    bool fLabelFigures = false;
    int16_t fDifficulty = 2;
    bool fHistoricalNames = false;
    int16_t fPower = 0;
    bool fHelp = false;
};

// The screens the game shows and the argument each is shown with (-1: the power at the controls). The
// battle screens need a battle: the tour sets one up of its own (AuditTour::Battle); the battle report
// shows the battles the turn engine fought (AuditTour::BattleReports), the council its vote
// (AuditTour::CouncilVote); the set-up screens and the lounge leave the game (AuditTour::NetworkGame).
struct ScreenVisit {
    int32_t fScreen;
    int32_t fArgument;
};
const std::vector<ScreenVisit>& GameScreens()
{
    static const std::vector<ScreenVisit> screens = {
        {kScreenMainMap, -1},   {kScreenCity, -1},       {kScreenTrade, -1},       {kScreenTrade2, -1},
        {kScreenTransport, -1}, {kScreenDiplomacy, -1},  {kScreenCouncil, -1},     {kScreenTechnology, -1},
        {kScreenTextPage, 0},   {kScreenHistory, -1},    {kScreenGameStatus, -1},  {kScreenNewspaper, 0},
        {kScreenTradeRound, -1}, {kScreenDealBook, -1},  {kScreenHighScores, -1},
        {kScreenCredits, -1},   {kScreenLoadSave, -1},   {kScreenScenario, -1},    {kScreenFinalScore, -1},
        {kScreenCitySite, -1},  {kScreenGameOptions, -1}, {kScreenStartMenu, -1},
    };
    return screens;
}

void Settle(uint32_t ms)
{
    os::RunLoopFor(ms, FrameworkIdleFunc());
}

class AuditTour {
public:
    AuditTour(const Options& options, tools::ScreenAudit& audit, tools::TAuditFrames& frames)
        : fOptions(options), fAudit(audit), fFrames(frames)
    {
    }

    void KeepFrame(int32_t number, const char* state)
    {
        fAudit.NameLastAudit(std::to_string(number) + state);
        if (!fFrames.Wanted() || !fFrames.Failure().empty()) return;
        os::ComposeAndPresent();
        if (!fFrames.Keep(std::to_string(number) + state))
            std::fprintf(stderr, "screen-audit: %s\n", fFrames.Failure().c_str());
    }

    void Screens()
    {
        for (const ScreenVisit& visit : GameScreens()) {
            // The capital's site opens with the minister's message, which waits for the person: it is closed.
            ArmModalGuard();
            gViewMgr->ShowScreen(visit.fScreen, visit.fArgument == -1 ? fOptions.fPower : visit.fArgument);
            Settle(400);
            DisarmModalGuard();
            if (gViewMgr->fCurrentScreen != visit.fScreen) {
                std::fprintf(stderr, "screen-audit: screen %d did not come up\n", int(visit.fScreen));
                continue;
            }
            fAudit.AuditNow(visit.fScreen, Settle);
            AuditBarTexts(visit.fScreen);
            KeepFrame(visit.fScreen, "");
            fAudited.insert(visit.fScreen);
            Tabs(visit);
            PanelTabs(visit);
            TradeOrders(visit);
        }
        gViewMgr->ShowScreen(kScreenMainMap, fOptions.fPower);
        Settle(400);
    }

    // Every template number a builder answers whose root is a window, opened over the map as the game opens
    // a template window, with its default state.
    void Windows()
    {
        for (int32_t number : WindowTemplates()) {
            if (fAudited.count(number)) continue;
            TWindow* window = gViewMgr->OpenTemplateWindow(number);
            if (!window) continue;
            window->Show(true, true);
            Settle(200);
            fAudit.SetOnlyWindow(window);
            fAudit.AuditNow(number, Settle);
            fAudit.SetOnlyWindow(nullptr);
            KeepFrame(number, "");
            fAudited.insert(number);
            if (std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end()) window->CloseAndFree();
            Settle(50);
        }
    }

    // The message boxes, and a modal dialog opened while a floating window is up: each audited from a timer
    // inside its modal loop, then closed.
    void ModalWindows()
    {
        os::ClearShownMessageBoxes();
        AuditModal(kMessageBoxTemplate, [] {
            gViewMgr->ShowMessageOfKind(0, "", "The harvest is in and the granaries are full.", {}, 0, true);
        });
        AuditModal(kNoticeTemplate, [] {
            gViewMgr->ShowMessageOfKind(1, "Trade", "Our merchants ask for a new treaty with the neighbours.", {}, 0,
                                        false);
        });
        // The text entry as the seed dialog poses it: the prompt, a text in the field, the two shapes.
        AuditModal(kTextEntryTemplate, [] {
            std::string prompt, flat, round;
            gSimMgr->GetListString(kListSetupTexts, kSeedPromptItem, prompt);
            gSimMgr->GetListString(kListSetupTexts, kFlatItem, flat);
            gSimMgr->GetListString(kListSetupTexts, kFlatItem + 1, round);
            std::string text = "Hollow Reach";
            gViewMgr->RunTextEntryDialog(prompt, text, &flat, round, true, false);
        });
        // The notes that end a network player's part because the host handed the power to the computer, as
        // the game shows them, with the longest country name the data set makes.
        if (!fNames) fNames = tools::FindLongestNames();
        for (int32_t reason = 0; reason <= kLastHandOverReason; ++reason)
            AuditModal(kMessageBoxTemplate, [this, note = HandOverNote(reason)] {
                std::string text;
                gSimMgr->GetListString(kNetworkNotesList, note - 1, text);
                if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, fNames->fCountry);
                gViewMgr->ShowSessionNote(text);
            });
        // The name-form question, as the language asks it of a name a person typed (its items one by one
        // chosen, as every radio list's are). The hook is the game's own for this one question only: the
        // tour's later set-ups type names too, and a question nobody answers there would wait for good.
        const NameClassPromptHook keptHook = gNameClassPromptHook;
        if (!gNameClassPromptHook) gNameClassPromptHook = &AskNameClassInDialog; // as the game installs it
        const bool asked = gLanguageMgr && gLanguageMgr->fAskForm != 0 &&
                           AuditModal(kNameClassTemplate, [] { (void)gLanguageMgr->AskNameClass(kUnknownName); });
        gNameClassPromptHook = keptHook;
        if (!asked)
            std::fprintf(stderr, "screen-audit: template %d (the name-form question) was not posed\n",
                         int(kNameClassTemplate));
        // The windows the game poses through its own calls, filled as the game fills them.
        AuditModal(kGameMenu, [] { gViewMgr->ShowGameMenu(); });
        AuditModal(kPreferencesWindow, [] { gViewMgr->ShowPreferences(); });
        AuditModal(kQueryFloater, [] { gViewMgr->ShowQueryFloater(); });
        AuditModal(kLandRosterTemplate, [] { gViewMgr->ShowArmyRoster(); });
        AuditModal(kLandRosterTemplate, [] { gViewMgr->ShowCivRoster(); });
        AuditModal(kNavyRosterTemplate, [] { gViewMgr->ShowNavyRoster(); });
        // A modal dialog opened from each floating window comes out in front of it.
        for (int32_t number : WindowTemplates()) {
            TWindow* floater = gViewMgr->OpenTemplateWindow(number);
            if (!floater) continue;
            const bool floating = dynamic_cast<TFloatWindow*>(floater) || floater->fStyleE != 0;
            if (floating) {
                floater->Show(true, true);
                Settle(100);
                AuditModal(number, [] { gViewMgr->RunTemplateDialog(kBuildingDialog); }, true);
            }
            if (std::find(gWindowList.begin(), gWindowList.end(), floater) != gWindowList.end())
                floater->CloseAndFree();
            Settle(50);
        }
    }

    // A small land battle the person commands: the start picture (3865), the battle screen while the
    // person deploys and again while the sides fight (3800), and the end picture (3821). The person's
    // power attacks the capital of another great power with three units against two; the battle is the
    // tour's own (the army manager does not fight it, so the world is not changed by its result).
    void Battle()
    {
        const int16_t enemy = fOptions.fPower == 0 ? 1 : 0;
        if (!gCountries[size_t(fOptions.fPower)] || !gCountries[size_t(enemy)]) return;
        const int province = gCountries[size_t(enemy)]->GetCapitalProvince();
        if (province < 0) return;
        const std::array<int16_t, 2> options{gSimMgr->fOptions[0], gSimMgr->fOptions[5]};
        gSimMgr->fOptions[0] = 1; // battles fought on screen
        gSimMgr->fOptions[5] = 0; // moves redraw at once
        std::vector<TArmyStack*> stacks;
        const auto stack = [&](int owner, int count) {
            auto* s = new TArmyStack;
            s->Init(owner, province, province);
            for (int i = 0; i < count; ++i) {
                auto* unit = new TMilitaryUnit;
                unit->Init(kBattleUnitKind, province, gCountries[size_t(owner)], 0);
                s->AddUnit(unit);
            }
            stacks.push_back(s);
            return s;
        };
        int pictures = 0;
        WatchBattlePictures(pictures, "");
        auto* battle = new TArmyBattle;
        battle->Init();
        battle->Setup(stack(fOptions.fPower, 3), stack(enemy, 2), 0, 0, province);
        // The person's units placed on every third row of the deployment zone.
        FightBattle(*battle, kScreenBattle, [battle](int hex) { return battle->RowOf(hex) % 3 == 1; });
        if (pictures < 2) std::fprintf(stderr, "screen-audit: the battle showed %d of its 2 pictures\n", pictures);
        StopWatchingBattlePictures();
        battle->Free();
        for (TArmyStack* s : stacks) s->Free();
        gSimMgr->fOptions[0] = options[0];
        gSimMgr->fOptions[5] = options[1];
        gViewMgr->ShowScreen(kScreenMainMap, fOptions.fPower);
        Settle(400);
    }

    // A small sea battle the person commands (3900), as the developer's sea battle opens it: a fleet of the
    // person's power against one of another great power's, on open sea. The screen is audited while the
    // person deploys and again while the fleets fight (the ships placed by clicks on the field), and the end
    // picture after the toolbar's computer button has fought it out. The fleets are the tour's own: they
    // leave the world with the battle.
    void SeaBattle()
    {
        const int16_t enemy = fOptions.fPower == 0 ? 1 : 0;
        TZone* sea = gZoneList;
        while (sea && sea->IsPortZone()) sea = sea->fNext;
        if (!sea || !gCountries[size_t(fOptions.fPower)] || !gCountries[size_t(enemy)]) return;
        int pictures = 0;
        WatchBattlePictures(pictures, "-sea");
        TNavyBattle* battle = SetUpSeaBattle(fOptions.fPower, enemy, sea);
        if (!battle) return;
        // The person's ships placed on every other hex of their rows.
        FightBattle(*battle, kScreenBattle2, [](int hex) { return hex % 2 == 0; });
        if (pictures < 1) std::fprintf(stderr, "screen-audit: the sea battle showed no end picture\n");
        StopWatchingBattlePictures();
        std::array<TTaskForce*, 2> fleets{};
        for (size_t side = 0; side < 2; ++side)
            if (const TNavyPlayer* player = AsNavyPlayer(battle->fSides[side])) fleets[side] = player->fTaskForce;
        battle->Free();
        for (TTaskForce* fleet : fleets) {
            if (!fleet) continue;
            const std::vector<ShipNode> ships = fleet->fShips;
            for (const ShipNode& node : ships) node.fShip->Free();
            fleet->Free();
        }
        gViewMgr->ShowScreen(kScreenMainMap, fOptions.fPower);
        Settle(400);
    }

    // The developer's map editor (951) as its key opens it: its flag, overview map and the number of the
    // country a province goes to. It gives every land tile its plain resource, so it comes after every
    // screen of the game and before the network game, which makes a world of its own.
    void MapEditor()
    {
        gViewMgr->ShowScreen(kScreenMapEditor, fOptions.fPower);
        Settle(400);
        if (gViewMgr->fCurrentScreen != kScreenMapEditor) {
            std::fprintf(stderr, "screen-audit: the map editor did not come up\n");
            return;
        }
        fAudit.AuditNow(kScreenMapEditor, Settle);
        KeepFrame(kScreenMapEditor, "");
        fAudited.insert(kScreenMapEditor);
        gViewMgr->ShowScreen(kScreenMainMap, fOptions.fPower);
        Settle(400);
    }

    // The map's civilian toolbar with the description of each kind of civilian (what it works, builds or
    // prospects), as a selected civilian of that kind shows it, each audited under the map's number.
    void CivilianPanels()
    {
        gViewMgr->ShowScreen(kScreenMainMap, fOptions.fPower);
        Settle(400);
        auto* frame = dynamic_cast<TMapFrame*>(gViewMgr->fMapPicture);
        TCivToolbar* toolbar = FindCivToolbar();
        auto* description = toolbar ? dynamic_cast<TCivDescription*>(toolbar->FindSubView(MakeFourCC("back"))) : nullptr;
        if (!frame || !description) {
            std::fprintf(stderr, "screen-audit: the map's civilian toolbar is missing\n");
            return;
        }
        frame->SetMapMode(kMapModeCivilians);
        Settle(100);
        const int32_t tile = gCountries[size_t(fOptions.fPower)] ? gCountries[size_t(fOptions.fPower)]->fCapitalTile : -1;
        for (int32_t kind = 0; kind < kCivilianKinds; ++kind) {
            CivilianFacts facts;
            facts.fKind = kind;
            facts.fTile = tile;
            facts.fOwner = fOptions.fPower;
            description->SetUnit(&facts);
            description->ForceRedraw();
            Settle(50);
            fAudit.AuditNow(kScreenMainMap, Settle);
            KeepFrame(kScreenMainMap, ("-civ" + std::to_string(kind)).c_str());
        }
        description->SetUnit(nullptr);
        frame->SetMapMode(kMapModeNone);
        Settle(100);
    }

    // The battle reports of the battles the turn engine fought in the last turn, one after the other by
    // the screen's next button, and the detail book of the first one the power looking fought. The
    // reports are looked at by the power at the controls when it fought, else by a great power that did.
    void BattleReports()
    {
        if (!gArmyMgr || gArmyMgr->fReports.empty()) {
            std::fprintf(stderr, "screen-audit: the turn engine fought no battle\n");
            return;
        }
        int16_t looking = -1;
        for (const BattleReportRec& report : gArmyMgr->fReports)
            for (const int16_t side : report.fSideCountry)
                if (side == fOptions.fPower || (looking < 0 && side >= 0 && side < kNumGreatPowers)) looking = side;
        if (looking < 0) looking = fOptions.fPower;
        gSimMgr->SetCurrentPower(looking);
        gViewMgr->ShowScreen(kScreenBattleReport, looking);
        Settle(400);
        auto* view = dynamic_cast<TBattleReportView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
        if (gViewMgr->fCurrentScreen == kScreenBattleReport && view) {
            CloseHelpWindows();
            bool bookSeen = false;
            for (size_t n = 1; n <= std::min(gArmyMgr->fReports.size(), kMostReports); ++n) {
                fAudit.AuditNow(kScreenBattleReport, Settle);
                KeepFrame(kScreenBattleReport, ("-" + std::to_string(n)).c_str());
                fAudited.insert(kScreenBattleReport);
                TView* info = view->FindSubView(MakeFourCC("info"));
                if (!bookSeen && info && info->fShown && info->IsEnabled()) {
                    bookSeen = true;
                    AuditModal(kScreenBattleDetail, [info] { Click(info); });
                }
                TView* next = view->FindSubView(MakeFourCC("next"));
                if (!next || !next->fShown || !next->IsEnabled()) break;
                Click(next);
            }
        } else {
            std::fprintf(stderr, "screen-audit: the battle reports did not come up\n");
        }
        gSimMgr->SetCurrentPower(fOptions.fPower);
        ShowMap();
    }

    // The map zoomed out to the whole world, where the fleets are ordered (the zoom button), and back.
    void ZoomedOutMap()
    {
        ShowMap();
        if (!ClickId("ZmOt")) {
            std::fprintf(stderr, "screen-audit: the map has no zoom button\n");
            return;
        }
        Settle(400);
        CloseHelpWindows();
        AuditScreenNow("-zoomed-out");
        SeaNames();
        ClickId("ZmIn");
        Settle(400);
    }

    // Every sea's name on the fleets' map, read where it stands whatever the world: the map is centred on
    // each sea's name in turn that no view before showed, and its names are read letter by letter on their
    // ground (a name across a coast or a navy's line too).
    void SeaNames()
    {
        auto* frame = dynamic_cast<TMapUberPicture*>(gViewMgr ? gViewMgr->fMapPicture : nullptr);
        TOceanDialog* ocean = frame ? frame->fOceanView : nullptr;
        if (!ocean || frame->fCurrentView != ocean) {
            std::fprintf(stderr, "screen-audit: the fleets' map is not shown\n");
            return;
        }
        const int32_t before = ocean->GetCenterTile();
        std::set<const TZone*> seen;
        auto markSeen = [&] {
            // A name whose tile lies this far inside the view stands whole in it.
            constexpr int32_t kMarginH = 80, kMarginV = 20;
            for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
                const int32_t tile = zone->GetLabelTile();
                if (!IsValidTile(tile)) continue;
                const Point cell = ocean->CellOf(tile);
                if (cell.h >= kMarginH && cell.h < ocean->fSize.h - kMarginH && cell.v >= kMarginV &&
                    cell.v < ocean->fSize.v - kMarginV)
                    seen.insert(zone);
            }
        };
        markSeen();
        int32_t views = 0;
        for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
            const int32_t tile = zone->GetLabelTile();
            if (!IsValidTile(tile) || seen.contains(zone)) continue;
            ocean->CenterOnTile(tile);
            Settle(100);
            fAudit.AuditTextsNow(gViewMgr->fCurrentScreen, Settle);
            KeepFrame(gViewMgr->fCurrentScreen, ("-seas-" + std::to_string(++views)).c_str());
            seen.insert(zone);
            markSeen();
        }
        ocean->CenterOnTile(before);
        Settle(100);
    }

    // The Gazette the newspaper phase has just composed, as the person at the controls reads it at the
    // turn's start: audited while the turns are played, each turn's page being new.
    void GazetteOfTheTurn()
    {
        // An adviser's box the screen poses (a technology to buy, at turns 5, 10 ...) waits for the person: it
        // is closed here, and audited with the other notices.
        ArmModalGuard();
        gViewMgr->ShowScreen(kScreenNewspaper, fOptions.fPower);
        DisarmModalGuard();
        if (gViewMgr->fCurrentScreen != kScreenNewspaper) return;
        TWindow* window = dynamic_cast<TWindow*>(gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr);
        fAudit.SetOnlyWindow(window); // without the briefing the help manager may open
        fAudit.AuditNow(kScreenNewspaper, nullptr);
        fAudit.SetOnlyWindow(nullptr);
        KeepFrame(kScreenNewspaper, ("-turn" + std::to_string(gSimMgr->GetTurn())).c_str());
    }

    // The dialogs a person types into, with a text typed: the map's province search (key P) finding the
    // capital of the power at the controls, and its sea search (key O) finding nothing, which the game
    // then says in a message box.
    void EntryDialogs()
    {
        ShowMap();
        std::string capital;
        if (gCountries[size_t(fOptions.fPower)] && gMapMgr)
            gMapMgr->GetProvinceName(gCountries[size_t(fOptions.fPower)]->GetCapitalProvince(), capital);
        AuditEntryDialog(kTextEntryTemplate, capital, [] { os::headless::QueueKey(os::NowMs() + 1, 'P'); });
        AuditEntryDialog(kTextEntryTemplate, kUnknownName, [] { os::headless::QueueKey(os::NowMs() + 1, 'O'); });
        ShowMap();
    }

    // The notices a turn's start poses over the Gazette: every kind of event notice, and the advisers'
    // warnings and advice (a war declared, threatened sea zones, idle mills, a technology to buy), each
    // posed through the view manager as the turn's start poses it, with the texts of the advisers' list.
    void GazetteNotices()
    {
        gViewMgr->ShowScreen(kScreenNewspaper, fOptions.fPower);
        Settle(400);
        if (gViewMgr->fCurrentScreen != kScreenNewspaper) return;
        CloseHelpWindows();
        for (int32_t kind = 0; kind < kEventNoticeKinds; ++kind)
            AuditModal(kNoticeTemplate, [kind] { gViewMgr->ShowEventNotice(kind, 0); });
        const auto item = [](int32_t index) {
            std::string text;
            gSimMgr->GetListString(kListAdviserTexts, index, text);
            return text;
        };
        std::string rival;
        TCountry::GetDisplayName(gCountries[size_t(fOptions.fPower == 0 ? 1 : 0)], rival);
        struct Notice {
            int32_t fKind, fTitle, fAdviser;
            std::string fName, fAppended;
        };
        const std::vector<Notice> notices = {{kKindWarning, 28, kForeignAdviser, rival, {}},
                                             {kKindWarning, 60, kMilitaryAdviser, {}, " " + std::string(kUnknownName)},
                                             {kKindAdvice, 22, kDomesticAdviser, {}, {}},
                                             {kKindAdvice, 24, kDomesticAdviser, {}, {}}};
        for (const Notice& notice : notices)
            AuditModal(kMessageBoxTemplate, [&] {
                std::string text;
                FormatText(text, item(notice.fTitle + 1), {notice.fName, std::string()});
                gViewMgr->ShowMessageOfKind(notice.fKind, item(notice.fTitle), text + notice.fAppended,
                                            MessagePictureSpec{}, notice.fAdviser, false);
            });
        ShowMap();
    }

    // The diplomacy screen as the diplomacy phase shows it to answer proposals (the map on its own picture,
    // the offers panel): the phase is put back afterwards.
    void DiplomacyPhase()
    {
        const int16_t phase = gSimMgr->fRunningPhase;
        gSimMgr->fRunningPhase = int16_t(kPhEverybodyDoDiplomacy);
        gViewMgr->ShowScreen(kScreenDiplomacy, fOptions.fPower);
        Settle(400);
        if (gViewMgr->fCurrentScreen == kScreenDiplomacy) {
            CloseHelpWindows();
            fAudit.AuditNow(kScreenDiplomacy, Settle);
            KeepFrame(kScreenDiplomacy, "-phase");
        } else {
            std::fprintf(stderr, "screen-audit: the diplomacy phase's screen did not come up\n");
        }
        gSimMgr->fRunningPhase = phase;
        ShowMap();
    }

    // The council's vote as the turn engine holds it, on the council screen while the count reveals the
    // votes and at its tally. The vote's outcome is put back afterwards: the game goes on undecided.
    void CouncilVote()
    {
        if (!gDiplomacyMgr) return;
        TDiplomacyMgr& dip = *gDiplomacyMgr;
        const auto kept = std::make_tuple(dip.fCandidate1, dip.fCandidate2, dip.fWinner, dip.fProvinceVote,
                                          dip.fProvinceVoteFigure, dip.fVotes1, dip.fVotes2, dip.fAbstentions);
        const int16_t phase = gSimMgr->fRunningPhase;
        dip.HoldCouncilVote(kCouncilOrdinary);
        gSimMgr->fRunningPhase = int16_t(kPhCouncilVoting);
        ArmModalGuard(); // a winner at the controls is asked whether to take the victory
        gViewMgr->ShowScreen(kScreenCouncil, fOptions.fPower);
        Settle(400);
        auto* council = dynamic_cast<TCouncilView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
        if (gViewMgr->fCurrentScreen == kScreenCouncil && council) {
            CloseHelpWindows();
            fAudit.AuditNow(kScreenCouncil, Settle);
            KeepFrame(kScreenCouncil, "-counting");
            for (int i = 0; i < 400 && council->IsCounting(); ++i) Settle(50);
            Settle(400);
            fAudit.AuditNow(kScreenCouncil, Settle);
            KeepFrame(kScreenCouncil, "-tally");
        } else {
            std::fprintf(stderr, "screen-audit: the council's vote did not come up\n");
        }
        DisarmModalGuard();
        std::tie(dip.fCandidate1, dip.fCandidate2, dip.fWinner, dip.fProvinceVote, dip.fProvinceVoteFigure, dip.fVotes1,
                 dip.fVotes2, dip.fAbstentions) = kept;
        gSimMgr->fRunningPhase = phase;
        ShowMap();
    }

    // A network game hosted as a person hosts one: from the start menu's network zone, the game's name
    // typed into its dialog, the random-map set-up in its network form (audited with its seed dialog, the
    // seed typed again) and on into the lounge. It leaves the game played so far: the tour's last visit.
    void NetworkGame()
    {
        gDirectPlay.fListenAddress = "127.0.0.1:0"; // a free port of the loop-back: audits run side by side
        gViewMgr->ShowScreen(kScreenStartMenu, fOptions.fPower);
        Settle(400);
        CloseHelpWindows();
        if (!ClickId("mult") || !SettleUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(MainView()); })) {
            std::fprintf(stderr, "screen-audit: the network set-up did not come up\n");
            return;
        }
        AuditScreenNow("-network");
        TView* hostRandom = MainView()->FindSubView(MakeFourCC("rand"));
        if (hostRandom) AuditEntryDialog(kTextEntryTemplate, "Audit Lounge", [hostRandom] { Click(hostRandom); });
        if (!SettleUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(MainView()) && gMapMgr && gMapMgr->fMapMade; })) {
            std::fprintf(stderr, "screen-audit: the random-map set-up did not come up\n");
            return;
        }
        Settle(400);
        CloseHelpWindows();
        AuditScreenNow("-network");
        auto* setup = dynamic_cast<TSetupRandomMapPicture*>(MainView());
        TView* seed = setup->FindSubView(MakeFourCC("key "));
        if (seed) AuditEntryDialog(kTextEntryTemplate, setup->fSeedText, [seed] { Click(seed); });
        Settle(400);
        if (!ClickId("okay") || !SettleUntil([] { return dynamic_cast<TLoungeDialog*>(MainView()) != nullptr; })) {
            std::fprintf(stderr, "screen-audit: the lounge did not come up\n");
            return;
        }
        Settle(400);
        CloseHelpWindows();
        AuditScreenNow("");
        // Out through the lounge's door and the set-up's, back at the start menu.
        if (ClickId("cncl") && SettleUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(MainView()); }))
            ClickId("mult");
        Settle(400);
    }

    size_t AuditedCount() const { return fAudited.size(); }

private:
    // The screen's picture, the 'main' pane of the main window.
    static TView* MainView()
    {
        TView* window = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
        return window ? window->FindSubView(MakeFourCC("main")) : nullptr;
    }

    void ShowMap()
    {
        gViewMgr->ShowScreen(kScreenMainMap, fOptions.fPower);
        Settle(400);
    }

    // The texts the game puts in the screen's information bar, filled with the longest names the data set
    // makes (found once).
    void AuditBarTexts(int32_t screen)
    {
        if (!fNames) fNames = tools::FindLongestNames();
        fAudit.CheckBarTexts(screen, tools::BarTextsOfScreen(screen, *fNames));
    }

    // The screen shown now audited under its number.
    void AuditScreenNow(const char* state)
    {
        const int32_t screen = gViewMgr->fCurrentScreen;
        fAudit.AuditNow(screen, Settle);
        KeepFrame(screen, state);
        fAudited.insert(screen);
    }

    // A click in the middle of the view, as a person clicks it.
    static void Click(const TView* view)
    {
        const os::IntRect r = FrameRectOfView(view);
        os::headless::QueueClick(os::NowMs() + 5, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Settle(100);
    }
    static bool ClickId(const char (&id)[5])
    {
        TView* window = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
        TView* view = window ? window->FindSubView(MakeFourCC(id)) : nullptr; // click zones are not shown
        if (!view || !view->IsEnabled()) return false;
        Click(view);
        return true;
    }
    // Lets the program run until the condition holds (for at most a minute of its clock).
    static bool SettleUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 600 && !done(); ++i) Settle(100);
        return done();
    }

    // Runs `open`, which poses a dialog with an entry field: a timer types the text into the field key by
    // key as a person types it (over the text the dialog selected), audits the dialog with the text typed,
    // and answers OK. A message box the answer brings is audited in turn and closed.
    void AuditEntryDialog(int32_t number, const std::string& typed, const std::function<void()>& open)
    {
        bool typing = true;
        os::SetMessageHandler(kAuditTarget, [&](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* top = gModalWindows.front();
            const bool entry = top->FindSubView(MakeFourCC("plan")) != nullptr;
            if (entry && typing) {
                typing = false;
                os::headless::QueueText(os::NowMs() + 1, typed);
                return 0;
            }
            const int32_t audited = entry ? number : kMessageBoxTemplate;
            fAudit.SetOnlyWindow(top);
            fAudit.AuditNow(audited, nullptr);
            fAudit.SetOnlyWindow(nullptr);
            KeepFrame(audited, entry ? "-typed" : "-answer");
            fAudited.insert(audited);
            const FourCC cancel = top->fDialogBehavior.fCancelButton;
            top->Dismiss(entry || cancel == kNoIdentifier ? MakeFourCC("okay") : cancel, false);
            return 0;
        });
        os::SetTimer(kAuditTarget, 1, 150);
        open();
        Settle(400);
        os::KillTimer(kAuditTarget, 1);
        os::SetMessageHandler(kAuditTarget, {});
        if (typing) std::fprintf(stderr, "screen-audit: no entry dialog came up for %d\n", int(number));
        Settle(50);
    }

    // A battle's start picture is answered Cancel (the person commands the side), its end picture OK; each is
    // audited first, from the timer inside its modal loop, and its frame kept with the state's name.
    void WatchBattlePictures(int& pictures, const std::string& state)
    {
        os::SetMessageHandler(kBattleTarget, [this, &pictures, state](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            const bool start = dynamic_cast<TTacticalHolaPicture*>(dialog) != nullptr;
            const bool end = dynamic_cast<TTacticalAdiosPicture*>(dialog) != nullptr;
            if (!start && !end) {
                const FourCC cancel = window->fDialogBehavior.fCancelButton;
                window->Dismiss(cancel != kNoIdentifier ? cancel : MakeFourCC("okay"), false);
                return 0;
            }
            const int32_t number = start ? kBattleStartTemplate : kBattleEndTemplate;
            fAudit.SetOnlyWindow(window);
            fAudit.AuditNow(number, nullptr);
            fAudit.SetOnlyWindow(nullptr);
            KeepFrame(number, (state + "-modal").c_str());
            fAudited.insert(number);
            ++pictures;
            window->Dismiss(MakeFourCC(start ? "cncl" : "okay"), false);
            return 0;
        });
        os::SetTimer(kBattleTarget, 1, 300);
    }
    static void StopWatchingBattlePictures()
    {
        os::KillTimer(kBattleTarget, 1);
        os::SetMessageHandler(kBattleTarget, {});
    }
    // The battle started and fought on its screen: the screen audited while the person deploys, the person's
    // units placed one by one by clicks on the free hexes of the zone that the filter takes, the screen
    // audited again once the sides fight, and the battle handed to the computer to its end picture.
    void FightBattle(TTacticalBattle& battle, int32_t screen, const std::function<bool(int hex)>& place)
    {
        battle.Start();
        Settle(400);
        auto* view = dynamic_cast<TTacticalBattleView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
        if (gViewMgr->fCurrentScreen != screen || !view) return;
        CloseHelpWindows();
        fAudit.AuditNow(screen, Settle);
        AuditBarTexts(screen);
        KeepFrame(screen, "-deploy");
        fAudited.insert(screen);
        for (int hex = 0; hex < battle.fHexCount && !battle.fFighting; ++hex)
            if (battle.IsDeployHex(hex) && place(hex)) ClickHex(view, hex);
        if (battle.fFighting && battle.fOutcome == kTacUndecided) {
            os::headless::QueueMouseMove(os::NowMs() + 5, 620, 470);
            Settle(200);
            CloseHelpWindows();
            fAudit.AuditNow(screen, Settle);
            KeepFrame(screen, "-fight");
        }
        ClickAutomatic(battle);
    }
    // A click at the middle of the field's hex, as a person clicks it, when the hex is in sight.
    static void ClickHex(TTacticalBattleView* view, int hex)
    {
        const os::IntRect frame = FrameRectOfView(view);
        const Rect r = view->GetHexRect(hex);
        const int x = frame.left + (r.left + r.right) / 2, y = frame.top + (r.top + r.bottom) / 2;
        if (x < frame.left || x >= frame.right || y < frame.top || y >= frame.bottom) return;
        os::headless::QueueClick(os::NowMs() + 5, x, y);
        Settle(60);
    }
    // The toolbar's computer button hands the side over; the battle is fought to its end picture.
    static void ClickAutomatic(const TTacticalBattle& battle)
    {
        if (TView* automatic = TViewMgr::FindMainSubview(MakeFourCC("auto"));
            automatic && automatic->fShown && battle.fOutcome == kTacUndecided) {
            const os::IntRect r = FrameRectOfView(automatic);
            os::headless::QueueClick(os::NowMs() + 5, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        for (int i = 0; i < 200 && battle.fOutcome == kTacUndecided; ++i) Settle(50);
        Settle(400);
    }

    // A briefing the help manager opens with a screen covers it: the screen is audited without it (the
    // help window is audited on its own among the windows).
    static void CloseHelpWindows()
    {
        if (!gHelpMgr) return;
        gHelpMgr->CloseWindows();
        Settle(50);
    }

    // The screen's other states: each of its tabs and radio buttons (pages, panels, modes) pressed in turn
    // as a person presses it, and the screen audited again under its number. A modal window a press opens
    // is closed by the guard timer.
    void Tabs(const ScreenVisit& visit)
    {
        const size_t count = RadioButtons().size();
        for (size_t i = 0; i < count && i < kMostTabs; ++i) {
            const std::vector<TView*> radios = RadioButtons();
            if (i >= radios.size()) break;
            const os::IntRect r = FrameRectOfView(radios[i]);
            const std::string tab = tools::PaneName(radios[i]);
            ArmModalGuard();
            os::headless::QueueMouseDown(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Settle(30);
            os::headless::QueueMouseUp(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Settle(400);
            DisarmModalGuard();
            if (gViewMgr->fCurrentScreen != visit.fScreen) {
                gViewMgr->ShowScreen(visit.fScreen, visit.fArgument == -1 ? fOptions.fPower : visit.fArgument);
                Settle(400);
                continue;
            }
            fAudit.AuditNow(visit.fScreen, Settle);
            KeepFrame(visit.fScreen, ("-" + tab.substr(1, 4)).c_str());
        }
    }

    // The screen's panels that only a click zone over a tab picture brings up (the diplomacy screen's
    // panels wait below the screen until chosen): each zone pressed in turn and the screen audited again,
    // the last zone bringing back the first panel.
    void PanelTabs(const ScreenVisit& visit)
    {
        static const std::map<int32_t, std::vector<FourCC>> kZones = {
            {kScreenDiplomacy,
             {MakeFourCC("trtt"), MakeFourCC("grat"), MakeFourCC("trat"), MakeFourCC("cout"), MakeFourCC("inft")}}};
        const auto zones = kZones.find(visit.fScreen);
        if (zones == kZones.end()) return;
        for (size_t i = 0; i < zones->second.size(); ++i) {
            TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
            TView* zone = main ? main->FindSubView(zones->second[i]) : nullptr;
            if (!zone || gViewMgr->fCurrentScreen != visit.fScreen) return;
            const os::IntRect r = FrameRectOfView(zone);
            os::headless::QueueMouseDown(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Settle(30);
            os::headless::QueueMouseUp(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Settle(400);
            if (i + 1 == zones->second.size()) break; // the first panel again, audited already
            fAudit.AuditNow(visit.fScreen, Settle);
            KeepFrame(visit.fScreen, ("-" + tools::PaneName(zone).substr(1, 4)).c_str());
        }
    }

    // The Board of Trade with orders standing: an offer and buy orders up to the limit of four, so the open
    // cards' help texts and the screen's word on the limit are audited too; the clicks are taken back after.
    void TradeOrders(const ScreenVisit& visit)
    {
        if (visit.fScreen != kScreenTrade && visit.fScreen != kScreenTrade2) return;
        const auto click = [](TView* view) {
            const os::IntRect r = FrameRectOfView(view);
            os::headless::QueueMouseDown(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Settle(30);
            os::headless::QueueMouseUp(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Settle(100);
        };
        std::vector<TView*> clicked;
        for (const FourCC id : {MakeFourCC("offr"), MakeFourCC("card")})
            for (TView* card : Views<TTradeOrderPicture>()) {
                auto* row = dynamic_cast<TTradeCluster*>(card->fSuperView);
                const bool offer = id == MakeFourCC("offr");
                if (card->fIdentifier != id || !row || !card->IsVisible()) continue;
                if (offer ? (row->IsOfferOpen() || !clicked.empty()) : (row->IsBidOpen() || row->IsOfferOpen()))
                    continue;
                if (!offer && gViewMgr->GetCounter() >= kMostOpenBids) break;
                click(card);
                clicked.push_back(card);
            }
        fAudit.AuditNow(visit.fScreen, Settle);
        KeepFrame(visit.fScreen, "-orders");
        for (auto it = clicked.rbegin(); it != clicked.rend(); ++it) click(*it);
    }

    // The shown views of a class in the screen's main window, in tree order.
    template <typename T> static std::vector<TView*> Views()
    {
        std::vector<TView*> out;
        TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
        const std::function<void(TView*)> walk = [&](TView* view) {
            if (!view->fShown) return;
            if (dynamic_cast<T*>(view)) out.push_back(view);
            for (TView* sub : view->fSubViews) walk(sub);
        };
        if (main) walk(main);
        return out;
    }

    // The shown, enabled radio-like buttons of the screen's main window, in tree order.
    static std::vector<TView*> RadioButtons()
    {
        std::vector<TView*> out;
        TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
        const std::function<void(TView*)> walk = [&](TView* view) {
            if (!view->fShown) return;
            if (view->fEnabled && (dynamic_cast<TRadioPictureButton*>(view) || dynamic_cast<TPictureRadioButton*>(view) ||
                                   dynamic_cast<TOnOffRadioButton*>(view)))
                out.push_back(view);
            for (TView* sub : view->fSubViews) walk(sub);
        };
        if (main) walk(main);
        return out;
    }

    static os::IntRect FrameRectOfView(const TView* view)
    {
        const Rect global = view->GetGlobalFrame();
        const TView* root = view;
        while (root->fSuperView) root = root->fSuperView;
        Point origin{0, 0};
        if (CHostWindow* host = root->GetHostWindow(); host && host->HasHandle()) origin = host->FrameOrigin();
        return os::IntRect{global.left + origin.h - root->fGlobalOrigin.h, global.top + origin.v - root->fGlobalOrigin.v,
                           global.right + origin.h - root->fGlobalOrigin.h,
                           global.bottom + origin.v - root->fGlobalOrigin.v};
    }

    // While armed, a modal window that a press opens is closed (Cancel when it has one) after a while, so a
    // press never waits for a person.
    void ArmModalGuard()
    {
        os::SetMessageHandler(kGuardTarget, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* top = gModalWindows.front();
            const FourCC cancel = top->fDialogBehavior.fCancelButton;
            top->Dismiss(cancel != kNoIdentifier ? cancel : MakeFourCC("okay"), false);
            return 0;
        });
        os::SetTimer(kGuardTarget, 1, 250);
    }
    static void DisarmModalGuard()
    {
        os::KillTimer(kGuardTarget, 1);
        os::SetMessageHandler(kGuardTarget, {});
    }

    // Runs `open`, which poses a modal window; a timer audits the modal window under `number` from inside
    // its loop (or only whether it came out in front) and closes it.
    // True when the window came up and was audited.
    bool AuditModal(int32_t number, const std::function<void()>& open, bool orderOnly = false)
    {
        bool done = false;
        os::SetMessageHandler(kAuditTarget, [this, number, orderOnly, &done](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER) return 0;
            os::KillTimer(kAuditTarget, 1);
            if (!done && !gModalWindows.empty()) {
                done = true;
                if (orderOnly) {
                    fAudit.CheckModalOrder(number, "opened from it");
                } else {
                    fAudit.SetOnlyWindow(gModalWindows.front());
                    fAudit.AuditNow(number, nullptr);
                    fAudit.SetOnlyWindow(nullptr);
                }
                KeepFrame(number, "-modal");
                TWindow* top = gModalWindows.front();
                const FourCC cancel = top->fDialogBehavior.fCancelButton;
                top->Dismiss(cancel != kNoIdentifier ? cancel : MakeFourCC("okay"), false);
            }
            return 0;
        });
        os::SetTimer(kAuditTarget, 1, 300);
        open();
        os::KillTimer(kAuditTarget, 1);
        os::SetMessageHandler(kAuditTarget, {});
        Settle(50);
        return done;
    }

    // The template numbers whose root is a window, in order (built once and freed, as the picture check
    // walks them).
    const std::vector<int32_t>& WindowTemplates()
    {
        if (!fWindowTemplates.empty()) return fWindowTemplates;
        for (int32_t number = 1; number < 32768; ++number) {
            for (const ScreenBuilderEntry& entry : ScreenBuilders()) {
                if (!entry.fBuilder) continue;
                TView* root = entry.fBuilder(nullptr, number);
                if (!root) continue;
                if (auto* window = dynamic_cast<TWindow*>(root)) {
                    fWindowTemplates.push_back(number);
                    window->CloseAndFree();
                } else {
                    root->Free();
                }
                break;
            }
        }
        return fWindowTemplates;
    }

    const Options& fOptions;
    tools::ScreenAudit& fAudit;
    tools::TAuditFrames& fFrames;
    std::set<int32_t> fAudited;
    std::vector<int32_t> fWindowTemplates;
    std::optional<tools::LongestNames> fNames;
};

// The options, read by the game's rule (oslayer/CommandLineWords.h); why they are refused, or empty.
std::string ParseOptions(int argc, char** argv, Options& options)
{
    static constexpr std::string_view kOptions[] = {
        "--game-dir", "--frames", "--seed", "--turns", "--label-figures", "--difficulty", "--historical-names",
        "--power",    "--help",
    };
    os::CommandLineWords words(argc, argv, kOptions);
    while (words.Next()) {
        const std::string_view name = words.Name();
        int32_t number = 0;
        if (name == "--game-dir") {
            words.Value("a game folder", options.fGameDir);
        } else if (name == "--frames") {
            words.Value("a folder", options.fFrames);
        } else if (name == "--seed") {
            words.Value("a seed text", options.fSeed);
        } else if (name == "--turns") {
            if (words.Number("a number of turns from 0 to 32767", 0, 32767, number)) options.fTurns = number;
        } else if (name == "--label-figures") {
            if (words.Flag()) options.fLabelFigures = true;
        } else if (name == "--difficulty") {
            if (words.Number("a difficulty from 0 to 4", 0, 4, number)) options.fDifficulty = int16_t(number);
        } else if (name == "--historical-names") {
            if (words.Flag()) options.fHistoricalNames = true;
        } else if (name == "--power") {
            if (words.Number("a great power from 0 to 6", 0, 6, number)) options.fPower = int16_t(number);
        } else if (name == "--help") {
            if (words.Flag()) options.fHelp = true;
        } else {
            words.Unknown();
        }
    }
    if (words.Error().empty() && !options.fHelp && options.fGameDir.empty()) words.Refuse("--game-dir DIR is needed");
    return words.Error();
}

// Every great power goes to war with each country across its land borders in the turn before the last,
// and in the last turn the armies march on their enemies' provinces: the turn engine fights the battles
// the battle report screen then shows. The Gazette of every turn is audited as the turn's newspaper
// phase composes it.
void DeclareWarsAcrossBorders()
{
    for (int power = 0; power < kNumGreatPowers; ++power) {
        if (!gGreatPowers[size_t(power)] || !gSimMgr->IsCountryActive(power)) continue;
        for (int country = 0; country < kNumCountries; ++country) {
            if (country == power || !gSimMgr->IsCountryActive(country) || gDiplomacyMgr->AreAtWar(power, country) ||
                !gMapMgr->DoCountriesBorder(power, country))
                continue;
            gDiplomacyMgr->SetTreatyStateFully(power, country, kTreatyWar);
            gGreatPowers[size_t(power)]->AddWarTarget(country);
            if (country < kNumGreatPowers && gGreatPowers[size_t(country)])
                gGreatPowers[size_t(country)]->AddWarTarget(power);
        }
    }
}

AutoPlayOptions PlayOptions(const Options& options, AuditTour& tour)
{
    AutoPlayOptions play;
    play.fAfterStep = [&tour, lastTurn = options.fTurns, declared = false](int32_t phase) mutable {
        const int32_t turn = gSimMgr->GetTurn();
        if (!declared && turn == lastTurn - 1 && gDiplomacyMgr && gMapMgr) {
            declared = true;
            DeclareWarsAcrossBorders();
        }
        if (turn == lastTurn && phase == kPhEverybodyDoMilitary) MarchOnEnemyProvinces();
        if (phase == kPhNewspaper) tour.GazetteOfTheTurn();
        return true;
    };
    return play;
}

// Runs the game and the tour; false (with the reason) when the game does not start.
bool RunAudit(const Options& options, tools::TAuditFrames& frames, std::vector<tools::AuditFinding>& findings,
              std::vector<tools::LabelFigures>& labels, std::string& error)
{
    os::SetGameFolder(os::AbsolutePath(options.fGameDir));
    // Settings of our own, so the audit neither reads nor changes the player's; a window was chosen before.
    std::random_device random;
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("screen-audit-" + std::to_string(random()));
    os::SetSettingsRoot(settings.string());
    os::SettingsKey("Orvane", "Talvorensia").SetInt("AutoRes", 0);
    os::ResetApp();
    os::StartBackend(os::BackendKind::kHeadless);
    gSkipOpeningMovie = 1;
    bool started = false;
    {
        CGameApp app(std::vector<std::string>{});
        app.fRefusedDocumentEnds = true;
        if (app.InitInstance()) {
            started = true;
            FixSeedClock(kClockSeconds);
            Settle(1500);
            tools::ScreenAudit audit;
            if (options.fLabelFigures) audit.KeepLabelFigures();
            AuditTour tour(options, audit, frames);
            {
                THeadlessGame game;
                if (!game.NewGame(options.fSeed, options.fDifficulty, &error, options.fPower, options.fHistoricalNames)) {
                    started = false;
                } else {
                    AutoPlayResult result;
                    game.RunTurns(options.fTurns, result, PlayOptions(options, tour));
                }
            }
            if (started) {
                gSimMgr->SetCurrentPower(options.fPower);
                tour.Screens();
                tour.CivilianPanels();
                tour.ZoomedOutMap();
                tour.Battle();
                tour.BattleReports();
                tour.SeaBattle();
                tour.Windows();
                tour.ModalWindows();
                tour.EntryDialogs();
                tour.GazetteNotices();
                tour.DiplomacyPhase();
                tour.CouncilVote();
                tour.MapEditor();
                tour.NetworkGame();
                findings = audit.Findings();
                labels = audit.KeptLabelFigures();
                std::fprintf(stderr, "screen-audit: %zu templates audited\n", tour.AuditedCount());
            }
            app.ExitInstance(0);
        } else {
            error = "the game did not start";
            if (!os::ShownMessageBoxes().empty()) error += ": " + os::ShownMessageBoxes().back().fText;
        }
    }
    os::CloseMainWindow();
    os::StopBackend();
    os::SetSettingsRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
    return started;
}

// Every map label read on each screen of the tour, at both sizes (the share of its letters' pixels that read at
// 3:1 and their median contrast), then each screen's worst: the least share, then the least median.
void PrintLabelFigures(const std::vector<tools::LabelFigures>& labels)
{
    const auto line = [](const tools::LabelReading& r) {
        char text[64];
        std::snprintf(text, sizeof text, "%5.1f%% at 3:1, median %5.2f:1", 100.0 * r.fShareReading, r.fMedianContrast);
        return std::string(text);
    };
    const auto name = [](const tools::LabelFigures& f) {
        return f.fState.empty() ? std::to_string(f.fTemplate) : f.fState;
    };
    std::printf("label figures (letters' pixels against the ground around them):\n");
    std::set<std::string> printed; // a screen looked at twice reads its names alike
    for (const tools::LabelFigures& f : labels) {
        char text[256];
        std::snprintf(text, sizeof text, "  %-20s %-24s 640x480 %s; 1280x960 %s\n", name(f).c_str(),
                      ("\"" + f.fText + "\"").c_str(), line(f.fFrame).c_str(), line(f.fDoubled).c_str());
        if (printed.insert(text).second) std::fputs(text, stdout);
    }
    std::map<std::string, const tools::LabelFigures*> worst;
    const auto worse = [](const tools::LabelReading& a, const tools::LabelReading& b) {
        return a.fShareReading != b.fShareReading ? a.fShareReading < b.fShareReading
                                                  : a.fMedianContrast < b.fMedianContrast;
    };
    for (const tools::LabelFigures& f : labels) {
        const tools::LabelFigures*& w = worst[name(f)];
        if (!w || worse(f.fFrame, w->fFrame) || worse(f.fDoubled, w->fDoubled)) w = &f;
    }
    std::printf("the worst name of each screen:\n");
    for (const auto& [state, f] : worst)
        std::printf("  %-20s %-24s 640x480 %s; 1280x960 %s\n", state.c_str(), ("\"" + f->fText + "\"").c_str(),
                    line(f->fFrame).c_str(), line(f->fDoubled).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    constexpr const char* kUsage = "usage: screen-audit --game-dir DIR [--seed TEXT] [--turns N] [--power P] "
                                   "[--frames DIR] [--label-figures] [--difficulty N] [--historical-names]\n";
    if (const std::string error = ParseOptions(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "screen-audit: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.fHelp) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!os::DirectoryExists(options.fGameDir)) {
        std::fprintf(stderr, "screen-audit: no game folder \"%s\"\n", options.fGameDir.c_str());
        return 2;
    }
    std::vector<tools::AuditFinding> findings;
    std::string error;
    // The frames' folder is settled before the game starts: a relative one is the working folder's, and
    // one that cannot be made stops the audit before its long run.
    tools::TAuditFrames frames;
    if (!frames.Open(options.fFrames, error)) {
        std::fprintf(stderr, "screen-audit: %s\n", error.c_str());
        return 2;
    }
    std::vector<tools::LabelFigures> labels;
    if (!RunAudit(options, frames, findings, labels, error)) {
        std::fprintf(stderr, "screen-audit: %s\n", error.c_str());
        return 2;
    }
    for (const tools::AuditFinding& finding : findings) std::printf("%s\n", tools::FormatFinding(finding).c_str());
    if (options.fLabelFigures) PrintLabelFigures(labels);
    std::fprintf(stderr, "screen-audit: %zu findings\n", findings.size());
    if (frames.Wanted()) std::fprintf(stderr, "screen-audit: %d frames in %s\n", frames.Kept(), frames.Folder().c_str());
    if (!frames.Failure().empty()) {
        std::fprintf(stderr, "screen-audit: %s\n", frames.Failure().c_str());
        return 2;
    }
    return findings.empty() ? 0 : 1;
}
