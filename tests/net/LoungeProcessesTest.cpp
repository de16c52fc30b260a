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
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "support/ChildProcess.h"
#include "support/SharedDigest.h"
#include "oslayer/Sha256.h"
#include "platform/McAppStream.h"
#include "support/GameFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/turn/SeedClock.h"
#include "worldgen/GameMapMaker.h"

namespace {

using namespace std::chrono_literals;
using namespace childprocess;
using Clock = std::chrono::steady_clock;

constexpr const char* kSeed = "Lounge";

// Pumps the manager until done() or the time runs out.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        gMultiplayerMgr->PumpMessages();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A synchronised phase as the turn engine runs it on each machine: the phase is opened, this machine's part
// is done, and the host's proceed ends it.
bool PlayPhase(int32_t phase, int32_t next)
{
    gMultiplayerMgr->SetPhase(phase, next);
    gMultiplayerMgr->FinishPhase();
    return PumpUntil([] { return gMultiplayerMgr->fPhaseCode == -1; }, 10s);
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
    }
};

// A client: joins, takes its slot, asks for the game information, waits for the start; its digest goes
// up the pipe.
int RunClient(int slot, int addressFd, int resultFd)
{
    Machine machine;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const std::string address = ReadLine(addressFd, 10000);
    if (address.empty()) return 10;
    gDirectPlay.fSearchAddresses = address;
    mp.fPlayerName = mp.fConfirmedPlayerName = "Player" + std::to_string(slot);
    if (!mp.PickProtocol(ProviderIndex(os::kSessProviderTcp), 0) || !mp.JoinGame(0)) return 11;
    mp.OpenLounge(nullptr); // asks the host for the game information
    if (!PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionInit && gMapMgr->fMapMade; }, 15s))
        return 12;
    if (!SendClaimSlot(slot, mp.fPlayerName, mp.fConfirmedPlayerName)) return 13;
    if (!PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionGoing; }, 15s)) return 14;
    if (gSimMgr->fCurrentPower != slot) return 15;
    for (int p = 0; p < kNumSlots; ++p)
        if (gSimMgr->fStartBlock.fPlayerKind[size_t(p)] != (p == slot ? kPlayerPerson : kPlayerRemote)) return 16;
    for (const auto& phase : kPhases)
        if (!PlayPhase(phase[0], phase[1])) return 17;
    WriteLine(resultFd, SharedDigest());
    // Stays until the host closes the session.
    PumpUntil([] { return false; }, 1500ms);
    return 0;
}

TEST(LoungeProcesses, AHostedGameStartsAlikeOnThreeMachines)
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
        if (children[i] == 0) _exit(RunClient(i + 1, address[i][0], result[i][1]));
    }

    Machine machine;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    FixSeedClockForSeedText(kSeed);
    ASSERT_TRUE(gSimMgr->CreateRandomWorld(true, kSeed, false));
    gDirectPlay.fListenAddress = "127.0.0.1:0";
    mp.fGameName = "Evening";
    mp.fPlayerName = mp.fConfirmedPlayerName = "Host";
    ASSERT_TRUE(mp.PickProtocol(ProviderIndex(os::kSessProviderTcp), 0));
    ASSERT_TRUE(mp.HostGame());
    mp.BeginGathering();
    ASSERT_TRUE(SendClaimSlot(0, mp.fPlayerName, mp.fConfirmedPlayerName));
    for (int i = 0; i < 2; ++i) WriteLine(address[i][1], gDirectPlay.fSessionDesc.address);
    ASSERT_TRUE(PumpUntil(
        [] {
            const auto& ids = gMultiplayerMgr->fPlayerIds;
            return ids[0] != 0 && ids[1] != 0 && ids[2] != 0;
        },
        20s))
        << mp.fPlayerIds[0] << " " << mp.fPlayerIds[1] << " " << mp.fPlayerIds[2] << " refused "
        << mp.fRefusedMessages << " children " << Reap(children[0], 100) << " " << Reap(children[1], 100);
    ASSERT_TRUE(mp.StartFromLounge());
    ASSERT_TRUE(PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionGoing; }, 5s));
    EXPECT_EQ(gSimMgr->fCurrentPower, 0);
    const int16_t want[kNumSlots] = {kPlayerPerson,   kPlayerProxy,    kPlayerProxy,   kPlayerComputer,
                                     kPlayerComputer, kPlayerComputer, kPlayerComputer};
    for (int p = 0; p < kNumSlots; ++p) EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[size_t(p)], want[p]) << p;
    // A computer power's policy changes on the host; the end of the turn's tables carry it to the clients.
    const std::string before = SharedDigest();
    ASSERT_NE(gGreatPowers[3], nullptr);
    gGreatPowers[3]->fTradePolicy[kFirstMinor] = 50;
    // So does the diplomacy: the military phase's delta carries a changed value.
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    ASSERT_FALSE(values.empty());
    values[values.size() / 2] = int16_t(values[values.size() / 2] + 7);
    gDiplomacyMgr->ScatterSyncValues(values);
    for (const auto& phase : kPhases) ASSERT_TRUE(PlayPhase(phase[0], phase[1])) << phase[0];
    const std::string own = SharedDigest();
    EXPECT_NE(own, before);
    for (int i = 0; i < 2; ++i) {
        std::string theirs;
        PumpUntil([&] { return !(theirs = ReadLine(result[i][0], 20)).empty(); }, 20s);
        EXPECT_EQ(theirs, own) << "client " << i + 1;
    }
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Reap(children[i], 10000), 0) << "client " << i + 1;
    gMultiplayerMgr->Free();
}

} // namespace
