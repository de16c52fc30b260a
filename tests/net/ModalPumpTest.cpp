// The pump and modal windows: while a modal window runs its own loop, messages that arrive change nothing
// in the game and the session's notices wait; the host's asks for a sign of life are still answered; once
// the window has closed every message is applied in arrival order. The host's watch for hung machines
// does not count the time its own player spent in a window. The other side is a plain in-process session.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/App.h"
#include "oslayer/Bytes.h"
#include "oslayer/WindowMessages.h"
#include "support/GameFixture.h"

namespace {

using namespace std::chrono_literals;

constexpr os::TargetId kWindowTarget = 0x7FFF6D01;

class ModalPumpTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    std::vector<std::string> fShown;
    std::unique_ptr<os::Session> fHost;
    std::unique_ptr<os::Session> fBea;
    os::SessionPlayerId fHostId = 0;
    os::SessionPlayerId fBeaId = 0;

    void SetUp() override
    {
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        NetHooks().fShowMessage = [this](const std::string& text) { fShown.push_back(text); };
        NetHooks().fShowListMessage = [](int32_t, int32_t) {};
        gDirectPlay.fListenAddress = "";
        gDirectPlay.fSearchAddresses = "";
        gNetProviders.clear();
        gNetMgr->NetFillProtocolList(nullptr);
        gSimMgr->fPhase = kPhMapEdit; // a proceed posts a step that does nothing
        gSimMgr->fTurn = 3;
    }
    void TearDown() override
    {
        os::SetMessageHandler(kWindowTarget, {});
        NetHooks().fShowMessage = nullptr;
        NetHooks().fShowListMessage = nullptr;
        if (gNetMgr) gNetMgr->NetCloseSession();
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }

    // A host elsewhere (power 0) with a second player, Bea (power 2); this machine joins and plays power 1.
    void JoinAsClient()
    {
        ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, fHost), os::kSessOk);
        os::SessionDesc desc;
        desc.application = kTalvorensiaApplicationGuid;
        desc.name = "Elsewhere";
        ASSERT_EQ(fHost->Create(desc), os::kSessOk);
        ASSERT_EQ(fHost->CreatePlayer("Host", fHostId), os::kSessOk);
        ASSERT_EQ(fHost->SetPlayerData(fHostId, 1), os::kSessOk);
        ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, fBea), os::kSessOk);
        std::vector<os::SessionDesc> found;
        ASSERT_EQ(fBea->EnumSessions(desc, "", 200, found), os::kSessOk);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(fBea->Join(found[0]), os::kSessOk);
        ASSERT_EQ(fBea->CreatePlayer("Bea", fBeaId), os::kSessOk);
        fBea->Flush(200);
        int index = -1;
        for (size_t i = 0; i < gNetProviders.size(); ++i)
            if (gNetProviders[i].fGuid == os::kSessProviderInProcess) index = int(i);
        ASSERT_TRUE(gNetMgr->NetOpenProvider(index, 0, "game"));
        std::string name = "Guest";
        ASSERT_TRUE(gNetMgr->NetJoinSession(0, name, ""));
        for (int i = 0; i < 50; ++i) {
            fHost->Pump();
            gDirectPlay.fInterface->Pump();
        }
        ASSERT_EQ(gDirectPlay.fHostPlayerId, fHostId);
        gSimMgr->fNetworkRole = kRoleClient;
        gSimMgr->fCurrentPower = 1;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {fHostId, gDirectPlay.fOwnPlayerId, fBeaId, 0, 0, 0, 0};
        for (int s = 0; s < 3; ++s) mp.fSlotStatus[size_t(s)] = kSlotBusy;
        mp.fSessionState = kSessionGoing;
        mp.fSaveFlag = 1; // a player gone does not end the game here
        mp.SetPhase(kPhEverybodyDoCity, kPhEverybodyDoCivilians);
        mp.fPlayerMask = 0b111;
    }
    void HostSends(NetMessage m)
    {
        m.Stamp(0);
        ASSERT_EQ(fHost->Send(fHostId, gDirectPlay.fOwnPlayerId, m.Bytes().data(), m.Length()), os::kSessOk);
        fHost->Flush(500);
    }
    // What the host received from this machine within a second (types in order).
    std::vector<uint32_t> HostReceives()
    {
        std::vector<uint32_t> types;
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < 1s) {
            uint32_t from = 0, to = 0;
            std::vector<uint8_t> bytes;
            fHost->Pump();
            if (fHost->Receive(from, to, bytes) == os::kSessOk && from != 0 && bytes.size() >= 4)
                types.push_back(os::LoadU32LE(bytes.data()));
            else
                std::this_thread::sleep_for(1ms);
        }
        return types;
    }
    // A modal window's loop of about ms milliseconds, its idle time the application's (the pump's); each
    // idle call reports what it sees.
    void ModalWindow(uint32_t ms, const std::function<void()>& eachIdle)
    {
        os::SetMessageHandler(kWindowTarget, [](const os::Message& m) {
            if (m.fMessage == os::WM_TIMER) os::EndModalLoop(1);
            return intptr_t(0);
        });
        os::SetTimer(kWindowTarget, 1, ms);
        os::RunModalLoop([&] {
            gMultiplayerMgr->DoIdle(0);
            fHost->Pump();
            eachIdle();
            return int32_t(5);
        });
        os::KillTimer(kWindowTarget, 1);
    }
};

TEST_F(ModalPumpTest, NothingIsAppliedUnderAModalWindowAndEverythingAfterItInOrder)
{
    JoinAsClient();
    // While the window is up: two masks, a sign-of-life ask and Bea's machine leaving.
    NetMessage first = MakeNetMessage(kMsgPlayerMask);
    first.Set(netf::kPlayerMask, 0b110);
    NetMessage second = MakeNetMessage(kMsgPlayerMask);
    second.Set(netf::kPlayerMask, 0b010);
    NetMessage ask = MakeNetMessage(kMsgKeepAlive);
    ask.Set(netf::kKeepAliveRequest, 1);
    ask.Set(netf::kKeepAliveSlot, 0);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    bool changed = false;
    bool sent = false;
    ModalWindow(400, [&] {
        if (!sent) {
            sent = true;
            HostSends(first);
            HostSends(ask);
            fBea.reset(); // Bea's machine leaves
            for (int i = 0; i < 50; ++i) fHost->Pump();
            HostSends(second);
        }
        changed = changed || mp.fPlayerMask != 0b111 || mp.fSlotStatus[2] != kSlotBusy;
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(mp.fPlayerMask, 0b111u);
    EXPECT_EQ(mp.fSlotStatus[2], kSlotBusy);
    // The two masks and the notice wait, in the order they came.
    ASSERT_EQ(mp.fDeferredMessages.size(), 3u);
    EXPECT_FALSE(mp.fDeferredMessages[0].notice);
    EXPECT_TRUE(mp.fDeferredMessages[1].notice);
    EXPECT_FALSE(mp.fDeferredMessages[2].notice);
    // The ask was answered at once, from inside the window's loop.
    EXPECT_EQ(HostReceives(), std::vector<uint32_t>{uint32_t(kMsgKeepAlive)});

    // The window has closed: the next idle applies the masks and acts on the notice, in arrival order. (On a
    // joining machine the notice of another's leaving frees no seat: the host's word does, in order with the
    // host's messages.)
    gMultiplayerMgr->DoIdle(0);
    EXPECT_TRUE(mp.fDeferredMessages.empty());
    EXPECT_EQ(mp.fSlotStatus[2], kSlotBusy);
    EXPECT_EQ(mp.fPlayerIds[2], fBeaId);
    EXPECT_EQ(mp.fPlayerMask, 0b010u);
}

TEST_F(ModalPumpTest, AMessageShownInABoxHoldsTheMessagesAfterItUntilTheBoxCloses)
{
    JoinAsClient();
    NetMessage text = MakeNetMessage(kMsgText);
    text.Set(netf::kTextRecipients, 0b10);
    text.Set(netf::kTextSenderSlot, 0);
    text.SetText(netf::kTextText, "Peace?");
    HostSends(text);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    // The box is a modal window; the host's mask arrives while it is up.
    bool changedUnderTheBox = false;
    NetHooks().fShowMessage = [&](const std::string& shown) {
        fShown.push_back(shown);
        NetMessage mask = MakeNetMessage(kMsgPlayerMask);
        mask.Set(netf::kPlayerMask, 0b010);
        HostSends(mask);
        ModalWindow(300, [&] { changedUnderTheBox = changedUnderTheBox || mp.fPlayerMask != 0b111; });
    };
    gMultiplayerMgr->DoIdle(0);
    EXPECT_EQ(fShown, std::vector<std::string>{"Peace?"});
    EXPECT_FALSE(changedUnderTheBox);
    // The same idle call went on with the mask once the box had closed.
    EXPECT_EQ(mp.fPlayerMask, 0b010u);
    EXPECT_TRUE(mp.fDeferredMessages.empty());
}

TEST_F(ModalPumpTest, TheHostsOwnTimeInAWindowDoesNotMakeAPeerHung)
{
    gSimMgr->fNetworkRole = kRoleHost;
    gSimMgr->fCurrentPower = 0;
    gDirectPlay.fOwnPlayerId = 100;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds = {100, 201, 0, 0, 0, 0, 0};
    mp.fSessionState = kSessionGoing;
    mp.SetPhase(kPhEverybodyDoCity, kPhEverybodyDoCivilians);
    mp.fPlayerMask = 0b10;
    // Client 201 was last heard from long ago, as though the host's player had sat in a window for long.
    mp.fLastHeard[1] = NetNowSeconds() - 10 * mp.fHungPeerSeconds;
    fHost.reset();
    os::SetMessageHandler(kWindowTarget, [](const os::Message& m) {
        if (m.fMessage == os::WM_TIMER) os::EndModalLoop(1);
        return intptr_t(0);
    });
    os::SetTimer(kWindowTarget, 1, 100);
    os::RunModalLoop([] {
        gMultiplayerMgr->DoIdle(0);
        return int32_t(5);
    });
    os::KillTimer(kWindowTarget, 1);
    EXPECT_EQ(mp.fPlayerIds[1], 201u);
    // After the window the watch starts afresh: the client has its full time to answer.
    gMultiplayerMgr->DoIdle(0);
    EXPECT_EQ(mp.fPlayerIds[1], 201u);
    EXPECT_GE(mp.fLastHeard[1], NetNowSeconds() - 1);
    // Without a window the silent client is handed over as before.
    mp.fLastHeard[1] = NetNowSeconds() - 10 * mp.fHungPeerSeconds;
    gMultiplayerMgr->DoIdle(0);
    EXPECT_EQ(mp.fPlayerIds[1], 0u);
}

} // namespace
