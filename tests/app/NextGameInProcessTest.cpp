// A game started in a process where another game ran before starts as in a fresh process: whichever way the
// earlier game ran (the application to its map, an automatic run), the random-map set-up of the next start
// offers the world a first start offers. (Each game's end left the name generator where its naming had, and
// the next start's world was named on from there.)
#include "RandomGameStart.h"
#include "ScreenSession.h"
#include "app/GameMain.h"
#include "oslayer/App.h"
#include "oslayer/Window.h"
#include "screens/shell/RandomMapSetup.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"

#include <string>

namespace {

// How the earlier game ran.
enum class EarlierGame { kTheApplicationsToItsMap, kAnAutomaticRun };

class NextGameInProcessTest : public ScreenSessionTest, public ::testing::WithParamInterface<EarlierGame> {
protected:
    // The seed text of the world the random-map set-up offers at a start; the application ends after it.
    std::string OfferedWorld()
    {
        std::string seed;
        if (Start()) {
            Click("rand");
            const auto setUp = [] { return dynamic_cast<TSetupRandomMapPicture*>(Main()); };
            if (RunUntil([&setUp] { return gMapMgr && gMapMgr->fMapMade && setUp(); }))
                seed = setUp()->fSeedText;
        }
        EndTheApplication();
        return seed;
    }
    // The application's end, and the back end started again: the next start is made at the same moment of
    // a fresh virtual clock as the first (the start's seed is the clock's count).
    void EndTheApplication()
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        SetSeedClock(nullptr);
        os::CloseMainWindow();
        os::StopBackend();
        os::ResetApp();
        os::StartBackend(os::BackendKind::kHeadless);
    }
    void PlayTheEarlierGame()
    {
        switch (GetParam()) {
        case EarlierGame::kTheApplicationsToItsMap:
            // Begun from the set-up and played to its first turn's map, then the application's end.
            ASSERT_TRUE(Start());
            ASSERT_TRUE(gamestart::StartFromSetupScreen([this](uint32_t ms) { Run(ms); }, "Earlier Evening",
                                                        2, "dif1"));
            ASSERT_TRUE(RunToMap());
            EndTheApplication();
            break;
        case EarlierGame::kAnAutomaticRun: {
            StartOptions options;
            options.fAutoPlay = true;
            options.fAutoPlaySeed = "Earlier Evening";
            options.fAutoPlayTurns = 2;
            options.fGameDir = fGame;
            EXPECT_EQ(RunAutoPlay(options), 0);
            gTurnEngineHooks.fMakeRandomMap = nullptr;
            break;
        }
        }
    }
};

TEST_P(NextGameInProcessTest, TheNextStartOffersTheWorldOfAFirstStart)
{
    ForgetGameGenerators(); // the state a fresh process starts in, whatever ran before in this one
    const std::string first = OfferedWorld();
    ASSERT_FALSE(first.empty());
    PlayTheEarlierGame();
    EXPECT_EQ(OfferedWorld(), first);
}

INSTANTIATE_TEST_SUITE_P(
    EarlierGames, NextGameInProcessTest,
    ::testing::Values(EarlierGame::kTheApplicationsToItsMap, EarlierGame::kAnAutomaticRun),
    [](const ::testing::TestParamInfo<EarlierGame>& info) {
        return info.param == EarlierGame::kTheApplicationsToItsMap ? std::string("TheApplicationsToItsMap")
                                                                   : std::string("AnAutomaticRun");
    });

} // namespace
