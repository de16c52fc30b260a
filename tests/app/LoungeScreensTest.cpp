// A person hosts a network game from the start menu and comes back: the start menu's network zone opens
// the multiplayer set-up with its protocols, hosting a random-map game asks for the game's name and leads
// through the random-map set-up in its network form to the lounge, and the lounge's door leads back to the
// set-up and from there to the start menu.
#include "BoxReader.h"
#include "ScreenSession.h"
#include "app/GameManagers.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "net/TNetMgr.h"
#include "oslayer/Session.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "tests/support/InProcessHost.h"
#include "platform/RunTimeRandom.h"
#include "world/map/UMap.h"
#include "worldgen/SeedText.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr os::TargetId kDialogWatcher = 0x7FFF7A3B;
constexpr int kHostsPower = 3; // the power the host picks on the set-up
constexpr uint64_t kHostedLoungeHash = 0xf184850b235fce70ull;

class LoungeScreensTest : public ScreenSessionTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        ScreenSessionTest::TearDown();
    }
    // From the start menu to the multiplayer set-up, listening on a free port of the loop-back so that tests
    // running at once do not meet.
    bool OpenMultiplayerSetUp()
    {
        gDirectPlay.fListenAddress = "127.0.0.1:0";
        Click("mult");
        return RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; });
    }
    // From the multiplayer set-up to the lounge of a random-map game hosted under the name, as a person goes:
    // the host button (the name typed into the box it opens), the random-map set-up's OK.
    bool HostALounge(const std::string& name)
    {
        static std::string sName;
        sName = name;
        os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* dialog = gModalWindows.front();
            if (auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("plan")))) {
                field->SetText(sName, true);
                dialog->Dismiss(MakeFourCC("okay"), true);
            }
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
        Click("rand");
        const bool setUp = RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; });
        os::SetMessageHandler(kDialogWatcher, {});
        if (!setUp || !RunUntil([] { return gMapMgr && gMapMgr->fMapMade; })) return false;
        Run(200);
        // The set-up offers a power drawn at random; the host picks power 3 on the preview, as a person does.
        auto* setup = dynamic_cast<TSetupRandomMapPicture*>(Main());
        auto* preview = dynamic_cast<TMapPreviewView*>(Find("map "));
        if (!setup || !preview) return false;
        preview->fPickedPower = kHostsPower;
        setup->DoEvent(int32_t(MakeFourCC("pick")), preview, nullptr);
        if (setup->fChosenPower != kHostsPower) return false;
        Click("okay");
        if (!RunUntil([] { return dynamic_cast<TLoungeDialog*>(Main()) != nullptr; })) return false;
        Run(300);
        return true;
    }
};

TEST_F(LoungeScreensTest, TheStartMenuLeadsToAHostedLoungeAndBack)
{
    // The world and its pinned lounge the same whichever tests ran before.
    gNameSeed.SetState(4621);
    RunTimeSrand(4621);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenMultiplayerSetUp());
    auto* protocols = dynamic_cast<TRadioTextCluster*>(Find("prot"));
    ASSERT_NE(protocols, nullptr);
    ASSERT_FALSE(protocols->fSubViews.empty());
    EXPECT_EQ(protocols->GetItemSelection(), MakeFourCC("pro0"));

    // Hosting asks for the game's name.
    ASSERT_TRUE(HostALounge("Tea Party"));
    EXPECT_EQ(gSimMgr->fNetworkRole, 1);
    EXPECT_EQ(gMultiplayerMgr->fGameName, "Tea Party");
    EXPECT_NE(gMultiplayerMgr->fGameIdentifier, 0u);
    auto* name = dynamic_cast<TStaticText*>(Find("tnam"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Tea Party");
    EXPECT_EQ(gMultiplayerMgr->fSessionState, MakeFourCC("init"));
    EXPECT_EQ(gMultiplayerMgr->fSubordinate, Main());
    // The host sits in the power it chose on the set-up; every other slot is free: its light and the
    // free-slot text.
    const int chosen = gMultiplayerMgr->fChosenPower;
    ASSERT_TRUE(RunUntil([chosen] { return chosen >= 0 && FindOwnSlot() == chosen; }));
    Run(200);
    for (int slot = 0; slot < 7; ++slot) {
        auto* light = dynamic_cast<TPicture*>(Main()->FindSubView(MakeFourCC("rad0") + FourCC(slot)));
        ASSERT_NE(light, nullptr);
        if (slot != chosen) EXPECT_EQ(light->fPictureId, 4608) << slot;
    }
    Pin(kHostedLoungeHash, "hostedlounge");
    // (The host leaves its seat, as a claim of none does, for the message button's answer without one.)
    gMultiplayerMgr->fPlayerIds[size_t(chosen)] = 0;
    Run(200);

    // The message button: without a slot of its own the player is told why no message can go; once the
    // player has taken a slot it opens the message window, whose boxes are all off with nobody else in the
    // game, and whose send button closes it.
    static std::vector<std::string> sBoxes;
    sBoxes.clear();
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        if (auto* info = dynamic_cast<TStaticText*>(gModalWindows.front()->FindSubView(MakeFourCC("info"))))
            sBoxes.push_back(info->GetText());
        gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    const auto composer = [] {
        for (TWindow* window : gWindowList)
            if (auto* picture = dynamic_cast<TMultiMessagePicture*>(window->FindSubView(MakeFourCC("DLOG"))))
                return picture;
        return static_cast<TMultiMessagePicture*>(nullptr);
    };
    Click("send");
    Run(200);
    ASSERT_EQ(sBoxes.size(), 1u);
    EXPECT_FALSE(sBoxes[0].empty());
    EXPECT_EQ(composer(), nullptr);
    Click("rad0");
    ASSERT_TRUE(RunUntil([] { return FindOwnSlot() == 0; }));
    // The start button: hidden while the host sits alone, shown and enabled once another player has taken
    // a seat, hidden again when that player leaves it.
    // The message line lies on the button: it says what the lounge waits for, and once the start is offered
    // what the button does.
    TView* start = Find("okay");
    ASSERT_NE(start, nullptr);
    auto* line = dynamic_cast<TStaticText*>(Find("mess"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(start->fShown, 0);
    EXPECT_EQ(line->GetText(), "Waiting for players...");
    gMultiplayerMgr->fPlayerIds[1] = 4242; // a guest's seat, as its slot record gives it
    Run(200);
    EXPECT_NE(start->fShown, 0);
    EXPECT_TRUE(start->IsEnabled());
    EXPECT_EQ(line->GetText(), "Start the game");
    {
        // Its help, with the pointer over it.
        const Rect at = start->GetGlobalFrame();
        os::headless::QueueMouseMove(os::NowMs() + 1, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        Run(200);
        auto* bar = dynamic_cast<TStaticText*>(Find("labl"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetText(), "Start the game for everybody.");
        Keep("hostedloungestart");
    }
    gMultiplayerMgr->fPlayerIds[1] = 0;
    Run(200);
    EXPECT_EQ(start->fShown, 0);
    EXPECT_EQ(line->GetText(), "Waiting for players...");
    Click("send");
    ASSERT_TRUE(RunUntil([&] { return composer() != nullptr; }));
    EXPECT_EQ(sBoxes.size(), 1u);
    TMultiMessagePicture* message = composer();
    EXPECT_EQ(message->RecipientsMask(), 0);
    ClickView(message->FindSubView(MakeFourCC("okay")));
    EXPECT_TRUE(RunUntil([&] { return composer() == nullptr; })) << "the send button closes the window";
    os::SetMessageHandler(kDialogWatcher, {});

    // Nobody else has joined: the door leads back at once, and from the set-up to the start menu.
    Click("cncl");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }));
    EXPECT_EQ(gMultiplayerMgr->fSubordinate, nullptr);
    Click("mult");
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    EXPECT_EQ(gSimMgr->fNetworkRole, 0);
    EXPECT_EQ(gMultiplayerMgr->fSessionState, MakeFourCC("nada"));
}

// The host's start button, once a guest has taken a seat beside the host's, starts the game: the session
// goes on, the host plays the power of its seat, the guest's power is played on the guest's machine and the
// powers of the empty seats by the computer. (The game then waits for the guest's machine, which is not
// there.)
// In a network game the random-map set-up shows the player's name the multiplayer manager keeps as the country's
// name, and its OK hands the name typed there and the chosen power to the manager: the seat the player takes in
// the lounge carries that name. The game's name field holds as many letters as a game's name (the session lists
// the game by 31): a longer name given to it is the game's first 31 letters, which every machine shows. (It
// held 32, of which the session listed 31.)
TEST_F(LoungeScreensTest, TheSetUpsNameAndPowerGoToTheLounge)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenMultiplayerSetUp());
    gMultiplayerMgr->fPlayerName = gMultiplayerMgr->fConfirmedPlayerName = "nWelkin";
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        if (auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("plan")))) {
            field->SetText("Lantern Row Gathering of Harbour Folk and Friends", true);
            dialog->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; }));
    os::SetMessageHandler(kDialogWatcher, {});
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade; }));
    Run(200);
    auto* country = dynamic_cast<TEditText*>(Find("coun"));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->GetText(), "Welkin");
    country->SetText("Aldmark", true);
    const int chosen = dynamic_cast<TSetupRandomMapPicture*>(Main())->fChosenPower;
    // A power left at the controls from an earlier game seats the host nowhere else.
    gSimMgr->SetCurrentPower(int16_t((chosen + 1) % 7));
    Click("okay");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoungeDialog*>(Main()) != nullptr; }));
    Run(300);
    EXPECT_EQ(gMultiplayerMgr->fChosenPower, chosen);
    EXPECT_EQ(gMultiplayerMgr->fGameName, "Lantern Row Gathering of Harbou");
    EXPECT_EQ(gDirectPlay.fSessionDesc.name, gMultiplayerMgr->fGameName);
    auto* gameName = dynamic_cast<TStaticText*>(Find("tnam"));
    ASSERT_NE(gameName, nullptr);
    EXPECT_EQ(gameName->GetText(), gMultiplayerMgr->fGameName);
    ASSERT_FALSE(gMultiplayerMgr->fPlayerName.empty());
    EXPECT_EQ(gMultiplayerMgr->fPlayerName.substr(1), "Aldmark");
    EXPECT_EQ(gMultiplayerMgr->fConfirmedPlayerName, gMultiplayerMgr->fPlayerName);
    // The host sits in the power chosen on the set-up at once, under the typed name, which its row shows (not
    // "Open"); the preview marks that power and its coat of arms stands beside the door. A click on its row
    // keeps the seat.
    auto* lounge = dynamic_cast<TLoungeDialog*>(Main());
    ASSERT_NE(lounge, nullptr);
    auto* preview = dynamic_cast<TMapPreviewView*>(lounge->FindSubView(MakeFourCC("map ")));
    auto* coat = dynamic_cast<TPicture*>(lounge->FindSubView(MakeFourCC("coat")));
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(coat, nullptr);
    ASSERT_TRUE(RunUntil([chosen] { return FindOwnSlot() == chosen; }));
    EXPECT_EQ(gMultiplayerMgr->fSlotNames[size_t(chosen)].substr(1), "Aldmark");
    Run(200);
    for (int slot = 0; slot < 7; ++slot)
        if (slot != chosen)
            EXPECT_NE(gMultiplayerMgr->fPlayerIds[size_t(slot)], gMultiplayerMgr->GetOwnPlayerId()) << slot;
    const char rowName[5] = {'n', 'a', 'm', char('0' + chosen), 0};
    auto* shownName = dynamic_cast<TStaticText*>(lounge->FindSubView(MakeFourCC(rowName)));
    ASSERT_NE(shownName, nullptr);
    EXPECT_EQ(shownName->GetText(), "Aldmark");
    EXPECT_EQ(preview->fSelectedPower, chosen);
    EXPECT_TRUE(coat->fShown);
    EXPECT_EQ(coat->fPictureId, 4618 + chosen);
    const char row[5] = {'r', 'a', 'd', char('0' + chosen), 0};
    ClickView(lounge->FindSubView(MakeFourCC(row)));
    Run(200);
    EXPECT_EQ(FindOwnSlot(), chosen);
    EXPECT_EQ(shownName->GetText(), "Aldmark");
}

TEST_F(LoungeScreensTest, TheHostsStartButtonStartsTheGameOnceAGuestSitsBesideIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenMultiplayerSetUp());
    ASSERT_TRUE(HostALounge("Harvest Fair"));
    Click("rad0");
    ASSERT_TRUE(RunUntil([] { return FindOwnSlot() == 0; }));
    gMultiplayerMgr->fPlayerIds[1] = 4242; // a guest's seat, as its slot record gives it
    TView* start = Find("okay");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(RunUntil([start] { return start->fShown != 0; }));
    // (The word to the guest's machine finds no connection here, which boxes then say; they are closed.)
    const TBoxReader reader(kDialogWatcher);
    ClickView(start);
    ASSERT_TRUE(RunUntil([] { return gMultiplayerMgr->fSessionState == kSessionGoing; }));
    EXPECT_EQ(gSimMgr->GetCurrentPower(), 0);
    const auto& kinds = gSimMgr->fStartBlock.fPlayerKind;
    EXPECT_EQ(kinds[0], kPlayerPerson);
    EXPECT_EQ(kinds[1], kPlayerProxy) << "the guest's power is played by its person on the guest's machine";
    EXPECT_EQ(kinds[2], kPlayerComputer) << "an empty seat's power is the computer's";
}

TEST_F(LoungeScreensTest, TheSetUpShowsItsDeleteButtonWhileCopiesExistAndEscapeLeadsBack)
{
    // A copy of a network game that this machine saved as a client.
    std::filesystem::create_directories(fGame + "/Save");
    std::ofstream(fGame + "/Save/cli_42.tlv") << "copy";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenMultiplayerSetUp());
    auto* picture = dynamic_cast<TPicture*>(Main());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->fPictureId, kPictureMultiplayerSetupWithDelete);
    ASSERT_NE(Find("spit"), nullptr);
    EXPECT_TRUE(Find("spit")->IsEnabled());

    // The player deletes the copies (and reads how many went): the button goes with them.
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER && !gModalWindows.empty())
            gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    Click("spit");
    ASSERT_TRUE(RunUntil([] { return !Find("spit")->IsEnabled(); }));
    os::SetMessageHandler(kDialogWatcher, {});
    EXPECT_FALSE(std::filesystem::exists(fGame + "/Save/cli_42.tlv"));
    EXPECT_EQ(picture->fPictureId, kPictureMultiplayerSetup);

    // Escape leaves as the zone that leads back does.
    os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    EXPECT_EQ(gMultiplayerMgr->fSessionState, MakeFourCC("nada"));
}

// The set-up's join with no game hosted tells the player so; a game hosted elsewhere on this machine is then
// found: the join dialog lists it under its name with the player's name to confirm, and its cancel button,
// clicked as a person does, joins nothing.
TEST_F(LoungeScreensTest, TheJoinDialogListsTheGameFoundAndItsCancelJoinsNothing)
{
    ASSERT_TRUE(Start());
    Click("mult");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }));
    auto* protocols = dynamic_cast<TRadioTextCluster*>(Find("prot"));
    ASSERT_NE(protocols, nullptr);
    TView* inProcess = InProcessProviderLine();
    ASSERT_NE(inProcess, nullptr);
    ClickView(inProcess);
    ASSERT_EQ(protocols->GetItemSelection(), inProcess->fIdentifier);

    // With no game hosted yet the player is told so in the game's message box, and stays in the set-up.
    {
        const TBoxReader reader(kDialogWatcher);
        Click("join");
        Run(300);
        EXPECT_EQ(TBoxReader::Texts(), (std::vector<std::string>{"No games found to join."}));
    }
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_NE(dynamic_cast<TGameSetupMultiplayerPicture*>(Main()), nullptr);

    nettest::InProcessHost elsewhere;
    ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(elsewhere, "Elsewhere"));
    std::unique_ptr<os::Session>& host = elsewhere.fSession;

    // The dialog, read and cancelled by a click on its button.
    static std::vector<std::string> sGames;
    static std::string sPlayer;
    static bool sCancelled;
    sGames.clear();
    sPlayer.clear();
    sCancelled = false;
    os::SetMessageHandler(kDialogWatcher, [this](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || sCancelled) return 0;
        TWindow* window = gModalWindows.front();
        auto* dialog = dynamic_cast<TJoinSelectorDialog*>(window->FindSubView(MakeFourCC("DLOG")));
        if (!dialog) return 0;
        if (auto* games = dynamic_cast<TRadioTextCluster*>(dialog->FindSubView(MakeFourCC("game"))))
            for (TView* item : games->fSubViews)
                if (auto* text = dynamic_cast<TStaticText*>(item)) sGames.push_back(text->GetText());
        sPlayer = dialog->GetPlayerName();
        sCancelled = true;
        ClickView(window->FindSubView(MakeFourCC("canc")));
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    Click("join");
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER && !gModalWindows.empty())
            gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    Run(300);
    os::SetMessageHandler(kDialogWatcher, {});
    EXPECT_TRUE(sCancelled);
    EXPECT_EQ(sGames, (std::vector<std::string>{"Elsewhere"}));
    EXPECT_FALSE(sPlayer.empty());
    EXPECT_TRUE(gModalWindows.empty());
    std::vector<os::SessionPlayer> players;
    host->Pump();
    ASSERT_EQ(host->EnumPlayers(true, players), os::kSessOk);
    EXPECT_TRUE(players.empty()) << "nobody joined";
    EXPECT_NE(gMultiplayerMgr->fSessionState, kSessionGoing);

    // Escape cancels the dialog as its button does (it took no key before).
    static int sTicksSinceKey;
    static bool sIgnored;
    sTicksSinceKey = -1;
    sIgnored = false;
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        if (!dynamic_cast<TJoinSelectorDialog*>(window->FindSubView(MakeFourCC("DLOG")))) return 0;
        if (sTicksSinceKey < 0) {
            sTicksSinceKey = 0;
            os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
        } else if (++sTicksSinceKey > 25) {
            sIgnored = true; // closed here so the test goes on
            window->Dismiss(MakeFourCC("canc"), false);
        }
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    Click("join");
    Run(300);
    os::SetMessageHandler(kDialogWatcher, {});
    EXPECT_GE(sTicksSinceKey, 0) << "the dialog came up";
    EXPECT_FALSE(sIgnored) << "Escape left the join dialog open";
    EXPECT_TRUE(gModalWindows.empty());
    host->Pump();
    ASSERT_EQ(host->EnumPlayers(true, players), os::kSessOk);
    EXPECT_TRUE(players.empty()) << "nobody joined";
}

} // namespace
