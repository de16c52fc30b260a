// Seven computer powers play on a fixed seed with their whole foreign policy: at difficulty 4 they trade
// every round, open embassies in their opening turns, buy forces, staff their missions and go to war, and
// the same seed repeats the same game; at difficulty 2 the game runs to its end as well. How soon the
// first war comes depends on the world: on the first seed the powers are mostly apart by sea and small in
// arms, so their first wars come in the game's twentieth year, when their fleets can carry troops, and the
// battles and conquests follow within the next twenty; on the second, neighbours of unequal strength go to
// war, fight and conquer within the first twenty years. A computer power whose capital falls is conquered
// and stays out of play while the game goes on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <numeric>
#include <string>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"
#include "worldgen/GameMapMaker.h"
#include "support/ChildExit.h"

namespace {

constexpr const char* kSeed = "Talvorensia";
constexpr const char* kNeighboursSeed = "Beta";
constexpr int kTurns = 80;
// The neighbours build their navies from their first port on, and go to war later than that.
constexpr int kNeighbourTurns = 120;
constexpr int kWarTurns = 160;

class ComputerWarGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
    }
    void TearDown() override
    {
        RemoveNavy();
        RemoveArmyManager();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

AutoPlayResult Play(int16_t difficulty, int turns = kTurns, const char* seed = kSeed)
{
    AutoPlayOptions options;
    options.fTurns = turns;
    options.fDifficulty = difficulty;
    return RunComputerOnlyGame(seed, options);
}

// What every computer-only game shows, whatever its world: deals in every trade round from the second
// turn on, embassies asked for in the opening turns, purchases from turn 16, one defence mission for
// every owned province and no force left free while a mission wants one.
void ExpectTheComputerPowersPlay(const AutoPlayResult& run, int turns)
{
    const GameTotals& t = run.fTotals;
    ASSERT_GE(t.fDealsByTurn.size(), size_t(turns));
    for (int turn = 2; turn < turns; ++turn) EXPECT_GT(t.fDealsByTurn[size_t(turn)], 0) << "turn " << turn;
    EXPECT_GE(t.fEmbassies, 1);
    EXPECT_GE(t.fFirstEmbassyTurn, 0);
    EXPECT_LE(t.fFirstEmbassyTurn, 3);
    const ComputerPlayerFacts& c = run.fComputer;
    ASSERT_GT(c.fPurchasesByTurn.size(), size_t(16));
    EXPECT_GT(c.fPurchasesByTurn[16], 0);
    EXPECT_GT(std::accumulate(c.fPurchasesByTurn.begin(), c.fPurchasesByTurn.end(), 0), 16);
    EXPECT_GT(c.fMissionsStaffed, 0);
    EXPECT_EQ(c.fProvincesWithoutOneDefence, 0);
    EXPECT_EQ(c.fFreeForcesWanted, 0);
}

// The state hash of the run at difficulty 4 in a process of its own, as the --autoplay program makes it.
uint64_t HashInOwnProcess()
{
    int fds[2];
    if (::pipe(fds) != 0) return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const uint64_t hash = Play(4).fStateHash;
        const ssize_t written = ::write(fds[1], &hash, sizeof hash);
        childexit::ExitChild(written == ssize_t(sizeof hash) ? 0 : 1);
    }
    ::close(fds[1]);
    uint64_t hash = 0;
    const ssize_t got = ::read(fds[0], &hash, sizeof hash);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof hash) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return hash;
}

TEST_F(ComputerWarGameTest, AtDifficultyFourThePowersTradeArmStaffTheirMissionsAndFight)
{
    const AutoPlayResult run = Play(4, kWarTurns);
    ASSERT_TRUE(run.fOk) << run.fError;
    EXPECT_TRUE(run.fTurnsPlayed == kWarTurns || run.fGameOver) << run.fTurnsPlayed;
    const GameTotals& t = run.fTotals;
    EXPECT_GE(t.fWarsDeclared, 1);
    EXPECT_GE(t.fProvinceChanges, 1);
    EXPECT_GE(t.fBattles, 1);
    ExpectTheComputerPowersPlay(run, kWarTurns);
}

TEST_F(ComputerWarGameTest, NeighboursOfUnequalStrengthFightAndConquerWithinAHundredAndTwentyTurns)
{
    for (const int16_t difficulty : {int16_t(4), int16_t(2)}) {
        SCOPED_TRACE(difficulty);
        const AutoPlayResult run = Play(difficulty, kNeighbourTurns, kNeighboursSeed);
        ASSERT_TRUE(run.fOk) << run.fError;
        EXPECT_EQ(run.fTurnsPlayed, kNeighbourTurns);
        EXPECT_GE(run.fTotals.fWarsDeclared, 1);
        EXPECT_GE(run.fTotals.fProvinceChanges, 1);
        EXPECT_GE(run.fTotals.fBattles, 1);
        ExpectTheComputerPowersPlay(run, kNeighbourTurns);
    }
}

TEST_F(ComputerWarGameTest, TheSameSeedPlaysTheSameGame)
{
    const uint64_t first = HashInOwnProcess();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(HashInOwnProcess(), first);
}

// A computer power whose capital falls is conquered as the army's province owners are settled: it keeps
// existing without ministers, industry or missions, its provinces' marks and reserved supply cleared, at
// war with every other power; the game plays on, and the conquered power does nothing in its turns.
TEST_F(ComputerWarGameTest, AComputerPowerWhoseCapitalFallsIsConqueredAndThePlayGoesOn)
{
    constexpr int kConquered = 1;
    constexpr int kConqueror = 0;
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame(kSeed, 2, &error)) << error;
    AutoPlayResult before;
    game.RunTurns(10, before, AutoPlayOptions{});
    auto* power = dynamic_cast<TAutoGreatPower*>(gGreatPowers[kConquered]);
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->fCity, nullptr);
    ASSERT_FALSE(power->fMissions.empty());
    const int capital = power->GetCapitalProvince();
    ASSERT_GE(capital, 0);
    const size_t provinces = power->fProvinces.size();

    // The combat phase ends with the conqueror's army in the capital.
    gArmyMgr->fCombatOwner.fill(-1);
    gArmyMgr->fCombatOwner[size_t(capital)] = int16_t(kConqueror);
    gArmyMgr->UpdateProvinceOwners();
    EXPECT_EQ(gMapMgr->GetProvince(capital)->fOwner, kConqueror);
    EXPECT_EQ(power->fStatus, kStatusConqueredBase + kConqueror);
    EXPECT_EQ(power->fCity, nullptr);
    EXPECT_EQ(power->fInteriorMinister, nullptr);
    EXPECT_TRUE(power->fMissions.empty());
    for (uint8_t mark : power->fProvinceMarks) EXPECT_EQ(mark, 0);
    for (uint8_t mark : power->fZoneMarks) EXPECT_EQ(mark, 0);
    for (int c = 7; c <= 12; ++c) EXPECT_EQ(power->GetReservedSupply(c), 0);
    EXPECT_EQ(power->fProvinces.size(), provinces - 1);
    for (const TMilitaryUnit* unit : power->fUnits) EXPECT_EQ(unit->fMission, nullptr);
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != kConquered && gSimMgr->IsCountryActive(p)) EXPECT_TRUE(gDiplomacyMgr->AreAtWar(kConquered, p)) << p;

    AutoPlayResult after;
    game.RunTurns(8, after, AutoPlayOptions{});
    EXPECT_TRUE(after.fTurnsPlayed == 8 || after.fGameOver) << after.fTurnsPlayed;
    if (auto* still = dynamic_cast<TAutoGreatPower*>(gGreatPowers[kConquered])) {
        EXPECT_EQ(still->fCity, nullptr);
        EXPECT_TRUE(still->fMissions.empty());
    }
}

TEST_F(ComputerWarGameTest, AtDifficultyTwoTheGameRunsToItsEnd)
{
    const AutoPlayResult run = Play(2);
    ASSERT_TRUE(run.fOk) << run.fError;
    EXPECT_TRUE(run.fTurnsPlayed == kTurns || run.fGameOver) << run.fTurnsPlayed;
    const GameTotals& t = run.fTotals;
    ASSERT_GE(t.fDealsByTurn.size(), size_t(kTurns));
    for (int turn = 2; turn < kTurns; ++turn) EXPECT_GT(t.fDealsByTurn[size_t(turn)], 0) << "turn " << turn;
    EXPECT_EQ(run.fComputer.fProvincesWithoutOneDefence, 0);
}

} // namespace
