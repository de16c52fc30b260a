// Whole turns of a hosted game across three processes on the loop-back: the host and two clients each
// run the turn engine through every synchronised phase, the people at the three machines answered as
// absent players, the four computer powers played on the host. Every machine ends its last turn with the
// same shared state (the diplomacy, the policies, the slots and the turn; the world's tiles are not yet
// carried between machines while the game runs, so they are left out). Every wait is bounded; a child that fails leaves with a code.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "ai/TAutoGreatPower.h"
#include "net/NetBuilders.h"
#include "net/NetSenders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "support/ChildProcess.h"
#include "support/LoungeGathering.h"
#include "support/SharedDigest.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

using namespace std::chrono_literals;
using namespace childprocess;

constexpr const char* kSeed = "Evening Turns";
constexpr int32_t kTurns = 4;

// One machine as the game makes it before the lounge: the turn engine past its start menu, the world's
// managers made, the computer players installed, a multiplayer manager; the headless driver stands in
// for the message loop and the absent person.
struct TurnMachine {
    THeadlessGame fDriver;
    TurnMachine()
    {
        InstallGameMapMaker(true);
        InstallComputerPlayers();
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->SetDifficulty(2);
        gSkipOpeningMovie = 1;
        gSimMgr->Step(); // the start menu
        gSimMgr->CreateWorldManagers(true);
        gSimMgr->SetCurrentPower(-1);
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gNetMgr->NetFillProtocolList(nullptr);
        InstallNetSenders(); // as the application does when it starts
    }
    ~TurnMachine()
    {
        RemoveNetSenders();
        if (gMultiplayerMgr) gMultiplayerMgr->Free();
        FreeRunningGame();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
    // Runs the turns; the shared state's digest, or empty when the game stopped early. With a phase given
    // the process kills itself the first time it has run that phase, as a machine whose power goes off.
    std::string Play(int32_t dieAfter = -1)
    {
        AutoPlayResult result;
        AutoPlayOptions options;
        options.fAfterStep = [dieAfter](int32_t phase) {
            if (phase == dieAfter) raise(SIGKILL);
            return true;
        };
        fDriver.RunTurns(kTurns, result, options);
        if (result.fGameOver || result.fTurnsPlayed != kTurns) return {};
        return SharedDigest(false);
    }
};

int RunClient(int slot, int addressFd, int resultFd, int32_t dieAfter)
{
    TurnMachine machine;
    if (const int code = JoinAndClaimSlot(slot, addressFd); code != 0) return code;
    const std::string digest = machine.Play(dieAfter);
    if (digest.empty()) return 16;
    WriteLine(resultFd, digest);
    PumpUntil([] { return false; }, 1500ms);
    return 0;
}

// The host and two clients play the turns; with `dieAfter` the second client kills itself after that phase
// of the first turn. Returns through gtest's checks; every machine still playing ends with one digest.
void PlayThreeMachines(int32_t dieAfter)
{
    int address[2][2], result[2][2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(pipe(address[i]), 0);
        ASSERT_EQ(pipe(result[i]), 0);
    }
    pid_t children[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) _exit(RunClient(i + 1, address[i][0], result[i][1], i == 1 ? dieAfter : -1));
    }

    std::string own;
    {
        TurnMachine machine;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        const int addressFds[2] = {address[0][1], address[1][1]};
        ASSERT_TRUE(HostAndStart(kSeed, addressFds));
        ASSERT_EQ(gSimMgr->fCurrentPower, 0);
        own = machine.Play();
        ASSERT_FALSE(own.empty());
        if (dieAfter >= 0) {
            // The lost machine's power went to the computer, and its slot is free.
            EXPECT_EQ(mp.fPlayerIds[2], 0u);
            EXPECT_NE(dynamic_cast<TAutoGreatPower*>(gGreatPowers[2]), nullptr);
        }
        for (int i = 0; i < (dieAfter >= 0 ? 1 : 2); ++i) {
            std::string theirs;
            PumpUntil([&] { return !(theirs = ReadLine(result[i][0], 20)).empty(); }, 60s);
            EXPECT_EQ(theirs, own) << "client " << i + 1;
        }
    }
    EXPECT_EQ(Reap(children[0], 60000), 0) << "client 1";
    EXPECT_EQ(Reap(children[1], 60000), dieAfter >= 0 ? -1 : 0) << "client 2";
}

TEST(NetTurnsProcesses, ThreeMachinesPlayWholeTurnsToTheSameState)
{
    PlayThreeMachines(-1);
}

TEST(NetTurnsProcesses, AMachineLostInAPhaseGoesToTheComputerAndTheGameGoesOn)
{
    PlayThreeMachines(kPhEverybodyDoCity);
}

} // namespace
