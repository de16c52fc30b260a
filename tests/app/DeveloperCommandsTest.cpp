// The developer commands in the running program: each is reached by its key in the window and answered with
// the game's own dialog; running off turns runs turns from the window.
#include "app/DeveloperCommands.h"
#include "GameFolderFixture.h"
#include "ai/TAutoGreatPower.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "app/GameManagers.h"
#include "app/PlayLog.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UViewMgr.h"
#include "framework/UWidgetEvents.h"
#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "screens/map/UMapEditView.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/DeveloperDialogs.h"
#include "screens/shell/GameMenu.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/turn/AutoPlay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace {

class DeveloperCommandsTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        StopWatchingBoxes();
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        gAutoPlayTurns = 0;
        GameFolderTest::TearDown();
    }
    bool Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        os::RunLoopFor(1000, FrameworkIdleFunc());
        return true;
    }
    // A new game on its map, as a game in play shows it (a turn is played from the game's screens, not from
    // the start menu the program opened on).
    static void MakeGame(const std::string& seed, int16_t localPower)
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame(seed, 2, &error)) << error;
        gSimMgr->SetCurrentPower(localPower);
        gViewMgr->ShowScreen(kScreenMainMap, localPower);
    }
    // A key with modifiers held around it, then the loop runs.
    void Key(std::vector<int> held, int key, uint32_t ms = 100)
    {
        const uint32_t at = os::NowMs() + 5;
        for (int k : held) os::headless::QueueKeyDown(at, k);
        os::headless::QueueKey(at + 5, key);
        for (int k : held) os::headless::QueueKeyUp(at + 10, k);
        os::RunLoopFor(ms, FrameworkIdleFunc());
    }
    // The dialog in front and its 'DLOG', after `open` ran; the test's `answer` fills it in and closes it.
    void WithDialog(const std::function<void()>& open,
                    const std::function<void(TWindow*, TDeveloperDialogView*)>& answer)
    {
        bool answered = false;
        os::SetMessageHandler(0x7FFF7710, [&](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || answered) return 0;
            if (gModalWindows.empty()) return 0;
            os::KillTimer(0x7FFF7710, 1);
            answered = true;
            TWindow* window = gModalWindows.back();
            answer(window, dynamic_cast<TDeveloperDialogView*>(window->FindSubView(MakeFourCC("DLOG"))));
            return 0;
        });
        os::SetTimer(0x7FFF7710, 1, 20);
        open();
        os::SetMessageHandler(0x7FFF7710, {});
        EXPECT_TRUE(answered) << "no dialog came up";
    }
    // Asks for `turns` turns run off through the developer command's dialog, answered with OK.
    void RunOff(int turns)
    {
        WithDialog([&] { RunDeveloperCommand(kCmdRunOffTurns); },
                   [turns](TWindow* window, TDeveloperDialogView* view) {
                       ASSERT_NE(view, nullptr);
                       view->SetNumber(kDevTurnsField, turns);
                       window->Dismiss(MakeFourCC("okay"), true);
                   });
    }
    // A person's game (the power given) on the map of its first turn, the boxes of the windowed program put
    // to the person closed as the person would (each noted with the count of turns to run at the time); the
    // run-off's own dialog is left to the test. The turn it waits in.
    int16_t StartAtThePersonsMap(const char* seed, int16_t person)
    {
        if (!Start()) return -1;
        {
            THeadlessGame game;
            std::string error;
            if (!game.NewGame(seed, 2, &error, person)) return -1;
        }
        gSimMgr->SetCurrentPower(person);
        InstallWorldPromptHooks(&ScreenPromptHooks());
        os::SetMessageHandler(kBoxWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* box = gModalWindows.front();
            TView* dialog = box->FindSubView(MakeFourCC("DLOG"));
            if (dynamic_cast<TDeveloperDialogView*>(dialog)) return 0;
            fBoxesAtCount.push_back(gAutoPlayTurns);
            fBoxClasses.push_back(dialog ? dialog->GetRuntimeClass()->fClassName : "window");
            box->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kBoxWatcher, 1, 20);
        PostNextPhase();
        for (int i = 0; i < 400 && gSimMgr->fRunningPhase != kPhStartMap; ++i) {
            const int32_t before = fApp->fStepsRun;
            os::RunLoopFor(50, FrameworkIdleFunc());
            if (fApp->fStepsRun == before && gSimMgr->fRunningPhase != kPhStartMap)
                Key({os::VK_CONTROL}, 'P', 20);
        }
        if (gSimMgr->fPhase != kPhWaitingToEndTurn) return -1;
        fBoxesAtCount.clear();
        return gSimMgr->fTurn;
    }
    void StopWatchingBoxes()
    {
        os::KillTimer(kBoxWatcher, 1);
        os::SetMessageHandler(kBoxWatcher, {});
        InstallWorldPromptHooks(nullptr);
    }
    // Takes the run's messages one at a time until turn `turn` shows its map, where the run goes on.
    void PumpToTheMapOfTurn(int16_t turn)
    {
        for (int i = 0; i < 20000 && !(gSimMgr->fTurn == turn && gViewMgr->fCurrentScreen == kScreenMainMap);
             ++i)
            if (os::PumpOne(FrameworkIdleFunc()) == os::PumpResult::kQuit) break;
    }
    // Runs the loop until no step has run for a while: the game waits for the person.
    void RunUntilItWaits()
    {
        for (int i = 0, still = 0; i < 600 && still < 4; ++i) {
            const int32_t before = fApp->fStepsRun;
            os::RunLoopFor(50, FrameworkIdleFunc());
            still = fApp->fStepsRun == before && gModalWindows.empty() ? still + 1 : 0;
        }
    }
    static constexpr os::TargetId kBoxWatcher = 0x7FFF7712;
    std::unique_ptr<CGameApp> fApp;
    std::vector<int16_t> fBoxesAtCount;
    std::vector<std::string> fBoxClasses; // the class of each box's 'DLOG' view, as the play log names it
};

TEST_F(DeveloperCommandsTest, RunOffTurnsAsksHowManyAndTheTurnsRunFromTheWindow)
{
    ASSERT_TRUE(Start());
    MakeGame("Run them off", -1);
    const int16_t turn = gSimMgr->fTurn;
    const int32_t steps = fApp->fStepsRun;
    // Ctrl+Alt+Shift+T: the dialog, its field taking the keys; "3" and Return.
    const uint32_t at = os::NowMs() + 5;
    for (int k : {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}) os::headless::QueueKeyDown(at, k);
    os::headless::QueueKey(at + 5, 'T');
    for (int k : {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}) os::headless::QueueKeyUp(at + 10, k);
    os::headless::QueueText(at + 60, "3");
    os::headless::QueueKey(at + 80, os::VK_RETURN);
    os::RunLoopFor(300, FrameworkIdleFunc());
    EXPECT_GT(fApp->fStepsRun, steps) << "OK posted the next step";
    // The turns run; where a screen of the turn waits, Ctrl+P ("Start Next Phase") moves on as the player
    // would.
    for (int i = 0; i < 400 && gSimMgr->fTurn < turn + 3; ++i) {
        const int32_t before = fApp->fStepsRun;
        os::RunLoopFor(50, FrameworkIdleFunc());
        if (fApp->fStepsRun == before) Key({os::VK_CONTROL}, 'P', 20);
    }
    EXPECT_EQ(gSimMgr->fTurn, turn + 3);
    EXPECT_EQ(gAutoPlayTurns, 0) << "the count ran down, one a turn";
    EXPECT_FALSE(IsAutoPlayRunning());
}

// A person's game, the person on the map of its turn: four turns run off from the window with no key or click
// of the person's. The turn's end, the newspapers, the maps, the deal books and the battle reports of the
// turns run off go by without waiting, and no box is put to the person while the count runs; the fourth
// turn's start waits for the person again (its technology page or newspaper).
TEST_F(DeveloperCommandsTest, TurnsRunOffInAPersonsGameWithoutThePersonsAnswer)
{
    constexpr int16_t kPerson = 3;
    constexpr int kTurns = 4;
    ASSERT_TRUE(Start());
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame("Run on alone", 2, &error, kPerson)) << error;
    }
    gSimMgr->SetCurrentPower(kPerson);
    // The boxes of the windowed program; each box is noted with the count of turns to run at the time,
    // and closed as the person would.
    InstallWorldPromptHooks(&ScreenPromptHooks());
    std::vector<int16_t> boxesAtCount;
    os::SetMessageHandler(0x7FFF7711, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* box = gModalWindows.front();
        // The run-off's own dialog is the developer's, answered by the keys below.
        if (dynamic_cast<TDeveloperDialogView*>(box->FindSubView(MakeFourCC("DLOG")))) return 0;
        boxesAtCount.push_back(gAutoPlayTurns);
        box->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(0x7FFF7711, 1, 20);
    // The first turn's screens are closed as the person would, up to the map, which waits for orders.
    PostNextPhase();
    for (int i = 0; i < 400 && gSimMgr->fRunningPhase != kPhStartMap; ++i) {
        const int32_t before = fApp->fStepsRun;
        os::RunLoopFor(50, FrameworkIdleFunc());
        if (fApp->fStepsRun == before && gSimMgr->fRunningPhase != kPhStartMap) Key({os::VK_CONTROL}, 'P', 20);
    }
    ASSERT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
    const int16_t turn = gSimMgr->fTurn;
    boxesAtCount.clear();

    // The run-off's dialog, the count given and OK pressed; from here on the person does nothing.
    RunOff(kTurns);
    const auto waitsForThePerson = [&] {
        return gSimMgr->fTurn == turn + kTurns &&
               (gSimMgr->fRunningPhase == kPhTechnology || gSimMgr->fRunningPhase == kPhNewspaper);
    };
    for (int i = 0; i < 2400 && !waitsForThePerson(); ++i) os::RunLoopFor(50, FrameworkIdleFunc());
    os::KillTimer(0x7FFF7711, 1);
    os::SetMessageHandler(0x7FFF7711, {});
    InstallWorldPromptHooks(nullptr);

    EXPECT_EQ(gSimMgr->fTurn, turn + kTurns) << "stopped in phase " << gSimMgr->fRunningPhase;
    EXPECT_TRUE(waitsForThePerson()) << "phase " << gSimMgr->fRunningPhase;
    EXPECT_EQ(gAutoPlayTurns, 0);
    for (const int16_t count : boxesAtCount) EXPECT_EQ(count, 0) << "a box waited for the person in a run-off";
}

// The run-off's field takes the number typed as the dialog comes up, without a click into it: two turns
// typed after Ctrl+Alt+Shift+T, and Return, run off two turns of a person's game, whose third turn then
// waits for the person.
TEST_F(DeveloperCommandsTest, TheRunOffFieldTakesTheNumberTypedAtOnce)
{
    constexpr int16_t kPerson = 2;
    const int16_t turn = StartAtThePersonsMap("Typed at once", kPerson);
    ASSERT_GE(turn, 0);
    const uint32_t at = os::NowMs() + 5;
    for (int k : {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}) os::headless::QueueKeyDown(at, k);
    os::headless::QueueKey(at + 5, 'T');
    for (int k : {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}) os::headless::QueueKeyUp(at + 10, k);
    os::headless::QueueText(at + 60, "2");
    os::headless::QueueKey(at + 80, os::VK_RETURN);
    RunUntilItWaits();
    StopWatchingBoxes();
    EXPECT_EQ(gSimMgr->fTurn, turn + 2) << "the two turns typed ran off";
    EXPECT_TRUE(gSimMgr->fRunningPhase == kPhTechnology || gSimMgr->fRunningPhase == kPhNewspaper)
        << "the turn after waits for the person at its start (phase " << gSimMgr->fRunningPhase << ")";
    EXPECT_EQ(gAutoPlayTurns, 0);
}

// Turns run off are seen as they pass: each turn's newspaper, map and trade round are drawn and shown in the
// window while the run goes on (the window showed the dialog and the first turn's date to the end of the
// run), and the maps of two turns differ.
TEST_F(DeveloperCommandsTest, EachTurnRunOffIsShownAsItPasses)
{
    constexpr int16_t kPerson = 3;
    constexpr int kTurns = 3;
    const int16_t turn = StartAtThePersonsMap("Seen as they pass", kPerson);
    ASSERT_GE(turn, 0);
    RunOff(kTurns);
    // One message at a time, each frame the window is shown noted with the turn and the screen then.
    struct Shown {
        int16_t fTurn;
        int32_t fScreen;
        bool fDialogUp;
        std::vector<uint8_t> fFrame;
    };
    std::vector<Shown> shown;
    int presents = os::headless::PresentCount();
    for (int i = 0; i < 20000 && gSimMgr->fTurn < turn + kTurns; ++i) {
        if (os::PumpOne(FrameworkIdleFunc()) == os::PumpResult::kQuit) break;
        if (os::headless::PresentCount() == presents) continue;
        presents = os::headless::PresentCount();
        if (IsAutoPlayRunning())
            shown.push_back({gSimMgr->fTurn, gViewMgr->fCurrentScreen, !gModalWindows.empty(),
                             os::headless::PresentedFrame()});
    }
    RunUntilItWaits();
    StopWatchingBoxes();
    ASSERT_EQ(gSimMgr->fTurn, turn + kTurns);
    // The turns between the first and the last, which nobody waits in, each showed their map.
    std::vector<uint8_t> firstMap, secondMap;
    for (const int16_t t : {int16_t(turn + 1), int16_t(turn + 2)}) {
        SCOPED_TRACE("turn " + std::to_string(t));
        const auto map = std::find_if(shown.begin(), shown.end(), [t](const Shown& s) {
            return s.fTurn == t && s.fScreen == kScreenMainMap && !s.fDialogUp;
        });
        ASSERT_NE(map, shown.end()) << "the turn's map was shown as it passed";
        (firstMap.empty() ? firstMap : secondMap) = map->fFrame;
    }
    EXPECT_NE(firstMap, secondMap) << "each turn's own map and date";
    for (const Shown& s : shown)
        EXPECT_TRUE(s.fScreen == kScreenMainMap || s.fScreen == kScreenNewspaper ||
                    s.fScreen == kScreenTradeRound)
            << "screen " << s.fScreen << " in turn " << s.fTurn;
}

// A key pressed while turns run off (here 2, which opens the industry screen from the map) ends the run and
// does nothing else: the count of turns goes to 0 (none is left behind for a later turn's end to run on),
// and the turn goes on to where it waits for the person.
TEST_F(DeveloperCommandsTest, AKeyPressedWhileTurnsRunOffEndsTheRunAndOpensNothing)
{
    constexpr int16_t kPerson = 4;
    constexpr int kTurns = 5;
    const int16_t turn = StartAtThePersonsMap("Stopped by a key", kPerson);
    ASSERT_GE(turn, 0);
    RunOff(kTurns);
    // The run goes on to the next turn's map, where the key is pressed.
    PumpToTheMapOfTurn(turn + 1);
    ASSERT_EQ(gSimMgr->fTurn, turn + 1);
    ASSERT_GT(gAutoPlayTurns, 0) << "the run goes on";
    // Due at once: the headless clock stands still while steps follow one another without a wait.
    os::headless::QueueKey(os::NowMs(), '2');
    RunUntilItWaits();
    EXPECT_EQ(gAutoPlayTurns, 0) << "the key ended the run";
    EXPECT_NE(gViewMgr->fCurrentScreen, kScreenCity) << "and opened nothing";
    EXPECT_LE(gSimMgr->fTurn, turn + 2) << "the game waits for the person where the turn next asks";
    for (const int16_t count : fBoxesAtCount) EXPECT_EQ(count, 0) << "a box waited for the person in the run";
    StopWatchingBoxes();
    EXPECT_FALSE(IsAutoPlayRunning());
}

// A click on the map while turns run off (on the flag, which opens the game menu) ends the run as a key does
// and orders nothing: no menu comes up over the turn, the count goes to 0 and the turn goes on to where it
// waits for the person.
TEST_F(DeveloperCommandsTest, AClickWhileTurnsRunOffEndsTheRunAndOpensNothing)
{
    constexpr int16_t kPerson = 4;
    constexpr int kTurns = 20;
    const int16_t turn = StartAtThePersonsMap("Stopped by a click", kPerson);
    ASSERT_GE(turn, 0);
    TView* flag = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("Flag"));
    ASSERT_NE(flag, nullptr);
    const Rect at = flag->GetGlobalFrame();
    RunOff(kTurns);
    PumpToTheMapOfTurn(turn + 1);
    ASSERT_EQ(gSimMgr->fTurn, turn + 1);
    ASSERT_GT(gAutoPlayTurns, 0) << "the run goes on";
    fBoxClasses.clear();
    os::headless::QueueClick(os::NowMs(), (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    RunUntilItWaits();
    StopWatchingBoxes();
    EXPECT_EQ(gAutoPlayTurns, 0) << "the click ended the run";
    EXPECT_EQ(std::count(fBoxClasses.begin(), fBoxClasses.end(), "TFlagOptionsPicture"), 0)
        << "and opened no menu";
    EXPECT_LE(gSimMgr->fTurn, turn + 2) << "the game waits for the person where the turn next asks";
    // The flag opens the menu once the turn waits for the person.
    if (gViewMgr->fCurrentScreen == kScreenMainMap) {
        bool menu = false;
        os::SetMessageHandler(kBoxWatcher, [&](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TView* dialog = gModalWindows.front()->FindSubView(MakeFourCC("DLOG"));
            menu = menu || dynamic_cast<TFlagOptionsPicture*>(dialog);
            gModalWindows.front()->Dismiss(MakeFourCC("cncl"), true);
            return 0;
        });
        os::SetTimer(kBoxWatcher, 1, 20);
        os::headless::QueueClick(os::NowMs() + 5, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        os::RunLoopFor(200, FrameworkIdleFunc());
        StopWatchingBoxes();
        EXPECT_TRUE(menu);
    }
}

// A window the person has posed while the turn is under way (here the game menu, while turns run off) holds
// the turn: no step runs and no turn passes under it, whatever time goes by. Closed, the turn goes on from
// the step it waited on, and the run with it: the window was no order to stop.
TEST_F(DeveloperCommandsTest, NoTurnPassesUnderAWindowThePersonHasPosed)
{
    constexpr int16_t kPerson = 3;
    constexpr int kTurns = 3;
    const int16_t turn = StartAtThePersonsMap("Held by the menu", kPerson);
    ASSERT_GE(turn, 0);
    RunOff(kTurns);
    PumpToTheMapOfTurn(turn + 1);
    ASSERT_EQ(gSimMgr->fTurn, turn + 1);
    ASSERT_TRUE(StepUnderWay());
    const int32_t steps = fApp->fStepsRun;
    const int32_t phase = gSimMgr->fPhase;
    const int16_t count = gAutoPlayTurns;
    // The menu stays up for 50 ticks of the watcher (a second), then goes back to the game.
    os::KillTimer(kBoxWatcher, 1);
    constexpr os::TargetId kMenuWatcher = 0x7FFF7713;
    int ticks = 0;
    bool moved = false;
    os::SetMessageHandler(kMenuWatcher, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        moved = moved || fApp->fStepsRun != steps || gSimMgr->fPhase != phase || gSimMgr->fTurn != turn + 1;
        if (++ticks == 50) gModalWindows.front()->Dismiss(MakeFourCC("cncl"), true);
        return 0;
    });
    os::SetTimer(kMenuWatcher, 1, 20);
    gViewMgr->ShowGameMenu();
    os::KillTimer(kMenuWatcher, 1);
    os::SetMessageHandler(kMenuWatcher, {});
    os::SetTimer(kBoxWatcher, 1, 20);
    EXPECT_EQ(ticks, 50);
    EXPECT_FALSE(moved) << "a step ran under the menu";
    EXPECT_EQ(gAutoPlayTurns, count);
    RunUntilItWaits();
    StopWatchingBoxes();
    EXPECT_EQ(gSimMgr->fTurn, turn + kTurns) << "the run went on once the menu was gone";
    EXPECT_EQ(gAutoPlayTurns, 0);
}

TEST_F(DeveloperCommandsTest, CancelLeavesTheTurnsToRunAsTheyWere)
{
    ASSERT_TRUE(Start());
    MakeGame("Cancelled", -1);
    const int32_t steps = fApp->fStepsRun;
    WithDialog([&] { RunDeveloperCommand(kCmdRunOffTurns); },
               [](TWindow* window, TDeveloperDialogView* view) {
                   ASSERT_NE(view, nullptr);
                   view->SetNumber(kDevTurnsField, 9);
                   window->Dismiss(MakeFourCC("cncl"), false);
               });
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(gAutoPlayTurns, 0);
    EXPECT_EQ(fApp->fStepsRun, steps);
}

// A person's power handed over to the computer keeps its industry and state, and turns run off from the
// window with the computer playing it.
TEST_F(DeveloperCommandsTest, APowerHandedToTheComputerPlaysOnWhenTurnsAreRunOff)
{
    ASSERT_TRUE(Start());
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame("Handed over", 2, &error, 3)) << error;
    }
    gSimMgr->SetCurrentPower(3);
    gViewMgr->ShowScreen(kScreenMainMap, 3);
    TGreatPower* person = gGreatPowers[3];
    ASSERT_EQ(person->fHuman, 1);
    TCity* city = person->fCity;
    const int32_t treasury = person->fTreasury;
    ASSERT_NE(HandPowerToComputer(3), nullptr);
    RunOff(2);
    auto* computer = dynamic_cast<TAutoGreatPower*>(gGreatPowers[3]);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->fHuman, 0);
    EXPECT_EQ(computer->fCity, city);
    EXPECT_EQ(computer->fTreasury, treasury);
    EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[3], kPlayerComputer);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), 3) << "the power stays at the controls";
    // The turns run off from the window with the computer playing the power.
    const int16_t turn = gSimMgr->fTurn;
    for (int i = 0; i < 400 && gSimMgr->fTurn < turn + 2; ++i) {
        const int32_t before = fApp->fStepsRun;
        os::RunLoopFor(50, FrameworkIdleFunc());
        if (fApp->fStepsRun == before) Key({os::VK_CONTROL}, 'P', 20);
    }
    EXPECT_EQ(gSimMgr->fTurn, turn + 2);
    EXPECT_EQ(gGreatPowers[3], computer);
    for (int c = 0; c < kNumCommodities; ++c) EXPECT_GE(computer->fCity->Stock(c), 0) << c;
}

TEST_F(DeveloperCommandsTest, BequeathGoodiesFillsTheChosenPowersStocksAndWorkforce)
{
    ASSERT_TRUE(Start());
    MakeGame("Goodies", 2);
    TCity* city = gGreatPowers[4]->fCity;
    ASSERT_NE(city, nullptr);
    city->Stock(3) = -5; // a negative stock becomes 0 after the addition
    const int16_t stock0 = city->Stock(0);
    const int32_t workers = city->fPopulation->fAll.GetLabourValue();
    WithDialog(
        [&] { Key({os::VK_CONTROL}, 'B'); },
        [](TWindow* window, TDeveloperDialogView* view) {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetValue(kDevPowerSlider), 2) << "the power at the controls";
            // Two steps up on the slider's area: power 4.
            view->HandleEvent(kEvtStepUp, view->FindSubView(DevFieldId('s', kDevPowerSlider)), nullptr);
            view->HandleEvent(kEvtStepUp, view->FindSubView(DevFieldId('s', kDevPowerSlider)), nullptr);
            view->SetNumber(kDevTurnsField, 2);
            view->SetNumber(kDevWorkersField, 1);
            window->Dismiss(MakeFourCC("okay"), true);
        });
    EXPECT_EQ(city->Stock(0), stock0 + 2);
    EXPECT_EQ(city->Stock(3), 2);
    // One worker more at each grade: 1 + 2 + 4 labour.
    EXPECT_EQ(city->fPopulation->fAll.GetLabourValue(), workers + 7);
}

TEST_F(DeveloperCommandsTest, WarpAndSwitchShowTheChosenScreenForTheChosenPower)
{
    ASSERT_TRUE(Start());
    MakeGame("Warp", 1);
    WithDialog(
        [&] { Key({os::VK_CONTROL}, 'W'); },
        [](TWindow* window, TDeveloperDialogView* view) {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetItemData(kDevWarpScreenList), 2009) << "entry 4, the trade screen";
            view->HandleEvent(kEvtStepUp, view->FindSubView(DevFieldId('s', kDevWarpScreenList)), nullptr);
            view->HandleEvent(kEvtStepUp, view->FindSubView(DevFieldId('s', kDevWarpPowerSlider)), nullptr);
            window->Dismiss(MakeFourCC("okay"), true);
        });
    EXPECT_EQ(gViewMgr->fCurrentScreen, 2008);
    const int16_t shownFor = gViewMgr->fScreenArgument;
    WithDialog([&] { Key({os::VK_CONTROL}, 'G'); },
               [](TWindow* window, TDeveloperDialogView* view) {
                   ASSERT_NE(view, nullptr);
                   EXPECT_EQ(view->GetValue(kDevPowerSlider), 1);
                   view->HandleEvent(kEvtStepDown, view->FindSubView(DevFieldId('s', kDevPowerSlider)),
                                     nullptr);
                   window->Dismiss(MakeFourCC("okay"), true);
               });
    EXPECT_EQ(gSimMgr->GetCurrentPower(), 0);
    EXPECT_EQ(gViewMgr->fCurrentScreen, 2008);
    EXPECT_EQ(gViewMgr->fScreenArgument, 0);
    (void)shownFor;
}

TEST_F(DeveloperCommandsTest, ConductDiplomacyListsEveryCountryButThePowerAtTheControls)
{
    ASSERT_TRUE(Start());
    MakeGame("Diplomats", 0);
    const int32_t steps = fApp->fStepsRun;
    std::vector<int32_t> listed;
    WithDialog([&] { Key({os::VK_CONTROL}, 'C'); },
               [&](TWindow* window, TDeveloperDialogView* view) {
                   ASSERT_NE(view, nullptr);
                   const TDeveloperDialogView::Stepper& list = view->fSteppers.front();
                   listed = list.fData;
                   auto* shown =
                       dynamic_cast<TStaticText*>(view->FindSubView(DevFieldId('v', kDevCountryList)));
                   ASSERT_NE(shown, nullptr);
                   EXPECT_EQ(shown->GetText().rfind("Great Power  1, ", 0), 0u) << shown->GetText();
                   window->Dismiss(MakeFourCC("cncl"), false);
               });
    ASSERT_EQ(listed.size(), 22u);
    EXPECT_EQ(listed.front(), 1);
    EXPECT_EQ(listed.back(), 22);
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_GT(fApp->fStepsRun, steps) << "closing it posts the next step";
}

// The commands whose keys leave the game as it was: the test hook (Ctrl+!), the view dump and the refresh.
TEST_F(DeveloperCommandsTest, TheTestHookTheDumpAndTheRefreshChangeNothing)
{
    ASSERT_TRUE(Start());
    const int16_t screen = gViewMgr->fCurrentScreen;
    const size_t windows = gModalWindows.size();
    const std::vector<uint8_t> frame = os::headless::PresentedFrame();
    os::ClearShownMessageBoxes();
    struct Case {
        std::vector<int> held;
        int key;
    };
    const Case cases[] = {
        {{os::VK_CONTROL, os::VK_SHIFT}, '1'},
        {{os::VK_CONTROL}, 'D'},
        {{os::VK_CONTROL}, 'R'},
    };
    for (const Case& c : cases) {
        Key(c.held, c.key);
        EXPECT_EQ(gViewMgr->fCurrentScreen, screen) << char(c.key);
        EXPECT_EQ(gModalWindows.size(), windows) << char(c.key);
        EXPECT_TRUE(os::ShownMessageBoxes().empty()) << char(c.key);
        EXPECT_EQ(os::headless::PresentedFrame(), frame) << char(c.key);
    }
}

TEST_F(DeveloperCommandsTest, PeekingAtAMissingPictureSaysSo)
{
    ASSERT_TRUE(Start());
    os::ClearShownMessageBoxes();
    WithDialog(
        [&] {
            Key({os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}, 'P');
        },
        [](TWindow* window, TDeveloperDialogView* view) {
            ASSERT_NE(view, nullptr);
            view->SetNumber(kDevTurnsField, 31999);
            window->Dismiss(MakeFourCC("okay"), true);
        });
    ASSERT_FALSE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(os::ShownMessageBoxes().back().fTitle, "That's No Dib");
    EXPECT_EQ(os::ShownMessageBoxes().back().fText, "You Fool!");
    // A picture that exists is shown in a window of its size plus 30 by 50, centred.
    Point size;
    Point at;
    int answers = 0;
    os::SetMessageHandler(0x7FFF7711, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.back();
        if (answers == 0) {
            auto* view = dynamic_cast<TDeveloperDialogView*>(window->FindSubView(MakeFourCC("DLOG")));
            if (view) view->SetNumber(kDevTurnsField, 9410); // the OK button's picture, 61 by 24
        } else {
            size = window->fSize;
            at = window->fLocation;
        }
        window->Dismiss(MakeFourCC("okay"), true);
        if (++answers == 2) os::KillTimer(0x7FFF7711, 1);
        return 0;
    });
    os::SetTimer(0x7FFF7711, 1, 20);
    Key({os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}, 'P', 300);
    os::SetMessageHandler(0x7FFF7711, {});
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(size, (Point{61 + 30, 24 + 50}));
    EXPECT_EQ(at, (Point{(640 - 91) / 2, (480 - 74) / 2}));
}

} // namespace

// Ctrl+Alt+Shift+E opens the map editor over the world in play; before a world is made it does nothing.
TEST_F(DeveloperCommandsTest, TheMapEditorOpensOverTheWorldInPlayAndNotBefore)
{
    ASSERT_TRUE(Start());
    const int32_t before = gViewMgr->fCurrentScreen;
    if (!gMapMgr || !gMapMgr->fMapMade) {
        Key({os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}, 'E');
        EXPECT_EQ(gViewMgr->fCurrentScreen, before) << "no world, no editor";
    }
    MakeGame("Editing", 0);
    Key({os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}, 'E');
    EXPECT_EQ(gViewMgr->fCurrentScreen, kMapEditorTemplate);
}

// A command given while the person is being asked something (the offers panel holds the screen) waits for
// the answer: it is given again when the hold ends, and runs then.
TEST_F(DeveloperCommandsTest, ACommandGivenWhileAQuestionIsOpenRunsOnceItIsAnswered)
{
    ASSERT_TRUE(Start());
    MakeGame("Waiting", 0);
    gMainFrame->fCommands.clear();
    {
        TScreenHold question;
        os::PostMessage(os::kMainWindowId, os::WM_COMMAND, kCmdDevMapEditor);
        os::RunLoopFor(100, FrameworkIdleFunc());
        EXPECT_NE(gViewMgr->fCurrentScreen, kMapEditorTemplate) << "not while the question is open";
    }
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kMapEditorTemplate);
    EXPECT_EQ(gMainFrame->fCommands, (std::vector<uint32_t>{kCmdDevMapEditor, kCmdDevMapEditor}));
}

// Turns run off from another screen than the map (here the industry screen, opened with 2) run as they do
// from the map: the map came back and waited with the count kept, and the next end of turn ran it silently.
TEST_F(DeveloperCommandsTest, TurnsRunOffFromTheIndustryScreenRun)
{
    constexpr int16_t kPerson = 5;
    constexpr int kTurns = 2;
    const int16_t turn = StartAtThePersonsMap("Run from the mills", kPerson);
    ASSERT_GE(turn, 0);
    os::headless::QueueKey(os::NowMs(), '2');
    RunUntilItWaits();
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenCity);
    RunOff(kTurns);
    RunUntilItWaits();
    StopWatchingBoxes();
    EXPECT_EQ(gSimMgr->fTurn, turn + kTurns) << "the turns asked for ran off";
    EXPECT_EQ(gAutoPlayTurns, 0) << "no count is left for a later end of turn";
}

// A war declared on the person's power ends turns run off, with the advisers' hints on or off: the next turn's
// newspaper, which reports it, waits for the person with the foreign minister's warning over it, long before
// the run's count is spent.
TEST_F(DeveloperCommandsTest, AWarDeclaredOnThePersonsPowerEndsTheRunWithItsWarning)
{
    constexpr int16_t kPerson = 3;
    for (const int16_t hints : {int16_t(257), int16_t(0)}) {
        SCOPED_TRACE(hints ? "hints on" : "hints off");
        const int16_t turn = StartAtThePersonsMap("War upon us", kPerson);
        ASSERT_GE(turn, 0);
        gSimMgr->fOptions[kOptionHints] = hints;
        int16_t enemy = -1;
        for (int16_t p = 0; p < kNumGreatPowers && enemy < 0; ++p)
            if (p != kPerson && gSimMgr->IsCountryActive(p) && !gDiplomacyMgr->AreAtWar(p, kPerson)) enemy = p;
        ASSERT_GE(enemy, 0);
        // The enemy's declaration, made in this turn's diplomacy.
        gDiplomacyMgr->DeclareWar(enemy, kPerson);
        struct Told {
            int32_t fTitle;
            std::string fName;
            int16_t fTurn, fCount;
        };
        std::vector<Told> told;
        SetAdviserMessageSink([&told](const AdviserMessage& m) {
            told.push_back({m.fTitle, m.fNames[0], gSimMgr->fTurn, gAutoPlayTurns});
        });
        RunOff(20);
        RunUntilItWaits();
        SetAdviserMessageSink({});
        StopWatchingBoxes();
        EXPECT_EQ(gSimMgr->fTurn, turn + 1) << "the run ended at the turn the war was reported";
        EXPECT_EQ(gSimMgr->fRunningPhase, kPhNewspaper) << "its newspaper waits for the person";
        EXPECT_EQ(gAutoPlayTurns, 0);
        std::string name;
        TCountry::GetStoredName(gCountries[enemy], name);
        const auto war = std::find_if(told.begin(), told.end(), [&](const Told& t) { return t.fTitle == 28; });
        ASSERT_NE(war, told.end()) << "the foreign minister's warning";
        EXPECT_EQ(war->fName, name);
        EXPECT_EQ(war->fTurn, turn + 1);
        EXPECT_EQ(war->fCount, 0) << "shown once the run had ended";
        fApp->ExitInstance(0);
        fApp.reset();
    }
}

// While turns run off the play log writes what each turn shows as it passes (the window never waits, so its
// timer never came), and a map passed by is no map waiting for orders.
TEST_F(DeveloperCommandsTest, ThePlayLogWritesEachTurnRunOff)
{
    constexpr int16_t kPerson = 2;
    constexpr int kTurns = 4;
    const int16_t turn = StartAtThePersonsMap("Logged as they pass", kPerson);
    ASSERT_GE(turn, 0);
    std::string error;
    ASSERT_TRUE(StartPlayLog(fGame + "/play.log", &error)) << error;
    RunOff(kTurns);
    RunUntilItWaits();
    StopWatchingBoxes();
    StopPlayLog();
    ASSERT_EQ(gSimMgr->fTurn, turn + kTurns);
    std::ifstream in(fGame + "/play.log");
    std::map<int, std::vector<std::string>> statesByTurn;
    for (std::string line; std::getline(in, line);) {
        int t = 0;
        if (std::sscanf(line.c_str(), "state turn %d ", &t) == 1) statesByTurn[t].push_back(line);
    }
    for (int t = turn + 1; t < turn + kTurns; ++t) {
        SCOPED_TRACE("turn " + std::to_string(t));
        ASSERT_FALSE(statesByTurn[t].empty()) << "a block for the turn run off";
        const bool mapShown = std::any_of(statesByTurn[t].begin(), statesByTurn[t].end(), [](const std::string& s) {
            return s.find(" screen " + std::to_string(kScreenMainMap) + " ") != std::string::npos;
        });
        EXPECT_TRUE(mapShown) << "its map as it passed";
        for (const std::string& state : statesByTurn[t])
            EXPECT_NE(state.find(" map 0 "), std::string::npos) << "passed by, not waiting: " << state;
    }
}
