// A network game in the window: a client whose host's session is lost says the connection was lost, tries
// once to join again, says that the game ends, and goes back to the start menu with the session ended; the
// host's end in the middle of a client's turn is told once and stops at the start menu; the
// host saves the network game from its game menu into a slot, once every other player's machine answers; a
// client whose power falls is told why, leaves the session and shows its final score, never a new game.
#include "BoxReader.h"
#include "RandomGameStart.h"
#include "ScreenSession.h"
#include "app/GameHooks.h"
#include "app/NewGame.h"
#include "app/TKelvoApplication.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "military/UArmyMgr.h"
#include "net/NetBuilders.h"
#include "net/NetworkedPowers.h"
#include "net/SlotWords.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/App.h"
#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/Session.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/LoadSavePicture.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/RandomMapSetup.h"
#include "tests/support/InProcessHost.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/UMap.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/units/TCivMgr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr os::TargetId kBoxReader = 0x7FFF7A51;

class NetworkGameScreensTest : public ScreenSessionTest {
protected:
    static constexpr uint32_t kHostId = 100;
    static constexpr uint32_t kClientId = 201;

    // A random game run to its map, then taken as a running network game of this machine's role: the host's
    // player plays power 0, this machine's the power given.
    bool PlayNetworkGame(const char* seed, int16_t power, int16_t role)
    {
        if (!Start() || !gamestart::StartFromSetupScreen([this](uint32_t ms) { Run(ms); }, seed, power, "dif1") ||
            !RunToMap())
            return false;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        gSimMgr->fNetworkRole = role;
        gDirectPlay.fOwnPlayerId = role == kRoleHost ? kHostId : kClientId;
        gDirectPlay.fHostPlayerId = kHostId;
        mp.fPlayerIds = {};
        mp.fPlayerIds[0] = kHostId;
        mp.fPlayerIds[size_t(power)] = gDirectPlay.fOwnPlayerId;
        mp.fSessionState = kSessionGoing;
        return true;
    }
    // The session tells the transport it is lost.
    static void LoseTheSession()
    {
        std::vector<uint8_t> notice(os::kSessSystemMessageBytes, 0);
        os::StoreU32LE(notice.data(), os::kSessSysSessionLost);
        gNetMgr->fHeldNotices.push_back(notice);
    }
    // A game control word as the host sends it.
    static NetMessage HostControl(const char (&kind)[5], int32_t value)
    {
        NetMessage m = MakeNetMessage(kMsgGameControl);
        m.Stamp(0);
        m.SetFrom(kHostId);
        m.Set(netf::kControlKind, MakeFourCC(kind));
        m.Set(netf::kControlValue, value);
        return m;
    }
    // The country regions emptied, then the host's 'rege' handed to this machine: whether the region of the
    // first province's owner was made again.
    static bool RegionsRebuiltOnTheHostsWord()
    {
        const int owner = gMapMgr && gMacViewMgr ? gMapMgr->fProvinces[0].fOwner : -1;
        EXPECT_GE(owner, 0);
        if (owner < 0) return false;
        TempRgn none; // the spare a temporary region comes from keeps what it last held
        SetEmptyRgn(none);
        for (int c = 0; c < kCountryRegionCount; ++c) gMacViewMgr->SetRegion(none, c);
        EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(HostControl("rege", 0)));
        return !EmptyRgn(gMacViewMgr->GetRegion(owner));
    }
    void TearDown() override
    {
        os::SetMessageHandler(kBoxReader, {});
        ScreenSessionTest::TearDown();
    }
};

TEST_F(NetworkGameScreensTest, AClientThatLosesItsHostSaysSoTriesOnceAndGoesBackToTheStartMenu)
{
    // The game as a client's: power 1 played here, the host's power 0, the pump in the idle time.
    ASSERT_TRUE(PlayNetworkGame("Lost Evening", 1, kRoleClient));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gApplication->InstallIdler(&mp, true);
    const TBoxReader reader(kBoxReader); // each box read and closed as a person would
    LoseTheSession();
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    EXPECT_EQ(TBoxReader::Texts(), (std::vector<std::string>{"The connection to the network game was lost.",
                                                "The network game could not be joined again. It ends here."}));
    // A fresh multiplayer manager waits for the next network game; this machine plays none now.
    // (The fresh manager may sit at the old one's address, so it is told by its state.)
    EXPECT_EQ(gSimMgr->fNetworkRole, 0);
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionNone);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[0], 0u);
}

TEST_F(NetworkGameScreensTest, AClientHearsOfTheHostsEndFromTheLoopNotInsideTheMessage)
{
    ASSERT_TRUE(PlayNetworkGame("Ended Evening", 1, kRoleClient));
    const TBoxReader reader(kBoxReader);
    // The host ended the game after saving it.
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(HostControl("quit", 1)));
    // The handler only posted the message: the box comes up once the loop takes it.
    EXPECT_TRUE(TBoxReader::Texts().empty());
    ASSERT_TRUE(RunUntil([] { return !TBoxReader::Texts().empty(); }));
    EXPECT_EQ(TBoxReader::Texts(), (std::vector<std::string>{
                          "The host has ended the network game. It was saved first, so it can be played on later."}));
}

// The host's end comes in the middle of the client's turn, which asks for its next step after the message's
// handling, and the host's program closes its session at once: the person reads the host's word alone (no
// lost link, no try to join again), and the new game stops at the start menu, the old turn's step dropped.
TEST_F(NetworkGameScreensTest, TheHostsEndInTheMiddleOfATurnIsToldOnceAndStopsAtTheStartMenu)
{
    ASSERT_TRUE(PlayNetworkGame("Ended Turn", 1, kRoleClient));
    gApplication->InstallIdler(gMultiplayerMgr, true);
    const TBoxReader reader(kBoxReader);
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(HostControl("quit", 1)));
    TSimMgr::PostStep();
    // The session's end comes in the same pass of the pump.
    LoseTheSession();
    gMultiplayerMgr->PumpMessages();
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    Run(3000);
    EXPECT_EQ(TBoxReader::Texts(), (std::vector<std::string>{
                                       "The host has ended the network game. It was saved first, so it can be played "
                                       "on later."}));
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
    EXPECT_EQ(gSimMgr->fTurn, 0) << "no game was started on its own";
    EXPECT_EQ(gSimMgr->fNetworkRole, 0);
}

// A machine that joins from the start menu holds no world of its own: after the set-up's join, clicked as a
// person does (no game found here: the box says so), the host's game information makes the random world with
// every manager that plays it (a person there picks and orders civilians, reads the news, trades).
TEST_F(NetworkGameScreensTest, AMachineJoiningFromTheStartMenuMakesTheHostsWorldWithItsManagers)
{
    ASSERT_TRUE(Start());
    Click("mult");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }));
    ClickView(InProcessProviderLine());
    {
        const TBoxReader reader(kBoxReader);
        Click("join");
        Run(300);
    }
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleClient);

    gDirectPlay.fOwnPlayerId = kClientId;
    gDirectPlay.fHostPlayerId = kHostId;
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds = {};
    mp.fPlayerIds[0] = kHostId;
    mp.fSessionState = kSessionPrep;
    NetMessage info = MakeNetMessage(kMsgGameInfo);
    info.Stamp(0);
    info.SetFrom(kHostId);
    info.SetText(netf::kInfoGameName, "Joined Evening");
    info.SetText(netf::kInfoSeed, "Joined Evening");
    info.Set(netf::kInfoKind, MakeFourCC("rand"));
    info.Set(netf::kInfoGameId, 44);
    info.Set(netf::kInfoDifficulty, 1);
    ASSERT_TRUE(mp.DispatchMessage(info));
    ASSERT_TRUE(gMapMgr && gMapMgr->fMapMade);
    EXPECT_EQ(gMapMgr->fMapName, "Joined Evening");
    EXPECT_NE(gCivMgr, nullptr);
    EXPECT_NE(gNewsMgr, nullptr);
    EXPECT_NE(gTradeMgr, nullptr);
    EXPECT_NE(gTechMgr, nullptr);
    EXPECT_NE(gDiplomacyMgr, nullptr);
}

// A restored game's seat refused by the host: the person reads why and is back on the Network Game screen as a
// fresh start has it (no game running, no power at the controls, no session left open), and a join from there
// joins afresh: the next game's information makes its world, and its lounge is a gathering, not the old game
// running (before, it showed the old game's lounge, where a click on a seat claimed nothing).
TEST_F(NetworkGameScreensTest, AfterARefusedSeatTheNetworkGameScreenJoinsAfresh)
{
    ASSERT_TRUE(PlayNetworkGame("Refused Evening", 1, kRoleClient));
    gMultiplayerMgr->fGameKind = MakeFourCC("load");
    {
        const TBoxReader reader(kBoxReader);
        EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(HostControl("foff", 41)));
        ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }));
        Run(300);
        EXPECT_EQ(TBoxReader::Texts(),
                  (std::vector<std::string>{"Your great power could not be given back to you in this game."}));
    }
    ASSERT_NE(dynamic_cast<TGameSetupMultiplayerPicture*>(Main()), nullptr);
    EXPECT_FALSE(gMultiplayerMgr->IsNetworkGameRunning());
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionPrep);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), -1);
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleSingle);
    EXPECT_EQ(gDirectPlay.fInterface, nullptr);
    EXPECT_EQ(gDirectPlay.fHostPlayerId, 0u);

    ClickView(InProcessProviderLine());
    {
        const TBoxReader reader(kBoxReader);
        Click("join");
        Run(300);
    }
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleClient);
    gDirectPlay.fOwnPlayerId = kClientId;
    gDirectPlay.fHostPlayerId = kHostId;
    gMultiplayerMgr->fPlayerIds = {};
    gMultiplayerMgr->fPlayerIds[0] = kHostId;
    NetMessage info = MakeNetMessage(kMsgGameInfo);
    info.Stamp(0);
    info.SetFrom(kHostId);
    info.SetText(netf::kInfoGameName, "Next Evening");
    info.SetText(netf::kInfoSeed, "Next Evening");
    info.Set(netf::kInfoKind, MakeFourCC("rand"));
    info.Set(netf::kInfoGameId, 45);
    info.Set(netf::kInfoDifficulty, 1);
    ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(info));
    ASSERT_TRUE(gMapMgr && gMapMgr->fMapMade);
    EXPECT_EQ(gMapMgr->fMapName, "Next Evening");
    EXPECT_EQ(gMultiplayerMgr->fGameName, "Next Evening");
    ASSERT_TRUE(GetLoungeHooks().fRunning);
    EXPECT_FALSE(GetLoungeHooks().fRunning()) << "the lounge shows a gathering";
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionInit);
}

// The host's 'rege' (it rebuilt the map's regions): a client rebuilds its country regions from its world, the
// host (which hears its own word too) leaves them as they are.
TEST_F(NetworkGameScreensTest, AClientRebuildsItsCountryRegionsOnTheHostsWord)
{
    ASSERT_TRUE(PlayNetworkGame("Region Evening", 1, kRoleClient));
    EXPECT_TRUE(RegionsRebuiltOnTheHostsWord());
}

TEST_F(NetworkGameScreensTest, TheHostLeavesItsRegionsOnItsOwnWord)
{
    ASSERT_TRUE(PlayNetworkGame("Region Evening", 1, kRoleHost));
    EXPECT_FALSE(RegionsRebuiltOnTheHostsWord());
}

// The host saved: each client keeps its own copy under the game's id. When the host announces a restored
// game of which this machine holds no copy, the client says so and goes back to the multiplayer set-up.
TEST_F(NetworkGameScreensTest, AClientKeepsACopyOfTheHostsSaveAndLeavesARestoredGameItHasNoCopyOf)
{
    ASSERT_TRUE(PlayNetworkGame("Kept Evening", 1, kRoleClient));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.SetGameIdentifier(42);
    EXPECT_TRUE(mp.DispatchMessage(HostControl("save", 1)));
    EXPECT_EQ(mp.fSaveFlag, 1);
    EXPECT_TRUE(os::FileExists("Save/cli_42.tlv"));

    const TBoxReader reader(kBoxReader);
    mp.fSessionState = kSessionInit; // the machines gathered again
    NetMessage info = MakeNetMessage(kMsgGameInfo);
    info.Stamp(0);
    info.SetFrom(kHostId);
    info.SetText(netf::kInfoGameName, "Other Evening");
    info.Set(netf::kInfoKind, MakeFourCC("load"));
    info.Set(netf::kInfoGameId, 43);
    info.Set(netf::kInfoDifficulty, gSimMgr->fDifficulty);
    EXPECT_TRUE(mp.DispatchMessage(info));
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenMultiplayerSetup; }));
    EXPECT_EQ(TBoxReader::Texts(), (std::vector<std::string>{
                                       "This machine holds no copy of the saved network game, or its copy could "
                                       "not be loaded."}));
    // A fresh manager waits in the set-up (it may sit at the old one's address: told by its state).
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionPrep);
    EXPECT_FALSE(gMultiplayerMgr->IsNetworkGameRunning());
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleSingle);
}

// Lost before its game has started (the players still gathering), a client goes back to the multiplayer
// set-up with its slots cleared, not to the start menu.
TEST_F(NetworkGameScreensTest, AClientThatLosesItsHostWhileGatheringGoesBackToTheMultiplayerSetup)
{
    ASSERT_TRUE(PlayNetworkGame("Lost Gathering", 1, kRoleClient));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fSessionState = kSessionInit;
    gApplication->InstallIdler(&mp, true);
    const TBoxReader reader(kBoxReader);
    LoseTheSession();
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenMultiplayerSetup; }));
    ASSERT_FALSE(TBoxReader::Texts().empty());
    EXPECT_EQ(TBoxReader::Texts().front(), "The connection to the network game was lost.");
    // A fresh manager waits in the set-up for the next gathering (told by its state, as it may sit at the old
    // one's address): no game, the host's slot free again, no session, this machine neither host nor client.
    EXPECT_EQ(gMultiplayerMgr->fGameIdentifier, 0u);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[0], 0u);
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionPrep);
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleSingle);
    EXPECT_EQ(gDirectPlay.fInterface, nullptr);
    EXPECT_EQ(gDirectPlay.fHostPlayerId, 0u);
}

// A client whose host was lost is back on the Network Game screen, and the person hosts a game from there in
// the same process: the name asked for, the random-map set-up, the lounge with the host in its seat, and a
// game another machine finds under that name and joins (nothing of the lost session stands in the way).
TEST_F(NetworkGameScreensTest, AfterALostHostTheNetworkGameScreenHostsAfresh)
{
    ASSERT_TRUE(PlayNetworkGame("Lost Gathering", 1, kRoleClient));
    gMultiplayerMgr->fSessionState = kSessionInit;
    gApplication->InstallIdler(gMultiplayerMgr, true);
    {
        const TBoxReader reader(kBoxReader);
        LoseTheSession();
        ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }));
        Run(300);
    }
    ClickView(InProcessProviderLine());
    os::SetMessageHandler(kBoxReader, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        if (auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("plan")))) {
            field->SetText("Second Evening", true);
            dialog->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kBoxReader, 1, 20);
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; }));
    os::SetMessageHandler(kBoxReader, {});
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade; }));
    Run(200);
    Click("okay");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoungeDialog*>(Main()) != nullptr; }));
    const int chosen = gMultiplayerMgr->fChosenPower;
    ASSERT_TRUE(RunUntil([chosen] { return chosen >= 0 && FindOwnSlot() == chosen; }));
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleHost);
    EXPECT_EQ(gMultiplayerMgr->fGameName, "Second Evening");
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionInit);
    ASSERT_NE(gDirectPlay.fInterface, nullptr);
    EXPECT_EQ(gDirectPlay.fHostPlayerId, gDirectPlay.fOwnPlayerId);

    std::unique_ptr<os::Session> other;
    ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, other), os::kSessOk);
    os::SessionDesc query;
    query.application = kTalvorensiaApplicationGuid;
    std::vector<os::SessionDesc> found;
    ASSERT_EQ(other->EnumSessions(query, "", 200, found), os::kSessOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Second Evening");
    ASSERT_EQ(other->Join(found[0]), os::kSessOk);
    os::SessionPlayerId guest = 0;
    ASSERT_EQ(other->CreatePlayer("Guest", guest), os::kSessOk);
    other->Flush(200);
    std::vector<os::SessionPlayer> players;
    ASSERT_TRUE(RunUntil([&players] {
        players.clear();
        return gDirectPlay.fInterface->EnumPlayers(true, players) == os::kSessOk && players.size() == 1;
    }));
    EXPECT_EQ(players[0].id, guest);
    other->Close();
}

// In a running game the lounge shows who plays on which machine. While the host's own turn goes on, the
// host, holding the control key, hands an absent person's power to the computer by a click on that player's
// slot once it has said yes, and the lounge's door lets the turn go on; with its turn done the door leaves
// the game, again once the host has said yes.
TEST_F(NetworkGameScreensTest, TheLoungeInARunningGameHandsAPowerToTheComputerAndLeadsOnOrOut)
{
    ASSERT_TRUE(PlayNetworkGame("Lounge Evening", 0, kRoleHost));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds[1] = kClientId; // a person on another machine plays power 1
    gApplication->InstallIdler(&mp, true);
    const auto openLounge = [this, &mp](uint32_t ownStatus) {
        mp.fSlotStatus[0] = ownStatus;
        PostShowScreen(kScreenLounge);
        return RunUntil([] { return dynamic_cast<TLoungeDialog*>(Main()) != nullptr; });
    };
    const TBoxReader reader(kBoxReader);

    ASSERT_TRUE(openLounge(kSlotBusy));
    os::headless::QueueKeyDown(os::NowMs() + 1, os::VK_CONTROL);
    Run(30);
    Click("rad1");
    os::headless::QueueKeyUp(os::NowMs() + 1, os::VK_CONTROL);
    ASSERT_TRUE(RunUntil([&mp] { return mp.fPlayerIds[1] == 0; }));
    ASSERT_FALSE(TBoxReader::Texts().empty());
    // (The word to the other machines finds no connection here, which the boxes after the question say.)
    EXPECT_EQ(TBoxReader::Texts().front(), "Hand France over to the computer?");
    Click("cncl");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoungeDialog*>(Main()) == nullptr; }));
    EXPECT_NE(gViewMgr->fCurrentScreen, kScreenStartMenu);

    TBoxReader::Texts().clear();
    ASSERT_TRUE(openLounge(kSlotReady));
    Click("cncl");
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    ASSERT_FALSE(TBoxReader::Texts().empty());
    EXPECT_EQ(TBoxReader::Texts().front(), "Leave the network game? The game ends for every player.");
}

// The host's game menu's quit, confirmed, ends the game for everybody and closes the host's own program.
TEST_F(NetworkGameScreensTest, TheHostsQuitFromItsGameMenuClosesItsProgram)
{
    ASSERT_TRUE(PlayNetworkGame("Closing Evening", 0, kRoleHost));
    gApplication->InstallIdler(gMultiplayerMgr, true); // the pump takes the host's own word
    static std::vector<std::string> sQuestions;
    sQuestions.clear();
    os::SetMessageHandler(kBoxReader, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* box = gModalWindows.front();
        TView* dialog = box->FindSubView(MakeFourCC("DLOG"));
        TView* quit = box->FindSubView(MakeFourCC("quit"));
        if (dialog && quit) {
            dialog->DoEvent(kEvtPictureDefault, quit, nullptr);
        } else {
            if (auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info"))))
                sQuestions.push_back(info->GetText());
            box->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kBoxReader, 1, 20);
    gViewMgr->ShowGameMenu();
    EXPECT_TRUE(RunUntil([] { return os::QuitRequested(); }));
    os::SetMessageHandler(kBoxReader, {});
    EXPECT_EQ(sQuestions, (std::vector<std::string>{"Leave the network game? The game ends for every player."}));
}

TEST_F(NetworkGameScreensTest, TheHostSavesTheNetworkGameFromItsGameMenu)
{
    // The game as a host's whose other players' powers went to the computer: nobody else to wait for.
    ASSERT_TRUE(PlayNetworkGame("Saved Evening", 0, kRoleHost));
    // The game menu's save, pressed as a person would.
    os::SetMessageHandler(kBoxReader, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* menu = gModalWindows.front();
        TView* dialog = menu->FindSubView(MakeFourCC("DLOG"));
        TView* save = menu->FindSubView(MakeFourCC("save"));
        if (dialog && save) dialog->DoEvent(kEvtPictureDefault, save, nullptr);
        return 0;
    });
    os::SetTimer(kBoxReader, 1, 20);
    gViewMgr->ShowGameMenu();
    os::SetMessageHandler(kBoxReader, {});
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; }));
    Run(100);
    Click("slt2");
    Click("okay");
    ASSERT_TRUE(RunToMap());
    EXPECT_TRUE(os::FileExists("Save/mult2.tlv"));
    EXPECT_FALSE(os::FileExists("Save/slot2.tlv"));
}


// A client whose power falls in its window: the person is told why (its capital taken, its power conquered)
// and that its part in the game ends here, whether this machine finds the fall at its check for losses first
// or the host's word comes first (then once the message handling has returned, the session left first); the
// machine shows its power's final score, from which the person goes on to the high scores. No new game
// starts that the person did not ask for.
struct FallCase {
    const char* fName;
    bool fMachineFirst; // the check for losses runs here before the host's 'lost' comes
    bool fLastProvince; // every province taken (the power leaves the game in that step), else the capital
};

class ClientPowerFallsTest : public NetworkGameScreensTest, public ::testing::WithParamInterface<FallCase> {
protected:
    static constexpr int16_t kOwn = 1;
    static constexpr int16_t kConqueror = 4;

    void TearDown() override
    {
        InstallWorldPromptHooks(nullptr);
        NetworkGameScreensTest::TearDown();
    }
    // The land battles' outcome as the combat phase settles it.
    static void TakeProvinces(bool all)
    {
        const int capital = gGreatPowers[kOwn]->GetCapitalProvince();
        for (int p = 0; p < kNumProvinces; ++p) {
            const int owner = gMapMgr->GetProvince(p)->fOwner;
            const bool taken = owner == kOwn && (all || p == capital);
            gArmyMgr->fCombatOwner[size_t(p)] = int16_t(taken ? kConqueror : owner);
        }
        gArmyMgr->UpdateProvinceOwners();
    }
};

TEST_P(ClientPowerFallsTest, ThePersonIsToldWhyAndSeesTheFinalScoreNotANewGame)
{
    const FallCase& c = GetParam();
    ASSERT_TRUE(PlayNetworkGame("Fallen Evening", kOwn, kRoleClient));
    InstallWorldPromptHooks(&ScreenPromptHooks());
    // The host's session on this process's provider, which this machine joins.
    gNetProviders.clear();
    gNetMgr->NetFillProtocolList(nullptr);
    int provider = -1;
    for (size_t i = 0; i < gNetProviders.size(); ++i)
        if (gNetProviders[i].fGuid == os::kSessProviderInProcess) provider = int(i);
    nettest::InProcessHost host;
    ASSERT_NO_FATAL_FAILURE(nettest::HostInProcess(host, "Fallen Evening"));
    ASSERT_TRUE(gNetMgr->NetOpenProvider(provider, 0, "game"));
    std::string player = "Ida";
    // The host's game is the one found: no join dialog asks.
    const auto pick = NetHooks().fPickSession;
    NetHooks().fPickSession = nullptr;
    const bool joined = gNetMgr->NetJoinSession(0, player, "");
    NetHooks().fPickSession = pick;
    ASSERT_TRUE(joined);
    ASSERT_EQ(gDirectPlay.fHostPlayerId, host.fHost);
    TMultiplayerMgr* const session = gMultiplayerMgr;
    session->fPlayerIds = {};
    session->fPlayerIds[0] = host.fHost;
    session->fPlayerIds[size_t(kOwn)] = gDirectPlay.fOwnPlayerId;
    gApplication->InstallIdler(session, true);
    // This machine's power as a client's machine holds it.
    TGreatPower* held = gGreatPowers[kOwn];
    auto* own = new TClientGreatPower;
    own->Init(kOwn, 1);
    own->TakeOverFrom(*held);
    held->Free();
    gCountries[kOwn] = gGreatPowers[kOwn] = own;
    std::string name, conqueror;
    TCountry::GetDisplayName(own, name);
    TCountry::GetDisplayName(gGreatPowers[kConqueror], conqueror);
    const int32_t newGames = StartGameRequests();

    const TBoxReader reader(kBoxReader);
    TakeProvinces(c.fLastProvince);
    ASSERT_EQ(own->fStatus, kStatusConqueredBase + kConqueror);
    if (c.fMachineFirst) {
        gSimMgr->fPhase = kPhCheckForLosses;
        gSimMgr->Step();
        if (c.fLastProvince) EXPECT_EQ(gGreatPowers[kOwn], nullptr) << "the power left the game with its last province";
        // The machine told the host ('lose'), which decides.
        bool told = false;
        ASSERT_TRUE(RunUntil([&host, &told] {
            host.fSession->Pump();
            os::SessionPlayerId from = 0, to = 0;
            std::vector<uint8_t> bytes;
            while (host.fSession->Receive(from, to, bytes) == os::kSessOk)
                if (from != 0) {
                    const NetMessage m(bytes);
                    told = told || (m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("lose") &&
                                    m.Get(netf::kControlValue) == kOwn);
                }
            return told;
        }));
    }
    NetMessage lost = HostControl("lost", kOwn);
    lost.SetFrom(host.fHost);
    const size_t toldBefore = TBoxReader::Texts().size();
    EXPECT_TRUE(session->DispatchMessage(lost));
    // No box is posed inside the message handling: the session is left first, then the person reads.
    EXPECT_EQ(TBoxReader::Texts().size(), toldBefore);
    std::vector<int32_t> screens;
    ASSERT_TRUE(RunUntil([&screens] {
        if (screens.empty() || screens.back() != gViewMgr->fCurrentScreen) screens.push_back(gViewMgr->fCurrentScreen);
        return gViewMgr->fCurrentScreen == kScreenFinalScore;
    })) << "the screen stayed " << gViewMgr->fCurrentScreen;
    Run(300);

    // Why, then the host's word.
    ASSERT_EQ(TBoxReader::Texts().size(), 2u) << TBoxReader::Texts().back();
    EXPECT_NE(TBoxReader::Texts()[0].find(conqueror + " has taken our capital"), std::string::npos)
        << TBoxReader::Texts()[0];
    EXPECT_EQ(TBoxReader::Texts()[1], name + " has lost the game. Your part in it ends here.");
    // The final score of the power that fell, and nothing started in between.
    auto* headline = dynamic_cast<TStaticText*>(Find("vict"));
    ASSERT_NE(headline, nullptr);
    EXPECT_NE(headline->GetText().find(name), std::string::npos) << headline->GetText();
    auto* speed = dynamic_cast<TStaticText*>(Find("numi"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetText(), "0") << "a lost game earns nothing for the speed of victory";
    EXPECT_EQ(std::count(screens.begin(), screens.end(), kScreenStartMenu), 0);
    EXPECT_EQ(std::count(screens.begin(), screens.end(), kScreenNewGameSetup), 0);
    EXPECT_EQ(StartGameRequests(), newGames);
    // The machine has left the session (the host sees its player go); a fresh manager waits for the next
    // network game.
    EXPECT_EQ(gSimMgr->fNetworkRole, kRoleSingle);
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionNone);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[0], 0u);
    std::vector<os::SessionPlayer> players;
    ASSERT_TRUE(RunUntil([&host, &players] {
        host.fSession->Pump();
        players.clear();
        return host.fSession->EnumPlayers(true, players) == os::kSessOk && players.empty();
    }));
    // A step still on its way changes nothing.
    const int32_t turn = gSimMgr->fTurn;
    gSimMgr->Step();
    Run(300);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenFinalScore);
    EXPECT_EQ(gSimMgr->fTurn, turn);

    // The score's own control leads on to the high scores.
    Click("done");
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenHighScores; }));
}

INSTANTIATE_TEST_SUITE_P(Falls, ClientPowerFallsTest,
                         ::testing::Values(FallCase{"FoundHereLastProvince", true, true},
                                           FallCase{"HostsWordFirstCapitalTaken", false, false}),
                         [](const auto& info) { return std::string(info.param.fName); });

} // namespace
