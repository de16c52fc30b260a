// Another machine leaving, as a joining machine hears of it. The session tells it at once, beside the host's
// messages; the host's game acts on its own notice only when it comes to it, after what it sent meanwhile (a
// turn's 'sums' among it). So the seat is the host's to free: a joining machine keeps it until the host's
// word ('aced', then 'dehu' as the computer takes the power; the seat's record in the gathering), and reckons
// each turn's end with the seats the host reckoned it with. The host's own leaving is still the session's end
// here. The host and the machine that leaves are plain in-process sessions; this machine joins through the
// transport.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/NetBuilders.h"
#include "net/StateDigest.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "support/GameFixture.h"
#include "support/InProcessHost.h"
#include "support/Patience.h"
#include "world/countries/UGreatPower.h"

namespace {

class SeatDepartureTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    nettest::InProcessHost fHost;
    std::unique_ptr<os::Session> fBea;
    os::SessionPlayerId fBeaId = 0;
    std::vector<bool> fSessionOver; // each end of the session here: whether the game was running

    void SetUp() override
    {
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        NetHooks().fShowMessage = [](const std::string&) {};
        NetHooks().fShowListMessage = [](int32_t, int32_t) {};
        gMultiplayerMgr->fSessionOver = [this](bool running) { fSessionOver.push_back(running); };
        gSimMgr->fPhase = kPhMapEdit; // a proceed posts a step that does nothing
        gSimMgr->fTurn = 3;
    }
    void TearDown() override
    {
        NetHooks().fShowMessage = nullptr;
        NetHooks().fShowListMessage = nullptr;
        if (gNetMgr) gNetMgr->NetCloseSession();
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }

    // A host elsewhere (power 0) with a second joining player, Bea (power 2); this machine joins and plays
    // power 1. The players gather (kSessionInit) or the game runs (kSessionGoing).
    void JoinAsClient(uint32_t sessionState)
    {
        const int index = nettest::ListProvidersForInProcess();
        ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(fHost, "Elsewhere"));
        ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, fBea), os::kSessOk);
        os::SessionDesc desc;
        desc.application = kTalvorensiaApplicationGuid;
        std::vector<os::SessionDesc> found;
        ASSERT_EQ(fBea->EnumSessions(desc, "", 200, found), os::kSessOk);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(fBea->Join(found[0]), os::kSessOk);
        ASSERT_EQ(fBea->CreatePlayer("Bea", fBeaId), os::kSessOk);
        fBea->Flush(200);
        ASSERT_TRUE(gNetMgr->NetOpenProvider(index, 0, "game"));
        std::string name = "Guest";
        ASSERT_TRUE(gNetMgr->NetJoinSession(0, name, ""));
        for (int i = 0; i < 50; ++i) {
            fHost.fSession->Pump();
            gDirectPlay.fInterface->Pump();
        }
        ASSERT_EQ(gDirectPlay.fHostPlayerId, fHost.fHost);
        gSimMgr->fNetworkRole = kRoleClient;
        gSimMgr->fCurrentPower = 1;
        fGame.Power(1).fHuman = 1;
        fGame.Power(2).fHuman = 1;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {fHost.fHost, gDirectPlay.fOwnPlayerId, fBeaId, 0, 0, 0, 0};
        for (int s = 0; s < 3; ++s) mp.fSlotStatus[size_t(s)] = kSlotBusy;
        mp.fSessionState = sessionState;
        mp.SetPhase(kPhFinishMilitary, kPhEverybodyDoDiplomacy);
    }
    // Pumps the host's session and this machine's until done(); whether it came within the patience.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > testpatience::kPatience) return false;
            if (fHost.fSession) fHost.fSession->Pump();
            gMultiplayerMgr->DoIdle(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Bea's machine ends, and the host's session has told every machine (this one's notice is on its way,
    // ahead of anything the host sends from now on) and the host's own game: the host's game has not yet
    // acted on it.
    void BeaLeaves()
    {
        fBea.reset();
        bool told = false;
        const auto start = std::chrono::steady_clock::now();
        while (!told && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
            os::SessionPlayerId from = 0, to = 0;
            std::vector<uint8_t> bytes;
            fHost.fSession->Pump();
            if (fHost.fSession->Receive(from, to, bytes) == os::kSessOk) {
                told = from == 0 && bytes.size() >= 12 &&
                       os::LoadU32LE(bytes.data()) == os::kSessSysDestroyPlayer &&
                       os::LoadU32LE(bytes.data() + 8) == fBeaId;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_TRUE(told);
    }
    void HostSends(NetMessage m)
    {
        m.Stamp(0);
        ASSERT_EQ(fHost.fSession->Send(fHost.fHost, gDirectPlay.fOwnPlayerId, m.Bytes().data(), m.Length()),
                  os::kSessOk);
        fHost.fSession->Flush(500);
    }
    void HostSendsControl(const char (&kind)[5], int32_t value)
    {
        NetMessage m = MakeNetMessage(kMsgGameControl);
        m.Set(netf::kControlKind, os::MakeFourCC(kind));
        m.Set(netf::kControlValue, value);
        HostSends(std::move(m));
    }
};

// The turn's end as the fault played it: Bea's machine is killed just before the turn's last meeting closes;
// the host reckons its digest and sends its word before its game comes to its own notice, while this
// machine's notice comes ahead of that word. This machine's digest is the host's, and Bea's seat is freed
// only by the host's word that follows. (Before, this machine freed the seat on its notice: its digest held
// her seat as gone and her power's money, which the host's leaves out while a person plays it elsewhere, and
// the turn was counted out of step.)
TEST_F(SeatDepartureTest, TheNoticeAheadOfTheHostsSumsLeavesTheTurnInStep)
{
    ASSERT_NO_FATAL_FAILURE(JoinAsClient(kSessionGoing));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    // What the host reckons at the turn's end: Bea still holds her seat there.
    const uint32_t hostsWord = DigestWord(NetworkStateDigest());
    ASSERT_NO_FATAL_FAILURE(BeaLeaves());
    HostSendsControl("sums", int32_t(hostsWord));
    HostSends(MakeNetMessage(kMsgProceed));
    ASSERT_TRUE(PumpUntil([&mp] { return mp.fTurnsChecked == 1; }));
    EXPECT_EQ(mp.fTurnsOutOfStep, 0);
    EXPECT_EQ(mp.fFirstTurnOutOfStep, -1);
    EXPECT_EQ(mp.fPlayerIds[2], fBeaId);
    EXPECT_EQ(mp.fSlotStatus[2], kSlotBusy);

    // The host's game comes to its notice: it frees the seat and tells everybody, in order with the rest.
    HostSendsControl("aced", 2);
    ASSERT_TRUE(PumpUntil([this, &mp] { return mp.fPlayerIds[2] != fBeaId; }));
    EXPECT_EQ(mp.fPlayerIds[2], kPlayerGone);
    EXPECT_EQ(mp.fSlotStatus[2], kSlotAwol);
    HostSendsControl("dehu", 2);
    ASSERT_TRUE(PumpUntil([&mp] { return mp.fPlayerIds[2] == 0; }));
    EXPECT_EQ(mp.fSlotStatus[2], kSlotUnassigned);
    EXPECT_EQ(gGreatPowers[2]->fHuman, 0);
    // The others' seats and this machine's game are untouched; the session goes on.
    EXPECT_EQ(mp.fPlayerIds[0], fHost.fHost);
    EXPECT_EQ(mp.fPlayerIds[1], gDirectPlay.fOwnPlayerId);
    EXPECT_FALSE(mp.fOwnPowerHandedOver);
    EXPECT_TRUE(fSessionOver.empty());
    EXPECT_EQ(mp.fRefusedMessages, 0);
}

// The players gather: the seat is freed by the host's record of it, not by this machine's notice.
TEST_F(SeatDepartureTest, WhileThePlayersGatherTheSeatIsFreedByTheHostsRecord)
{
    ASSERT_NO_FATAL_FAILURE(JoinAsClient(kSessionInit));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    ASSERT_NO_FATAL_FAILURE(BeaLeaves());
    NetMessage status = MakeNetMessage(kMsgSlotStatus);
    for (int s = 0; s < kNumSlots; ++s)
        status.Set(netf::kSlotStatus, s == 2 ? kSlotAwol : kSlotUnchanged, size_t(s));
    // (A mark this machine can wait for: the notice came before it.)
    NetMessage mask = MakeNetMessage(kMsgPlayerMask);
    mask.Set(netf::kPlayerMask, 0b1000000);
    HostSends(std::move(mask));
    ASSERT_TRUE(PumpUntil([&mp] { return mp.fPlayerMask == 0b1000000u; }));
    EXPECT_EQ(mp.fPlayerIds[2], fBeaId);
    HostSends(std::move(status));
    NetMessage record = MakeNetMessage(kMsgSlotRecord);
    record.Set(netf::kSlotRecordSlot, 2);
    record.Set(netf::kSlotRecordPlayer, 0);
    HostSends(std::move(record));
    ASSERT_TRUE(PumpUntil([&mp] { return mp.fPlayerIds[2] == 0; }));
    EXPECT_EQ(mp.fSlotStatus[2], kSlotUnassigned);
    EXPECT_EQ(mp.fPlayerIds[1], gDirectPlay.fOwnPlayerId);
    EXPECT_EQ(mp.fRefusedMessages, 0);
}

// The host's leaving is no player's notice here but the session's end: a running game ends on this machine
// (it tries once to join again), a gathering goes back to the set-up, as before.
TEST_F(SeatDepartureTest, TheHostsLeavingStillEndsTheSessionHere)
{
    for (const uint32_t state : {kSessionGoing, kSessionInit}) {
        SCOPED_TRACE(state == kSessionGoing ? "the game runs" : "the players gather");
        fSessionOver.clear();
        ASSERT_NO_FATAL_FAILURE(JoinAsClient(state));
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        fHost.fSession.reset();
        ASSERT_TRUE(PumpUntil([this] { return !fSessionOver.empty(); }));
        EXPECT_EQ(fSessionOver, std::vector<bool>{state == kSessionGoing});
        EXPECT_EQ(mp.fSlotStatus[1], kSlotAwol);
        fBea.reset();
        gNetMgr->NetCloseSession();
    }
}

} // namespace
