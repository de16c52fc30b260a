// The person's game lost in the running program: conquered when the capital falls (with land left, or with
// its last province, so that the power leaves the game in the same step) or ruined by the money lenders. The
// person is told why, the ending's movie plays, and the final score shows the power's figures as they stood
// when its game ended; the score leads on to the high scores, not straight back to the start menu. No key plays
// a turn of the game once it is lost.
#include "RunningGame.h"
#include "app/GameHooks.h"
#include "framework/ScreenNumbers.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "oslayer/WindowKeys.h"
#include "platform/MainFrm.h"
#include "screens/shell/DeveloperDialogs.h"
#include "tests/app/BoxReader.h"
#include "tests/support/MovieFixture.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr os::TargetId kReader = 0x7FFF1055;
constexpr const char* kSeed = "Fallen";
constexpr int16_t kPerson = 3;
constexpr int16_t kConqueror = 4;

enum class Loss { kCapitalTaken, kLastProvinceTaken, kRuined };

struct LossCase {
    Loss fLoss;
    const char* fName;
};

class LostGameTest : public RunningGameTest, public ::testing::WithParamInterface<LossCase> {
protected:
    void TearDown() override
    {
        InstallWorldPromptHooks(nullptr);
        RunningGameTest::TearDown();
    }
    // The land battles' outcome as the combat phase settles it: the conqueror holds the person's capital
    // province, or every province of the person's.
    static void TakeProvinces(bool all)
    {
        TGreatPower& person = *gGreatPowers[kPerson];
        const int capital = person.GetCapitalProvince();
        for (int p = 0; p < kNumProvinces; ++p) {
            const int owner = gMapMgr->GetProvince(p)->fOwner;
            const bool taken = owner == kPerson && (all || p == capital);
            gArmyMgr->fCombatOwner[size_t(p)] = int16_t(taken ? kConqueror : owner);
        }
        gArmyMgr->UpdateProvinceOwners();
    }
    // The money lenders' patience at its end: one more turn of a debt beyond all credit ruins the power.
    static void SinkIntoDebt()
    {
        TGreatPower& person = *gGreatPowers[kPerson];
        person.fTreasury = -50000000;
        person.fCreditLimit = 0;
        person.fDebtTurns = int8_t(kDebtTurnsBeforeRuin[GameDifficulty()] - 1);
    }
    static std::string PaneText(const std::string& id)
    {
        FourCC code = 0;
        for (char c : id) code = (code << 8) | uint8_t(c);
        TView* main = TViewMgr::FindMainSubview(MakeFourCC("main"));
        auto* text = main ? dynamic_cast<TStaticText*>(main->FindSubView(code)) : nullptr;
        return text ? text->GetText() : std::string("(no pane)");
    }
    // Runs until the screen is shown, noting the screens on the way.
    bool RunUntilScreen(int32_t screen)
    {
        for (int i = 0; i < 600; ++i) {
            if (fScreens.empty() || fScreens.back() != gViewMgr->fCurrentScreen)
                fScreens.push_back(gViewMgr->fCurrentScreen);
            if (gViewMgr->fCurrentScreen == screen) return true;
            Run(50);
        }
        return false;
    }

    // The figures the final score shows for the lost game: its parts (the speed of victory, which a lost game
    // does not earn, as 0), their total and the score.
    struct LostScore {
        std::array<int32_t, kNumScoreParts> fParts{};
        int32_t fTotal = 0;
        int32_t fScore = 0;
    };
    // The person's power loses as the loss has it (the combat phase took its provinces, or the money lenders'
    // patience is at its end), the turn standing before the phase that finds the loss: the score it lost with.
    static LostScore Lose(Loss loss)
    {
        if (loss == Loss::kRuined) {
            SinkIntoDebt();
            gSimMgr->fPhase = kPhMoneyLenders;
        } else {
            TakeProvinces(loss == Loss::kLastProvinceTaken);
            EXPECT_EQ(gGreatPowers[kPerson]->fStatus, kStatusConqueredBase + kConqueror);
            EXPECT_EQ(gGreatPowers[kPerson]->fProvinces.empty(), loss == Loss::kLastProvinceTaken);
            gSimMgr->fPhase = kPhCheckForLosses;
        }
        LostScore lost;
        gGreatPowers[kPerson]->ComputeScore();
        lost.fParts = gGreatPowers[kPerson]->fScoreParts;
        EXPECT_GT(lost.fParts[kScorePartSpeed], 0) << "a game won now would earn the speed of victory";
        lost.fParts[kScorePartSpeed] = 0;
        for (const int32_t part : lost.fParts) lost.fTotal += part;
        lost.fScore = int32_t(int64_t(gGreatPowers[kPerson]->fScoreMultiplier) * lost.fTotal / 10);
        return lost;
    }
    // The final score's panes show these figures.
    static void ExpectScoreShown(const LostScore& lost)
    {
        for (size_t i = 0; i < lost.fParts.size(); ++i)
            EXPECT_EQ(PaneText(std::string("num") + char('a' + i)), std::to_string(lost.fParts[i])) << i;
        EXPECT_EQ(PaneText("numj"), std::to_string(lost.fTotal));
        EXPECT_EQ(PaneText("numl"), std::to_string(lost.fScore));
        EXPECT_EQ(PaneText("numi"), "0") << "a lost game earns nothing for the speed of victory";
    }

    std::vector<int32_t> fScreens;
};

TEST_P(LostGameTest, ThePersonIsToldWhyAndSeesTheFinalScore)
{
    const Loss loss = GetParam().fLoss;
    ASSERT_TRUE(StartGame(kSeed, kPerson));
    InstallWorldPromptHooks(&ScreenPromptHooks());
    gViewMgr->ShowScreen(kScreenMainMap, kPerson);
    Run(200);
    std::string country, conqueror;
    TCountry::GetDisplayName(gGreatPowers[kPerson], country);
    TCountry::GetDisplayName(gGreatPowers[kConqueror], conqueror);
    ASSERT_FALSE(country.empty());
    ASSERT_FALSE(conqueror.empty());

    // The score as the power stands when its game ends, without the speed of victory.
    const LostScore lost = Lose(loss);
    ASSERT_FALSE(HasFailure());

    TBoxReader reader(kReader);
    fScreens = {gViewMgr->fCurrentScreen};
    gSimMgr->Step();
    const bool scoreShown = RunUntilScreen(kScreenFinalScore);
    if (loss == Loss::kLastProvinceTaken)
        EXPECT_EQ(gGreatPowers[kPerson], nullptr) << "the power left the game with its last province";

    // Told why: the conquest by the Minister of War, the ruin by the money lenders.
    ASSERT_EQ(TBoxReader::Texts().size(), 1u);
    const std::string& why = TBoxReader::Texts().front();
    if (loss == Loss::kRuined) {
        EXPECT_NE(why.find("bankrupt"), std::string::npos) << why;
    } else {
        EXPECT_NE(why.find(conqueror + " has taken our capital"), std::string::npos) << why;
        EXPECT_NE(why.find("is conquered"), std::string::npos) << why;
    }
    // The ending's movie, then the final score; never the start menu in between.
    ASSERT_TRUE(scoreShown) << "the screen stayed " << gViewMgr->fCurrentScreen;
    const std::vector<int32_t> expected = {kScreenMainMap, kScreenMovie, kScreenFinalScore};
    EXPECT_EQ(fScreens, expected);

    // The power's figures as they stood, under its name.
    EXPECT_NE(PaneText("vict").find(country), std::string::npos) << PaneText("vict");
    ExpectScoreShown(lost);

    // The score's own control leads on to the high scores, and a new game waits.
    TView* done = TViewMgr::FindMainSubview(MakeFourCC("main"))->FindSubView(MakeFourCC("done"));
    ASSERT_NE(done, nullptr);
    Click(done, Point{done->fSize.h / 2, done->fSize.v / 2});
    ASSERT_TRUE(RunUntilScreen(kScreenHighScores));
}

// A lost game is not played on. The keys that play a turn (Ctrl+P, the next phase; Ctrl+Alt+Shift+T, turns run
// off; Ctrl+C, the diplomacy that ends in the next phase) do nothing once the person's power is out of play,
// nor on the ending's movie, the final score and the high scores: no dialog of theirs comes up, no step is
// run, the loss is told once and the score shown is the one the power lost with. (On the movie, the run-off's
// dialog came up over it, another turn was played, the conquest was told again and the score was taken
// after it.)
TEST_P(LostGameTest, NoKeyPlaysATurnOfTheLostGame)
{
    constexpr os::TargetId kWatcher = 0x7FFF1056;
    constexpr int kTurnsAsked = 5;
    const Loss loss = GetParam().fLoss;
    // The ending's movie lasts four seconds, long enough for the keys pressed on it.
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Movies"));
    ASSERT_TRUE(testsupport::WriteTestMovie(fGame + "/Movies/lose.ogv", testsupport::TestMovie{284, 232, 10, 40}));
    ASSERT_TRUE(StartGame(kSeed, kPerson));
    InstallWorldPromptHooks(&ScreenPromptHooks());
    gViewMgr->ShowScreen(kScreenMainMap, kPerson);
    Run(200);
    const int16_t turn = gSimMgr->fTurn;

    // The person answers as it comes: each of the game's boxes read and closed, the run-off's dialog given the
    // turns asked for and OK, any other developer dialog cancelled; each developer dialog is noted.
    std::vector<std::string> told;
    int developerDialogs = 0;
    os::SetMessageHandler(kWatcher, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* box = gModalWindows.front();
        if (auto* dialog = dynamic_cast<TDeveloperDialogView*>(box->FindSubView(MakeFourCC("DLOG")))) {
            ++developerDialogs;
            const bool runOff = dialog->FindSubView(DevFieldId('n', kDevTurnsField)) != nullptr;
            if (runOff) dialog->SetNumber(kDevTurnsField, kTurnsAsked);
            box->Dismiss(MakeFourCC(runOff ? "okay" : "cncl"), runOff);
            return 0;
        }
        if (auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info"))))
            told.push_back(info->GetText());
        box->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(kWatcher, 1, 20);
    struct Keys {
        const char* fWhat;
        std::vector<int> fHeld;
        int fKey;
    };
    const Keys kTurnKeys[] = {
        {"Ctrl+P", {os::VK_CONTROL}, 'P'},
        {"Ctrl+Alt+Shift+T", {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT}, 'T'},
        {"Ctrl+C", {os::VK_CONTROL}, 'C'},
    };
    // Each key pressed on the screen shown: nothing is run, nothing asks, and the screen stays.
    const auto pressTurnKeys = [&](const char* where) {
        const int32_t screen = gViewMgr->fCurrentScreen;
        for (const Keys& keys : kTurnKeys) {
            SCOPED_TRACE(std::string(keys.fWhat) + " on " + where);
            const int32_t steps = fApp->fStepsRun;
            const uint32_t at = os::NowMs() + 5;
            for (const int k : keys.fHeld) os::headless::QueueKeyDown(at, k);
            os::headless::QueueKey(at + 5, keys.fKey);
            for (const int k : keys.fHeld) os::headless::QueueKeyUp(at + 10, k);
            Run(150);
            EXPECT_EQ(developerDialogs, 0);
            EXPECT_EQ(fApp->fStepsRun, steps) << "a step was run";
            EXPECT_EQ(gAutoPlayTurns, 0);
            EXPECT_EQ(gViewMgr->fCurrentScreen, screen);
            // What came of a key that acted runs its course before the next key (a step it posted, a turn).
            Run(300);
        }
    };

    const LostScore lost = Lose(loss);
    ASSERT_FALSE(HasFailure());
    // The capital taken, the power is out of play before the turn's check for losses finds it. (A power the
    // money lenders ruin is in play until they do.)
    if (loss != Loss::kRuined) pressTurnKeys("the map of a power out of play");
    gSimMgr->Step();
    for (int i = 0; i < 100 && gViewMgr->fCurrentScreen != kScreenMovie; ++i) Run(20);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenMovie);
    ASSERT_EQ(told.size(), 1u) << "the loss is told";
    pressTurnKeys("the movie");
    EXPECT_NE(gViewMgr->fMoviePlaying, 0) << "the movie plays on";
    for (int i = 0; i < 200 && gViewMgr->fCurrentScreen != kScreenFinalScore; ++i) Run(50);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenFinalScore);
    ExpectScoreShown(lost);
    pressTurnKeys("the final score");
    ExpectScoreShown(lost);
    EXPECT_EQ(gSimMgr->fTurn, turn) << "no turn was played after the loss";
    TView* done = TViewMgr::FindMainSubview(MakeFourCC("main"))->FindSubView(MakeFourCC("done"));
    ASSERT_NE(done, nullptr);
    Click(done, Point{done->fSize.h / 2, done->fSize.v / 2});
    for (int i = 0; i < 100 && gViewMgr->fCurrentScreen != kScreenHighScores; ++i) Run(50);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenHighScores);
    Run(500); // the next game's first step
    pressTurnKeys("the high scores");

    os::KillTimer(kWatcher, 1);
    os::SetMessageHandler(kWatcher, {});
    EXPECT_EQ(told.size(), 1u) << "the loss was told once: " << testing::PrintToString(told);
    EXPECT_EQ(developerDialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, LostGameTest,
                         ::testing::Values(LossCase{Loss::kCapitalTaken, "CapitalTaken"},
                                           LossCase{Loss::kLastProvinceTaken, "LastProvinceTaken"},
                                           LossCase{Loss::kRuined, "Ruined"}),
                         [](const auto& info) { return std::string(info.param.fName); });

} // namespace
