// The person's game lost in the running program: conquered when the capital falls (with land left, or with
// its last province, so that the power leaves the game in the same step) or ruined by the money lenders. The
// person is told why, the ending's movie plays, and the final score shows the power's figures as they stood
// when its game ended; the score leads on to the high scores, not straight back to the start menu.
#include "RunningGame.h"
#include "app/GameHooks.h"
#include "framework/ScreenNumbers.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "tests/app/BoxReader.h"
#include "world/countries/UGreatPower.h"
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

    // The score as the power stands when its game ends.
    std::array<int32_t, kNumScoreParts> parts{};
    int32_t total = 0, score = 0;
    if (loss == Loss::kRuined) {
        SinkIntoDebt();
        gSimMgr->fPhase = kPhMoneyLenders;
    } else {
        TakeProvinces(loss == Loss::kLastProvinceTaken);
        ASSERT_EQ(gGreatPowers[kPerson]->fStatus, kStatusConqueredBase + kConqueror);
        ASSERT_EQ(gGreatPowers[kPerson]->fProvinces.empty(), loss == Loss::kLastProvinceTaken);
        gSimMgr->fPhase = kPhCheckForLosses;
    }
    // Without the speed of victory: the other parts, their total and the multiplier's score of it.
    gGreatPowers[kPerson]->ComputeScore();
    parts = gGreatPowers[kPerson]->fScoreParts;
    ASSERT_GT(parts[kScorePartSpeed], 0) << "a game won now would earn the speed of victory";
    parts[kScorePartSpeed] = 0;
    for (const int32_t part : parts) total += part;
    score = int32_t(int64_t(gGreatPowers[kPerson]->fScoreMultiplier) * total / 10);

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
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(PaneText(std::string("num") + char('a' + i)), std::to_string(parts[i])) << i;
    EXPECT_EQ(PaneText("numj"), std::to_string(total));
    EXPECT_EQ(PaneText("numl"), std::to_string(score));
    EXPECT_EQ(PaneText("numi"), "0") << "a lost game earns nothing for the speed of victory";

    // The score's own control leads on to the high scores, and a new game waits.
    TView* done = TViewMgr::FindMainSubview(MakeFourCC("main"))->FindSubView(MakeFourCC("done"));
    ASSERT_NE(done, nullptr);
    Click(done, Point{done->fSize.h / 2, done->fSize.v / 2});
    ASSERT_TRUE(RunUntilScreen(kScreenHighScores));
}

INSTANTIATE_TEST_SUITE_P(Losses, LostGameTest,
                         ::testing::Values(LossCase{Loss::kCapitalTaken, "CapitalTaken"},
                                           LossCase{Loss::kLastProvinceTaken, "LastProvinceTaken"},
                                           LossCase{Loss::kRuined, "Ruined"}),
                         [](const auto& info) { return std::string(info.param.fName); });

} // namespace
