// The transport over an in-process session: local copies and their order, the ids a received message
// carries, the host found by its mark and the session's word, the notices of a player gone and a session
// lost, the error texts and the keep-alive check. The other side is a plain session of the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ai/TAutoGreatPower.h"
#include "net/NetBuilders.h"
#include "net/NetSenders.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "tests/support/Patience.h"
#include "tests/support/InProcessHost.h"
#include "world/turn/TSimMgr.h"

namespace {

using namespace std::chrono_literals;

struct Shown {
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> lists;
    std::vector<uint32_t> dropped;
    int lost = 0;
};

class Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        gNetMgr = &fMgr;
        NetHooks() = {};
        NetHooks().fShowMessage = [this](const std::string& t) { fShown.texts.push_back(t); };
        NetHooks().fShowListMessage = [this](int l, int i) { fShown.lists.push_back({l, i}); };
        NetHooks().fDropPlayer = [this](uint32_t id) { fShown.dropped.push_back(id); };
        NetHooks().fSessionLost = [this] { ++fShown.lost; };
        NetHooks().fCurrentPower = [] { return 2; };
        gDirectPlay.fListenAddress = "";
        gDirectPlay.fSearchAddresses = "";
        gNetProviders.clear();
        fMgr.NetFillProtocolList(nullptr);
    }
    void TearDown() override
    {
        fMgr.NetCloseSession();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        NetHooks() = {};
        NetBuilderContext() = {};
        gNetMgr = nullptr;
    }
    int InProcessIndex() const
    {
        for (size_t i = 0; i < gNetProviders.size(); ++i)
            if (gNetProviders[i].fGuid == os::kSessProviderInProcess) return int(i);
        return -1;
    }
    // A plain session hosting; the transport joins it.
    void HostElsewhere(const std::string& password = "")
    {
        nettest::InProcessHost host;
        ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(host, "Elsewhere", password));
        fOther = std::move(host.fSession);
        fOtherId = host.fHost;
    }
    bool JoinFromHere(const std::string& password = "")
    {
        if (!fMgr.NetOpenProvider(InProcessIndex(), 0, "game")) return false;
        std::string name = "Guest";
        if (!fMgr.NetJoinSession(0, name, password.c_str())) return false;
        // Until the host has taken the new player, nothing sent to everybody reaches it.
        for (int i = 0; i < 50; ++i) {
            if (fOther) fOther->Pump();
            if (gDirectPlay.fInterface) gDirectPlay.fInterface->Pump();
        }
        return true;
    }
    // Pumps the other side and takes the transport's next message, waiting at most `within` (a test that
    // expects nothing waits a short while; one that expects a message waits the tests' patience).
    std::optional<NetMessage> Receive(std::chrono::milliseconds within = testpatience::kPatience)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < within) {
            if (fOther) fOther->Pump();
            if (std::optional<NetMessage> m = fMgr.NetReceive()) return m;
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> OtherReceives(uint32_t* from = nullptr)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < testpatience::kPatience) {
            uint32_t f = 0, t = 0;
            std::vector<uint8_t> bytes;
            fOther->Pump();
            if (fOther->Receive(f, t, bytes) == os::kSessOk && f != 0) {
                if (from) *from = f;
                return bytes;
            }
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

    TNetMgr fMgr;
    Shown fShown;
    std::unique_ptr<os::Session> fOther;
    os::SessionPlayerId fOtherId = 0;
};

TEST_F(Transport, OnTheHostAMessageToTheHostStaysLocal)
{
    ASSERT_GE(InProcessIndex(), 0);
    ASSERT_TRUE(fMgr.NetOpenProvider(InProcessIndex(), 0, "Spring Game"));
    ASSERT_TRUE(fMgr.NetHostSession("Spring Game", "Host", ""));
    EXPECT_EQ(gDirectPlay.fHostPlayerId, fMgr.NetGetOwnPlayerId());
    NetMessage m = MakeNetMessage(kMsgGameControl);
    m.Set(netf::kControlKind, os::MakeFourCC("repo"));
    m.SetTo(kNetToHost);
    ASSERT_TRUE(fMgr.NetSend(m, false));
    std::optional<NetMessage> back = fMgr.NetReceive();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->From(), fMgr.NetGetOwnPlayerId());
    EXPECT_EQ(back->To(), kNetToHost);
    EXPECT_EQ(uint32_t(back->Get(netf::kControlKind)), os::MakeFourCC("repo"));
    EXPECT_FALSE(fMgr.NetReceive());
}

TEST_F(Transport, LocalCopiesComeFirstInOrderAndOthersGetTheMessage)
{
    HostElsewhere();
    ASSERT_TRUE(JoinFromHere());
    EXPECT_EQ(gDirectPlay.fHostPlayerId, fOtherId);
    // A message of the host's waits before the client's own copies are made.
    NetMessage fromHost = MakeNetMessage(kMsgProvinceOwner);
    fromHost.Set(netf::kOwnerProvince, 77);
    fromHost.SetFrom(0xDEAD); // whatever the sender wrote there
    fromHost.SetTo(0xBEEF);
    ASSERT_EQ(fOther->Send(fOtherId, 0, fromHost.Bytes().data(), fromHost.Bytes().size()), os::kSessOk);
    fOther->Flush(500);

    NetMessage a = MakeNetMessage(kMsgNewsEvent);
    a.Set(netf::kNewsEventKind, 1);
    a.SetTo(kNetToAll);
    NetMessage b = MakeNetMessage(kMsgNewsEvent);
    b.Set(netf::kNewsEventKind, 2);
    b.SetTo(kNetToAll);
    ASSERT_TRUE(fMgr.NetSend(a, true));
    ASSERT_TRUE(fMgr.NetSend(b, true));
    std::optional<NetMessage> first = Receive(), second = Receive(), third = Receive();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->Get(netf::kNewsEventKind), 1);
    EXPECT_EQ(first->To(), kNetToAll); // the sender's copy keeps to = 0
    EXPECT_EQ(second->Get(netf::kNewsEventKind), 2);
    // The host's message comes with the ids the session reports, not those written in it.
    EXPECT_EQ(third->Get(netf::kOwnerProvince), 77);
    EXPECT_EQ(third->From(), fOtherId);
    EXPECT_EQ(third->To(), 0u);
    // The host got both, each once.
    uint32_t from = 0;
    std::optional<std::vector<uint8_t>> got = OtherReceives(&from);
    ASSERT_TRUE(got);
    EXPECT_EQ(from, fMgr.NetGetOwnPlayerId());
    EXPECT_EQ(os::LoadU16LE(got->data() + 24), 1);
    got = OtherReceives();
    ASSERT_TRUE(got);
    EXPECT_EQ(os::LoadU16LE(got->data() + 24), 2);
}

TEST_F(Transport, TheWorldsSendHooksReachTheOtherMachinesOfANetworkGame)
{
    HostElsewhere();
    ASSERT_TRUE(JoinFromHere());
    TSimMgr sim;
    TDiplomacyMgr diplomacy;
    TTradeMgr trade;
    gSimMgr = &sim;
    gDiplomacyMgr = &diplomacy;
    gTradeMgr = &trade;
    sim.fNetworkRole = 1;
    diplomacy.fWinner = 3;
    diplomacy.fProvinceVote[5] = 2;
    InstallNetSenders();
    gSendDiplomacyTables();
    gSendCountryEvent(10, 3, 1);
    gSendTradeManagerState();
    std::optional<std::vector<uint8_t>> tables = OtherReceives(), event = OtherReceives(), market = OtherReceives();
    // A province changing hands on the host, a story the world posts and a computer power's game over: the
    // other machines are told.
    TMapMgr map;
    map.Reset();
    TNewsMgr news;
    gMapMgr = &map;
    gNewsMgr = &news;
    map.SetProvinceOwner(5, 3);
    news.PostStory(2, 9);
    std::optional<std::vector<uint8_t>> owner = OtherReceives(), story = OtherReceives();
    // A computer power's game over is told to every other machine.
    auto* beaten = new TAutoGreatPower;
    beaten->fID = 3;
    beaten->ShowGameOver();
    TObject::Free(beaten);
    std::optional<std::vector<uint8_t>> over = OtherReceives();
    gMapMgr = nullptr;
    gNewsMgr = nullptr;
    RemoveNetSenders();
    gSimMgr = nullptr;
    gDiplomacyMgr = nullptr;
    gTradeMgr = nullptr;
    ASSERT_TRUE(owner && story && over);
    const NetMessage g(*over);
    EXPECT_EQ(g.Type(), uint32_t(kMsgGameControl));
    EXPECT_EQ(uint32_t(g.Get(netf::kControlKind)), os::MakeFourCC("lost"));
    EXPECT_EQ(g.Get(netf::kControlValue), 3);
    const NetMessage o(*owner), n(*story);
    EXPECT_EQ(o.Type(), uint32_t(kMsgProvinceOwner));
    EXPECT_EQ(o.Get(netf::kOwnerProvince), 5);
    EXPECT_EQ(o.Get(netf::kOwnerCountry), 3);
    EXPECT_EQ(n.Type(), uint32_t(kMsgNewsEvent17));
    EXPECT_EQ(n.Get(netf::kNews17A), 2);
    EXPECT_EQ(n.Get(netf::kNews17B), 9);
    ASSERT_TRUE(tables && event && market);
    const NetMessage t(*tables), e(*event), k(*market);
    EXPECT_EQ(t.Type(), uint32_t(kMsgDiplomacyTables));
    EXPECT_EQ(t.Get(netf::kDipWinner), 3);
    EXPECT_EQ(t.Get(netf::kDipBytes, 5), 2);
    EXPECT_EQ(e.Type(), uint32_t(kMsgCountryEvent));
    EXPECT_EQ(e.Get(netf::kEventCountry), 10);
    EXPECT_EQ(e.Get(netf::kEventA), 3);
    EXPECT_EQ(e.Get(netf::kEventB), 1);
    EXPECT_EQ(k.Type(), uint32_t(kMsgTradeMgrStream));
    EXPECT_GT(k.Bytes().size(), kStreamMsgHeaderBytes);
}

TEST_F(Transport, ABlockThatIsNoGameMessageIsDroppedAndTheNextTaken)
{
    HostElsewhere();
    ASSERT_TRUE(JoinFromHere());
    std::vector<uint8_t> junk(40, 0xAB);
    os::StoreU32LE(junk.data(), 3);
    os::StoreU32LE(junk.data() + 12, 40); // a proceed is 24 bytes
    ASSERT_EQ(fOther->Send(fOtherId, 0, junk.data(), junk.size()), os::kSessOk);
    NetMessage good = MakeNetMessage(kMsgProceed);
    ASSERT_EQ(fOther->Send(fOtherId, 0, good.Bytes().data(), good.Bytes().size()), os::kSessOk);
    std::optional<NetMessage> m = Receive();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Type(), uint32_t(kMsgProceed));
    EXPECT_EQ(fMgr.DroppedMessages(), 1);
    EXPECT_TRUE(fShown.texts.empty());
}

TEST_F(Transport, APlayerPosingAsHostIsNotTakenForIt)
{
    HostElsewhere();
    // A joined player who marks itself as the host before the transport joins.
    std::unique_ptr<os::Session> poser;
    ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, poser), os::kSessOk);
    os::SessionDesc desc;
    desc.application = kTalvorensiaApplicationGuid;
    std::vector<os::SessionDesc> found;
    ASSERT_EQ(poser->EnumSessions(desc, "", 200, found), os::kSessOk);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(poser->Join(found[0]), os::kSessOk);
    os::SessionPlayerId poserId = 0;
    ASSERT_EQ(poser->CreatePlayer("Poser", poserId), os::kSessOk);
    ASSERT_EQ(poser->SetPlayerData(poserId, 1), os::kSessOk);
    for (int i = 0; i < 20; ++i) {
        fOther->Pump();
        poser->Pump();
    }
    ASSERT_TRUE(JoinFromHere());
    EXPECT_EQ(gDirectPlay.fHostPlayerId, fOtherId);
}

TEST_F(Transport, ThePasswordIsNeededAndAWrongOneFailsQuietly)
{
    HostElsewhere("swordfish");
    EXPECT_FALSE(JoinFromHere("trout"));
    EXPECT_TRUE(fShown.texts.empty()); // a failed join shows no error box
    EXPECT_TRUE(JoinFromHere("swordfish"));
}

// With two games open, the join dialog lists each once and the game it picks is the one joined.
TEST_F(Transport, TheJoinDialogListsEachGameOnceAndJoinsTheOnePicked)
{
    HostElsewhere();
    nettest::InProcessHost yonderGame;
    ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(yonderGame, "Yonder"));
    const os::SessionPlayerId yonderHost = yonderGame.fHost;
    std::vector<std::string> listed;
    NetHooks().fPickSession = [&listed](const std::vector<NetGuidEntry>& sessions, std::string&) {
        int picked = -1;
        for (size_t i = 0; i < sessions.size(); ++i) {
            listed.push_back(sessions[i].fName);
            if (sessions[i].fName == "Yonder") picked = int(i);
        }
        return picked;
    };
    ASSERT_TRUE(JoinFromHere());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Elsewhere", "Yonder"}));
    EXPECT_EQ(gDirectPlay.fHostPlayerId, yonderHost);
    fMgr.NetCloseSession();
}

TEST_F(Transport, NoSessionFoundSaysSo)
{
    EXPECT_FALSE(JoinFromHere());
    ASSERT_EQ(fShown.texts.size(), 1u);
    EXPECT_EQ(fShown.texts[0], "No games found to join.");
}

TEST_F(Transport, APlayerGoneAndASessionLostReachTheMultiplayerManager)
{
    HostElsewhere();
    ASSERT_TRUE(JoinFromHere());
    fOther->Close();
    EXPECT_FALSE(Receive(2s));
    ASSERT_EQ(fShown.lost, 1);
    ASSERT_EQ(fShown.lists.size(), 1u);
    EXPECT_EQ(fShown.lists[0], std::make_pair(10073, 6));
    // Reconnecting is for clients only; this machine plays no network game here.
    EXPECT_FALSE(fMgr.NetReconnect());
    EXPECT_EQ(fShown.lists.back(), std::make_pair(10050, 25));

    // The host's side: a client that leaves is dropped.
    fMgr.NetCloseSession();
    gNetProviders.clear();
    fMgr.NetFillProtocolList(nullptr);
    ASSERT_TRUE(fMgr.NetOpenProvider(InProcessIndex(), 0, "g"));
    ASSERT_TRUE(fMgr.NetHostSession("g", "Host", ""));
    std::unique_ptr<os::Session> client;
    ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, client), os::kSessOk);
    std::vector<os::SessionDesc> found;
    os::SessionDesc q;
    q.application = kTalvorensiaApplicationGuid;
    ASSERT_EQ(client->EnumSessions(q, "", 200, found), os::kSessOk);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(client->Join(found[0]), os::kSessOk);
    os::SessionPlayerId id = 0;
    ASSERT_EQ(client->CreatePlayer("Leaver", id), os::kSessOk);
    client->Flush(200);
    EXPECT_FALSE(fMgr.NetReceive());
    client.reset();
    EXPECT_FALSE(Receive(2s));
    ASSERT_EQ(fShown.dropped.size(), 1u);
    EXPECT_EQ(fShown.dropped[0], id);
}

TEST_F(Transport, ErrorTextsNameTheCode)
{
    EXPECT_EQ(NetErrorText(int32_t(0x887700F0)), "DirectPlay Error: DPERR_TIMEOUT");
    EXPECT_EQ(NetErrorText(0), "DirectPlay Error: DP_OK");
    EXPECT_EQ(NetErrorText(int32_t(0x80070057)), "DirectPlay Error: DPERR_INVALIDPARAM");
    EXPECT_EQ(NetErrorText(12345), "A network error has occured");
    // Every code the session service gives has a name.
    for (int32_t code : {os::kSessErrNoMessages, os::kSessErrSessionLost, os::kSessErrAccessDenied,
                         os::kSessErrCantAddPlayer, os::kSessErrNoServiceProvider, os::kSessErrCannotCreateServer})
        EXPECT_NE(NetErrorName(code), nullptr) << code;
    fMgr.ReportNetError(int32_t(0x887700F0));
    ASSERT_EQ(fShown.texts.size(), 1u);
    EXPECT_EQ(fShown.texts[0], "DirectPlay Error: DPERR_TIMEOUT");
    // With no provider open a send fails with its error box, and a receive gives nothing.
    NetMessage m = MakeNetMessage(kMsgProceed);
    EXPECT_FALSE(fMgr.NetSend(m, false));
    EXPECT_EQ(fShown.texts.size(), 2u);
    EXPECT_FALSE(fMgr.NetReceive());
    // The local copy of such a send still reaches this machine; a reset forgets one not yet taken.
    EXPECT_FALSE(fMgr.NetSend(m, true));
    std::optional<NetMessage> local = fMgr.NetReceive();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Type(), uint32_t(kMsgProceed));
    EXPECT_FALSE(fMgr.NetReceive());
    EXPECT_FALSE(fMgr.NetSend(m, true));
    fMgr.NetReset();
    EXPECT_FALSE(fMgr.NetReceive());
}

TEST_F(Transport, TheKeepAliveCheckMarksGoneAndUnreachablePlayers)
{
    EXPECT_EQ(fMgr.NetCheckPlayers(), 0u); // no remote human players
    HostElsewhere();
    ASSERT_TRUE(JoinFromHere());
    NetHooks().fRemoteHuman = [](int power) { return power == 1 || power == 4 || power == 5; };
    NetHooks().fSlotPlayerId = [](int slot) -> std::optional<int64_t> {
        if (slot == 1) return -1;      // the host
        if (slot == 4) return -2;      // already gone
        if (slot == 5) return 0x777777; // nobody the session knows
        return std::nullopt;
    };
    const uint32_t gone = fMgr.NetCheckPlayers();
    EXPECT_EQ(gone, (1u << 4) | (1u << 5));
    EXPECT_EQ(fShown.dropped, std::vector<uint32_t>{0x777777});
    EXPECT_TRUE(fShown.texts.empty()); // no error box
    std::optional<std::vector<uint8_t>> ping = OtherReceives();
    ASSERT_TRUE(ping);
    ASSERT_EQ(ping->size(), 28u);
    EXPECT_EQ(os::LoadU32LE(ping->data()), 43u);
    EXPECT_EQ(int8_t((*ping)[25]), 2); // the sender's great power
}

} // namespace
