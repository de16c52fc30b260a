// The lounge's gathering as the three-process tests run it: the host opens a session on the loop-back and
// takes slot 0, each client joins, makes the host's world from the game information and takes its slot,
// and the host's start reaches every machine. Every wait is bounded.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "support/ChildProcess.h"
#include "world/map/UMap.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

namespace childprocess {

// Pumps the manager until done() or the time runs out.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < limit) {
        gMultiplayerMgr->PumpMessages();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A client: joins the session whose address comes through the pipe, takes its slot and waits for the
// start. 0, or the code of the step that failed (10-15).
inline int JoinAndClaimSlot(int slot, int addressFd)
{
    using namespace std::chrono_literals;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const std::string address = ReadLine(addressFd, 60000);
    if (address.empty()) return 10;
    gDirectPlay.fSearchAddresses = address;
    mp.fPlayerName = mp.fConfirmedPlayerName = "Player" + std::to_string(slot);
    if (!mp.PickProtocol(ProviderIndex(os::kSessProviderTcp), 0) || !mp.JoinGame(0)) return 11;
    mp.OpenLounge(nullptr); // asks the host for the game information
    if (!PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionInit && gMapMgr && gMapMgr->fMapMade; },
                   60s))
        return 12;
    if (!SendClaimSlot(slot, mp.fPlayerName, mp.fConfirmedPlayerName)) return 13;
    if (!PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionGoing; }, 60s)) return 14;
    if (gSimMgr->fCurrentPower != slot) return 15;
    return 0;
}

// The host: makes the seed text's world, opens the session, takes slot 0, hands the address to the two
// clients' pipes, waits for their slots and starts the game.
inline testing::AssertionResult HostAndStart(const char* seed, const int (&addressFds)[2])
{
    using namespace std::chrono_literals;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    FixSeedClockForSeedText(seed);
    if (!gSimMgr->CreateRandomWorld(true, seed, false)) return testing::AssertionFailure() << "no world";
    gDirectPlay.fListenAddress = "127.0.0.1:0";
    mp.fGameName = "Evening";
    mp.fPlayerName = mp.fConfirmedPlayerName = "Host";
    if (!mp.PickProtocol(ProviderIndex(os::kSessProviderTcp), 0) || !mp.HostGame())
        return testing::AssertionFailure() << "no session";
    mp.BeginGathering();
    if (!SendClaimSlot(0, mp.fPlayerName, mp.fConfirmedPlayerName))
        return testing::AssertionFailure() << "no slot claim";
    for (int fd : addressFds) WriteLine(fd, gDirectPlay.fSessionDesc.address);
    if (!PumpUntil(
            [] {
                const auto& ids = gMultiplayerMgr->fPlayerIds;
                return ids[0] != 0 && ids[1] != 0 && ids[2] != 0;
            },
            60s))
        return testing::AssertionFailure() << "slots " << mp.fPlayerIds[0] << " " << mp.fPlayerIds[1] << " "
                                           << mp.fPlayerIds[2] << " refused " << mp.fRefusedMessages;
    if (!mp.StartFromLounge() || !PumpUntil([] { return gMultiplayerMgr->fSessionState == kSessionGoing; }, 30s))
        return testing::AssertionFailure() << "no start";
    return testing::AssertionSuccess();
}

} // namespace childprocess
