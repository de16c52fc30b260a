// A network game in the window: a client whose host's session is lost says the connection was lost, tries
// once to join again, says that the game ends, and goes back to the start menu with the session ended; the
// host saves the network game from its game menu into a slot, once every other player's machine answers.
#include "RandomGameStart.h"
#include "ScreenSession.h"
#include "app/TKelvoApplication.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/Session.h"
#include "oslayer/Fs.h"
#include "oslayer/WindowMessages.h"
#include "screens/shell/LoadSavePicture.h"

#include <string>
#include <vector>

namespace {

constexpr os::TargetId kBoxReader = 0x7FFF7A51;
std::vector<std::string> sShown; // the texts of the boxes, as they came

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
    // Each box is read (into sShown) and closed as a person would.
    static void ReadAndCloseEachBox()
    {
        os::SetMessageHandler(kBoxReader, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* box = gModalWindows.front();
            if (auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info"))))
                sShown.push_back(info->GetText());
            box->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kBoxReader, 1, 20);
    }
    void TearDown() override
    {
        os::SetMessageHandler(kBoxReader, {});
        sShown.clear();
        ScreenSessionTest::TearDown();
    }
};

TEST_F(NetworkGameScreensTest, AClientThatLosesItsHostSaysSoTriesOnceAndGoesBackToTheStartMenu)
{
    // The game as a client's: power 1 played here, the host's power 0, the pump in the idle time.
    ASSERT_TRUE(PlayNetworkGame("Lost Evening", 1, kRoleClient));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gApplication->InstallIdler(&mp, true);
    ReadAndCloseEachBox();
    // The session tells the transport it is lost.
    std::vector<uint8_t> notice(os::kSessSystemMessageBytes, 0);
    os::StoreU32LE(notice.data(), os::kSessSysSessionLost);
    gNetMgr->fHeldNotices.push_back(notice);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    EXPECT_EQ(sShown, (std::vector<std::string>{"The connection to the network game was lost.",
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
    ReadAndCloseEachBox();
    // The host ended the game after saving it.
    NetMessage quit = MakeNetMessage(kMsgGameControl);
    quit.Stamp(0);
    quit.SetFrom(kHostId);
    quit.Set(netf::kControlKind, MakeFourCC("quit"));
    quit.Set(netf::kControlValue, 1);
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(quit));
    // The handler only posted the message: the box comes up once the loop takes it.
    EXPECT_TRUE(sShown.empty());
    ASSERT_TRUE(RunUntil([] { return !sShown.empty(); }));
    EXPECT_EQ(sShown, (std::vector<std::string>{
                          "The host has ended the network game. It was saved first, so it can be played on later."}));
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

} // namespace
