// Two processes on the loop-back, one hosting and one joining through the transport over TCP: a thousand
// mixed messages each way arrive whole and in order, local copies follow the sending rules, and killing
// either process gives the other its notice. Ports are chosen free; every wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "net/NetBuilders.h"
#include "net/TNetMgr.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "oslayer/Bytes.h"

namespace {

using namespace std::chrono_literals;
using namespace childprocess;
using Clock = std::chrono::steady_clock;

constexpr int kMessages = 1000;

// The i-th message a side sends, made the same on both sides from the side and the number: a type from
// the game's layouts, its payload filled with bytes of a generator seeded by them.
std::vector<uint8_t> MixedMessage(int side, int i)
{
    std::mt19937 gen(uint32_t(side * 100003 + i));
    const auto layouts = AllNetMsgLayouts();
    const NetMsgLayout& layout = layouts[gen() % layouts.size()];
    const size_t content = layout.variable ? gen() % 3000 : 0;
    NetMessage m(layout, content);
    for (size_t b = 16; b < m.Bytes().size(); ++b) m.Bytes()[b] = uint8_t(gen());
    os::StoreU32LE(m.Bytes().data() + 16, i); // the number, so that order shows
    return m.Bytes();
}

// How side's i-th message is sent: the host sends every fiftieth to itself (local only), the rest go
// to everybody or to the other machine's player alternately; some ask for a local copy.
enum class Dest { kEverybody, kPeer, kSelf };
Dest DestOf(int side, int i)
{
    if (side == 0 && i % 50 == 49) return Dest::kSelf;
    return i % 2 == 0 ? Dest::kEverybody : Dest::kPeer;
}
bool AsksLocalCopy(int i) { return i % 10 == 3; }
bool CopiedLocally(int side, int i) { return AsksLocalCopy(i) || DestOf(side, i) == Dest::kSelf; }

struct Tally {
    std::vector<int> remote, local; // the numbers expected, in order
    size_t remoteAt = 0, localAt = 0;
    bool wrong = false;
    std::string why;
    bool Done() const { return remoteAt == remote.size() && localAt == local.size(); }
};

Tally MakeTally(int ownSide)
{
    Tally t;
    for (int i = 0; i < kMessages; ++i) {
        if (DestOf(1 - ownSide, i) != Dest::kSelf) t.remote.push_back(i);
        if (CopiedLocally(ownSide, i)) t.local.push_back(i);
    }
    return t;
}

void Take(Tally& t, const NetMessage& m, int ownSide, uint32_t ownId)
{
    const bool mine = m.From() == ownId;
    std::vector<int>& list = mine ? t.local : t.remote;
    size_t& at = mine ? t.localAt : t.remoteAt;
    if (t.wrong) return;
    if (at >= list.size()) {
        t.wrong = true;
        t.why = std::string("an extra ") + (mine ? "local copy" : "message");
        return;
    }
    const int n = list[at++];
    const std::vector<uint8_t> want = MixedMessage(mine ? ownSide : 1 - ownSide, n);
    if (m.Bytes().size() != want.size() || !std::equal(want.begin() + 16, want.end(), m.Bytes().begin() + 16)) {
        t.wrong = true;
        t.why = "message " + std::to_string(n) + (mine ? " (local copy)" : "") + " arrived as number " +
                std::to_string(m.U32At(16));
    }
}

// Drains what waits now.
void Drain(TNetMgr& mgr, Tally& t, int ownSide)
{
    while (std::optional<NetMessage> m = mgr.NetReceive()) Take(t, *m, ownSide, mgr.NetGetOwnPlayerId());
}

bool Host(TNetMgr& mgr)
{
    gDirectPlay.fListenAddress = "127.0.0.1:0";
    mgr.NetFillProtocolList(nullptr);
    return mgr.NetOpenProvider(ProviderIndex(os::kSessProviderTcp), 0, "Two") && mgr.NetHostSession("Two", "Host", "");
}

bool Join(TNetMgr& mgr, const std::string& address)
{
    gDirectPlay.fSearchAddresses = address;
    mgr.NetFillProtocolList(nullptr);
    std::string name = "Guest";
    return mgr.NetOpenProvider(ProviderIndex(os::kSessProviderTcp), 0, "Two") && mgr.NetJoinSession(0, name, "");
}

bool WaitForRemotePlayer(TNetMgr& mgr, int seconds)
{
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        while (mgr.NetReceive()) {
        }
        std::vector<os::SessionPlayer> players;
        if (gDirectPlay.fInterface && gDirectPlay.fInterface->EnumPlayers(true, players) == os::kSessOk &&
            !players.empty())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The joiner waits for the host's word to start.
bool WaitForGo(TNetMgr& mgr)
{
    const auto start = Clock::now();
    while (Clock::now() - start < 10s) {
        if (std::optional<NetMessage> m = mgr.NetReceive(); m && m->Type() == kMsgProceed) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

uint32_t RemotePlayerId()
{
    std::vector<os::SessionPlayer> players;
    if (!gDirectPlay.fInterface || gDirectPlay.fInterface->EnumPlayers(true, players) != os::kSessOk ||
        players.empty())
        return 0;
    return players[0].id;
}

// Sends side's thousand messages while taking what comes, then waits for the rest; true when all arrived
// whole and in order, the local copies included.
bool Exchange(TNetMgr& mgr, int ownSide, std::string& why)
{
    Tally t = MakeTally(ownSide);
    const uint32_t peer = ownSide == 1 ? kNetToHost : RemotePlayerId();
    for (int i = 0; i < kMessages; ++i) {
        NetMessage m(MixedMessage(ownSide, i));
        switch (DestOf(ownSide, i)) {
        case Dest::kEverybody: m.SetTo(kNetToAll); break;
        case Dest::kPeer: m.SetTo(peer); break;
        case Dest::kSelf: m.SetTo(kNetToHost); break;
        }
        if (!mgr.NetSend(m, AsksLocalCopy(i))) {
            why = "send " + std::to_string(i) + " failed";
            return false;
        }
        Drain(mgr, t, ownSide);
    }
    const auto start = Clock::now();
    while (!t.Done() && !t.wrong && Clock::now() - start < 20s) {
        Drain(mgr, t, ownSide);
        std::this_thread::sleep_for(1ms);
    }
    if (t.wrong) why = t.why;
    else if (!t.Done())
        why = std::to_string(t.remoteAt) + " messages and " + std::to_string(t.localAt) + " local copies arrived";
    return !t.wrong && t.Done();
}

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        gNetMgr = &fMgr;
        NetHooks() = {};
        NetHooks().fShowMessage = [](const std::string&) {};
        NetHooks().fShowListMessage = [this](int l, int i) { fLists.push_back({l, i}); };
        NetHooks().fDropPlayer = [this](uint32_t id) { fDropped.push_back(id); };
        NetHooks().fSessionLost = [this] { ++fLost; };
        gNetProviders.clear();
        ASSERT_EQ(pipe(fPipe), 0);
    }
    void TearDown() override
    {
        fMgr.NetCloseSession();
        close(fPipe[0]);
        close(fPipe[1]);
        NetHooks() = {};
        gNetMgr = nullptr;
    }

    TNetMgr fMgr;
    int fPipe[2] = {-1, -1};
    std::vector<std::pair<int, int>> fLists;
    std::vector<uint32_t> fDropped;
    int fLost = 0;
};

TEST_F(TwoProcesses, AThousandMixedMessagesEachWayArriveWholeAndInOrder)
{
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The joining process.
        const std::string address = ReadLine(fPipe[0], 10000);
        std::string why;
        int code = 10;
        if (!address.empty() && Join(fMgr, address)) code = WaitForGo(fMgr) && Exchange(fMgr, 1, why) ? 0 : 11;
        if (code == 0) {
            gDirectPlay.fInterface->Flush(5000);
            WriteLine(done[1], "done");
            // Stays until the host ends the session, so that nothing of ours is cut off.
            const auto start = Clock::now();
            while (fLost == 0 && Clock::now() - start < testpatience::kPatience) {
                while (fMgr.NetReceive()) {
                }
                std::this_thread::sleep_for(2ms);
            }
        }
        childexit::ExitChild(code);
    }
    ASSERT_TRUE(Host(fMgr));
    WriteLine(fPipe[1], gDirectPlay.fSessionDesc.address);
    ASSERT_TRUE(WaitForRemotePlayer(fMgr, 10));
    // The joiner starts only now, so that nothing of its exchange is taken while the host waits.
    NetMessage go = MakeNetMessage(kMsgProceed);
    go.SetTo(kNetToAll);
    ASSERT_TRUE(fMgr.NetSend(go, false));
    std::string why;
    EXPECT_TRUE(Exchange(fMgr, 0, why)) << why;
    gDirectPlay.fInterface->Flush(5000);
    // The joiner says when it has everything (then it waits for the end of the session and leaves with 0);
    // the host keeps its side moving meanwhile, however long a loaded machine takes.
    bool joinerDone = false;
    const auto start = Clock::now();
    while (!joinerDone && Clock::now() - start < testpatience::kPatience) {
        while (fMgr.NetReceive()) {
        }
        pollfd p{done[0], POLLIN, 0};
        joinerDone = poll(&p, 1, 2) > 0;
    }
    close(done[0]);
    close(done[1]);
    EXPECT_TRUE(joinerDone);
    fMgr.NetCloseSession();
    EXPECT_EQ(Reap(child, 20000), 0);
}

TEST_F(TwoProcesses, KillingTheJoinerDropsItsPlayer)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string address = ReadLine(fPipe[0], 10000);
        if (address.empty() || !Join(fMgr, address)) childexit::ExitChild(10);
        const auto start = Clock::now();
        while (Clock::now() - start < 30s) {
            while (fMgr.NetReceive()) {
            }
            std::this_thread::sleep_for(2ms);
        }
        childexit::ExitChild(0);
    }
    ASSERT_TRUE(Host(fMgr));
    WriteLine(fPipe[1], gDirectPlay.fSessionDesc.address);
    ASSERT_TRUE(WaitForRemotePlayer(fMgr, 10));
    std::vector<os::SessionPlayer> players;
    ASSERT_EQ(gDirectPlay.fInterface->EnumPlayers(true, players), os::kSessOk);
    ASSERT_EQ(players.size(), 1u);
    kill(child, SIGKILL);
    const auto start = Clock::now();
    while (fDropped.empty() && Clock::now() - start < 5s) {
        fMgr.NetReceive();
        std::this_thread::sleep_for(2ms);
    }
    Reap(child, 2000);
    ASSERT_EQ(fDropped.size(), 1u);
    EXPECT_EQ(fDropped[0], players[0].id);
    EXPECT_EQ(fLost, 0);
}

TEST_F(TwoProcesses, KillingTheHostLosesTheSession)
{
    int back[2];
    ASSERT_EQ(pipe(back), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!Host(fMgr)) childexit::ExitChild(10);
        WriteLine(back[1], gDirectPlay.fSessionDesc.address);
        const auto start = Clock::now();
        while (Clock::now() - start < 30s) {
            while (fMgr.NetReceive()) {
            }
            std::this_thread::sleep_for(2ms);
        }
        childexit::ExitChild(0);
    }
    const std::string address = ReadLine(back[0], 10000);
    close(back[0]);
    close(back[1]);
    ASSERT_FALSE(address.empty());
    ASSERT_TRUE(Join(fMgr, address));
    kill(child, SIGKILL);
    const auto start = Clock::now();
    while (fLost == 0 && Clock::now() - start < 5s) {
        fMgr.NetReceive();
        std::this_thread::sleep_for(2ms);
    }
    Reap(child, 2000);
    EXPECT_EQ(fLost, 1);
    ASSERT_FALSE(fLists.empty());
    EXPECT_EQ(fLists[0], std::make_pair(10073, 6));
}

} // namespace
