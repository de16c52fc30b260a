// The land battle screen in the running program: a battle in which the local power attacks opens screen
// 3800, poses the start picture, takes the person's deployment as clicks on the field and draws a stable
// frame; handing the side to the computer (the start picture's OK or the toolbar's button) fights the
// battle to its end, which shows the end picture. The developer's --battle game fights its person's battle in
// the first turn's combat phase, and after the end picture the turn goes on to the battle reports.
#include "GameFolderFixture.h"
#include "app/DeveloperBattle.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/UViewMgr.h"
#include "military/UArmyBattle.h"
#include "military/UArmyMgr.h"
#include "military/UArmyPlayer.h"
#include "military/UTacViews.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/HelpWindows.h"
#include "tests/support/FramePin.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr int16_t kEnemyPower = 2;
constexpr os::TargetId kWatcher = 0x7FFF3800;
constexpr int kFoot = 0;
constexpr int kFieldGuns = 6;
constexpr int kEngineers = 24;

class BattleScreenTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        if (fBattle) fBattle->Free();
        fBattle = nullptr;
        for (TArmyStack* stack : fStacks) stack->Free();
        fStacks.clear();
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    // A person's look at the battle with the art data set: its Data folder laid over the test's (the frames
    // are then kept with TV_KEEP_FRAMES, not compared with their pins).
    bool LayArtOver()
    {
        return frametest::LayArtData(fGame + "/Data");
    }
    bool Start(FourCC startAnswer)
    {
        fStartAnswer = startAnswer;
        if (!LayArtOver()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        Run(1000);
        if (fRepeatableNames) FixSeedClock(kRepeatableClock);
        {
            THeadlessGame game;
            std::string error;
            if (!game.NewGame("Battle", 2, &error, kLocalPower)) return false;
        }
        gSimMgr->SetCurrentPower(kLocalPower);
        gSimMgr->fOptions[0] = 1; // battles fought on screen
        gSimMgr->fOptions[5] = 0; // moves redraw at once
        WatchModalWindows();
        return true;
    }
    void WatchModalWindows()
    {
        // Every 20 ms a modal window is answered: the start picture as the test asks, every other one
        // (the retreat question, the end picture) with OK.
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            if (dynamic_cast<TTacticalHolaPicture*>(dialog)) {
                ++fStartPictures;
                fScreenUnderPictures.push_back(gViewMgr->fCurrentScreen);
                if (gArmyMgr && gArmyMgr->fPendingBattle) {
                    const TTacticalBattle* battle = gArmyMgr->fPendingBattle;
                    fBattleProvince = battle->fProvince;
                    fBattleCountries = {battle->fSides[0] ? battle->fSides[0]->fCountry : -1,
                                        battle->fSides[1] ? battle->fSides[1]->fCountry : -1};
                    fBattlePhase = gSimMgr->fRunningPhase;
                    fBattleTurn = gSimMgr->fTurn;
                }
                window->Dismiss(fStartAnswer, true);
            } else {
                if (dynamic_cast<TTacticalAdiosPicture*>(dialog)) {
                    if (fAtEndPicture) fAtEndPicture();
                    ++fEndPictures;
                    fScreenUnderPictures.push_back(gViewMgr->fCurrentScreen);
                    fEndPicture = dynamic_cast<TPicture*>(dialog)->fPictureId;
                }
                else
                    ++fOtherModals;
                window->Dismiss(MakeFourCC("okay"), true);
            }
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
    }
    void Run(uint32_t ms) { os::RunLoopFor(ms, FrameworkIdleFunc()); }
    // The program started as with --battle SEED: the game is made before the message loop runs.
    bool StartDeveloperGame(const std::string& seed, FourCC startAnswer)
    {
        fStartAnswer = startAnswer;
        if (!LayArtOver()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        std::string error;
        if (!StartDeveloperBattle(seed, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        WatchModalWindows();
        return true;
    }
    // Runs until the screen is up (true) or the time is over, noting every screen that came up.
    bool RunUntilScreen(int32_t screen, int rounds = 400)
    {
        for (int i = 0; i < rounds; ++i) {
            if (gViewMgr && (fScreensSeen.empty() || fScreensSeen.back() != gViewMgr->fCurrentScreen))
                fScreensSeen.push_back(gViewMgr->fCurrentScreen);
            if (gViewMgr && gViewMgr->fCurrentScreen == screen) return true;
            Run(50);
        }
        return false;
    }

    TArmyStack* Stack(int owner, int province, const std::vector<int>& kinds)
    {
        auto* stack = new TArmyStack;
        stack->Init(owner, province, province);
        for (const int kind : kinds) {
            auto* unit = new TMilitaryUnit;
            unit->Init(kind, province, gCountries[owner], 0);
            stack->AddUnit(unit);
        }
        fStacks.push_back(stack);
        return stack;
    }
    // The local power attacks a province of the enemy, by default with three units against two.
    void StartBattle(const std::vector<int>& attackers = {kFoot, kFoot, kFoot},
                     const std::vector<int>& defenders = {kFoot, kFoot}, int fortLevel = 0)
    {
        const int province = gCountries[kEnemyPower]->GetCapitalProvince();
        fBattle = new TArmyBattle;
        fBattle->Init();
        // Made one after the other: the order a call's arguments are reckoned in is the compiler's, and
        // fStacks lists the attacker first.
        TArmyStack* attacker = Stack(kLocalPower, province, attackers);
        TArmyStack* defender = Stack(kEnemyPower, province, defenders);
        fBattle->Setup(attacker, defender, 0, fortLevel, province);
        fBattle->Start();
    }
    // The person places each of the side's units by a click on a free hex of its zone.
    void DeployByClicks(TTacArmyView* view)
    {
        for (int hex = 0; hex < fBattle->fHexCount && !fBattle->fFighting; ++hex)
            if (fBattle->IsDeployHex(hex) && fBattle->RowOf(hex) % 3 == 1) ClickHex(view, hex);
    }
    // The person's battle (the start picture cancelled) with the side deployed by clicks; the field view, or
    // null when the fighting did not come to wait for the person.
    TTacArmyView* DeployAndWaitForThePerson(const std::vector<int>& attackers, const std::vector<int>& defenders,
                                            int fortLevel = 0)
    {
        if (!Start(MakeFourCC("cncl"))) return nullptr;
        StartBattle(attackers, defenders, fortLevel);
        auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
        if (!view) return nullptr;
        DeployByClicks(view);
        return fBattle->fFighting && RunUntilThePersonsTurn(fBattle->fSides[0]) ? view : nullptr;
    }
    // Runs until the battle waits for the person: one of the side's units is to act and the side is not
    // played by the computer.
    bool RunUntilThePersonsTurn(const TTacticalPlayer* person)
    {
        for (int i = 0; i < 200 && fBattle->fOutcome == kTacUndecided; ++i) {
            if (fBattle->fFighting && fBattle->fCurrentUnit && fBattle->fCurrentUnit->fSide == 0 &&
                !person->fAutomatic && !person->fSkip)
                return true;
            Run(50);
        }
        return false;
    }
    void PressKey(char key)
    {
        os::headless::QueueKey(os::NowMs() + 5, key);
        Run(60);
    }
    void ClickHex(TTacArmyView* view, int hex)
    {
        const Rect frame = view->GetGlobalFrame();
        const Rect r = view->GetHexRect(hex);
        os::headless::QueueClick(os::NowMs() + 5, frame.left + (r.left + r.right) / 2,
                                 frame.top + (r.top + r.bottom) / 2);
        Run(60);
    }
    void ClickPane(const char (&id)[5])
    {
        TView* pane = TViewMgr::FindMainSubview(MakeFourCC(id));
        ASSERT_NE(pane, nullptr) << id;
        const Rect at = pane->GetGlobalFrame();
        os::headless::QueueClick(os::NowMs() + 5, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        Run(60);
    }
    void RunUntilOver()
    {
        for (int i = 0; i < 200 && fBattle->fOutcome == kTacUndecided; ++i) Run(50);
        Run(200);
    }

    std::unique_ptr<CGameApp> fApp;
    // The countries' names follow the seed text, not the calendar second the test runs in.
    bool fRepeatableNames = false;
    static constexpr uint32_t kRepeatableClock = 1700000000;
    TArmyBattle* fBattle = nullptr;
    std::vector<TArmyStack*> fStacks;
    FourCC fStartAnswer = MakeFourCC("cncl");
    int fStartPictures = 0;
    int fEndPictures = 0;
    int fEndPicture = -1;
    int fOtherModals = 0; // windows that are neither the start nor the end picture (the retreat question)
    std::function<void()> fAtEndPicture; // run when the end picture is posed, while the battle still stands
    std::vector<int32_t> fScreensSeen;
    // What the start and end pictures came up over: the screen, and the battle the army manager fights.
    std::vector<int32_t> fScreenUnderPictures;
    int fBattleProvince = -1;
    std::array<int, 2> fBattleCountries{-1, -1};
    int fBattlePhase = -1;
    int fBattleTurn = -1;
};

TEST_F(BattleScreenTest, APersonDeploysByClicksOnTheFieldAndTheComputerFinishesTheBattle)
{
    ASSERT_TRUE(Start(MakeFourCC("cncl")));
    StartBattle();
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenBattle);
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(fBattle->fView, view);
    EXPECT_EQ(fStartPictures, 1) << "the start picture is posed when the person's side deploys";
    TArmyPlayer* person = AsArmyPlayer(fBattle->fSides[0]);
    ASSERT_NE(person, nullptr);
    EXPECT_TRUE(person->fPerson);
    EXPECT_FALSE(person->fAutomatic) << "Cancel: the person commands the side";
    EXPECT_FALSE(fBattle->fFighting);
    EXPECT_EQ(fBattle->fSideToMove, 0);
    // The toolbar's coat of arms is the deploying side's (the defender deployed first).
    auto* coat = dynamic_cast<TPicture*>(TViewMgr::FindMainSubview(MakeFourCC("coat")));
    ASSERT_NE(coat, nullptr);
    EXPECT_EQ(coat->fPictureId, 3750 + kLocalPower);

    // A click outside the deployment zone places nothing; each click on a free zone hex places the unit.
    TTacticalUnit* first = fBattle->fCurrentUnit;
    ASSERT_NE(first, nullptr);
    ClickHex(view, 3 * kTacLandRowLength + fBattle->fFieldWidth - 1);
    EXPECT_EQ(first->fHex, kTacNotDeployed);
    int placed = 0;
    for (int hex = 0; hex < fBattle->fHexCount && !fBattle->fFighting; ++hex) {
        if (!fBattle->IsDeployHex(hex) || fBattle->RowOf(hex) % 3 != 1) continue;
        TTacticalUnit* unit = fBattle->fCurrentUnit;
        ClickHex(view, hex);
        EXPECT_EQ(unit->fHex, hex);
        ++placed;
    }
    EXPECT_EQ(placed, 3);
    ASSERT_TRUE(fBattle->fFighting) << "the last unit placed, fighting begins";
    EXPECT_EQ(fBattle->fOutcome, kTacUndecided);
    auto* toolbar = dynamic_cast<TTacticalToolbar*>(TViewMgr::FindMainSubview(MakeFourCC("tool")));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->FindSubView(MakeFourCC("auto"))->fShown);

    // The field with the units placed, the pointer away from the field: the fight opens with both sides in
    // view.
    os::headless::QueueMouseMove(os::NowMs() + 5, 620, 470);
    view->ForceRedraw();
    Run(100);
    os::ComposeAndPresent();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) os::headless::WriteFrameBmp(std::string(keep) + "/battle.bmp");
    if (!frametest::ArtDataFolder())
        frametest::ExpectFramePinned(os::ComposedFrame(), 0xd862cf9d9a9176b3ull, "BattleScreen");

    // Trenches lie flat on the ground: with every hex dug in all round, each unit still shows its flag and
    // its bars as before, over its neighbours' trenches as over its own.
    {
        view->Compose();
        const os::Image plain = view->fBuffer;
        std::vector<uint8_t> kept;
        for (BattleHexRec& rec : fBattle->fHexes) {
            kept.push_back(rec.fTrench);
            rec.fTrench = uint8_t(rec.fTrench | 0x3f);
        }
        view->Compose();
        int units = 0;
        for (int hex = 0; hex < fBattle->fHexCount; ++hex) {
            if (!fBattle->fHexes[size_t(hex)].fUnit) continue;
            const Rect r = view->GetHexRect(hex);
            if (r.left < 0 || r.right > plain.Width() || r.bottom > plain.Height()) continue;
            ++units;
            // The flag and the bar with their frames, in the hex's last rows.
            const Rect flag{r.left + 8, r.bottom - 7, r.left + 20, r.bottom};
            const Rect bar{r.left + 19, r.bottom - 5, r.left + 42, r.bottom};
            for (const Rect& box : {flag, bar})
                for (int y = box.top; y < box.bottom; ++y)
                    for (int x = box.left; x < box.right; ++x)
                        ASSERT_EQ(view->fBuffer.Line(y)[x], plain.Line(y)[x]) << "hex " << hex << " at " << x << ", " << y;
        }
        EXPECT_GT(units, 0);
        for (size_t i = 0; i < kept.size(); ++i) fBattle->fHexes[i].fTrench = kept[i];
        view->Compose();
    }

    // The current unit's bracket blinks: the animator flips it between its colour and black.
    if (fBattle->fCurrentUnit && fBattle->fCurrentUnit->fSide == 0) {
        ASSERT_NE(gAnimator, nullptr);
        const TAnimation* blink = gAnimator->FindAnimationFor(kTacBlinkTag);
        ASSERT_NE(blink, nullptr);
        EXPECT_EQ(blink->fView, view);
        std::set<int> colours;
        for (int i = 0; i < 20; ++i) {
            colours.insert(view->BracketColour());
            Run(50);
        }
        EXPECT_EQ(colours, (std::set<int>{19, 255}));
    }

    // The toolbar's computer button hands the side over; the battle is fought to its end picture.
    if (person->fAutomatic == 0 && fBattle->fOutcome == kTacUndecided) ClickPane("auto");
    RunUntilOver();
    EXPECT_NE(fBattle->fOutcome, kTacUndecided);
    EXPECT_TRUE(person->fAutomatic);
    EXPECT_EQ(fEndPictures, 1);
    EXPECT_TRUE((fEndPicture >= 3821 && fEndPicture <= 3827) || (fEndPicture >= 3835 && fEndPicture <= 3841))
        << fEndPicture;
    EXPECT_EQ(gAnimator->FindAnimationFor(kTacBlinkTag), nullptr) << "no blink outlives the battle";
}

TEST_F(BattleScreenTest, TheStartPicturesOkLetsTheComputerFightTheWholeBattle)
{
    ASSERT_TRUE(Start(MakeFourCC("okay")));
    StartBattle();
    EXPECT_EQ(fStartPictures, 1);
    RunUntilOver();
    EXPECT_NE(fBattle->fOutcome, kTacUndecided);
    EXPECT_TRUE(fBattle->fSides[0]->fAutomatic);
    EXPECT_EQ(fEndPictures, 1) << "the end picture shows the result to the person";
}

// The skip key ('S') hands the turn on from each of the person's units until the side's engineers are to act:
// the foot units stand where they are, and the battle next waits for the person with the engineer current.
TEST_F(BattleScreenTest, TheSkipKeyPassesTheSidesTurnsUntilItsEngineerIsToAct)
{
    ASSERT_NE(DeployAndWaitForThePerson({kFoot, kFoot, kEngineers}, {kFoot}), nullptr);
    TTacticalPlayer* person = fBattle->fSides[0];
    auto engineerIsCurrent = [this] { return fBattle->fCurrentUnit->GetUnitClass() == kTacEngineerClass; };
    // The engineer is to act: the key does nothing, and 'D' ends its turn.
    for (int i = 0; i < 4 && engineerIsCurrent(); ++i) {
        PressKey('S');
        EXPECT_EQ(person->fSkip, 0) << "an engineer's turn is not skipped";
        PressKey('D');
        ASSERT_TRUE(RunUntilThePersonsTurn(person));
    }
    ASSERT_FALSE(engineerIsCurrent());
    std::vector<int> footHexes;
    for (const TTacticalUnit* unit : person->fUnits)
        if (unit->GetUnitClass() != kTacEngineerClass) footHexes.push_back(unit->fHex);

    PressKey('S');
    ASSERT_TRUE(RunUntilThePersonsTurn(person));
    EXPECT_TRUE(engineerIsCurrent()) << "the battle waits for the person at the engineer's turn";
    EXPECT_EQ(person->fSkip, 0);
    std::vector<int> footNow;
    for (const TTacticalUnit* unit : person->fUnits)
        if (unit->GetUnitClass() != kTacEngineerClass) footNow.push_back(unit->fHex);
    EXPECT_EQ(footNow, footHexes) << "the skipped units did not move";
    EXPECT_EQ(fBattle->fOutcome, kTacUndecided);
}

// A fortified province's battle shows its wall on the field: each wall hex carries a wall piece, drawn
// broken once its segment has fallen.
TEST_F(BattleScreenTest, AFortsWallStandsOnTheFieldAndShowsWhereItHasFallen)
{
    TTacArmyView* view = DeployAndWaitForThePerson({kFoot, kFoot, kFoot}, {kFoot, kFoot}, 3);
    ASSERT_NE(view, nullptr);
    // The wall's first segment in view.
    int wallHex = -1;
    for (int row = 0; row < 2 && wallHex < 0; ++row) {
        const int hex = row * fBattle->fRowLength + fBattle->WallColumn();
        if (fBattle->IsStandingWall(hex) && !fBattle->IsGateHex(hex) && !fBattle->fHexes[size_t(hex)].fUnit)
            wallHex = hex;
    }
    ASSERT_GE(wallHex, 0) << "no standing wall hex in the first segment";
    view->ScrollToHex(wallHex);
    view->Compose();
    os::ComposeAndPresent();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) os::headless::WriteFrameBmp(std::string(keep) + "/battle-wall.bmp");
    const Rect r = view->GetHexRect(wallHex);
    ASSERT_GE(r.left, 0);
    ASSERT_LE(r.right, view->fSize.h);
    // The piece stands above the hex's top as well as on it.
    const Rect piece{r.left, std::max(0, r.top - kTacSpriteRise), r.right, r.bottom};
    auto area = [&] {
        std::vector<uint32_t> px;
        for (int y = piece.top; y < piece.bottom; ++y)
            for (int x = piece.left; x < piece.right; ++x) px.push_back(view->fBuffer.Line(y)[x]);
        return px;
    };
    const std::vector<uint32_t> standing = area();
    const int segment = wallHex / (2 * fBattle->fRowLength);
    const int32_t strength = fBattle->fWallStrength[size_t(segment)];
    fBattle->fWallStrength[size_t(segment)] = 0;
    view->Compose();
    EXPECT_NE(area(), standing) << "a fallen segment is drawn broken";
    fBattle->fWallStrength[size_t(segment)] = strength;
    view->Compose();
    EXPECT_EQ(area(), standing);
}

// The person's field gun fires at the fort's wall: a click on a standing wall hex in its reach lowers that
// segment, with the hit shown on the wall.
TEST_F(BattleScreenTest, APersonsGunFiresAtTheWallAndLowersIt)
{
    TTacArmyView* view = DeployAndWaitForThePerson({kFieldGuns, kFieldGuns, kFoot}, {kFoot}, 3);
    ASSERT_NE(view, nullptr);
    TTacticalPlayer* person = fBattle->fSides[0];
    int target = -1;
    for (int turn = 0; turn < 40 && target < 0; ++turn) {
        ASSERT_TRUE(RunUntilThePersonsTurn(person));
        for (int hex = 0; hex < fBattle->fHexCount && target < 0; ++hex)
            if (fBattle->IsStandingWall(hex) && fBattle->GetClickAction(hex) == kTacClickFire) target = hex;
        if (target < 0) PressKey('D');
    }
    ASSERT_GE(target, 0) << "no gun of the person came within reach of the wall";
    const int segment = target / (2 * fBattle->fRowLength);
    const int32_t before = fBattle->fWallStrength[size_t(segment)];
    view->ScrollToHex(target);
    Run(60);
    ClickHex(view, target);
    EXPECT_LT(fBattle->fWallStrength[size_t(segment)], before) << "the shot lowers the wall's segment";
}

// The toolbar's retreat during the fighting asks first; confirmed, the side retreats under the computer's
// command and the battle is fought to its end picture.
TEST_F(BattleScreenTest, ARetreatIsAskedFirstAndThenTheComputerLeadsTheSideOff)
{
    ASSERT_NE(DeployAndWaitForThePerson({kFoot, kFoot, kFoot}, {kFoot, kFoot}), nullptr);
    TTacticalPlayer* person = fBattle->fSides[0];
    EXPECT_EQ(fOtherModals, 0);
    ClickPane("retr");
    EXPECT_EQ(fOtherModals, 1) << "the retreat is asked before it is made";
    EXPECT_EQ(person->fRetreat, 1);
    EXPECT_TRUE(person->fAutomatic);
    RunUntilOver();
    EXPECT_NE(fBattle->fOutcome, kTacUndecided);
    EXPECT_EQ(fEndPictures, 1);
}

// The battle screen stays up for the whole battle: the help button, whose help the info bar shows while the
// pointer is over it, opens the screen's help window and closes it again, so the field can be seen.
TEST_F(BattleScreenTest, TheHelpButtonOpensAndClosesTheHelpWindowOverTheField)
{
    ASSERT_TRUE(Start(MakeFourCC("cncl")));
    StartBattle();
    // Pointing at the button shows its help in the screen's info bar.
    TView* help = TViewMgr::FindMainSubview(MakeFourCC("help"));
    ASSERT_NE(help, nullptr);
    const Rect at = help->GetGlobalFrame();
    os::headless::QueueMouseMove(os::NowMs() + 5, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    Run(200);
    ASSERT_EQ(gInfoBar, dynamic_cast<TInfoBarText*>(TViewMgr::FindMainSubview(MakeFourCC("curs"))));
    EXPECT_EQ(gInfoBar->GetText(), help->fHelpText);
    EXPECT_FALSE(help->fHelpText.empty());
    ASSERT_NE(gHelpMgr, nullptr);
    if (gHelpMgr->fHelpWindow) ClickPane("help"); // a briefing that opened with the screen
    ASSERT_EQ(gHelpMgr->fHelpWindow, nullptr);
    ClickPane("help");
    ASSERT_NE(gHelpMgr->fHelpWindow, nullptr);
    EXPECT_TRUE(gHelpMgr->fHelpWindow->IsVisible());
    ClickPane("help");
    EXPECT_EQ(gHelpMgr->fHelpWindow, nullptr);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenBattle);
    EXPECT_EQ(fBattle->fOutcome, kTacUndecided) << "the help button does not touch the battle";
}

// With animated moves on, a unit is drawn by the move animation while it moves; afterwards the field records
// it on its new hex only. A record left on the hex it came from would draw a unit's bar and flag without a
// sprite there (the sprite goes to the unit's own hex) and would block the hex for the rest of the battle.
TEST_F(BattleScreenTest, AnAnimatedMoveLeavesTheUnitOnItsNewHexOnly)
{
    ASSERT_TRUE(StartDeveloperGame("Front", MakeFourCC("okay")));
    gSimMgr->fOptions[5] = 1; // animated moves
    int checked = 0;
    fAtEndPicture = [&checked] {
        const TTacticalBattle* battle = gTacticalBattle;
        ASSERT_NE(battle, nullptr);
        for (int hex = 0; hex < battle->fHexCount; ++hex) {
            const TTacticalUnit* unit = battle->fHexes[size_t(hex)].fUnit;
            if (unit) {
                EXPECT_EQ(unit->fHex, hex) << "a unit recorded on a hex it does not stand on";
            }
        }
        ++checked;
    };
    ASSERT_TRUE(RunUntilScreen(kScreenBattleReport)) << "the turn did not go on after the battle";
    EXPECT_EQ(fEndPictures, 1);
    EXPECT_EQ(checked, 1);
}

// The --battle game: the person's power is at war with a neighbour before the first turn, its army marches
// in the first turn's military phase, and the combat phase opens the person's battle. Left to the computer
// at the start picture, the battle is fought to its end picture; the turn then goes on to the battle
// reports (the battle is among them), and the battle screen is gone.
TEST_F(BattleScreenTest, TheDeveloperBattleIsFoughtInTheCombatPhaseAndTheTurnGoesOnToTheReports)
{
    ASSERT_TRUE(StartDeveloperGame("Front", MakeFourCC("okay")));
    ASSERT_TRUE(RunUntilScreen(kScreenBattleReport)) << "the turn did not go on after the battle";
    const DeveloperBattlePlan plan = DeveloperBattlePlanNow();
    ASSERT_GE(plan.fPower, 0);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), plan.fPower);
    ASSERT_GE(plan.fEnemy, 0);
    EXPECT_NE(plan.fEnemy, plan.fPower);

    // The battle: the person's army against the neighbour's province, in the first turn's combat phase, with
    // the start and the end picture over the battle screen.
    EXPECT_EQ(fStartPictures, 1);
    EXPECT_EQ(fEndPictures, 1) << "the end picture shows the result to the person";
    EXPECT_EQ(fScreenUnderPictures, (std::vector<int32_t>{kScreenBattle, kScreenBattle}));
    EXPECT_EQ(fBattleProvince, plan.fTargetProvince);
    EXPECT_EQ(fBattleCountries, (std::array<int, 2>{plan.fPower, plan.fEnemy}));
    EXPECT_EQ(fBattlePhase, kPhCombat);
    EXPECT_EQ(fBattleTurn, 1);

    // Then the turn goes on: the battle reports, with the person's battle among them; the battle screen is gone
    // and the manager waits on no battle.
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhStratBatReport);
    ASSERT_NE(gArmyMgr, nullptr);
    EXPECT_EQ(gArmyMgr->fPendingBattle, nullptr);
    EXPECT_EQ(dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG"))), nullptr);
    bool reported = false;
    for (const BattleReportRec& report : gArmyMgr->fReports) {
        if (report.fKind != kReportLandBattle || report.fPlace != plan.fTargetProvince) continue;
        reported = true;
        // The units raised for the battle are named as every new unit is: the detail book lists them so.
        for (const auto& side : report.fLines)
            for (const BattleUnitLineRec& line : side) EXPECT_FALSE(FieldText(line.fName).empty()) << line.fKind;
    }
    EXPECT_TRUE(reported) << "the person's battle is among the turn's reports";
    // The first turn passed over the map and the turn's other screens on its way to the battle.
    for (const int32_t screen : fScreensSeen)
        EXPECT_TRUE(screen == 0 || screen == kScreenBattle || screen == kScreenBattleReport) << screen;
}

// The --battle game commanded by the person: the enemy's units stand on the field when the person's side has
// deployed, and the toolbar's computer button, pressed at the person's first turn, fights the battle to its
// end picture with no other click.
TEST_F(BattleScreenTest, TheDevelopersBattleHasTheEnemyOnTheFieldAndTheComputerButtonFinishesIt)
{
    ASSERT_TRUE(StartDeveloperGame("Brumwald", MakeFourCC("cncl")));
    for (int i = 0; i < 400 && fStartPictures == 0; ++i) Run(50);
    Run(200);
    TTacticalBattle* battle = gTacticalBattle;
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->fSideToMove, 0) << "the person attacks and deploys second";
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    TTacticalPlayer* person = battle->fSides[0];
    for (int i = 0; i < 40 && !battle->fFighting; ++i) {
        for (int hex = 0; hex < battle->fHexCount; ++hex) {
            if (!battle->IsDeployHex(hex)) continue;
            const Rect r = view->GetHexRect(hex);
            if (r.left < 0 || r.right > view->fSize.h || r.bottom > view->fSize.v) continue;
            ClickHex(view, hex);
            break;
        }
    }
    ASSERT_TRUE(battle->fFighting);
    for (const TTacticalUnit* unit : person->fUnits) EXPECT_TRUE(battle->IsHex(unit->fHex)) << "every unit placed";
    int enemies = 0;
    for (const TTacticalUnit* unit : battle->fSides[1]->fUnits) enemies += battle->IsHex(unit->fHex) ? 1 : 0;
    EXPECT_GT(enemies, 0) << "the enemy stands on the field";
    EXPECT_EQ(enemies, int(battle->fSides[1]->fUnits.size() + battle->fSides[1]->fReserve.size()))
        << "the enemy's whole army is on the field";

    for (int i = 0; i < 400 && !(battle->fCurrentUnit && battle->fCurrentUnit->fSide == 0 &&
                                 battle->fSides[0] == person && view->fInputEnabled);
         ++i)
        Run(50);
    ASSERT_EQ(battle->fOutcome, kTacUndecided);
    TTacticalUnit* waiting = battle->fCurrentUnit;
    ClickPane("auto");
    // The battle may well be over (and gone) by now; while it lasts, the computer commands the side, the
    // waiting unit has acted and the button is still in sight.
    if (gTacticalBattle == battle && battle->fOutcome == kTacUndecided) {
        EXPECT_TRUE(person->fAutomatic);
        EXPECT_NE(battle->fCurrentUnit, waiting) << "the waiting unit acted at once";
        EXPECT_TRUE(TViewMgr::FindMainSubview(MakeFourCC("auto"))->fShown) << "the button stays in sight";
    }
    for (int i = 0; i < 1200 && fEndPictures == 0; ++i) Run(50);
    EXPECT_EQ(fEndPictures, 1) << "the battle was fought to its end";
}

// The keys that play a turn do nothing while the person's battle is pending: on the battle screen of the
// --battle game, commanded by the person, neither the run-off (Ctrl+Alt+Shift+T, 2, Return) nor the next
// phase (Ctrl+P) moves the turn on or brings up a dialog. The battle is still the one the turn waits on;
// fought to its end, the combat phase finishes and the turn goes on to the reports, the battle among them.
TEST_F(BattleScreenTest, NoKeyPlaysATurnWhileThePersonsBattleIsPending)
{
    ASSERT_TRUE(StartDeveloperGame("Hazel Tarn", MakeFourCC("cncl")));
    for (int i = 0; i < 400 && fStartPictures == 0; ++i) Run(50);
    Run(200);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenBattle);
    ASSERT_NE(gArmyMgr, nullptr);
    TArmyBattle* battle = gArmyMgr->fPendingBattle;
    ASSERT_NE(battle, nullptr);
    const DeveloperBattlePlan plan = DeveloperBattlePlanNow();
    const int32_t steps = fApp->fStepsRun;
    const int32_t phase = gSimMgr->fPhase;
    const int others = fOtherModals;
    const auto press = [this](std::vector<int> held, int key, const char* typed) {
        const uint32_t at = os::NowMs() + 5;
        for (const int k : held) os::headless::QueueKeyDown(at, k);
        os::headless::QueueKey(at + 5, key);
        for (const int k : held) os::headless::QueueKeyUp(at + 10, k);
        if (*typed) {
            os::headless::QueueText(at + 60, typed);
            os::headless::QueueKey(at + 80, os::VK_RETURN);
        }
        Run(300);
    };
    press({os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}, 'T', "2");
    press({os::VK_CONTROL}, 'P', "");
    EXPECT_EQ(fOtherModals, others) << "no run-off dialog came up";
    EXPECT_EQ(fApp->fStepsRun, steps) << "no step ran";
    EXPECT_EQ(gSimMgr->fPhase, phase);
    EXPECT_EQ(gSimMgr->fTurn, 1);
    EXPECT_EQ(gAutoPlayTurns, 0);
    EXPECT_EQ(gArmyMgr->fPendingBattle, battle) << "the battle is still the one the turn waits on";
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenBattle);

    // The person deploys, hands the battle to the computer, which fights it to its end: the combat phase
    // finishes and the turn goes on to the reports.
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 40 && !battle->fFighting; ++i)
        for (int hex = 0; hex < battle->fHexCount; ++hex) {
            const Rect r = view->GetHexRect(hex);
            if (!battle->IsDeployHex(hex) || r.left < 0 || r.right > view->fSize.h ||
                r.bottom > view->fSize.v)
                continue;
            ClickHex(view, hex);
            break;
        }
    ASSERT_TRUE(battle->fFighting);
    for (int i = 0;
         i < 400 && !(battle->fCurrentUnit && battle->fCurrentUnit->fSide == 0 && view->fInputEnabled); ++i)
        Run(50);
    ClickPane("auto");
    ASSERT_TRUE(RunUntilScreen(kScreenBattleReport, 1200)) << "the turn did not go on after the battle";
    EXPECT_EQ(fEndPictures, 1);
    EXPECT_EQ(gArmyMgr->fPendingBattle, nullptr);
    EXPECT_EQ(gSimMgr->fTurn, 1);
    const bool reported =
        std::any_of(gArmyMgr->fReports.begin(), gArmyMgr->fReports.end(), [&](const auto& r) {
            return r.fKind == kReportLandBattle && r.fPlace == plan.fTargetProvince;
        });
    EXPECT_TRUE(reported) << "the battle was fought in turn 1's combat";
}

} // namespace

namespace {

// A field wider than the view: the defender deploys first and the view follows its units to the right; the
// person's side must then see its own zone on the left and place its units by clicks there.
TEST_F(BattleScreenTest, ThePersonsDeploymentZoneIsInViewWhenItsSideDeploys)
{
    ASSERT_TRUE(StartDeveloperGame("Talvorensia", MakeFourCC("cncl")));
    for (int i = 0; i < 400 && fStartPictures == 0; ++i) Run(50);
    Run(200);
    TTacticalBattle* battle = gTacticalBattle;
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(fStartPictures, 1);
    ASSERT_EQ(battle->fFighting, 0);
    ASSERT_EQ(battle->fSideToMove, 0);
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    ASSERT_GT(battle->fFieldWidth * kTacHexWidth, view->fSize.h) << "the field must be wider than the view";

    int inView = 0;
    int target = -1;
    for (int hex = 0; hex < battle->fHexCount; ++hex) {
        if (!battle->IsDeployHex(hex)) continue;
        const Rect r = view->GetHexRect(hex);
        if (r.left >= 0 && r.right <= view->fSize.h && r.bottom <= view->fSize.v) {
            ++inView;
            if (target < 0 && battle->RowOf(hex) >= 2) target = hex;
        }
    }
    EXPECT_GT(inView, 0) << "no hex of the person's zone is in view";
    ASSERT_GE(target, 0);
    TTacticalUnit* unit = battle->fCurrentUnit;
    ASSERT_NE(unit, nullptr);
    ClickHex(view, target);
    EXPECT_EQ(unit->fHex, target) << "a click on the zone places the current unit";

    // The pointer resting at the window's right edge scrolls the field right, at its left edge back; in the
    // middle of the window nothing moves.
    auto restAt = [&](int32_t x) {
        os::headless::QueueMouseMove(os::NowMs() + 5, x, 240);
        Run(150);
        os::headless::QueueMouseMove(os::NowMs() + 5, 320, 240);
        Run(50);
        return view->fScroll;
    };
    const int16_t start = view->fScroll;
    EXPECT_EQ(restAt(320), start);
    const int16_t right = restAt(639);
    EXPECT_GT(right, start) << "the right edge scrolls the field";
    EXPECT_EQ((right - start) % kTacHexWidth, 0) << "by whole hexes";
    EXPECT_LT(restAt(0), right) << "the left edge scrolls it back";
}

} // namespace

namespace {

// The pixels of the field on the screen that differ from the field as the view draws it now, but for the
// current unit's hex, whose bracket blinks.
int StaleFieldPixels(TTacArmyView* view, const TTacticalBattle* battle)
{
    os::ComposeAndPresent();
    const std::vector<uint8_t>& frame = os::ComposedFrame();
    view->Compose();
    const Rect at = view->GetGlobalFrame();
    Rect blink{};
    if (battle->fCurrentUnit && battle->IsHex(battle->fCurrentUnit->fHex)) {
        blink = view->GetHexRect(battle->fCurrentUnit->fHex);
        blink.right += 2;
        blink.bottom += 2;
    }
    int stale = 0;
    for (int y = 0; y < view->fSize.v; ++y)
        for (int x = 0; x < view->fSize.h; ++x) {
            if (x >= blink.left && x < blink.right && y >= blink.top && y < blink.bottom) continue;
            const int fx = at.left + x, fy = at.top + y;
            if (fx < 0 || fy < 0 || fx >= os::kFrameWidth || fy >= os::kFrameHeight) continue;
            stale += frame[size_t(fy) * os::kFrameWidth + size_t(fx)] != view->fBuffer.Line(y)[x];
        }
    return stale;
}

// The engine changes the marks of hexes far from the units it redraws: the last unit's move range, the free
// deployment hexes. Turn after turn, after the computer's moves, the field on the screen is the field as the
// view draws it, with no part of an old mark left on it.
TEST_F(BattleScreenTest, AfterTheComputersMovesNoOldMarkStaysOnTheField)
{
    TTacArmyView* view = DeployAndWaitForThePerson({kFoot, kFoot, kFoot, kFieldGuns}, {kFoot, kFoot, kFoot});
    ASSERT_NE(view, nullptr);
    if (gHelpMgr && gHelpMgr->fHelpWindow) ClickPane("help"); // a briefing over the field
    TTacticalPlayer* person = fBattle->fSides[0];
    int turns = 0;
    for (; turns < 5 && fBattle->fOutcome == kTacUndecided && RunUntilThePersonsTurn(person); ++turns) {
        os::headless::QueueMouseMove(os::NowMs() + 5, 620, 470);
        Run(100);
        EXPECT_EQ(StaleFieldPixels(view, fBattle), 0) << "turn " << turns;
        PressKey('d'); // the unit's turn ends: the computer's units move until the person's next turn
        Run(100);
    }
    EXPECT_GT(turns, 1);
}

// Where the view opens: the person's side sees its own zone while it deploys, and the enemy's nearest units
// (or zone) too when the view is wide enough for both; when it is not, the view opens toward the enemy. When
// the fight begins and not all fits, both fronts are in sight, or the enemy's when they do not fit either.
void ExpectTheFrontInView(const TTacArmyView* view, const TTacticalBattle* battle, int side, const char* when)
{
    SCOPED_TRACE(when);
    const int middle = (battle->fHexCount / battle->fRowLength) / 2 * battle->fRowLength;
    auto inView = [&](int column) {
        const Rect r = view->GetHexRect(middle + column);
        return r.left >= 0 && r.right <= view->fSize.h;
    };
    int own = -1, enemy = -1;
    for (const TTacticalUnit* unit : battle->fUnits) {
        if (!unit->OnField() || !battle->IsHex(unit->fHex)) continue;
        const int column = battle->ColumnOf(unit->fHex);
        int& front = (unit->fSide & 1) == side ? own : enemy;
        if (front < 0 || ((unit->fSide & 1) == 0 ? column > front : column < front)) front = column;
    }
    if (!battle->fFighting) {
        for (int column : {3, 4, 5}) // the zone of the side deploying
            EXPECT_TRUE(inView(side == 0 ? column : battle->fFieldWidth - column)) << "zone column " << column;
        own = side == 0 ? std::max(own, 5) : (own < 0 ? battle->fFieldWidth - 5 : std::min(own, battle->fFieldWidth - 5));
    }
    ASSERT_GE(own, 0);
    ASSERT_GE(enemy, 0) << "the enemy stands on the field";
    if (battle->fFighting && (std::abs(enemy - own) + 2) * kTacHexWidth > view->fSize.h) {
        // The fronts stand farther apart than the view holds: the fight opens with the enemy's front in
        // sight.
        EXPECT_TRUE(inView(enemy)) << "the enemy's front, column " << enemy << ", scroll " << view->fScroll;
        return;
    }
    EXPECT_TRUE(inView(own)) << "the own front, column " << own;
    // The own side from its back: the zone's back while deploying, two columns behind its rearmost unit
    // while fighting.
    int back = side == 0 ? 3 : battle->fFieldWidth - 3;
    if (battle->fFighting) {
        back = own;
        for (const TTacticalUnit* unit : battle->fUnits)
            if ((unit->fSide & 1) == side && unit->OnField() && battle->IsHex(unit->fHex))
                back = side == 0 ? std::min(back, battle->ColumnOf(unit->fHex))
                                 : std::max(back, battle->ColumnOf(unit->fHex));
        back = std::clamp(side == 0 ? back - 2 : back + 2, 0, battle->fFieldWidth - 1);
        if ((std::abs(enemy - back) + 2) * kTacHexWidth > view->fSize.h) {
            // Not all fits: both fronts are in sight.
            EXPECT_TRUE(inView(enemy)) << "the enemy's front, column " << enemy << ", scroll " << view->fScroll;
            return;
        }
        EXPECT_TRUE(inView(side == 0 ? back + 2 : back - 2)) << "the rearmost unit, scroll " << view->fScroll;
    }
    if ((std::abs(enemy - back) + 2) * kTacHexWidth <= view->fSize.h) {
        EXPECT_TRUE(inView(enemy)) << "the enemy's front, column " << enemy << ", scroll " << view->fScroll;
    } else {
        // The view opens toward the enemy: the own side's back stands near the view's edge behind it.
        const Rect r = view->GetHexRect(middle + back);
        const int behind = side == 0 ? r.left : view->fSize.h - r.right;
        EXPECT_TRUE(inView(back)) << "the own back, column " << back << ", scroll " << view->fScroll;
        EXPECT_LE(behind, 3 * kTacHexWidth) << "the own back, column " << back << ", scroll " << view->fScroll;
    }
}

// The moment the fight begins, before any unit acts: the engine posts its first move.
struct FightWatch {
    static inline const TTacArmyView* sView = nullptr;
    static inline bool sChecked = false;
    static inline void (*sPoster)(TNextMoveCommand*) = nullptr;
    static void Post(TNextMoveCommand* command)
    {
        if (!sChecked && sView && gTacticalBattle && gTacticalBattle->fFighting) {
            sChecked = true;
            ExpectTheFrontInView(sView, gTacticalBattle, 0, "the fight begins");
        }
        if (sPoster)
            sPoster(command);
        else
            RunNextMoveHere(command);
    }
};

class BattleFrontTest : public BattleScreenTest {
protected:
    void CheckTheFront(const char* seed)
    {
        // The pointer rests mid-screen: at the window's edge it would scroll the field (as it does for a player).
        os::headless::QueueMouseMove(os::NowMs() + 1, 320, 240);
        ASSERT_TRUE(StartDeveloperGame(seed, MakeFourCC("cncl")));
        for (int i = 0; i < 400 && fStartPictures == 0; ++i) Run(50);
        Run(200);
        TTacticalBattle* battle = gTacticalBattle;
        ASSERT_NE(battle, nullptr);
        auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(battle->fSideToMove, 0) << "the person attacks and deploys second";
        ExpectTheFrontInView(view, battle, 0, "the person deploys");
        FightWatch::sView = view;
        FightWatch::sChecked = false;
        FightWatch::sPoster = gPostNextMoveCommand;
        gPostNextMoveCommand = &FightWatch::Post;
        for (int i = 0; i < 40 && !battle->fFighting; ++i) {
            for (int hex = 0; hex < battle->fHexCount; ++hex) {
                if (!battle->IsDeployHex(hex)) continue;
                const Rect r = view->GetHexRect(hex);
                if (r.left < 0 || r.right > view->fSize.h || r.bottom > view->fSize.v) continue;
                ClickHex(view, hex);
                break;
            }
        }
        gPostNextMoveCommand = FightWatch::sPoster;
        FightWatch::sView = nullptr;
        EXPECT_TRUE(battle->fFighting);
        EXPECT_TRUE(FightWatch::sChecked) << "the fight began";
    }
};

TEST_F(BattleFrontTest, TheViewOpensOnTheFrontInBrumwald)
{
    CheckTheFront("Brumwald");
}

TEST_F(BattleFrontTest, TheViewOpensOnTheFrontInCorvane)
{
    CheckTheFront("Corvane");
}

// During deployment the next-target and computer buttons are hidden and do nothing: where the pointer finds
// them it is told nothing of them; once the fight begins they tell what they do.
TEST_F(BattleScreenTest, TheHiddenFightingButtonsTellNothingWhileASideDeploys)
{
    ASSERT_TRUE(Start(MakeFourCC("cncl")));
    StartBattle();
    ASSERT_FALSE(fBattle->fFighting);
    if (gHelpMgr && gHelpMgr->fHelpWindow) ClickPane("help");
    std::string autoHelp;
    gSimMgr->GetListString(kTacBattleStrings, 35, autoHelp);
    ASSERT_FALSE(autoHelp.empty());
    for (const FourCC id : {MakeFourCC("auto"), MakeFourCC("targ")}) {
        TView* button = TViewMgr::FindMainSubview(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->fShown) << id;
        const Rect at = button->GetGlobalFrame();
        os::headless::QueueMouseMove(os::NowMs() + 5, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        Run(150);
        ASSERT_NE(gInfoBar, nullptr);
        EXPECT_EQ(gInfoBar->GetText(), "") << id;
    }
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    DeployByClicks(view);
    ASSERT_TRUE(fBattle->fFighting);
    EXPECT_EQ(TViewMgr::FindMainSubview(MakeFourCC("auto"))->fHelpText, autoHelp);
}

// The pointer rests on the button that ends the deployment ("Done deploying: the other side deploys") as it is
// clicked: the side's units take their places, the other side deploys and the fight begins, where the button
// retreats. The bar under the still pointer tells the button's new use, as a movement of the pointer would.
TEST_F(BattleScreenTest, TheBarUnderAStillPointerFollowsTheDeploymentButtonIntoTheFight)
{
    ASSERT_TRUE(Start(MakeFourCC("cncl")));
    StartBattle();
    ASSERT_FALSE(fBattle->fFighting);
    if (gHelpMgr && gHelpMgr->fHelpWindow) ClickPane("help");
    TView* button = TViewMgr::FindMainSubview(MakeFourCC("retr"));
    ASSERT_NE(button, nullptr);
    const Rect at = button->GetGlobalFrame();
    const int x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
    os::headless::QueueMouseMove(os::NowMs() + 5, x, y);
    Run(150);
    std::string deploying, fighting;
    gSimMgr->GetListString(kTacBattleStrings, 46, deploying);
    gSimMgr->GetListString(kTacBattleStrings, 34, fighting);
    ASSERT_NE(gInfoBar, nullptr);
    ASSERT_EQ(gInfoBar->GetText(), deploying);
    os::headless::QueueClick(os::NowMs() + 5, x, y);
    Run(60);
    ASSERT_TRUE(RunUntilThePersonsTurn(fBattle->fSides[0]));
    Run(60);
    ASSERT_EQ(gInfoBar, dynamic_cast<TInfoBarText*>(TViewMgr::FindMainSubview(MakeFourCC("curs"))));
    EXPECT_EQ(gInfoBar->GetText(), fighting);
}

// Every control of the toolbar that answers the pointer says what it is for: the coat of arms, and the cards
// of the current unit and of the unit under the pointer name their units.
TEST_F(BattleScreenTest, TheCoatAndTheUnitCardsSayWhatTheyShow)
{
    TTacArmyView* view = DeployAndWaitForThePerson({kFoot, kFoot, kFoot}, {kFoot, kFoot});
    ASSERT_NE(view, nullptr);
    if (gHelpMgr && gHelpMgr->fHelpWindow) ClickPane("help");
    auto pointAt = [&](int x, int y) {
        os::headless::QueueMouseMove(os::NowMs() + 5, x, y);
        Run(150);
        return gInfoBar ? gInfoBar->GetText() : std::string();
    };
    auto pointAtPane = [&](const char (&id)[5]) {
        TView* pane = TViewMgr::FindMainSubview(MakeFourCC(id));
        EXPECT_NE(pane, nullptr) << id;
        if (!pane) return std::string();
        EXPECT_TRUE(pane->fShown) << id;
        const Rect at = pane->GetGlobalFrame();
        return pointAt((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    };
    auto entry = [](int n) {
        std::string text;
        gSimMgr->GetListString(kTacBattleStrings, n - 1, text);
        return text;
    };
    // An enemy unit under the pointer first: the second card shows it.
    const TTacticalUnit* enemy = nullptr;
    for (const TTacticalUnit* unit : fBattle->fSides[1]->fUnits)
        if (unit->OnField() && fBattle->IsHex(unit->fHex)) enemy = unit;
    ASSERT_NE(enemy, nullptr);
    view->ScrollToHex(enemy->fHex);
    Run(50);
    const Rect frame = view->GetGlobalFrame();
    const Rect r = view->GetHexRect(enemy->fHex);
    pointAt(frame.left + (r.left + r.right) / 2, frame.top + (r.top + r.bottom) / 2);
    ASSERT_EQ(fBattle->fHexes[size_t(enemy->fHex)].fUnit, enemy);

    EXPECT_EQ(pointAtPane("coat"), entry(84));
    EXPECT_FALSE(entry(84).empty());
    const TTacticalUnit* current = fBattle->fCurrentUnit;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(pointAtPane("curr"), TacUnitName(current) + ": the unit whose turn it is");
    EXPECT_EQ(pointAtPane("tpic"), TacUnitName(enemy) + ": the unit under the pointer");
    EXPECT_FALSE(TacUnitName(enemy).empty());
}

} // namespace

namespace {

// A garrison in its entrenchments: the defending foot units on garrison duty dig in where they deploy, each
// hex a work of earth drawn around the unit's figure. Each figure stands in its own hex as every unit does
// (none reaches down into the hex below), and its strength bar and flag show over the works and over the
// figures of the hexes below it.
TEST_F(BattleScreenTest, AGarrisonInItsEntrenchmentsShowsItsFlagAndBarInItsOwnHex)
{
    ASSERT_TRUE(Start(MakeFourCC("cncl")));
    const int province = gCountries[kEnemyPower]->GetCapitalProvince();
    TArmyStack* garrison = Stack(kEnemyPower, province, {kFoot, kFoot, kFoot, kFoot});
    for (TMilitaryUnit* unit : garrison->Units()) unit->fOrder = kOrderGarrison;
    fBattle = new TArmyBattle;
    fBattle->Init();
    fBattle->Setup(Stack(kLocalPower, province, {kFoot, kFoot, kFoot}), garrison, 0, 0, province);
    fBattle->Start();
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    DeployByClicks(view);
    ASSERT_TRUE(RunUntilThePersonsTurn(fBattle->fSides[0]));
    if (gHelpMgr && gHelpMgr->fHelpWindow) ClickPane("help");
    const uint8_t strength = uint8_t(TViewMgr::GetPaletteIndex(6));
    const uint8_t morale = uint8_t(TViewMgr::GetPaletteIndex(52));
    int entrenched = 0;
    for (const TTacticalUnit* unit : fBattle->fSides[1]->fUnits) {
        if (!fBattle->IsHex(unit->fHex) || fBattle->fHexes[size_t(unit->fHex)].fFort != 1) continue;
        ++entrenched;
        view->ScrollToHex(unit->fHex);
        view->Compose();
        const Rect hex = view->GetHexRect(unit->fHex);
        const Rect sprite = view->GetSpriteRect(unit);
        EXPECT_EQ(sprite.bottom, hex.bottom) << "the figure stands on its own hex";
        EXPECT_EQ(sprite.left, hex.left);
        // The bar under the figure: its strength and morale rows, and the flag's frame left of it.
        const int barLeft = hex.left + 20, barTop = hex.bottom - 4;
        ASSERT_TRUE(barLeft - 12 >= 0 && hex.bottom <= view->fSize.v);
        EXPECT_EQ(view->fBuffer.Line(barTop)[barLeft], strength) << "hex " << unit->fHex;
        EXPECT_EQ(view->fBuffer.Line(barTop + 2)[barLeft], morale) << "hex " << unit->fHex;
        const uint8_t frame = view->fBuffer.Line(barTop - 3)[barLeft - 12];
        EXPECT_TRUE(frame == 0 || frame == 255) << "the flag's frame, hex " << unit->fHex;
    }
    EXPECT_GE(entrenched, 2) << "the garrison dug in";
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        Run(60);
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/battle-garrison.bmp");
    }
}

// Counts the animated steps of a moving unit and those whose box shows a reach mark through the figure.
struct ReachMarkWatch {
    static inline TTacArmyView* sView = nullptr;
    static inline int sSteps = 0, sMarked = 0;
    static void Present()
    {
        os::ComposeAndPresent();
        TTacticalBattle* battle = gTacticalBattle;
        if (!sView || !battle || sView->fMoveKind < 0) return;
        ++sSteps;
        // The moving sprite's box as drawn, and as drawn with no hex in any unit's reach.
        const Rect at = sView->fMoveRect;
        auto box = [&] {
            sView->Compose();
            std::vector<uint8_t> px;
            for (int y = std::max(0, int(at.top)); y < std::min(int(at.bottom), int(sView->fSize.v)); ++y)
                for (int x = std::max(0, int(at.left)); x < std::min(int(at.right), int(sView->fSize.h)); ++x)
                    px.push_back(sView->fBuffer.Line(y)[x]);
            return px;
        };
        const std::vector<uint8_t> drawn = box();
        const std::vector<int16_t> reach = battle->fMoveCost;
        std::fill(battle->fMoveCost.begin(), battle->fMoveCost.end(), int16_t(-1));
        const std::vector<uint8_t> bare = box();
        battle->fMoveCost = reach;
        sView->Compose();
        if (drawn != bare) ++sMarked;
    }
};

// While a unit goes along its path (the computer's units here, the moves animated) no mark of its reach is
// drawn: the moving figure stands over bare ground, nothing of a cross showing through it. And when the
// battle ends, no mark is left on the field under the end picture.
TEST_F(BattleScreenTest, NoReachMarkShowsUnderAMovingUnitNorUnderTheEndPicture)
{
    TTacArmyView* view = DeployAndWaitForThePerson({kFoot, kFoot, kFoot}, {kFoot, kFoot, kFoot});
    ASSERT_NE(view, nullptr);
    if (gHelpMgr && gHelpMgr->fHelpWindow) ClickPane("help");
    ReachMarkWatch::sView = view;
    ReachMarkWatch::sSteps = ReachMarkWatch::sMarked = 0;
    gSimMgr->fOptions[5] = 1; // animated moves
    gTacScreenHooks.fPresentFrame = &ReachMarkWatch::Present;
    int marksAtTheEnd = -1;
    fAtEndPicture = [&] {
        if (TTacArmyView* v = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")))) {
            marksAtTheEnd = 0;
            for (const int mark : v->fMarks) marksAtTheEnd += mark != 0;
            for (int hex = 0; hex < gTacticalBattle->fHexCount; ++hex) marksAtTheEnd += v->MarkOf(hex) != 0;
        }
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/battle-end.bmp");
        }
    };
    ClickPane("auto");
    for (int i = 0; i < 1200 && fEndPictures == 0; ++i) Run(50);
    gTacScreenHooks.fPresentFrame = &os::ComposeAndPresent;
    ReachMarkWatch::sView = nullptr;
    EXPECT_GT(ReachMarkWatch::sSteps, 0) << "units moved, animated";
    EXPECT_EQ(ReachMarkWatch::sMarked, 0) << "of " << ReachMarkWatch::sSteps << " steps";
    EXPECT_EQ(fEndPictures, 1);
    EXPECT_EQ(marksAtTheEnd, 0) << "marks left on the field under the end picture";
}

// Attackers leave the field of a battle against three Militia, the guns fleeing in rout and the others
// withdrawing in good order: the end picture tells every unit of the attack, and the battle's report marks
// each so, as the detail book shows it.
class BattleEndTest : public BattleScreenTest {
protected:
    static constexpr int kMilitia = 0, kRegulars = 2, kFieldArtillery = 7;

    // How the picture's lines wrap depends on the countries' names: they are the same in every run.
    void SetUp() override
    {
        BattleScreenTest::SetUp();
        fRepeatableNames = true;
    }
    void TearDown() override
    {
        BattleScreenTest::TearDown();
        SetSeedClock(nullptr);
    }

    // The attackers deployed by the person, then taken off the field by their own edge as a move onto it
    // takes them off (each given the long name when there is one); the end picture's text, and whether it
    // stands whole in its pane. The battle then ends, and its report is checked.
    void LeaveTheField(const std::vector<int>& attackers, const char* longName)
    {
        TTacArmyView* view = DeployAndWaitForThePerson(attackers, {kMilitia, kMilitia, kMilitia});
        ASSERT_NE(view, nullptr);
        fAtEndPicture = [this, count = attackers.size()] {
            auto* info = dynamic_cast<TStaticText*>(gModalWindows.front()->FindSubView(MakeFourCC("info")));
            if (!info) return;
            fTold = info->GetText();
            fWhole = info->GetTextHeight() <= info->fSize.v;
            if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                gModalWindows.front()->ForceRedraw();
                gModalWindows.front()->Update();
                os::ComposeAndPresent();
                os::headless::WriteFrameBmp(std::string(keep) + "/battle-end-left-" + std::to_string(count) + ".bmp");
            }
        };
        std::vector<TTacticalUnit*> leaving;
        for (TTacticalUnit* unit : fBattle->fUnits)
            if (unit->fSide == 0) leaving.push_back(unit);
        ASSERT_EQ(leaving.size(), attackers.size());
        for (TTacticalUnit* unit : leaving) {
            TArmyTacUnit* army = AsArmyTacUnit(unit);
            ASSERT_NE(army, nullptr);
            if (longName) army->fMapUnit->fName = longName;
            const bool guns = army->fMapUnit->fKind == kFieldArtillery;
            (guns ? fFled : fWithdrew).push_back(TacUnitName(unit));
            unit->fRoutedOff = guns ? 1 : 0;
            fBattle->fHexes[size_t(unit->fHex)].fUnit = nullptr;
            unit->fHex = kTacNotDeployed;
            unit->fStatus = kTacLeftField;
        }
        fBattle->CheckBattleEnd();
        ASSERT_EQ(fEndPictures, 1);
        EXPECT_TRUE(fWhole) << fTold;
        TCountry::GetDisplayName(gCountries[kLocalPower], fLocal);
        std::string enemy;
        TCountry::GetDisplayName(gCountries[kEnemyPower], enemy);
        EXPECT_NE(fTold.find(fLocal + " lost no units."), std::string::npos) << fTold;
        EXPECT_NE(fTold.find(enemy + " lost no units."), std::string::npos) << fTold;
        // The battle ends: each attacker goes back to the map marked as it left, and the battle's report marks
        // it so, the defenders as standing.
        fBattle->PostNextMove();
        Run(200);
        for (const TMilitaryUnit* unit : fStacks[0]->Units())
            EXPECT_EQ(unit->fBattleFlags & (kBattleFlagRouted | kBattleFlagWithdrew),
                      unit->fKind == kFieldArtillery ? kBattleFlagRouted : kBattleFlagWithdrew)
                << unit->fKind;
        const size_t reports = gArmyMgr->fReports.size();
        gArmyMgr->RecordBattleReport(fStacks[0], fStacks[1], false, fBattle->fProvince);
        ASSERT_EQ(gArmyMgr->fReports.size(), reports + 1);
        const BattleReportRec& report = gArmyMgr->fReports.back();
        ASSERT_EQ(report.fLines[0].size(), attackers.size());
        for (const BattleUnitLineRec& line : report.fLines[0])
            EXPECT_EQ(line.fLeftField, line.fKind == kFieldArtillery ? kLineFled : kLineWithdrew) << line.fKind;
        for (const BattleUnitLineRec& line : report.fLines[1]) EXPECT_EQ(line.fLeftField, kLineStood);
    }

    std::string fTold, fLocal;
    bool fWhole = false;
    std::vector<std::string> fWithdrew, fFled;
};

// Two Regulars and a Field Artillery: the picture names the guns that fled and the Regulars that withdrew.
TEST_F(BattleEndTest, TheEndPictureNamesTheUnitsThatFledAndThoseThatWithdrew)
{
    LeaveTheField({kRegulars, kRegulars, kFieldArtillery}, nullptr);
    ASSERT_EQ(fWithdrew.size(), 2u);
    ASSERT_EQ(fFled.size(), 1u);
    EXPECT_NE(fTold.find(fLocal + "'s units that withdrew from the field: " + fWithdrew[0] + ", " + fWithdrew[1] + "."),
              std::string::npos)
        << fTold;
    EXPECT_NE(fTold.find(fLocal + "'s units that fled the field in rout: " + fFled[0] + "."), std::string::npos)
        << fTold;
}

// With more names than the picture holds, the units that left are counted instead.
TEST_F(BattleEndTest, TheEndPictureCountsTheUnitsThatLeftWhereTheirNamesDoNotFit)
{
    LeaveTheField({kRegulars, kRegulars, kRegulars, kRegulars, kFieldArtillery},
                  "Grand Duchess Wilhelmina's Own Foot Guards");
    EXPECT_NE(fTold.find("4 of " + fLocal + "'s units withdrew from the field."), std::string::npos) << fTold;
    EXPECT_NE(fTold.find("1 of " + fLocal + "'s units fled the field in rout."), std::string::npos) << fTold;
}

} // namespace
