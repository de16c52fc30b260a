// The game menu's screens (save, load, preferences, credits) opened over each step that waits for the person
// come back to that step: its screen shown again, the phases as they were, nothing of its work done twice;
// the game saved after the return is the game saved before, and it goes on as a game never interrupted. A
// loaded game, the autosave among them, goes on at the step it was saved in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TNewsMgr.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"

namespace {

constexpr int kPerson = 0;

std::vector<int> sShown;
std::vector<std::vector<uint8_t>> sAutosaves;

void KeepScreen(int screen, int)
{
    sShown.push_back(screen);
}
void KeepAutosave()
{
    sAutosaves.push_back(MakeSavedGameBytes());
}

// A moment the person waits at: the step that shows the screen, and what is set up before it runs.
struct Moment {
    const char* fName;
    int32_t fStep;
    int fScreen;   // the screen shown on coming back
    bool fCouncil; // the turn is a council's, its vote without a winner
};

const Moment kMoments[] = {
    {"Gazette", kPhNewspaper, kScreenNewspaper, false},
    {"Map", kPhStartMap, kScreenMainMap, false},
    {"DealBook", kPhDealBook, kScreenDealBook, false},
    {"CouncilVote", kPhCouncilVoting, kScreenCouncil, true},
};

const int32_t kMenuScreens[] = {kOptPhSaveGame, kOptPhLoadGame, kOptPhGameOptions, kOptPhCredits};

// The first byte at which two saved games differ (their size when none does), for the failure's message.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

class ScreenReturnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
        sShown.clear();
        sAutosaves.clear();
    }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fShowScreen = nullptr;
        gTurnEngineHooks.fAutosave = nullptr;
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gReadVersion = -1;
    }

    // A new game at the normal level with the person at power 0, its first turn about to start.
    void Start()
    {
        FreeRunningGame();
        ASSERT_TRUE(fGame.NewGame("small", 2, &fError, kPerson)) << fError;
        gTurnEngineHooks.fShowScreen = &KeepScreen;
        gTurnEngineHooks.fAutosave = &KeepAutosave;
        sShown.clear();
        sAutosaves.clear();
    }
    // Steps the machine as the message loop and the closed screens would, until `phase` is next.
    void RunTo(int32_t phase)
    {
        for (int i = 0; i < 64 && gSimMgr->fPhase != phase; ++i) gSimMgr->Step();
        ASSERT_EQ(gSimMgr->fPhase, phase);
    }
    // Runs the moment's step: the machine then waits for the person on its screen.
    void WaitAt(const Moment& m)
    {
        RunTo(m.fStep);
        if (m.fCouncil) {
            gSimMgr->fTurn = kTurnsPerDecade;
            gSimMgr->fDecadeVotes[1] = 1;
            gDiplomacyMgr->fWinner = -1;
        }
        gSimMgr->Step();
        ASSERT_EQ(gSimMgr->fRunningPhase, m.fStep);
    }
    // The game saved at the moment, loaded back as it stood (not resumed): the step waits on its screen. The
    // newspaper's pages, which its step made and a loaded game lacks, are made again.
    bool Reload(const std::vector<uint8_t>& bytes, const Moment& m)
    {
        if (LoadGameFromBytes(bytes) != LoadResult::kLoaded) return false;
        if (m.fStep == kPhNewspaper && gNewsMgr) gNewsMgr->MakePages();
        return true;
    }
    // Plays on to the next turn's newspaper step, the game as it then saves.
    std::vector<uint8_t> PlayOn()
    {
        RunTo(kPhStartTurn);
        RunTo(kPhNewspaper);
        return MakeSavedGameBytes();
    }

    THeadlessGame fGame;
    std::string fError;
};

// Each case starts from the moment's game saved and loaded back as it stood (the generators' states with it),
// the step waiting on its screen.
TEST_F(ScreenReturnTest, TheGameMenusScreensComeBackToTheStepTheyInterrupted)
{
    for (const Moment& m : kMoments) {
        Start();
        WaitAt(m);
        const std::vector<uint8_t> waiting = MakeSavedGameBytes();
        // The game played on without the menu.
        ASSERT_TRUE(Reload(waiting, m)) << m.fName;
        const std::vector<uint8_t> uninterrupted = PlayOn();
        for (const int32_t screen : kMenuScreens) {
            const std::string at = std::string(m.fName) + " screen " + std::to_string(screen);
            ASSERT_TRUE(Reload(waiting, m)) << at;
            const int32_t next = gSimMgr->fPhase;
            const size_t autosaves = sAutosaves.size();
            const int pending = fGame.PendingSteps();
            gSimMgr->RequestScreen(screen);
            gSimMgr->Step(); // the screen
            EXPECT_EQ(gSimMgr->fRunningPhase, screen) << at;
            EXPECT_EQ(gSimMgr->fInterruptedPhase, next) << at;
            EXPECT_EQ(gSimMgr->fInterruptedPreviousPhase, m.fStep) << at;
            sShown.clear();
            gSimMgr->Step(); // closed: back at the step
            EXPECT_EQ(gSimMgr->fRunningPhase, m.fStep) << at;
            EXPECT_EQ(gSimMgr->fPhase, next) << at;
            ASSERT_FALSE(sShown.empty()) << at;
            EXPECT_EQ(sShown.back(), m.fScreen) << at;
            EXPECT_EQ(fGame.PendingSteps(), pending + 1) << at << ": the step waits for the person again";
            EXPECT_EQ(sAutosaves.size(), autosaves) << at << ": nothing of the step is done twice";
            const std::vector<uint8_t> back = MakeSavedGameBytes();
            EXPECT_TRUE(back == waiting) << at << ": differs at byte " << FirstDifference(back, waiting);
            const std::vector<uint8_t> later = PlayOn();
            EXPECT_TRUE(later == uninterrupted)
                << at << ": the next turn differs at byte " << FirstDifference(later, uninterrupted);
        }
    }
}

// The game saved on the save screen opened over the step loads back to that step, and goes on from there as
// the game that saved it.
TEST_F(ScreenReturnTest, AGameSavedOverAStepLoadsBackToThatStep)
{
    for (const Moment& m : kMoments) {
        Start();
        WaitAt(m);
        const int32_t next = gSimMgr->fPhase;
        gSimMgr->RequestScreen(kOptPhSaveGame);
        gSimMgr->Step();
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        gSimMgr->Step();
        const std::vector<uint8_t> back = MakeSavedGameBytes();
        const std::vector<uint8_t> uninterrupted = PlayOn();

        ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded) << m.fName;
        sShown.clear();
        gSimMgr->ResumeAfterLoad();
        gSimMgr->Step();
        EXPECT_EQ(gSimMgr->fRunningPhase, m.fStep) << m.fName;
        EXPECT_EQ(gSimMgr->fPhase, next) << m.fName;
        // The newspaper's pages are made by its step and not saved: the loaded game goes on to the map's
        // start.
        if (m.fStep != kPhNewspaper) {
            ASSERT_FALSE(sShown.empty()) << m.fName;
            EXPECT_EQ(sShown.back(), m.fScreen) << m.fName;
            EXPECT_EQ(MakeSavedGameBytes(), back) << m.fName;
        }
        EXPECT_EQ(PlayOn(), uninterrupted) << m.fName;
    }
}

// A step whose next phase is already on its way (the diplomacy phase's wars, the trade round, the battles
// post it when done; a step that posted it): the screen's return posts nothing more, or a phase would be
// skipped. The same step loaded has nothing on its way, and its next phase is posted.
TEST_F(ScreenReturnTest, APhaseUnderWayIsLeftToTheWorkThatPostsIt)
{
    for (const int32_t step : {kPhEverybodyDoDiplomacy, kPhEverybodyDoTrade, kPhEverybodyDoCivilians}) {
        Start();
        RunTo(step);
        gSimMgr->Step();
        const int32_t next = gSimMgr->fPhase;
        const int pending = fGame.PendingSteps();
        gSimMgr->RequestScreen(kOptPhSaveGame);
        gSimMgr->Step();
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        gSimMgr->Step();
        EXPECT_EQ(gSimMgr->fRunningPhase, step);
        EXPECT_EQ(gSimMgr->fPhase, next);
        EXPECT_EQ(fGame.PendingSteps(), pending + 1) << step << ": only the screen's own step was posted";

        ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
        gSimMgr->ResumeAfterLoad();
        const int loaded = fGame.PendingSteps();
        gSimMgr->Step();
        EXPECT_EQ(gSimMgr->fRunningPhase, step);
        EXPECT_EQ(gSimMgr->fPhase, next);
        EXPECT_EQ(fGame.PendingSteps(), loaded + 1) << step << ": the loaded game posts its next phase";
    }
}

// The autosave is written inside the newspaper's step, before the map's start clears the turn's notices:
// loaded, the game goes on to the map's start, so a war declared on the person that turn is told once.
TEST_F(ScreenReturnTest, ALoadedAutosaveGoesOnAsTheGameThatWroteIt)
{
    Start();
    RunTo(kPhNewspaper);
    gGreatPowers[kPerson]->ReceiveDiplomaticNotice(3, kActWar);
    gSimMgr->Step(); // the newspaper, the autosave
    ASSERT_EQ(sAutosaves.size(), 1u);
    const std::vector<uint8_t> autosave = sAutosaves.front();
    gSimMgr->Step(); // the map's start
    ASSERT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
    EXPECT_TRUE(gGreatPowers[kPerson]->fNotices.empty());
    const std::vector<uint8_t> atTheMap = MakeSavedGameBytes();
    const std::vector<uint8_t> nextTurn = PlayOn();

    ASSERT_EQ(LoadGameFromBytes(autosave), LoadResult::kLoaded);
    EXPECT_FALSE(gGreatPowers[kPerson]->fNotices.empty()) << "the autosave holds the turn's notices";
    sAutosaves.clear();
    gSimMgr->ResumeAfterLoad();
    RunTo(kPhWaitingToEndTurn);
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhStartMap);
    EXPECT_TRUE(gGreatPowers[kPerson]->fNotices.empty()) << "the turn's notices are cleared as they were";
    EXPECT_TRUE(sAutosaves.empty()) << "the newspaper's step is not run again";
    EXPECT_EQ(MakeSavedGameBytes(), atTheMap);
    EXPECT_EQ(PlayOn(), nextTurn);
}

} // namespace
