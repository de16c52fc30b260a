// The ends of a network session as the host's messages bring them: each game-control message that ends or
// refuses a game shows its text of the data set's network notes and leaves the game the way it says (a new
// game, the multiplayer set-up, the program closed, a client's lost game ended on its final score); a client
// keeps a copy of each save the host announces, and a client told of a restored game loads its copy or
// leaves; a scenario it cannot make is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Session.h"
#include "support/GameFixture.h"
#include "support/Patience.h"
#include "tests/support/InProcessHost.h"

namespace {

using os::MakeFourCC;

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientA = 201; // plays power 1
constexpr uint32_t kClientB = 202; // plays power 2

// A list of the data set's strings, as the language module holds it (entry n is item n - 1).
std::vector<std::string> ListOfDataSet(int list)
{
    std::vector<std::string> items;
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/strings/" + std::to_string(list) + ".txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t blank = line.find(' ');
        const int entry = std::stoi(line.substr(0, blank));
        if (size_t(entry) > items.size()) items.resize(size_t(entry));
        items[size_t(entry - 1)] = line.substr(blank + 1);
    }
    return items;
}

std::string Note(int entry, const std::string& name = {}, int list = kNetworkNotesList)
{
    std::string text = ListOfDataSet(list).at(size_t(entry - 1));
    if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, name);
    return text;
}

std::string DisplayName(int country)
{
    std::string name;
    TCountry::GetDisplayName(gCountries[country], name);
    return name;
}

class SessionEndsTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    std::vector<std::string> fShown;
    std::vector<std::string> fWays; // "new game", "set-up", "close"
    std::vector<uint32_t> fSaved, fLoaded;
    bool fCopyLoads = true;

    void SetUp() override
    {
        gSimMgr->fStringLists[kNetworkNotesList] = ListOfDataSet(kNetworkNotesList);
        gSimMgr->fStringLists[kSessionNoticesList] = ListOfDataSet(kSessionNoticesList);
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fShowLater = [this](const std::string& text) { fShown.push_back(text); };
        mp.fPostNewGame = [this] { fWays.push_back("new game"); };
        mp.fLeaveLostGame = [this](const std::string& words) {
            fShown.push_back(words);
            fWays.push_back("game lost");
        };
        mp.fPostCancelGameOptions = [this] { fWays.push_back("set-up"); };
        mp.fCloseProgram = [this] { fWays.push_back("close"); };
        mp.fSaveClientCopy = [this](uint32_t id) {
            fSaved.push_back(id);
            return true;
        };
        mp.fLoadClientCopy = [this](uint32_t id) {
            fLoaded.push_back(id);
            return fCopyLoads;
        };
    }
    void TearDown() override
    {
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }

    void Be(int16_t role, uint32_t own, int16_t power)
    {
        gSimMgr->fNetworkRole = role;
        gSimMgr->fCurrentPower = power;
        gDirectPlay.fOwnPlayerId = own;
        gDirectPlay.fHostPlayerId = kHostId;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {kHostId, kClientA, kClientB, 0, 0, 0, 0};
        mp.fSessionState = kSessionGoing;
        mp.SetGameIdentifier(4711);
    }
};

NetMessage FromHost(uint32_t kind, int32_t value)
{
    NetMessage m = MakeNetMessage(kMsgGameControl);
    m.Stamp(0);
    m.SetFrom(kHostId);
    m.Set(netf::kControlKind, kind);
    m.Set(netf::kControlValue, value);
    return m;
}

struct SessionEnd {
    const char* name;
    bool onHost;
    uint32_t kind;
    int32_t value;
    int note;          // the note shown, 0 none
    int noteCountry;   // the country the note names, -1 none
    const char* way;   // how the machine leaves, empty when it stays
};

TEST_F(SessionEndsTest, EachEndShowsItsNoteAndLeavesItsWay)
{
    const std::vector<SessionEnd> table = {
        {"the host quit after saving", false, MakeFourCC("quit"), 1, 29, -1, "new game"},
        {"the host quit without saving", false, MakeFourCC("quit"), 0, 30, -1, "new game"},
        {"the host's own quit closes its program", true, MakeFourCC("quit"), 1, 0, -1, "close"},
        {"the host started a new game", false, MakeFourCC("newg"), 0, 30, -1, "new game"},
        {"the host's own new game", true, MakeFourCC("newg"), 0, 0, -1, "new game"},
        {"a re-attach refused", false, MakeFourCC("foff"), 41, 41, -1, "set-up"},
        {"the host cancelled the gathering", false, MakeFourCC("cgam"), -1, 39, -1, "set-up"},
        {"another client's power lost", false, MakeFourCC("lost"), 2, 31, 2, ""},
        {"this client's power lost", false, MakeFourCC("lost"), 1, 32, 1, "game lost"},
        {"the host's power lost, seen by a client", false, MakeFourCC("lost"), 0 | 0xFF00, 33, 0, ""},
        {"the host's own power lost, on the host", true, MakeFourCC("lost"), 0 | 0xFF00, 34, 0, ""},
        {"a client's power lost, on the host", true, MakeFourCC("lost"), 1, 31, 1, ""},
    };
    for (const SessionEnd& c : table) {
        SCOPED_TRACE(c.name);
        fShown.clear();
        fWays.clear();
        if (c.onHost)
            Be(kRoleHost, kHostId, 0);
        else
            Be(kRoleClient, kClientA, 1);
        EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(FromHost(c.kind, c.value)));
        if (c.note == 0) {
            EXPECT_TRUE(fShown.empty());
        } else {
            const std::string text = Note(c.note, c.noteCountry >= 0 ? DisplayName(c.noteCountry) : std::string());
            ASSERT_FALSE(text.empty()) << "the data set has no note " << c.note;
            EXPECT_EQ(fShown, std::vector<std::string>{text});
        }
        EXPECT_EQ(fWays, std::string(c.way).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.way});
    }
}

// The host hands a power to the computer and tells every machine why: the power's own machine says so in the
// words of the reason, and its part in the game ends (a headless machine stops; a window goes to the start
// menu); another machine says nothing, and a reason no host gives is refused. (The machine heard no word of
// it and waited until the session was gone.)
TEST_F(SessionEndsTest, APowerHandedToTheComputerIsToldWhyOnItsOwnMachine)
{
    const struct {
        const char* what;
        int32_t value;
        int note; // 0 none
        bool accepted;
    } rows[] = {
        {"by the host's player", 1 | (kHandedOverByHost << 8), 48, true},
        {"its machine silent", 1 | (kHandedOverSilent << 8), 49, true},
        {"a question left unanswered", 1 | (kHandedOverQuestion << 8), 50, true},
        {"out of step", 1 | (kHandedOverOutOfStep << 8), 51, true},
        {"its machine back after the hand-over", 1 | (kHandedOverWhileAway << 8), 61, true},
        {"another machine's power", 2 | (kHandedOverQuestion << 8), 0, true},
        {"a reason no host gives", 1 | ((kLastHandOverReason + 1) << 8), 0, false},
        {"no power", 7 | (kHandedOverQuestion << 8), 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fShown.clear();
        Be(kRoleClient, kClientA, 1);
        gMultiplayerMgr->fOwnPowerHandedOver = false;
        EXPECT_EQ(gMultiplayerMgr->DispatchMessage(FromHost(MakeFourCC("aced"), row.value)), row.accepted);
        EXPECT_EQ(gMultiplayerMgr->fOwnPowerHandedOver, row.note != 0);
        if (row.note == 0) {
            EXPECT_TRUE(fShown.empty());
        } else {
            const std::string text = Note(row.note, DisplayName(1));
            ASSERT_FALSE(text.empty()) << "the data set has no note " << row.note;
            EXPECT_EQ(fShown, std::vector<std::string>{text});
        }
    }
}

// A power put out of play before its defeat is announced (its country object gone) is still named.
TEST_F(SessionEndsTest, ThePowerThatLostIsNamedWhenItIsOutOfPlayAlready)
{
    Be(kRoleHost, kHostId, 0);
    const std::string name = DisplayName(2);
    ASSERT_FALSE(name.empty());
    TCountry* const country = gCountries[2];
    gCountries[2] = nullptr;
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(FromHost(MakeFourCC("lost"), 2)));
    gCountries[2] = country;
    EXPECT_EQ(fShown, std::vector<std::string>{Note(31, name)});
}

TEST_F(SessionEndsTest, ThoseEndsComeOnlyFromTheHost)
{
    Be(kRoleClient, kClientA, 1);
    for (uint32_t kind : {MakeFourCC("quit"), MakeFourCC("newg"), MakeFourCC("foff"), MakeFourCC("cgam"),
                          MakeFourCC("save")}) {
        NetMessage m = FromHost(kind, 1);
        m.Stamp(2);
        m.SetFrom(kClientB); // another client speaking as the host
        EXPECT_FALSE(gMultiplayerMgr->DispatchMessage(m)) << kind;
    }
    // Nor does a client end the host's game, or close the host's program.
    Be(kRoleHost, kHostId, 0);
    for (uint32_t kind : {MakeFourCC("quit"), MakeFourCC("newg"), MakeFourCC("foff"), MakeFourCC("cgam")}) {
        NetMessage m = FromHost(kind, 1);
        m.Stamp(2);
        m.SetFrom(kClientA);
        EXPECT_FALSE(gMultiplayerMgr->DispatchMessage(m)) << kind;
    }
    EXPECT_TRUE(fShown.empty());
    EXPECT_TRUE(fWays.empty());
    EXPECT_TRUE(fSaved.empty());
}

TEST_F(SessionEndsTest, AClientKeepsACopyOfEachSaveTheHostAnnounces)
{
    Be(kRoleClient, kClientA, 1);
    ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(FromHost(MakeFourCC("save"), 1)));
    EXPECT_EQ(fSaved, std::vector<uint32_t>{4711});
    EXPECT_EQ(gMultiplayerMgr->fSaveFlag, 1);
    // The host's own save is its document; it keeps no client copy.
    fSaved.clear();
    Be(kRoleHost, kHostId, 0);
    gMultiplayerMgr->DispatchMessage(FromHost(MakeFourCC("save"), 1));
    EXPECT_TRUE(fSaved.empty());
}

TEST_F(SessionEndsTest, AReattachedPlayerGetsItsSlotAndTheOthersHearOfIt)
{
    Be(kRoleHost, kHostId, 0);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds[1] = kPlayerGone; // as a restored game leaves the slot until its player comes back
    mp.fSlotNames[1] = mp.fSlotDisplayNames[1] = "Ida";
    mp.fPlayerNameOf = [](uint32_t) { return std::string("Ida"); }; // the session's name of the player
    gNetLoopback.clear();
    NetMessage repo = FromHost(MakeFourCC("repo"), 1 + 8 * 3);
    repo.Stamp(-1);
    repo.SetFrom(kClientA);
    ASSERT_TRUE(mp.DispatchMessage(repo));
    bool record = false, text = false;
    for (const std::vector<uint8_t>& bytes : gNetLoopback) {
        const NetMessage m(bytes);
        if (m.Type() == kMsgSlotRecord)
            record = m.Get(netf::kSlotRecordSlot) == 1 && uint32_t(m.Get(netf::kSlotRecordPlayer)) == kClientA;
        if (m.Type() == kMsgText) {
            text = true;
            EXPECT_EQ(m.GetText(netf::kTextText), Note(10, "Ida", kSessionNoticesList));
            EXPECT_EQ(m.Get(netf::kTextRecipients), 0x7F & ~0b10);
        }
    }
    EXPECT_TRUE(record);
    EXPECT_TRUE(text);
}

NetMessage GameInfo(uint32_t kind, uint32_t gameId)
{
    NetMessage m = MakeNetMessage(kMsgGameInfo);
    m.Stamp(0);
    m.SetFrom(kHostId);
    m.SetText(netf::kInfoGameName, "Evening");
    m.Set(netf::kInfoGameId, gameId);
    m.Set(netf::kInfoKind, kind);
    m.Set(netf::kInfoDifficulty, 2);
    return m;
}

TEST_F(SessionEndsTest, ARestoredGamesClientLoadsItsCopyOrLeaves)
{
    Be(kRoleClient, kClientA, -1);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fSessionState = kSessionPrep;
    ASSERT_TRUE(mp.DispatchMessage(GameInfo(MakeFourCC("load"), 977)));
    EXPECT_EQ(fLoaded, std::vector<uint32_t>{977});
    EXPECT_EQ(mp.fGameIdentifier, 977u);
    EXPECT_EQ(gMultiplayerGameId, 977); // the copy's header is checked against it
    EXPECT_EQ(mp.fSessionState, kSessionGoing);
    EXPECT_TRUE(fWays.empty());

    // Without a copy the machine says so and goes back to the set-up.
    fLoaded.clear();
    fCopyLoads = false;
    mp.fSessionState = kSessionPrep;
    mp.fGameKind = 0;
    ASSERT_TRUE(mp.DispatchMessage(GameInfo(MakeFourCC("load"), 978)));
    EXPECT_EQ(fLoaded, std::vector<uint32_t>{978});
    EXPECT_EQ(fShown, std::vector<std::string>{Note(20)});
    EXPECT_EQ(fWays, std::vector<std::string>{"set-up"});
}

TEST_F(SessionEndsTest, AScenarioThatCannotBeMadeIsRefusedWithItsNote)
{
    Be(kRoleClient, kClientA, -1);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    // A kind past the last scenario number a game folder can hold is not even tried (the process test of
    // the application makes a real one).
    for (uint32_t kind : {MakeFourCC("scz9"), MakeFourCC("scn0") + 64}) {
        fShown.clear();
        fWays.clear();
        mp.fSessionState = kSessionPrep;
        ASSERT_TRUE(mp.DispatchMessage(GameInfo(kind, 979)));
        EXPECT_EQ(fShown, std::vector<std::string>{Note(2)});
        EXPECT_EQ(fWays, std::vector<std::string>{"set-up"});
    }
}

} // namespace

namespace {

// A client whose link to the host is cut tries once to join the kept session again: with the host still
// there it comes back under a new player id and asks the host for its seat ('repo', as a restored game's
// machine asks), never taking it back here alone (the host may have given its power to the computer
// meanwhile); with the host gone its game ends (a new game) and its slot is left gone.
TEST_F(SessionEndsTest, ALostSessionIsJoinedOnceAgainOrTheGameEnds)
{
    std::vector<std::pair<int32_t, int32_t>> lists;
    NetHooks().fShowListMessage = [&lists](int32_t list, int32_t entry) { lists.emplace_back(list, entry); };
    const int index = nettest::ListProvidersForInProcess();
    nettest::InProcessHost evening;
    ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(evening, "Evening"));
    std::unique_ptr<os::Session>& host = evening.fSession;
    const os::SessionPlayerId hostId = evening.fHost;
    ASSERT_TRUE(gNetMgr->NetOpenProvider(index, 0, "game"));
    std::string name = "Ida";
    ASSERT_TRUE(gNetMgr->NetJoinSession(0, name, ""));
    const uint32_t firstId = gDirectPlay.fOwnPlayerId;
    ASSERT_EQ(gDirectPlay.fHostPlayerId, hostId);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fCurrentPower = 1;
    mp.fPlayerIds = {hostId, firstId, 0, 0, 0, 0, 0};
    mp.fSessionState = kSessionGoing;
    const auto pumpUntil = [&host](const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
            gMultiplayerMgr->PumpMessages();
            if (host) host->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    // (Once the host has taken the new player.)
    bool dropped = false;
    ASSERT_TRUE(pumpUntil([&] { return dropped || (dropped = host->DropPlayer(firstId) == os::kSessOk); }));
    ASSERT_TRUE(pumpUntil([firstId] { return gDirectPlay.fOwnPlayerId != firstId; }));
    EXPECT_EQ(mp.fPlayerIds[1], kPlayerGone) << "the seat waits for the host's word";
    EXPECT_TRUE(mp.fSeatAwaited);
    EXPECT_NE(gDirectPlay.fOwnPlayerId, 0u);
    bool asked = false;
    ASSERT_TRUE(pumpUntil([&host, &asked] {
        os::SessionPlayerId from = 0, to = 0;
        std::vector<uint8_t> bytes;
        while (!asked && host->Receive(from, to, bytes) == os::kSessOk)
            if (from == gDirectPlay.fOwnPlayerId && CheckNetMessage(bytes) == NetMsgCheck::kOk) {
                const NetMessage m(std::move(bytes));
                asked = m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("repo") &&
                        m.Get(netf::kControlValue) == 1 + 8 * gSimMgr->fTurn;
            }
        return asked;
    }));
    EXPECT_EQ(gDirectPlay.fHostPlayerId, hostId);
    EXPECT_TRUE(fWays.empty());
    EXPECT_EQ(lists, (std::vector<std::pair<int32_t, int32_t>>{{kSessionNoticesList, 6}}));

    host.reset();
    ASSERT_TRUE(pumpUntil([this] { return !fWays.empty(); }));
    EXPECT_EQ(fWays, std::vector<std::string>{"new game"});
    EXPECT_EQ(lists.back(), std::make_pair(kNetworkNotesList, 25));
    EXPECT_EQ(mp.fPlayerIds[1], kPlayerGone);
    EXPECT_EQ(mp.fSlotStatus[1], kSlotAwol);
    NetHooks().fShowListMessage = nullptr;
    gNetMgr->NetCloseSession();
}

// Once the host's word that this machine's power lost has come, the machine's part in the game is over: the
// session's end, met after the word (its notice) or before it is read (a send that fails on the lost session),
// says nothing more and leaves no other way. The person reads the host's words and goes on to the lost game's
// end; no "DirectPlay Error: DPERR_SESSIONLOST", no lost connection, no attempt to join again, no new game.
// (Before, a joining machine whose host ended the game soon after its power fell told the person the session's
// error and its end too, over the lost game's words and score.)
class PartOverTest : public SessionEndsTest {
protected:
    void PlayTheWordAndTheEnd(bool sendFirst)
    {
        std::vector<std::pair<int32_t, int32_t>> lists;
        std::vector<std::string> texts;
        NetHooks().fShowListMessage = [&lists](int32_t list, int32_t entry) { lists.emplace_back(list, entry); };
        NetHooks().fShowMessage = [&texts](const std::string& text) { texts.push_back(text); };
        const int index = nettest::ListProvidersForInProcess();
        nettest::InProcessHost evening;
        ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(evening, "Evening"));
        std::unique_ptr<os::Session>& host = evening.fSession;
        ASSERT_TRUE(gNetMgr->NetOpenProvider(index, 0, "game"));
        std::string name = "Ida";
        ASSERT_TRUE(gNetMgr->NetJoinSession(0, name, ""));
        const uint32_t own = gDirectPlay.fOwnPlayerId;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        gSimMgr->fNetworkRole = kRoleClient;
        gSimMgr->fCurrentPower = 1;
        mp.fPlayerIds = {evening.fHost, own, 0, 0, 0, 0, 0};
        mp.fSessionState = kSessionGoing;
        const auto waitFor = [&host](const std::function<bool()>& done, bool pumpGame) {
            const auto start = std::chrono::steady_clock::now();
            while (!done() && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
                if (pumpGame) gMultiplayerMgr->PumpMessages();
                if (host) host->Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        // (Once the host has taken the new player.)
        ASSERT_TRUE(waitFor([&host] {
            std::vector<os::SessionPlayer> players;
            return host->EnumPlayers(true, players) == os::kSessOk && !players.empty();
        }, true));

        // The host's word that power 1 lost; then the host ends the game.
        const NetMessage word = FromHost(MakeFourCC("lost"), 1);
        ASSERT_EQ(host->Send(evening.fHost, own, word.Bytes().data(), word.Length()), os::kSessOk);
        if (!sendFirst) ASSERT_TRUE(waitFor([this] { return !fWays.empty(); }, true));
        ASSERT_TRUE(host->Flush(1000));
        host.reset();
        // The machine sends until a send meets the session's end (the word, read or not, came before it).
        NetMessage alive = MakeNetMessage(kMsgKeepAlive);
        alive.Stamp(1);
        alive.SetTo(kNetToHost);
        ASSERT_TRUE(waitFor([&alive] { return !gNetMgr->NetSend(alive, false); }, false));
        // What is left to read: the word (when not read yet), then the session's notice.
        for (int i = 0; i < 4; ++i) mp.PumpMessages();

        EXPECT_TRUE(mp.fOwnPowerLost);
        EXPECT_EQ(fWays, std::vector<std::string>{"game lost"});
        EXPECT_EQ(fShown, std::vector<std::string>{Note(32, DisplayName(1))});
        EXPECT_EQ(texts, std::vector<std::string>{}) << "the session's error";
        EXPECT_EQ(lists, (std::vector<std::pair<int32_t, int32_t>>{})) << "the session's end, or joining it again";
        EXPECT_NE(mp.fPlayerIds[1], kPlayerGone);
        NetHooks().fShowListMessage = nullptr;
        NetHooks().fShowMessage = nullptr;
        gNetMgr->NetCloseSession();
    }
};

TEST_F(PartOverTest, TheHostsWordThenTheSessionsEnd)
{
    PlayTheWordAndTheEnd(false);
}

TEST_F(PartOverTest, TheSessionsEndMetBeforeTheHostsWordIsRead)
{
    PlayTheWordAndTheEnd(true);
}

// A joining machine of a restored game plays on while the host gives its seat back, but what it sends of the
// game waits for the seat: the host hears the machine ask for its seat ('repo') and answer the question about it
// ('resp') first, and only once the host's record has given the seat back the machine's part of the meeting it
// finished meanwhile (its report, then its status), in the order it was sent. Before, that part reached the
// host first on a slow link, was refused as from a machine without a seat, and the two waited for good.
TEST_F(SessionEndsTest, ARestoredGamesMachineSendsItsPartOfTheGameOnlyOnceItsSeatIsBack)
{
    const int index = nettest::ListProvidersForInProcess();
    nettest::InProcessHost evening;
    ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(evening, "Evening"));
    os::Session& host = *evening.fSession;
    const os::SessionPlayerId hostId = evening.fHost;
    ASSERT_TRUE(gNetMgr->NetOpenProvider(index, 0, "game"));
    std::string name = "Ida";
    ASSERT_TRUE(gNetMgr->NetJoinSession(0, name, ""));
    const uint32_t own = gDirectPlay.fOwnPlayerId;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fCurrentPower = 1;
    // The machine's copy of the saved game re-attaches it: seat 1, whose player was another id then.
    NetworkGameRecord record;
    record.fPlayerIds = {hostId, 12345, 0, 0, 0, 0, 0};
    record.fSlotNames[1] = record.fSlotDisplayNames[1] = "Ida";
    record.fGameId = 4711;
    mp.Restore(record);
    EXPECT_TRUE(mp.fSeatAwaited);

    // What the host hears, as game messages: the type, and a game control's kind.
    std::vector<std::string> heard;
    const auto hear = [&host, &heard](const std::string& until) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < testpatience::kPatience) {
            gMultiplayerMgr->PumpMessages();
            host.Pump();
            os::SessionPlayerId from = 0, to = 0;
            std::vector<uint8_t> bytes;
            while (host.Receive(from, to, bytes) == os::kSessOk) {
                if (from == 0) continue; // the session's own notices
                const NetMessage m(bytes);
                std::string what = std::to_string(m.Type());
                if (m.Type() == kMsgGameControl) {
                    const uint32_t kind = uint32_t(m.Get(netf::kControlKind));
                    what = std::string(reinterpret_cast<const char*>(&kind), 4);
                    std::reverse(what.begin(), what.end());
                }
                heard.push_back(what);
                if (what == until) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    const auto fromHost = [&host, hostId, own](NetMessage m) {
        m.Stamp(0);
        m.SetTo(own);
        ASSERT_EQ(host.Send(hostId, own, m.Bytes().data(), m.Length()), os::kSessOk);
    };

    // (The host has taken the machine's player once its ask arrives.) The machine finishes its part of the
    // combat's meeting before the host's question reaches it, then answers the question.
    ASSERT_TRUE(hear("repo"));
    mp.SetPhase(kPhCombat, kPhFinishMilitary);
    mp.FinishPhase();
    EXPECT_EQ(mp.fPartSentOfMeeting, kPhCombat);
    NetMessage question = MakeNetMessage(kMsgGameControl);
    question.Set(netf::kControlKind, MakeFourCC("chal"));
    question.Set(netf::kControlValue, 77);
    ASSERT_NO_FATAL_FAILURE(fromHost(question));
    ASSERT_TRUE(hear("resp"));
    EXPECT_EQ(heard, (std::vector<std::string>{"repo", "resp"}));

    // The host gives the seat back: the part follows.
    heard.clear();
    NetMessage seat = MakeNetMessage(kMsgSlotRecord);
    seat.Set(netf::kSlotRecordSlot, 1);
    seat.Set(netf::kSlotRecordPlayer, int32_t(own));
    seat.SetText(netf::kSlotRecordName, "Ida");
    seat.SetText(netf::kSlotRecordShownName, "Ida");
    ASSERT_NO_FATAL_FAILURE(fromHost(seat));
    ASSERT_TRUE(hear(std::to_string(kMsgSlotStatus)));
    EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(kMsgPhaseDone), std::to_string(kMsgSlotStatus)}));
    EXPECT_FALSE(mp.fSeatAwaited);
    EXPECT_TRUE(mp.fKeptUntilSeated.empty());
    EXPECT_EQ(mp.FindOwnSlot(), 1);
    // Its status stays what it told: it waits at the meeting.
    EXPECT_EQ(mp.fSlotStatus[1], kSlotReady);

    // Asked for a sign of life, it says that it waits at that meeting; after the host's word to proceed, that it
    // plays.
    int meeting = -1;
    const auto answers = [&] {
        NetMessage ask = MakeNetMessage(kMsgKeepAlive);
        ask.Set(netf::kKeepAliveRequest, 1);
        ask.Set(netf::kKeepAliveSlot, 0);
        fromHost(ask);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < testpatience::kPatience) {
            gMultiplayerMgr->PumpMessages();
            host.Pump();
            os::SessionPlayerId from = 0, to = 0;
            std::vector<uint8_t> bytes;
            while (host.Receive(from, to, bytes) == os::kSessOk) {
                const NetMessage m(bytes);
                if (from == own && m.Type() == kMsgKeepAlive) {
                    meeting = m.Get(netf::kKeepAliveMeeting);
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    ASSERT_TRUE(answers());
    EXPECT_EQ(meeting, kPhCombat);
    gSimMgr->fPhase = kPhMapEdit; // the step the order to proceed posts does nothing
    ASSERT_NO_FATAL_FAILURE(fromHost(MakeNetMessage(kMsgProceed)));
    ASSERT_TRUE(answers());
    EXPECT_EQ(meeting, 0);
    gNetMgr->NetCloseSession();
}

} // namespace
