// The developer's council in the running program: --council makes a new game whose first turn is the first a
// council may meet in and ends with the final vote; the person's great power stands and wins it, every
// province but the other candidate's own voting for it; the count plays on the council screen, whose score
// control then leads to the final score and on to the high scores.
#include "app/DeveloperCouncil.h"
#include "RunningGame.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/WindowMessages.h"
#include "screens/trade/CouncilView.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr os::TargetId kWatcher = 0x7FFF2016;
constexpr const char* kSeed = "Council";

class DeveloperCouncilTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        RunningGameTest::TearDown();
    }
    // The program started as with --council SEED: the game is made before the message loop runs.
    bool Start()
    {
        if (!LayArtData()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        std::string error;
        if (!StartDeveloperCouncil(kSeed, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // Every 20 ms a modal window is answered with OK and counted: the vote needs none.
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            ++fModals;
            gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
        return true;
    }
    // Runs until the test holds (true) or the time is over, noting every screen that came up and whether the
    // council's count was seen running.
    template <typename Until> bool RunUntil(Until until, int rounds = 600)
    {
        for (int i = 0; i < rounds; ++i) {
            if (gViewMgr && (fScreensSeen.empty() || fScreensSeen.back() != gViewMgr->fCurrentScreen))
                fScreensSeen.push_back(gViewMgr->fCurrentScreen);
            if (gViewMgr && gViewMgr->fCurrentScreen == kScreenCouncil)
                if (auto* council =
                        dynamic_cast<TCouncilView*>(TViewMgr::FindMainSubview(MakeFourCC("main"))))
                    fCountSeen = fCountSeen || council->IsCounting();
            if (until()) return true;
            Run(50);
        }
        return false;
    }
    TView* Main() const { return TViewMgr::FindMainSubview(MakeFourCC("main")); }
    int32_t CoatOfArms(const char (&id)[5]) const
    {
        auto* coat = dynamic_cast<TPicture*>(Main() ? Main()->FindSubView(MakeFourCC(id)) : nullptr);
        return coat && coat->fShown ? coat->fPictureId : -1;
    }

    int32_t fModals = 0;
    bool fCountSeen = false;
    std::vector<int32_t> fScreensSeen;
};

TEST_F(DeveloperCouncilTest, TheFirstTurnEndsWithTheFinalVoteThePersonWinsOnToTheHighScores)
{
    ASSERT_TRUE(Start());
    const int16_t person = int16_t(DeveloperCouncilPlanNow().fPower);
    ASSERT_GE(person, 0);

    // The vote is held and its count plays on the council screen.
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenCouncil; }))
        << "the screen stayed " << gViewMgr->fCurrentScreen;
    EXPECT_EQ(gSimMgr->GetTurn(), kTurnsPerDecade) << "the first turn is the first a council may meet in";
    EXPECT_EQ(gSimMgr->fDecadeVotes[1], kCouncilFinal);
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhCouncilVoting);
    const TDiplomacyMgr& dip = *gDiplomacyMgr;
    ASSERT_TRUE(dip.fCandidate1 == person || dip.fCandidate2 == person)
        << dip.fCandidate1 << " and " << dip.fCandidate2 << " stand, not " << person;
    const int16_t other = dip.fCandidate1 == person ? dip.fCandidate2 : dip.fCandidate1;
    EXPECT_EQ(dip.fWinner, person);
    // The coats of arms are the candidates', each on its side.
    EXPECT_EQ(CoatOfArms("coa0"), kCoatOfArmsPicture + dip.fCandidate1);
    EXPECT_EQ(CoatOfArms("coa1"), kCoatOfArmsPicture + dip.fCandidate2);
    // Every province but the other candidate's own votes for the person.
    int32_t othersOwn = 0;
    for (int32_t p = 0; p < kNumProvinces; ++p) {
        const ProvinceRec* province = gMapMgr->GetProvince(p);
        if (!province || province->fOwner < 0) continue;
        const uint8_t vote = dip.fProvinceVote[size_t(p)];
        if (province->fOwner == other) {
            ++othersOwn;
            EXPECT_EQ(vote, uint8_t(other)) << "province " << p;
        } else {
            EXPECT_EQ(vote, uint8_t(person)) << "province " << p << " of " << province->fOwner;
        }
    }
    const int16_t personsVotes = dip.fCandidate1 == person ? dip.fVotes1 : dip.fVotes2;
    const int16_t othersVotes = dip.fCandidate1 == person ? dip.fVotes2 : dip.fVotes1;
    EXPECT_EQ(othersVotes, othersOwn);
    EXPECT_GT(personsVotes, othersVotes);
    EXPECT_GT(DeveloperCouncilPlanNow().fUnitsRaised, 0);

    // After the count the victory: the council screen again, with its score control.
    ASSERT_TRUE(RunUntil([] {
        return gSimMgr->fRunningPhase == kPhCouncilVictory && gViewMgr->fCurrentScreen == kScreenCouncil &&
               TViewMgr::FindMainSubview(MakeFourCC("main")) &&
               TViewMgr::FindMainSubview(MakeFourCC("main"))->FindSubView(MakeFourCC("Scor"));
    })) << "the screen stayed "
        << gViewMgr->fCurrentScreen << " in phase " << gSimMgr->fRunningPhase;
    EXPECT_TRUE(fCountSeen) << "the count played";
    EXPECT_EQ(CoatOfArms("coa0"), kCoatOfArmsPicture + dip.fCandidate1);
    EXPECT_EQ(CoatOfArms("coa1"), kCoatOfArmsPicture + dip.fCandidate2);
    // The turn went from its start to the vote without the screens of the phases passed over.
    for (const int32_t screen : fScreensSeen)
        EXPECT_TRUE(screen == kScreenNone || screen == kScreenMovie || screen == kScreenCouncil ||
                    screen == kScreenStartMenu)
            << "screen " << screen;
    EXPECT_EQ(fModals, 0);

    TView* score = Main()->FindSubView(MakeFourCC("Scor"));
    Click(score, Point{score->fSize.h / 2, score->fSize.v / 2});
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenFinalScore; }, 40));
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->GetRuntimeClass()->fClassName, std::string("TGameScorePicture"));
    // Each figure stands beside its label: on the label's line, not below it.
    for (char row = 'a'; row <= 'l'; ++row) {
        const auto pane = [this, row](const char(&stem)[5]) {
            return dynamic_cast<TStaticText*>(
                Main()->FindSubView((MakeFourCC(stem) & 0xFFFFFF00u) | FourCC(row)));
        };
        TStaticText* label = pane("scr ");
        TStaticText* number = pane("num ");
        ASSERT_TRUE(label && number) << row;
        const Rect l = label->GetGlobalFrame();
        const Rect n = number->GetGlobalFrame();
        EXPECT_GE(n.top, l.top) << row << ": " << label->GetText();
        EXPECT_LE(n.top + number->GetTextHeight(), l.top + label->GetTextHeight())
            << row << ": " << label->GetText();
    }
    TView* done = Main()->FindSubView(MakeFourCC("done"));
    ASSERT_NE(done, nullptr);
    Click(done, Point{done->fSize.h / 2, done->fSize.v / 2});
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenHighScores; }, 40));
}

} // namespace
