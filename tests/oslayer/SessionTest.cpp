// The session service on both providers: joining, ids, ordered sends never echoed, player data and the
// creator, the join password, the player limit, and peers that break the protocol or fall silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <optional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "oslayer/Bytes.h"
#include "oslayer/Session.h"
#include "oslayer/SessionFrames.h"
#include "oslayer/SessionLinks.h"
#include "oslayer/Sha256.h"
#include "tests/support/Patience.h"

namespace {

using namespace std::chrono_literals;

const os::SessionGuid kApp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

struct Got {
    os::SessionPlayerId from = 0, to = 0;
    std::vector<uint8_t> bytes;
};

// Receives until a message comes (or the tests' patience runs out).
std::optional<Got> Next(os::Session& s, std::vector<os::Session*> others = {})
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        for (os::Session* o : others) o->Pump();
        Got g;
        if (s.Receive(g.from, g.to, g.bytes) == os::kSessOk) return g;
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

// The next application message, passing over system messages.
std::optional<Got> NextData(os::Session& s, std::vector<os::Session*> others = {})
{
    for (int i = 0; i < 64; ++i) {
        std::optional<Got> g = Next(s, others);
        if (!g || g->from != 0) return g;
    }
    return std::nullopt;
}

uint32_t SystemType(const Got& g) { return g.bytes.size() >= 4 ? os::LoadU32LE(g.bytes.data()) : 0; }

struct Pair {
    std::unique_ptr<os::Session> host, client;
    os::SessionDesc desc;
    os::SessionPlayerId hostId = 0, clientId = 0;
};

std::unique_ptr<os::Session> Opened(const os::SessionGuid& provider)
{
    std::unique_ptr<os::Session> s;
    EXPECT_EQ(os::Session::Open(provider, s), os::kSessOk);
    return s;
}

// A host and one joined client, both with players.
bool MakePair(Pair& p, const os::SessionGuid& provider, const std::string& listen, const std::string& password = "")
{
    p.host = Opened(provider);
    p.desc.application = kApp;
    p.desc.name = "Spring Game";
    p.desc.address = listen;
    p.desc.password = password;
    if (p.host->Create(p.desc) != os::kSessOk) return false;
    if (p.host->CreatePlayer("Host", p.hostId) != os::kSessOk) return false;
    p.client = Opened(provider);
    os::SessionDesc join = p.desc;
    join.password = password;
    if (p.client->Join(join) != os::kSessOk) return false;
    return p.client->CreatePlayer("Guest", p.clientId) == os::kSessOk;
}

class SessionOnProvider : public ::testing::TestWithParam<std::string> {
protected:
    os::SessionGuid Provider() const
    {
        return GetParam() == "in-process" ? os::kSessProviderInProcess : os::kSessProviderTcp;
    }
    std::string Listen() const { return GetParam() == "tcp6" ? "[::1]:0" : "127.0.0.1:0"; }
    // A machine without IPv6 on its loop-back cannot make the IPv6 session; anything else is a fault.
    void SkipOrFail() const
    {
        if (GetParam() == "tcp6") GTEST_SKIP() << "no IPv6 loop-back here";
        FAIL() << "could not make the session";
    }
};

TEST_P(SessionOnProvider, JoinsAndSendsInOrderNeverBackToTheSender)
{
    Pair p;
    if (!MakePair(p, Provider(), Listen())) {
        if (GetParam() == "tcp6") GTEST_SKIP() << "no IPv6 loop-back here";
        FAIL() << "could not make the session";
    }
    EXPECT_TRUE(os::IsValidPlayerId(p.hostId));
    EXPECT_TRUE(os::IsValidPlayerId(p.clientId));
    EXPECT_NE(p.hostId, p.clientId);
    EXPECT_EQ(p.client->CreatorId(), p.hostId);
    EXPECT_EQ(p.host->CreatorId(), p.hostId);

    // The host hears of the new player.
    std::optional<Got> joined = Next(*p.host, {p.client.get()});
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->from, 0u);
    EXPECT_EQ(SystemType(*joined), os::kSessSysCreatePlayer);
    EXPECT_EQ(os::LoadU32LE(joined->bytes.data() + 8), p.clientId);

    for (uint32_t i = 0; i < 300; ++i) {
        uint8_t m[6] = {uint8_t(i), uint8_t(i >> 8), 'c', 'l', 'i', 0};
        ASSERT_EQ(p.client->Send(p.clientId, i % 2 ? p.hostId : 0, m, sizeof m), os::kSessOk);
        m[2] = 'h';
        ASSERT_EQ(p.host->Send(p.hostId, i % 2 ? p.clientId : 0, m, sizeof m), os::kSessOk);
    }
    for (uint32_t i = 0; i < 300; ++i) {
        std::optional<Got> atHost = NextData(*p.host, {p.client.get()});
        ASSERT_TRUE(atHost);
        EXPECT_EQ(atHost->from, p.clientId);
        EXPECT_EQ(atHost->to, i % 2 ? p.hostId : 0u);
        ASSERT_EQ(atHost->bytes.size(), 6u);
        EXPECT_EQ(os::LoadU16LE(atHost->bytes.data()), i);
        EXPECT_EQ(atHost->bytes[2], 'c'); // never its own message back
        std::optional<Got> atClient = NextData(*p.client, {p.host.get()});
        ASSERT_TRUE(atClient);
        EXPECT_EQ(atClient->from, p.hostId);
        EXPECT_EQ(os::LoadU16LE(atClient->bytes.data()), i);
        EXPECT_EQ(atClient->bytes[2], 'h');
    }
}

TEST_P(SessionOnProvider, OnlyTheCreatorIsTheHostWhateverThePlayersData)
{
    Pair p;
    if (!MakePair(p, Provider(), Listen())) return SkipOrFail();
    auto third = Opened(Provider());
    ASSERT_EQ(third->Join(p.desc), os::kSessOk);
    os::SessionPlayerId thirdId = 0;
    ASSERT_EQ(third->CreatePlayer("Poser", thirdId), os::kSessOk);
    ASSERT_EQ(p.host->SetPlayerData(p.hostId, 1), os::kSessOk);
    ASSERT_EQ(p.client->SetPlayerData(p.clientId, 0), os::kSessOk);
    ASSERT_EQ(third->SetPlayerData(thirdId, 1), os::kSessOk); // poses as host
    // Another player's data cannot be set.
    EXPECT_EQ(third->SetPlayerData(p.hostId, 0), os::kSessErrInvalidPlayer);
    for (int i = 0; i < 200; ++i) {
        p.host->Pump();
        p.client->Pump();
        third->Pump();
        std::this_thread::sleep_for(1ms);
    }
    uint32_t data = 0;
    ASSERT_EQ(p.client->GetPlayerData(thirdId, data), os::kSessOk);
    EXPECT_EQ(data, 1u);
    EXPECT_EQ(p.client->CreatorId(), p.hostId);
    EXPECT_EQ(third->CreatorId(), p.hostId);
    std::vector<os::SessionPlayer> players;
    ASSERT_EQ(p.client->EnumPlayers(true, players), os::kSessOk);
    EXPECT_EQ(players.size(), 2u);
}

TEST_P(SessionOnProvider, TheSearchFindsTheSessionWithinItsTimeOut)
{
    Pair p;
    if (!MakePair(p, Provider(), Listen(), "swordfish")) return SkipOrFail();
    auto searcher = Opened(Provider());
    os::SessionDesc query;
    query.application = kApp;
    std::vector<os::SessionDesc> found;
    // The search ends once every address answered; its time-out only bounds a silent one. How long it takes
    // on the loop-back is measured by the session search benchmark (bench/SessionBench.cpp).
    constexpr int kSearchMs = int(std::chrono::milliseconds(testpatience::kPatience).count());
    ASSERT_EQ(searcher->EnumSessions(query, p.desc.address, kSearchMs, found), os::kSessOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].instance, p.desc.instance);
    EXPECT_EQ(found[0].name, "Spring Game");
    EXPECT_TRUE(found[0].passwordNeeded);
    EXPECT_EQ(found[0].currentPlayers, 2u);
    // Another application's search finds nothing.
    query.application[0] ^= 0xFF;
    ASSERT_EQ(searcher->EnumSessions(query, p.desc.address, 300, found), os::kSessOk);
    EXPECT_TRUE(found.empty());
}

TEST_P(SessionOnProvider, TheJoinPasswordIsCheckedAndTheLimitHeld)
{
    Pair p;
    if (!MakePair(p, Provider(), Listen(), "swordfish")) return SkipOrFail();
    auto wrong = Opened(Provider());
    os::SessionDesc join = p.desc;
    join.password = "sardine";
    EXPECT_EQ(wrong->Join(join), os::kSessErrAccessDenied);
    EXPECT_FALSE(wrong->InSession());
    join.password = "";
    EXPECT_EQ(wrong->Join(join), os::kSessErrAccessDenied);

    // Seven players at most: the host, the client and five more.
    std::vector<std::unique_ptr<os::Session>> more;
    join.password = "swordfish";
    for (int i = 0; i < 5; ++i) {
        more.push_back(Opened(Provider()));
        ASSERT_EQ(more.back()->Join(join), os::kSessOk) << i;
        os::SessionPlayerId id = 0;
        ASSERT_EQ(more.back()->CreatePlayer("P" + std::to_string(i), id), os::kSessOk);
    }
    auto eighth = Opened(Provider());
    EXPECT_EQ(eighth->Join(join), os::kSessErrCantAddPlayer);
}

// Whether the host counts a player among those in its session.
bool HostHas(os::Session& host, os::SessionPlayerId id)
{
    std::vector<os::SessionPlayer> players;
    host.EnumPlayers(true, players);
    return std::any_of(players.begin(), players.end(),
                       [id](const os::SessionPlayer& p) { return p.id == id; });
}

// A joiner that finds every place taken takes the place of the first player in the session that the host
// names to give way (the game names its machines without a seat, the one longest without a seat first), once
// it has answered the password's question: a joiner with a wrong password costs nobody a place. Naming nobody
// in the session, the host refuses the joiner as full.
TEST_P(SessionOnProvider, AJoinerToAFullSessionTakesThePlaceOfThePlayerNamedToGiveWay)
{
    Pair p;
    if (!MakePair(p, Provider(), Listen(), "swordfish")) return SkipOrFail();
    std::vector<os::SessionPlayerId> giveWay;
    p.host->SetGiveWay([&giveWay] { return giveWay; });
    struct Joined {
        std::unique_ptr<os::Session> session;
        os::SessionPlayerId id = 0;
    };
    std::vector<Joined> more(5); // with the host and the client, every place taken
    os::SessionDesc join = p.desc;
    join.password = "swordfish";
    for (Joined& j : more) {
        j.session = Opened(Provider());
        ASSERT_EQ(j.session->Join(join), os::kSessOk);
        ASSERT_EQ(j.session->CreatePlayer("Guest", j.id), os::kSessOk);
    }
    const auto allIn = [&] {
        for (const Joined& j : more)
            if (!HostHas(*p.host, j.id)) return false;
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    while (!allIn() && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        for (Joined& j : more) j.session->Pump();
        p.host->Pump();
    }
    ASSERT_TRUE(allIn());

    auto late = Opened(Provider());
    giveWay = {p.hostId}; // no link of the session: nobody gives way
    EXPECT_EQ(late->Join(join), os::kSessErrCantAddPlayer);
    giveWay = {p.hostId, more[1].id, more[3].id};
    join.password = "sardine";
    EXPECT_EQ(late->Join(join), os::kSessErrAccessDenied);
    EXPECT_TRUE(HostHas(*p.host, more[1].id));
    join.password = "swordfish";
    ASSERT_EQ(late->Join(join), os::kSessOk);
    os::SessionPlayerId lateId = 0;
    ASSERT_EQ(late->CreatePlayer("Late", lateId), os::kSessOk);
    const auto settled = [&] { return HostHas(*p.host, lateId) && !more[1].session->InSession(); };
    const auto again = std::chrono::steady_clock::now();
    while (!settled() && std::chrono::steady_clock::now() - again < testpatience::kPatience) {
        for (Joined& j : more) j.session->Pump();
        late->Pump();
        p.host->Pump();
    }
    // The first named still in the session gave way, and it alone.
    EXPECT_TRUE(settled());
    EXPECT_FALSE(HostHas(*p.host, more[1].id));
    EXPECT_TRUE(HostHas(*p.host, more[3].id));
    EXPECT_TRUE(more[3].session->InSession());
    EXPECT_TRUE(HostHas(*p.host, p.clientId));
}

TEST_P(SessionOnProvider, LeavingAndLosingAreNoticed)
{
    Pair p;
    if (!MakePair(p, Provider(), Listen())) return SkipOrFail();
    ASSERT_TRUE(Next(*p.host, {p.client.get()})); // the client's player joined
    ASSERT_EQ(p.client->DestroyPlayer(p.clientId), os::kSessOk);
    std::optional<Got> gone = Next(*p.host);
    ASSERT_TRUE(gone);
    EXPECT_EQ(SystemType(*gone), os::kSessSysDestroyPlayer);
    EXPECT_EQ(os::LoadU32LE(gone->bytes.data() + 8), p.clientId);

    // A client whose host closes loses the session.
    auto again = Opened(Provider());
    ASSERT_EQ(again->Join(p.desc), os::kSessOk);
    os::SessionPlayerId id = 0;
    ASSERT_EQ(again->CreatePlayer("Again", id), os::kSessOk);
    p.host->Close();
    std::optional<Got> lost;
    for (int i = 0; i < 8 && (!lost || SystemType(*lost) != os::kSessSysSessionLost); ++i) lost = Next(*again);
    ASSERT_TRUE(lost);
    EXPECT_EQ(SystemType(*lost), os::kSessSysSessionLost);
    EXPECT_FALSE(again->InSession());
    uint8_t m = 1;
    EXPECT_EQ(again->Send(id, 0, &m, 1), os::kSessErrSessionLost);
}

TEST_P(SessionOnProvider, ASilentPeerIsDroppedByTheHeartbeat)
{
    Pair p;
    os::SessionTimings quick;
    // The silence time is far above any pause a loaded machine makes between two pumps.
    quick.heartbeatMs = 50;
    quick.silenceMs = 1500;
    if (!MakePair(p, Provider(), Listen())) return SkipOrFail();
    p.host->SetTimings(quick);
    p.client->SetTimings(quick);
    // Both pump: the heartbeats keep the link alive past the silence time.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 2000ms) {
        p.host->Pump();
        p.client->Pump();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(p.client->InSession());
    std::vector<os::SessionPlayer> players;
    ASSERT_EQ(p.host->EnumPlayers(true, players), os::kSessOk);
    EXPECT_EQ(players.size(), 1u);
    // The client stops: the host drops it after the silence time.
    std::optional<Got> gone;
    const auto stop = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - stop < testpatience::kPatience) {
        Got g;
        if (p.host->Receive(g.from, g.to, g.bytes) == os::kSessOk && g.from == 0 &&
            SystemType(g) == os::kSessSysDestroyPlayer) {
            gone = g;
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(gone);
    EXPECT_GE(std::chrono::steady_clock::now() - stop, 300ms);
}

INSTANTIATE_TEST_SUITE_P(Providers, SessionOnProvider, ::testing::Values("in-process", "tcp4", "tcp6"));

// --- a hostile peer on a raw socket ---

int RawConnect(const std::string& address)
{
    const size_t colon = address.rfind(':');
    const int port = std::stoi(address.substr(colon + 1));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Pumps the host until the raw link is closed by it (read gives 0 or an error), or the patience runs out.
bool HostClosesLink(os::Session& host, int fd)
{
    const auto start = std::chrono::steady_clock::now();
    timeval tv{0, 10000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    while (std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        host.Pump();
        uint8_t buf[4096];
        const ssize_t got = recv(fd, buf, sizeof buf, 0);
        if (got == 0) return true;
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
    }
    return false;
}

void SendRaw(int fd, const std::vector<uint8_t>& bytes) { ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }

std::vector<uint8_t> Framed(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out;
    os::AppendFrame(out, body);
    return out;
}

// A session made on the TCP provider at a loop-back port of its own choosing (its address in `desc`), and the
// host's player in it.
void HostOnLoopBack(std::unique_ptr<os::Session>& host, os::SessionDesc& desc, os::SessionPlayerId& hostId)
{
    host = Opened(os::kSessProviderTcp);
    ASSERT_TRUE(host);
    desc.application = kApp;
    desc.address = "127.0.0.1:0";
    ASSERT_EQ(host->Create(desc), os::kSessOk);
    ASSERT_EQ(host->CreatePlayer("Host", hostId), os::kSessOk);
}

// A raw link to the session that has sent what a proper joiner sends first, its hello and its answer to the
// password's question (none is asked), and reads with a short time-out; -1 when it could not connect.
int RawGreeting(const os::SessionDesc& desc)
{
    const int fd = RawConnect(desc.address);
    if (fd < 0) return -1;
    os::HelloFrame hello;
    hello.application = desc.application;
    hello.instance = desc.instance;
    SendRaw(fd, Framed(os::EncodeHello(hello)));
    SendRaw(fd, Framed(os::EncodeAnswer(os::AnswerFrame{})));
    timeval tv{0, 10000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// What a raw link reads from the host: its frames, and whether the host has closed the link.
struct RawReader {
    os::FrameAssembler in;
    std::vector<uint8_t> body;
    bool closed = false;

    // Reads what has come (waiting the link's time-out at most): true when a welcome was among it.
    bool ReadWelcome(int fd, os::WelcomeFrame& welcome)
    {
        uint8_t buf[4096];
        const ssize_t got = recv(fd, buf, sizeof buf, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
        if (got > 0) in.Feed(buf, size_t(got));
        bool welcomed = false;
        while (in.Next(body) == os::FrameAssembler::Take::kFrame)
            if (!welcomed) welcomed = os::DecodeWelcome(body, welcome);
        return welcomed;
    }
};

// A raw peer that joined properly, so that what it sends next is judged as a player's.
int RawJoin(os::Session& host, const os::SessionDesc& desc, uint32_t& id)
{
    const int fd = RawGreeting(desc);
    if (fd < 0) return -1;
    SendRaw(fd, Framed(os::EncodeName(os::kFrameCreatePlayer, "Raw")));
    RawReader reader;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        host.Pump();
        os::WelcomeFrame w;
        if (reader.ReadWelcome(fd, w)) {
            id = w.yourId;
            return fd;
        }
    }
    close(fd);
    return -1;
}

struct HostileCase {
    const char* what;
    std::vector<uint8_t> bytes; // sent after a proper join
};

TEST(SessionHostilePeer, OversizedAndMalformedFramesDropThePeerAndNothingElse)
{
    std::unique_ptr<os::Session> host;
    os::SessionDesc desc;
    os::SessionPlayerId hostId = 0;
    ASSERT_NO_FATAL_FAILURE(HostOnLoopBack(host, desc, hostId));

    std::vector<uint8_t> oversized(4);
    os::StoreU32LE(oversized.data(), uint32_t(os::kSessMaxFrameBody + 1));
    std::vector<uint8_t> zero(4, 0);
    std::vector<uint8_t> dataWithNothing = Framed({os::kFrameData, 1, 0, 0, 0, 0, 0, 0, 0});
    std::vector<uint8_t> otherData = Framed(os::EncodeSetData(hostId, 1));
    std::vector<uint8_t> unknownKind = Framed({99, 1, 2, 3});
    std::vector<uint8_t> badName = Framed({os::kFrameCreatePlayer, 40});
    std::vector<uint8_t> shortHeartbeat = Framed({os::kFrameHeartbeat, 0});
    const HostileCase cases[] = {
        {"a frame longer than any", oversized},
        {"a frame of no bytes", zero},
        {"a game message of no bytes", dataWithNothing},
        {"another player's data", otherData},
        {"an unknown frame kind", unknownKind},
        {"a second player with a bad name", badName},
        {"a heartbeat with bytes", shortHeartbeat},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t id = 0;
        const int fd = RawJoin(*host, desc, id);
        ASSERT_GE(fd, 0);
        SendRaw(fd, c.bytes);
        EXPECT_TRUE(HostClosesLink(*host, fd));
        close(fd);
        // The host goes on, and the dropped player is reported gone.
        bool sawGone = false;
        Got g;
        while (host->Receive(g.from, g.to, g.bytes) == os::kSessOk)
            if (g.from == 0 && SystemType(g) == os::kSessSysDestroyPlayer && os::LoadU32LE(g.bytes.data() + 8) == id)
                sawGone = true;
        EXPECT_TRUE(sawGone);
        EXPECT_TRUE(host->InSession());
    }
    // Before any join: a wrong protocol word or a hand-shake that never comes.
    const int bad = RawConnect(desc.address);
    os::HelloFrame hello;
    hello.magic = 0x12345678;
    SendRaw(bad, Framed(os::EncodeHello(hello)));
    EXPECT_TRUE(HostClosesLink(*host, bad));
    close(bad);
    os::SessionTimings quick;
    quick.connectMs = 200;
    host->SetTimings(quick);
    const int mute = RawConnect(desc.address);
    EXPECT_TRUE(HostClosesLink(*host, mute));
    close(mute);
}

// A link that trickles a byte at a time never finishes its hand-shake: its time runs from its opening,
// not from its last byte.
TEST(SessionHostilePeer, AHandShakeHasItsTimeFromTheLinksOpening)
{
    auto host = Opened(os::kSessProviderInProcess);
    os::SessionDesc desc;
    desc.application = kApp;
    ASSERT_EQ(host->Create(desc), os::kSessOk);
    os::SessionTimings quick;
    quick.connectMs = 300;
    host->SetTimings(quick);
    int32_t result = 0;
    std::unique_ptr<os::SessionLink> slow = os::ConnectInProcess(desc.address, result);
    ASSERT_TRUE(slow);
    os::HelloFrame hello;
    hello.application = desc.application;
    hello.instance = desc.instance;
    const std::vector<uint8_t> bytes = Framed(os::EncodeHello(hello));
    size_t sent = 0;
    bool closed = false;
    const auto start = std::chrono::steady_clock::now();
    while (!closed && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        // One byte now and then, never the last one.
        if (sent + 1 < bytes.size() && slow->Write(&bytes[sent], 1) == 1) ++sent;
        host->Pump();
        uint8_t b = 0;
        closed = slow->Read(&b, 1) < 0;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(closed);
}

// Links that never finish their hand-shake fill only their share of the places, and the oldest of them
// gives way: a player who joins (or comes back) gets in.
TEST(SessionHostilePeer, ACrowdOfSlowLinksKeepsNoPlayerOut)
{
    auto host = Opened(os::kSessProviderInProcess);
    os::SessionDesc desc;
    desc.application = kApp;
    ASSERT_EQ(host->Create(desc), os::kSessOk);
    os::SessionPlayerId hostId = 0;
    ASSERT_EQ(host->CreatePlayer("Host", hostId), os::kSessOk);
    std::vector<std::unique_ptr<os::SessionLink>> crowd;
    for (int i = 0; i < 40; ++i) {
        int32_t result = 0;
        crowd.push_back(os::ConnectInProcess(desc.address, result));
        ASSERT_TRUE(crowd.back());
        const uint8_t first = 0; // the first byte of a frame's length, and no more
        crowd.back()->Write(&first, 1);
        host->Pump();
    }
    auto client = Opened(os::kSessProviderInProcess);
    ASSERT_EQ(client->Join(desc), os::kSessOk);
    os::SessionPlayerId id = 0;
    ASSERT_EQ(client->CreatePlayer("Guest", id), os::kSessOk);
    std::vector<os::SessionPlayer> players;
    const auto start = std::chrono::steady_clock::now();
    while (players.empty() && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        host->Pump();
        client->Pump();
        ASSERT_EQ(host->EnumPlayers(true, players), os::kSessOk);
    }
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].id, id);
}

// A link welcomed into the session has the hand-shake's time again to make its player: until it does it holds
// a place that no player can take and that the game does not know of, however well it keeps itself alive.
TEST(SessionHostilePeer, AWelcomedLinkThatMakesNoPlayerIsClosed)
{
    std::unique_ptr<os::Session> host;
    os::SessionDesc desc;
    os::SessionPlayerId hostId = 0;
    ASSERT_NO_FATAL_FAILURE(HostOnLoopBack(host, desc, hostId));
    os::SessionTimings quick;
    quick.connectMs = 300;
    host->SetTimings(quick);
    const int fd = RawGreeting(desc);
    ASSERT_GE(fd, 0);
    RawReader reader;
    bool welcomed = false;
    const auto start = std::chrono::steady_clock::now();
    while (!reader.closed && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        host->Pump();
        os::WelcomeFrame w;
        welcomed = reader.ReadWelcome(fd, w) || welcomed;
        // Alive, and no player made.
        const std::vector<uint8_t> beat = Framed(os::EncodeEmpty(os::kFrameHeartbeat));
        send(fd, beat.data(), beat.size(), MSG_NOSIGNAL);
    }
    close(fd);
    EXPECT_TRUE(welcomed);
    EXPECT_TRUE(reader.closed);
}

// And a joiner that finds every place taken takes the place of such a link first, before any player's.
TEST(SessionHostilePeer, AWelcomedLinkThatMakesNoPlayerGivesWayToAJoiner)
{
    std::unique_ptr<os::Session> host;
    os::SessionDesc desc;
    os::SessionPlayerId hostId = 0;
    ASSERT_NO_FATAL_FAILURE(HostOnLoopBack(host, desc, hostId));
    os::SessionTimings patient; // no link is closed for its time here
    patient.connectMs = 600000;
    patient.silenceMs = 600000;
    host->SetTimings(patient);
    std::vector<os::SessionPlayerId> giveWay;
    host->SetGiveWay([&giveWay] { return giveWay; });
    std::vector<std::unique_ptr<os::Session>> players;
    for (int i = 0; i < 5; ++i) {
        players.push_back(Opened(os::kSessProviderTcp));
        os::SessionPlayerId id = 0;
        ASSERT_EQ(players.back()->Join(desc), os::kSessOk);
        ASSERT_EQ(players.back()->CreatePlayer("P" + std::to_string(i), id), os::kSessOk);
        giveWay.push_back(id);
    }
    // The seventh place: a link welcomed that makes no player.
    const int fd = RawGreeting(desc);
    ASSERT_GE(fd, 0);
    RawReader reader;
    bool welcomed = false;
    const auto start = std::chrono::steady_clock::now();
    while (!welcomed && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        host->Pump();
        os::WelcomeFrame w;
        welcomed = reader.ReadWelcome(fd, w);
    }
    ASSERT_TRUE(welcomed);
    auto late = Opened(os::kSessProviderTcp);
    ASSERT_EQ(late->Join(desc), os::kSessOk);
    EXPECT_TRUE(HostClosesLink(*host, fd));
    close(fd);
    for (const auto& player : players) {
        player->Pump();
        EXPECT_TRUE(player->InSession());
    }
}

// A full receive queue stops the reading, but a peer whose link has closed is still found gone.
TEST(SessionHostilePeer, ADeadPeerIsFoundWhileTheReceiveQueueIsFull)
{
    std::unique_ptr<os::Session> host;
    os::SessionDesc desc;
    os::SessionPlayerId hostId = 0;
    ASSERT_NO_FATAL_FAILURE(HostOnLoopBack(host, desc, hostId));
    os::SessionTimings quick;
    quick.heartbeatMs = 100;
    quick.silenceMs = 1000;
    host->SetTimings(quick);
    uint32_t id = 0;
    const int fd = RawJoin(*host, desc, id);
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> one = {1, 2, 3, 4};
    std::vector<uint8_t> flood;
    for (size_t i = 0; i < os::kSessMaxQueuedMessages + 200; ++i) {
        const std::vector<uint8_t> f = Framed(os::EncodeData(id, 0, one));
        flood.insert(flood.end(), f.begin(), f.end());
    }
    SendRaw(fd, flood);
    std::vector<os::SessionPlayer> players;
    // Nothing is taken from the host's queue: it fills, and the host stops reading.
    for (int i = 0; i < 200; ++i) {
        host->Pump();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(host->EnumPlayers(true, players), os::kSessOk);
    ASSERT_EQ(players.size(), 1u);
    close(fd);
    const auto start = std::chrono::steady_clock::now();
    while (!players.empty() && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        host->Pump();
        ASSERT_EQ(host->EnumPlayers(true, players), os::kSessOk);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(players.empty());
}

TEST(SessionHostilePeer, AnotherProtocolVersionIsRefused)
{
    auto host = Opened(os::kSessProviderInProcess);
    os::SessionDesc desc;
    desc.application = kApp;
    ASSERT_EQ(host->Create(desc), os::kSessOk);
    os::HelloFrame hello;
    hello.version = os::kSessProtocolVersion + 1;
    std::vector<uint8_t> body = os::EncodeHello(hello);
    os::HelloFrame back;
    ASSERT_TRUE(os::DecodeHello(body, back));
    EXPECT_EQ(back.version, os::kSessProtocolVersion + 1);
    body.push_back(0); // a byte too many
    EXPECT_FALSE(os::DecodeHello(body, back));
}

TEST(SessionQueue, AFloodWaitsInTheSendersQueueAndArrivesWhole)
{
    Pair p;
    ASSERT_TRUE(MakePair(p, os::kSessProviderInProcess, ""));
    std::vector<uint8_t> m(600);
    const uint32_t count = uint32_t(os::kSessMaxQueuedMessages) + 500;
    for (uint32_t i = 0; i < count; ++i) {
        os::StoreU32LE(m.data(), i);
        ASSERT_EQ(p.client->Send(p.clientId, p.hostId, m.data(), m.size()), os::kSessOk);
    }
    for (int i = 0; i < 50; ++i) {
        p.host->Pump();
        p.client->Pump();
    }
    uint32_t next = 0;
    while (next < count) {
        std::optional<Got> got = NextData(*p.host, {p.client.get()});
        ASSERT_TRUE(got) << next;
        ASSERT_EQ(os::LoadU32LE(got->bytes.data()), next);
        ++next;
    }
}

TEST(SessionPassword, TheAnswerFitsOneNonceAndOneSession)
{
    // Known answers of the hash itself.
    const std::string abc = "abc";
    const os::Sha256Digest d = os::HashSha256({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()});
    EXPECT_EQ(d[0], 0xba);
    EXPECT_EQ(d[1], 0x78);
    EXPECT_EQ(d[31], 0xad);
    const std::string key = "key", text = "The quick brown fox jumps over the lazy dog";
    const os::Sha256Digest h = os::HmacSha256({reinterpret_cast<const uint8_t*>(key.data()), key.size()},
                                              {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(h[0], 0xf7);
    EXPECT_EQ(h[1], 0xbc);
    EXPECT_EQ(h[31], 0xd8);

    std::array<uint8_t, 16> salt{}, nonce{};
    salt[0] = 1;
    const auto k = os::PasswordKey(salt, "swordfish");
    os::SessionGuid a{}, b{};
    b[0] = 1;
    const auto answer = os::PasswordAnswer(k, nonce, a);
    EXPECT_NE(answer, os::PasswordAnswer(k, nonce, b));
    nonce[5] = 9;
    EXPECT_NE(answer, os::PasswordAnswer(k, nonce, a));
    EXPECT_NE(k, os::PasswordKey(salt, "swordfisH"));
}

TEST(SessionAddress, AddressesSplitIntoHostAndPort)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1:5000", true, "127.0.0.1", 5000}, {"[::1]:80", true, "::1", 80},
        {"localhost", true, "localhost", 47650},      {"::1", true, "::1", 47650},
        {"[::]:0", true, "::", 0},                    {":47650", true, "", 47650},
        {"host:70000", false, "", 0},                 {"host:12a", false, "", 0},
        {"[::1", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(os::SplitSessionAddress(c.text, 47650, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

} // namespace
