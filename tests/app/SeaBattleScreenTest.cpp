// The developer's sea battle in the running program: --sea-battle opens the sea battle screen (3900) once the
// first turn's fleets have moved; the person deploys the fleet and fights it by clicks on the field and the
// toolbar, hands it to the computer, which fights it to the end picture; the ships keep their damage, the
// battle is among the turn's reports, and the turn, held while the battle was fought, goes on.
#include "RunningGame.h"
#include "app/DeveloperBattle.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "military/UNavyTacBattle.h"
#include "military/UTacNavyViews.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/HelpWindows.h"
#include "tests/support/FramePin.h"
#include "world/countries/UCountry.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr os::TargetId kWatcher = 0x7FFF3900;
constexpr const char* kSeed = "Front";

class SeaBattleScreenTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        RunningGameTest::TearDown();
    }
    // The program started as with --sea-battle SEED, run until the person deploys on the sea battle screen.
    bool Start()
    {
        if (!LayArtData()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        std::string error;
        if (!StartDeveloperBattle(kSeed, &error, DeveloperBattleKind::kSea)) {
            ADD_FAILURE() << error;
            return false;
        }
        // Every 20 ms a modal window is answered with OK, the end picture noted.
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER) return 0;
            // What the bar tells once the end picture is answered, while the field still shows.
            if (fEndPictures > 0 && gModalWindows.empty() && gViewMgr->fCurrentScreen == kScreenBattle2 && gInfoBar)
                fBarsAfterEnd.push_back(gInfoBar->GetText());
            if (gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            if (auto* end = dynamic_cast<TTacticalAdiosPicture*>(window->FindSubView(MakeFourCC("DLOG")))) {
                if (gInfoBar) fBarAtEnd = gInfoBar->GetText();
                ++fEndPictures;
                fScreenUnderEnd = gViewMgr->fCurrentScreen;
                fEndPicture = end->fPictureId;
                KeepFrame("seabattle-end");
                const auto text = [window](const char(&id)[5]) {
                    auto* view = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC(id)));
                    return view ? view->GetText() : std::string();
                };
                fEndPlace = text("loca");
                fEndLosses = text("info");
                if (TNavyBattle* battle = DeveloperSeaBattle()) fOutcomeAtEnd = battle->fOutcome;
            }
            window->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
        for (int i = 0; i < 400; ++i) {
            if (gViewMgr && gViewMgr->fCurrentScreen == kScreenBattle2 && DeveloperSeaBattle()) break;
            Run(50);
        }
        fBattle = DeveloperSeaBattle();
        fView = dynamic_cast<TTacNavyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
        CloseHelp();
        return fBattle && fView;
    }
    void CloseHelp()
    {
        if (gHelpMgr && gHelpMgr->fHelpWindow) gHelpMgr->fHelpWindow->CloseAndFree();
        Run(50);
    }
    void ClickAt(int x, int y)
    {
        os::headless::QueueClick(os::NowMs() + 5, x, y);
        Run(60);
    }
    void ClickHex(int hex)
    {
        const Rect frame = fView->GetGlobalFrame();
        const Rect r = fView->GetHexRect(hex);
        ClickAt(frame.left + (r.left + r.right) / 2, frame.top + (r.top + r.bottom) / 2);
    }
    void ClickPane(const char (&id)[5])
    {
        TView* pane = TViewMgr::FindMainSubview(MakeFourCC(id));
        ASSERT_NE(pane, nullptr) << id;
        const Rect at = pane->GetGlobalFrame();
        ClickAt((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    TNavyPlayer* Person() const { return AsNavyPlayer(fBattle->fSides[0]); }
    // Until one of the person's ships is to act (the computer's ships act meanwhile); false when the battle
    // ended first.
    bool RunUntilPersonsTurn()
    {
        for (int i = 0; i < 200 && fBattle->fOutcome == kTacUndecided; ++i) {
            if (fBattle->fSideToMove == 0 && fBattle->fCurrentUnit && fBattle->fCurrentUnit->fSide == 0 &&
                fBattle->fBusy)
                return true;
            Run(50);
        }
        return false;
    }
    static void KeepFrame(const std::string& name)
    {
        os::ComposeAndPresent();
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/" + name + ".bmp");
    }
    bool InView(int hex) const
    {
        const Rect r = fView->GetHexRect(hex);
        return r.left >= 0 && r.right <= fView->fSize.h && r.top >= 0 && r.bottom <= fView->fSize.v;
    }

    TNavyBattle* fBattle = nullptr;
    TTacNavyView* fView = nullptr;
    int fEndPictures = 0;
    int fEndPicture = -1;
    int32_t fScreenUnderEnd = -1;
    int32_t fOutcomeAtEnd = kTacUndecided;
    std::string fEndPlace, fEndLosses;
    std::string fBarAtEnd;                  // the bar as the end picture came up
    std::vector<std::string> fBarsAfterEnd; // the bar over the field after the end picture was answered
};

TEST_F(SeaBattleScreenTest, APersonCommandsTheFleetByClicksAndTheTurnGoesOnAfterTheBattle)
{
    ASSERT_TRUE(Start());
    const DeveloperBattlePlan plan = DeveloperBattlePlanNow();
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhEverybodyDoMilitary) << "the turn waits after the fleets have moved";
    EXPECT_EQ(fBattle->fView, fView);
    TNavyPlayer* person = Person();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->fCountry, plan.fPower);
    EXPECT_FALSE(person->fAutomatic);
    // The enemy has deployed; the person deploys next, the toolbar's coat the person's.
    ASSERT_FALSE(fBattle->fFighting);
    EXPECT_EQ(fBattle->fSideToMove, 0);
    auto* coat = dynamic_cast<TPicture*>(TViewMgr::FindMainSubview(MakeFourCC("coat")));
    ASSERT_NE(coat, nullptr);
    EXPECT_EQ(coat->fPictureId, 3750 + plan.fPower);
    auto* wind = dynamic_cast<TPicture*>(TViewMgr::FindMainSubview(MakeFourCC("wind")));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->fPictureId, kSeaWindPicture + fBattle->fWind);

    os::headless::QueueMouseMove(os::NowMs() + 5, 620, 470);
    Run(3000); // past the title picture that the opening leaves up for a while
    KeepFrame("seabattle-deploy");

    // A click outside the person's rows places nothing; a click on each free hex of them places a ship.
    TTacticalUnit* first = fBattle->fCurrentUnit;
    ASSERT_NE(first, nullptr);
    ClickHex(3 * kSeaRowLength + 2);
    EXPECT_EQ(first->fHex, kTacNotDeployed);
    int placed = 0;
    for (int hex = 0; hex < fBattle->fHexCount && !fBattle->fFighting; ++hex) {
        if (!fBattle->IsDeployHex(hex) || hex % 2 != 0) continue;
        TTacticalUnit* ship = fBattle->fCurrentUnit;
        ClickHex(hex);
        EXPECT_EQ(ship->fHex, hex);
        ++placed;
    }
    EXPECT_EQ(placed, 3);
    ASSERT_TRUE(fBattle->fFighting) << "the last ship placed, the fleets fight";
    Run(200);

    // The field with the fleets, the pointer away from it.
    os::headless::QueueMouseMove(os::NowMs() + 5, 620, 470);
    fView->ForceRedraw();
    Run(100);
    KeepFrame("seabattle");
    if (!frametest::ArtDataFolder())
        frametest::ExpectFramePinned(os::ComposedFrame(), 0x20a2b6703f19b31aull, "SeaBattleScreen");

    // The person's ships fight by clicks: the first sails toward the nearest enemy and fires when one is in
    // range, then ends its turn with the toolbar; the next ends its turn with a click on its own hex.
    ASSERT_TRUE(RunUntilPersonsTurn());
    TTacticalUnit* ship = fBattle->fCurrentUnit;
    const TTacticalUnit* enemy = fBattle->NearestEnemy(ship);
    ASSERT_NE(enemy, nullptr);
    int closer = -1;
    for (int hex = 0; hex < fBattle->fHexCount; ++hex)
        if (fBattle->fMoveCost[size_t(hex)] > 0 && InView(hex) &&
            (closer < 0 || fBattle->Distance(hex, enemy->fHex) < fBattle->Distance(closer, enemy->fHex)))
            closer = hex;
    ASSERT_GE(closer, 0) << "the ship can sail somewhere in view";
    const int from = ship->fHex;
    ClickHex(closer);
    EXPECT_EQ(fBattle->fLastAction, kTacClickMove);
    EXPECT_NE(ship->fHex, from) << "the ship sailed";
    ASSERT_EQ(fBattle->fCurrentUnit, ship) << "a ship that may still fire keeps its turn";
    ASSERT_TRUE(fBattle->InGunRange(ship, enemy->fHex) && InView(enemy->fHex)) << "the enemy is in range";
    ClickHex(enemy->fHex);
    EXPECT_TRUE(fBattle->fLastAction == kTacClickFire || fBattle->fLastAction == kTacClickFireAdjacent);
    EXPECT_FALSE(ship->fMayFire) << "the ship has fired";
    KeepFrame("seabattle-fired");
    if (fBattle->fCurrentUnit == ship && fBattle->fOutcome == kTacUndecided) ClickPane("done");
    EXPECT_NE(fBattle->fCurrentUnit, ship) << "the ship's turn is over";
    if (RunUntilPersonsTurn()) {
        TTacticalUnit* next = fBattle->fCurrentUnit;
        ClickHex(next->fHex);
        EXPECT_EQ(fBattle->fLastAction, kTacClickEndTurn);
        EXPECT_NE(fBattle->fCurrentUnit, next);
    }

    // The help button opens the sea battle's help over the field and closes it again.
    ClickPane("help");
    ASSERT_NE(gHelpMgr->fHelpWindow, nullptr);
    auto* page = dynamic_cast<THelpPicture*>(gHelpMgr->fHelpWindow->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->fTopic, nullptr);
    EXPECT_EQ(page->fTopic->fId, 3360);
    KeepFrame("seabattle-help");
    ClickPane("help");
    EXPECT_EQ(gHelpMgr->fHelpWindow, nullptr);

    // The aiming items set the aim of the person's fleet.
    struct Aim {
        const char (&fId)[5];
        int fMode;
    };
    for (const Aim& aim : {Aim{"crew", kAimCrew}, Aim{"sail", kAimSails}, Aim{"hull", kAimHull}}) {
        ClickPane(aim.fId);
        EXPECT_EQ(person->fAimingMode, aim.fMode) << aim.fId;
    }

    // The computer fights the rest for the person, to the end picture; the battle is freed once the turn has
    // gone on.
    for (int i = 0; i < 40 && fBattle->fOutcome == kTacUndecided && fBattle->fSideToMove != 0; ++i) Run(50);
    if (fBattle->fOutcome == kTacUndecided) ClickPane("auto");
    for (int i = 0; i < 400 && DeveloperSeaBattle(); ++i) Run(50);
    fBattle = nullptr;
    EXPECT_NE(fOutcomeAtEnd, kTacUndecided);
    EXPECT_EQ(fEndPictures, 1);
    EXPECT_EQ(fScreenUnderEnd, kScreenBattle2);
    // The end picture names the sea where the fleets met and counts the ships each side lost.
    std::string sea;
    if (const TZone* zone = FindZoneByNumber(plan.fSeaZone)) zone->GetName(sea);
    EXPECT_FALSE(sea.empty());
    EXPECT_EQ(fEndPlace, sea);
    EXPECT_NE(fEndLosses.find(" ship"), std::string::npos) << fEndLosses;
    for (int i = 0; i < 400 && gViewMgr->fCurrentScreen != kScreenBattleReport; ++i) Run(50);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenBattleReport) << "the turn goes on after the battle";
    bool reported = false;
    for (const BattleReportRec& report : gArmyMgr->fReports)
        reported = reported || (report.fKind == kReportNaval && report.fPlace == plan.fSeaZone);
    EXPECT_TRUE(reported) << "the sea battle is among the turn's reports";
}

} // namespace

namespace {

// The pointer rests on the button that ends the deployment ("Done deploying: the other side deploys") and
// the person clicks it: while the computer's ships sail and fire, the info bar says so, naming the ship and
// its country, and no longer tells of the deployment.
TEST_F(SeaBattleScreenTest, WhileTheComputersShipsActTheBarSaysSo)
{
    ASSERT_TRUE(Start());
    ASSERT_FALSE(fBattle->fFighting);
    TView* retreat = TViewMgr::FindMainSubview(MakeFourCC("retr"));
    ASSERT_NE(retreat, nullptr);
    const Rect at = retreat->GetGlobalFrame();
    const int x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
    os::headless::QueueMouseMove(os::NowMs() + 5, x - 2, y - 2);
    Run(3000); // past the title picture that the opening leaves up for a while
    os::headless::QueueMouseMove(os::NowMs() + 5, x, y);
    Run(300);
    ASSERT_NE(gInfoBar, nullptr);
    std::string deploying;
    gSimMgr->GetListString(kTacBattleStrings, 46, deploying);
    ASSERT_EQ(gInfoBar->GetText(), deploying) << "the bar tells what the button does";
    // The deployment ends; the unplaced ships are placed, and the person commands them in the fight.
    ClickAt(x, y);
    ASSERT_TRUE(RunUntilPersonsTurn());
    ASSERT_TRUE(fBattle->fFighting);
    EXPECT_FALSE(Person()->fAutomatic) << "done deploying leaves the fleet to the person";
    for (const TTacticalUnit* unit : Person()->fUnits) EXPECT_NE(unit->fHex, kTacNotDeployed);
    // A ship of the computer's acts with the pointer still on the button: the bar tells its move.
    auto* toolbar = dynamic_cast<TTacNavyToolbar*>(TViewMgr::FindMainSubview(MakeFourCC("tool")));
    ASSERT_NE(toolbar, nullptr);
    const TTacticalPlayer* enemy = fBattle->fSides[1];
    ASSERT_TRUE(enemy && enemy->fAutomatic);
    TTacticalUnit* mine = fBattle->fCurrentUnit;
    std::string pattern;
    gSimMgr->GetListString(kTacBattleStrings, kItemComputerShipMoves, pattern);
    for (TTacticalUnit* unit : enemy->fUnits) {
        TNavyTacUnit* ship = AsNavyTacUnit(unit);
        if (!ship || !ship->fShip || !ship->OnField()) continue;
        toolbar->SetUnit(ship);
        const std::string text = gInfoBar->GetText();
        EXPECT_NE(text, deploying);
        std::string expected, country;
        TCountry::GetDisplayName(gCountries[size_t(enemy->fCountry)], country);
        std::string name;
        FormatShipClassName(name, ship->fShip->fClass, false);
        FormatText(expected, pattern, {name + " " + ship->fShip->fName, country});
        EXPECT_EQ(text, expected) << "the bar tells the computer's move";
        EXPECT_EQ(toolbar->ComputerMoveText(ship), expected);
    }
    // The person's ship's turn: the bar no longer tells of the computer's move, nor does the field.
    toolbar->SetUnit(mine);
    EXPECT_EQ(toolbar->ComputerMoveText(mine), "");
    EXPECT_EQ(gInfoBar->GetText().find(pattern.substr(0, pattern.find('[') )), std::string::npos)
        << gInfoBar->GetText();
}

} // namespace

namespace {

// The person's fleet handed to the computer, which fights both sides to the end, each move told in the bar;
// once the battle is decided the bar no longer tells a computer's move, under the end picture nor over the
// field after it.
TEST_F(SeaBattleScreenTest, OnceTheBattleIsDecidedTheBarNoLongerTellsTheComputersMove)
{
    ASSERT_TRUE(Start());
    os::headless::QueueMouseMove(os::NowMs() + 5, 620, 470);
    Run(3000); // past the title picture that the opening leaves up for a while
    ClickPane("retr"); // done deploying: the fleets fight
    ASSERT_TRUE(RunUntilPersonsTurn());
    const Rect field = fView->GetGlobalFrame(); // the view goes with the battle screen
    ClickPane("auto"); // the computer fights the rest for the person
    os::headless::QueueMouseMove(os::NowMs() + 5, (field.left + field.right) / 2, (field.top + field.bottom) / 2);
    std::string pattern;
    gSimMgr->GetListString(kTacBattleStrings, kItemComputerShipMoves, pattern);
    const std::string computersMove = pattern.substr(0, pattern.find('['));
    for (int i = 0; i < 600 && fEndPictures == 0; ++i) Run(50);
    ASSERT_EQ(fEndPictures, 1) << "the battle came to its end picture";
    EXPECT_EQ(fBarAtEnd.find(computersMove), std::string::npos) << fBarAtEnd;
    for (int i = 0; i < 400 && DeveloperSeaBattle(); ++i) Run(50);
    for (const std::string& bar : fBarsAfterEnd) EXPECT_EQ(bar.find(computersMove), std::string::npos) << bar;
}

} // namespace
