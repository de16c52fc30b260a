// A person who joins a network game from the window, the host's machine beside it in its own process: notes
// go both ways from the lounge and from the map, the map's message button writes to every other player, a note
// arrives named by its sender, with the sender's coat of arms and a reply button that writes back; the host's
// end is told once, on the way to the start menu; a game at the introductory level brings the advisers'
// briefings to the joining machine too. The join dialog and the message window say in the information bar what
// each of their parts is for.
#include "WindowJoiner.h"

#include "framework/ScreenNumbers.h"
#include "net/NetBuilders.h"
#include "net/SlotWords.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/HelpMgr.h"
#include "support/GameFixture.h"
#include "world/managers/TNewsMgr.h"
#include "world/text/TLanguageMgr.h"
#include "world/turn/SeedClock.h"
#include "worldgen/GameMapMaker.h"

#include <gtest/gtest.h>

namespace {

using namespace windowjoiner;
using namespace std::chrono_literals;

constexpr os::TargetId kBoxWatcher = 0x7FFF7B02;
constexpr int kJoinersSeat = 1;
constexpr const char* kHostsPlayer = "The Host";

// Pumps the host's manager until done() or the time runs out.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < limit) {
        gMultiplayerMgr->PumpMessages();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A host of the test's own, in the child process: a small game holding the seed text's random world at the
// difficulty given, a session on the loop-back with the host's seat 0 ("hosting at ADDRESS" on its output),
// every note that comes printed as the scripted machines print them ("note from S: TEXT"). Once the window's
// player holds its seat, `then` does what the test asks; its result is the child's exit code (10-13 a step
// before it failed).
int RunHostOfOurOwn(const std::string& seed, const std::function<int(TMultiplayerMgr&)>& then)
{
    gametest::TGame game;
    InstallGameMapMaker(true);
    gSimMgr->fPhase = kPhMapEdit;
    gSimMgr->fCurrentPower = -1;
    gSimMgr->SetDifficulty(1);
    gMultiplayerMgr = new TMultiplayerMgr();
    gMultiplayerMgr->Init(0);
    gNetMgr->NetFillProtocolList(nullptr);
    gNewsMgr = new TNewsMgr;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fShowNote = [](const std::string& text, int sender) {
        std::printf("note from %d: %s\n", sender, text.c_str());
        std::fflush(stdout);
    };
    FixSeedClockForSeedText(seed);
    if (!gSimMgr->CreateRandomWorld(true, seed, false)) return 10;
    gDirectPlay.fListenAddress = "127.0.0.1:0";
    mp.fGameName = seed;
    mp.fPlayerName = mp.fConfirmedPlayerName = StoredFormOfTypedName(kHostsPlayer);
    if (!mp.PickProtocol(childprocess::ProviderIndex(os::kSessProviderTcp), 0) || !mp.HostGame()) return 11;
    mp.BeginGathering();
    if (!SendClaimSlot(0, mp.fPlayerName, mp.fConfirmedPlayerName)) return 12;
    std::printf("hosting at %s\n", gDirectPlay.fSessionDesc.address.c_str());
    std::fflush(stdout);
    if (!PumpUntil([&mp] { return mp.fPlayerIds[kJoinersSeat] != 0; }, 120s)) return 13;
    return then(mp);
}

// The name a seat's player shows in the window.
std::string ShownSlotName(int slot)
{
    const std::string stored = gMultiplayerMgr->fSlotNames[size_t(slot)];
    return gLanguageMgr ? gLanguageMgr->GetDisplayForm(stored) : stored;
}

class WindowJoinerNotesTest : public WindowJoinerTest {
protected:
    // The window's turn run on to the map, the newspaper and the deal book read as they come.
    bool PlayOnToTheMap()
    {
        TurnReportReader reader;
        return WaitFor([&reader] {
            reader.CloseWhenShown();
            return AtMap();
        });
    }
};

// In the lounge, before the game: the host writes to the player who took a seat; the note comes named by the
// host's player, with the host's coat of arms and a reply button, which opens the message window to the host
// alone; the answer reaches the host, and so does a note written from the lounge's paper on the desk. The join
// dialog told what each of its parts is for, and the message window's boxes name their powers and players.
TEST_F(WindowJoinerNotesTest, NotesGoBothWaysInTheLoungeAndANoteIsAnsweredFromItsBox)
{
    ASSERT_TRUE(StartHost([] {
        return RunHostOfOurOwn("Lantern Court", [](TMultiplayerMgr&) {
            if (!SendText("Welcome to the lounge.", uint8_t(1u << kJoinersSeat), 0)) return 14;
            PumpUntil([] { return false; }, 150s);
            return 0;
        });
    }));
    const BoxWatcher reader(kBoxWatcher, [](const BoxSeen&) { return true; });
    ASSERT_TRUE(JoinFromTheStartMenu()) << WhereItStands();
    EXPECT_EQ(fGamesFound, (std::vector<std::string>{"Lantern Court"}));
    // Every part of the join dialog explained in the bar, the name with the letters it holds.
    ASSERT_EQ(fJoinDialogBar.size(), 4u);
    for (const auto& [part, bar] : fJoinDialogBar) EXPECT_FALSE(bar.empty()) << part;
    EXPECT_NE(fJoinDialogBar[0].second.find("12 letters"), std::string::npos) << fJoinDialogBar[0].second;

    ASSERT_TRUE(TakeSeat(kJoinersSeat)) << WhereItStands();
    ASSERT_TRUE(WaitFor([] { return !BoxWatcher::Seen().empty(); }));
    const BoxSeen note = BoxWatcher::Seen().front();
    EXPECT_EQ(note.fText, "Welcome to the lounge.");
    EXPECT_EQ(note.fCaption, "A Message from " + std::string(kHostsPlayer));
    EXPECT_EQ(note.fCoat, 9500) << "the host's seat's coat of arms";
    EXPECT_TRUE(note.fReply);
    EXPECT_EQ(note.fReplyHelp, "Write back to " + std::string(kHostsPlayer) + ".");

    // The reply opened the message window addressed to the host alone.
    ASSERT_TRUE(WaitFor([] { return Composer() != nullptr; }));
    ComposerBoxes boxes = BoxesOf(Composer());
    EXPECT_EQ(boxes.fTicked, (std::vector<int>{0}));
    ASSERT_TRUE(WriteAndSend("Thank you, host."));
    EXPECT_TRUE(HostSaid("note from 1: Thank you, host.")) << fHost->fLines.size() << " lines";

    // The paper on the desk: the message window with every other player ticked (the host is the only one).
    Click("send");
    ASSERT_TRUE(WaitFor([] { return Composer() != nullptr; }));
    boxes = BoxesOf(Composer());
    EXPECT_EQ(boxes.fTicked, (std::vector<int>{0}));
    // Each box names its great power; the host's names its player too.
    ASSERT_EQ(boxes.fHelp.size(), size_t(kNumSlots));
    for (int k = 0; k < kNumSlots; ++k) {
        std::string power;
        gSimMgr->GetCountryName(power, k);
        ASSERT_FALSE(power.empty()) << k;
        EXPECT_EQ(boxes.fHelp[size_t(k)],
                  k == 0              ? "Send the message to " + std::string(kHostsPlayer) + ", who plays " + power + "."
                  : k == kJoinersSeat ? power + ": your own great power."
                                      : power + ": nobody on another machine plays it, so no message goes there.");
    }
    ASSERT_TRUE(WriteAndSend("Who plays the blue power?"));
    EXPECT_TRUE(HostSaid("note from 1: Who plays the blue power?")) << fHost->fLines.size() << " lines";
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionInit) << "all in the lounge, before the game";
}

// In the game: the scripted host writes from the lounge and again from its first turn's map. On the map the
// host's note is answered with its reply button, and the map's message button writes to the other players.
TEST_F(WindowJoinerNotesTest, TheMapsMessageButtonWritesToTheOtherPlayersAndANoteFromTheMapIsAnswered)
{
    ASSERT_TRUE(StartScriptedHost({"--host", "Quiet Harbor", "--players", "2", "--turns", "3", "--difficulty", "1",
                                   "--note", "Good morning from the host."}));
    // The host's second note (from its map) is answered; the first only read.
    const BoxWatcher reader(kBoxWatcher, [](const BoxSeen&) { return BoxWatcher::Seen().size() == 2; });
    ASSERT_TRUE(JoinFromTheStartMenu()) << WhereItStands();
    ASSERT_TRUE(TakeSeat(kJoinersSeat)) << WhereItStands();
    ASSERT_TRUE(PlayOnToTheMap()) << WhereItStands();
    ASSERT_TRUE(WaitFor([] { return BoxWatcher::Seen().size() >= 2; }));
    for (const BoxSeen& note : BoxWatcher::Seen()) {
        EXPECT_EQ(note.fText, "Good morning from the host.");
        EXPECT_EQ(note.fCoat, 9500);
        EXPECT_TRUE(note.fReply);
        EXPECT_EQ(note.fCaption.rfind("A Message from ", 0), 0u) << note.fCaption;
    }
    // In the game a note names its player and the great power that player plays.
    std::string hostsPower;
    gSimMgr->GetCountryName(hostsPower, 0);
    EXPECT_EQ(BoxWatcher::Seen()[1].fCaption, "A Message from " + ShownSlotName(0) + " of " + hostsPower);
    EXPECT_EQ(BoxWatcher::Seen()[1].fReplyHelp, "Write back to " + ShownSlotName(0) + ".");

    ASSERT_TRUE(WaitFor([] { return Composer() != nullptr; }));
    EXPECT_EQ(BoxesOf(Composer()).fTicked, (std::vector<int>{0}));
    ASSERT_TRUE(WriteAndSend("Good morning to you."));
    EXPECT_TRUE(HostSaid("note from 1: Good morning to you.")) << fHost->fLines.size() << " lines";

    // The map's message button, beside the treasury, opens the message window to every other player.
    ASSERT_TRUE(AtMap());
    TView* button = Find("send");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->fShown && button->IsEnabled());
    ClickView(button);
    ASSERT_TRUE(WaitFor([] { return Composer() != nullptr; }));
    const ComposerBoxes boxes = BoxesOf(Composer());
    EXPECT_EQ(boxes.fTicked, (std::vector<int>{0}));
    // In the game the seats go by their great powers.
    ASSERT_EQ(boxes.fHelp.size(), size_t(kNumSlots));
    EXPECT_EQ(boxes.fHelp[0], "Send the message to the player of " + hostsPower + ".");
    ASSERT_TRUE(WriteAndSend("Shall we trade?"));
    EXPECT_TRUE(HostSaid("note from 1: Shall we trade?")) << fHost->fLines.size() << " lines";
}

// The host ends the game while the joining machine plays: the person reads the host's word once (the host's
// program has gone meanwhile, its session with it), as the session's own note (no minister's title, no coat
// of arms), and lands on the start menu, with no word of a lost link and no try to join again.
TEST_F(WindowJoinerNotesTest, TheHostsEndIsToldOnceAndLeadsToTheStartMenu)
{
    ASSERT_TRUE(StartHost([] {
        return RunHostOfOurOwn("Closing Time", [](TMultiplayerMgr& mp) {
            if (!mp.StartFromLounge()) return 14;
            // The joining machine plays its turn: its seat is busy.
            if (!PumpUntil([&mp] { return mp.fSlotStatus[kJoinersSeat] == kSlotBusy; }, 120s)) return 15;
            // The host saved and quit: its word to everybody, and its program closes at once.
            SendGameControl(os::MakeFourCC("quit"), 1, kDestAll);
            PumpUntil([] { return false; }, 200ms);
            return 0;
        });
    }));
    // The person reads the host's word only once the host's program has gone.
    const BoxWatcher reader(kBoxWatcher, {}, [this] {
        int code = 0;
        return !fHost->Ended(code);
    });
    ASSERT_TRUE(JoinFromTheStartMenu()) << WhereItStands();
    // (The host starts at once and ends soon after: the seat may be given up again before it is looked at.)
    ClickSeat(kJoinersSeat);
    ASSERT_TRUE(WaitFor([] { return !BoxWatcher::Seen().empty(); })) << WhereItStands();
    ASSERT_TRUE(WaitFor([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; })) << WhereItStands();
    // A while more: nothing else comes.
    RunForSeconds(3);
    std::vector<std::string> texts;
    for (const BoxSeen& box : BoxWatcher::Seen()) texts.push_back(box.fText);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "The host has ended the network game. It was saved first, so it can be played on later."}));
    // The session's own note: neither a minister's title nor the coat of the power this machine played.
    for (const BoxSeen& box : BoxWatcher::Seen()) {
        EXPECT_EQ(box.fCaption, "A Note\r\r") << box.fText;
        EXPECT_EQ(box.fCoat, -1) << box.fText;
    }
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
    EXPECT_EQ(gSimMgr->fNetworkRole, 0) << "the network game is over here";
}

// At the introductory level the advisers brief the person on each screen the first time it shows, on the
// joining machine as on the host's: the map's briefing comes.
TEST_F(WindowJoinerNotesTest, AJoiningPlayerAtTheIntroductoryLevelIsBriefedByTheAdvisers)
{
    ASSERT_TRUE(StartScriptedHost({"--host", "First Lesson", "--players", "2", "--turns", "3", "--difficulty", "0"}));
    const BoxWatcher reader(kBoxWatcher);
    ASSERT_TRUE(JoinFromTheStartMenu()) << WhereItStands();
    EXPECT_EQ(gSimMgr->fDifficulty, 0);
    ASSERT_TRUE(TakeSeat(kJoinersSeat)) << WhereItStands();
    ASSERT_TRUE(PlayOnToTheMap()) << WhereItStands();
    RunForSeconds(1);
    EXPECT_EQ(gSimMgr->fOptions[kOptionBriefings], 1);
    ASSERT_NE(gHelpMgr, nullptr);
    bool mapBriefed = false;
    for (int32_t i = 1; i <= gHelpMgr->TopicCount(); ++i)
        if (const HelpTopicRec* topic = gHelpMgr->TopicAt(i); topic->fScreenId == kScreenMainMap)
            mapBriefed = mapBriefed || topic->fShown != 0;
    EXPECT_TRUE(mapBriefed);
    EXPECT_NE(gHelpMgr->fHelpWindow, nullptr) << "the briefing's window is open over the map";
}

} // namespace
