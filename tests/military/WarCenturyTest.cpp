// A computer-only century at war: the great powers are put at war with each other at the start, their
// missions attack and invade, and the test also marches part of each border army on an enemy neighbour
// before each combat phase, so the combat phases fight real land battles on the tactical engine all century. The run finishes, the same seed
// repeats its state, and the state at the end saves and loads to the same bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "ai/TAutoGreatPower.h"
#include "military/AutoPlayWars.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "support/ChildExit.h"
#include "support/ComputerWorldHooks.h"

namespace {

constexpr const char* kSeed = "Talvorensia";
// The sanitizer build plays a quarter of the century: the computer powers' whole foreign policy and war
// planning at ASan speed would take the three runs past the test's time limit.
#ifdef NDEBUG
constexpr int kCentury = 400;
#else
constexpr int kCentury = 100;
#endif

class WarCenturyTest : public ::testing::Test {
protected:
    gametest::ComputerWorldHooks fHooks;
};

struct WarRun {
    AutoPlayResult fResult;
    int64_t fLandBattles = 0;
    int64_t fOrders = 0;
    uint64_t fHash = 0;
    std::vector<uint8_t> fSaved;
};

WarRun RunAtWar(int turns)
{
    static WarRun* sRun = nullptr;
    WarRun run;
    sRun = &run;
    THeadlessGame game;
    std::string error;
    EXPECT_TRUE(game.NewGame(kSeed, 2, &error)) << error;
    DeclareWarsAmongGreatPowers();
    AutoPlayOptions options;
    options.fAfterStep = [](int32_t phase) {
        if (phase == kPhEverybodyDoMilitary) sRun->fOrders += MarchOnEnemyProvinces();
        if (phase == kPhCombat && gArmyMgr)
            for (const BattleReportRec& report : gArmyMgr->fReports)
                sRun->fLandBattles += report.fKind == kReportLandBattle ? 1 : 0;
        return true;
    };
    game.RunTurns(turns, run.fResult, options);
    run.fHash = HashGameState();
    run.fSaved = MakeSavedGameBytes();
    sRun = nullptr;
    return run;
}

// The run in a process of its own, as the --autoplay program makes it: its hash and its land battles.
// (A second game in one process does not yet repeat the first one at war: the provinces' development
// markers, world/hooks/WorldHooks.cpp, outlive a game and are not saved.)
std::pair<uint64_t, int64_t> RunInOwnProcess(int turns)
{
    int fds[2];
    if (::pipe(fds) != 0) return {0, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const WarRun run = RunAtWar(turns);
        const std::pair<uint64_t, int64_t> answer{run.fHash, run.fLandBattles};
        const ssize_t written = ::write(fds[1], &answer, sizeof answer);
        childexit::ExitChild(written == ssize_t(sizeof answer) ? 0 : 1);
    }
    ::close(fds[1]);
    std::pair<uint64_t, int64_t> answer{0, -1};
    const ssize_t got = ::read(fds[0], &answer, sizeof answer);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof answer) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {0, -1};
    return answer;
}

TEST_F(WarCenturyTest, ACenturyAtWarFinishesRepeatsItsStateAndSavesAndLoadsTheSame)
{
    const auto firstChild = RunInOwnProcess(kCentury);
    const auto secondChild = RunInOwnProcess(kCentury);
    ASSERT_NE(firstChild.second, -1) << "the run finished";
    EXPECT_EQ(secondChild, firstChild) << "the same seed fights the same wars to the same state";

    const WarRun run = RunAtWar(kCentury);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(run.fResult.fTurnsPlayed == kCentury || run.fResult.fGameOver) << run.fResult.fTurnsPlayed;
    EXPECT_GT(run.fOrders, 0);
    EXPECT_GT(run.fLandBattles, 10) << "armies met in battle";
    ASSERT_NE(gArmyMgr, nullptr);
    EXPECT_EQ(gArmyMgr->fPendingBattle, nullptr);
    // Save and load identity at the end of the century.
    ASSERT_EQ(LoadGameFromBytes(run.fSaved), LoadResult::kLoaded);
    EXPECT_EQ(MakeSavedGameBytes(), run.fSaved);
}

} // namespace
