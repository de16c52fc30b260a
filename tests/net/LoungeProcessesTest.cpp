// A hosted game gathered and started across three processes on the loop-back: the host makes a random
// world and opens the lounge, two clients join, take their slots and make the host's world from its game
// information; the host's start reaches every machine, each takes its own power, and all three end with
// the same world, slots, policies and diplomacy after three synchronised phases. Every wait is bounded; a
// child that fails leaves with a code.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "net/NetBuilders.h"
#include "net/StateDigest.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Sha256.h"
#include "platform/McAppStream.h"
#include "support/ChildProcess.h"
#include "support/GameFixture.h"
#include "support/LoungeGathering.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/turn/SeedClock.h"
#include "worldgen/GameMapMaker.h"

namespace {

using namespace std::chrono_literals;
using namespace childprocess;

constexpr const char* kSeed = "Lounge";

// A synchronised phase as the turn engine runs it on each machine: the phase is opened, this machine's part
// is done, and the host's proceed ends it.
bool PlayPhase(int32_t phase, int32_t next)
{
    gMultiplayerMgr->SetPhase(phase, next);
    gMultiplayerMgr->FinishPhase();
    return PumpUntil([] { return gMultiplayerMgr->fPhaseCode == -1; }, 30s);
}

constexpr int32_t kPhases[][2] = {{kPhFinishMilitary, kPhEverybodyDoCity},
                                  {kPhEverybodyDoCity, kPhEverybodyDoCivilians},
                                  {kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy}};

// One machine's game: a small game whose turn engine does nothing on a step, a manager, the map maker.
struct Machine {
    gametest::TGame fGame;
    Machine()
    {
        InstallGameMapMaker(true);
        gSimMgr->fPhase = kPhMapEdit;
        gSimMgr->fCurrentPower = -1;
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gNetMgr->NetFillProtocolList(nullptr);
        // A newspaper of the game's own making: a client's world from the game information replaces the
        // game managers, and frees this one as the game frees its own.
        gNewsMgr = new TNewsMgr;
    }
    ~Machine()
    {
        TObject::Free(gNewsMgr);
        gNewsMgr = nullptr;
    }
};

// A client: joins, takes its slot, asks for the game information, waits for the start; its digest goes
// up the pipe.
int RunClient(int slot, int addressFd, int resultFd)
{
    Machine machine;
    if (const int code = JoinAndClaimSlot(slot, addressFd); code != 0) return code;
    for (int p = 0; p < kNumSlots; ++p)
        if (gSimMgr->fStartBlock.fPlayerKind[size_t(p)] != (p == slot ? kPlayerPerson : kPlayerRemote)) return 16;
    for (const auto& phase : kPhases)
        if (!PlayPhase(phase[0], phase[1])) return 17;
    WriteLine(resultFd, NetworkStateDigest());
    // Stays until the host closes the session.
    PumpUntil([] { return false; }, 1500ms);
    return 0;
}

TEST(LoungeProcesses, AHostedGameStartsAlikeOnThreeMachines)
{
    TwoClients clients;
    ASSERT_TRUE(StartTwoClients(clients, [](int i, int addressFd, int resultFd) {
        return RunClient(i + 1, addressFd, resultFd);
    }));
    const pid_t* children = clients.fPid;

    Machine machine;
    ASSERT_TRUE(HostAndStart(kSeed, clients.fAddressWriters)) << " children " << Reap(children[0], 100) << " "
                                                               << Reap(children[1], 100);
    EXPECT_EQ(gSimMgr->fCurrentPower, 0);
    const int16_t want[kNumSlots] = {kPlayerPerson,   kPlayerProxy,    kPlayerProxy,   kPlayerComputer,
                                     kPlayerComputer, kPlayerComputer, kPlayerComputer};
    for (int p = 0; p < kNumSlots; ++p) EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[size_t(p)], want[p]) << p;
    // A computer power's policy changes on the host; the end of the turn's tables carry it to the clients.
    const std::string before = NetworkStateDigest();
    ASSERT_NE(gGreatPowers[3], nullptr);
    gGreatPowers[3]->fTradePolicy[kFirstMinor] = 50;
    // So does the diplomacy: the military phase's delta carries a changed value.
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    ASSERT_FALSE(values.empty());
    values[values.size() / 2] = int16_t(values[values.size() / 2] + 7);
    gDiplomacyMgr->ScatterSyncValues(values);
    for (const auto& phase : kPhases) ASSERT_TRUE(PlayPhase(phase[0], phase[1])) << phase[0];
    const std::string own = NetworkStateDigest();
    EXPECT_NE(own, before);
    for (int i = 0; i < 2; ++i) {
        std::string theirs;
        PumpUntil([&] { return !(theirs = ReadLine(clients.fResult[i][0], 20)).empty(); }, 60s);
        EXPECT_EQ(theirs, own) << "client " << i + 1;
    }
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Reap(children[i], 60000), 0) << "client " << i + 1;
    gMultiplayerMgr->Free();
}

} // namespace
