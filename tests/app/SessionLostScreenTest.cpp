// A network client in a running game whose host's session is lost, in the window: it says the connection was
// lost, tries once to join again, says that the game ends, and goes back to the start menu with the session
// ended.
#include "RandomGameStart.h"
#include "ScreenSession.h"
#include "app/TKelvoApplication.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/Session.h"
#include "oslayer/WindowMessages.h"

#include <string>
#include <vector>

namespace {

constexpr os::TargetId kBoxReader = 0x7FFF7A51;
std::vector<std::string> sShown; // the texts of the boxes, as they came

class SessionLostScreenTest : public ScreenSessionTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kBoxReader, {});
        sShown.clear();
        ScreenSessionTest::TearDown();
    }
};

TEST_F(SessionLostScreenTest, AClientThatLosesItsHostSaysSoTriesOnceAndGoesBackToTheStartMenu)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gamestart::StartFromSetupScreen([this](uint32_t ms) { Run(ms); }, "Lost Evening", 1, "dif1"));
    ASSERT_TRUE(RunToMap());
    // The game as a client's: power 1 played here, the host's power 0, the pump in the idle time.
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fNetworkRole = kRoleClient;
    gDirectPlay.fOwnPlayerId = 201;
    gDirectPlay.fHostPlayerId = 100;
    mp.fPlayerIds = {100, 201, 0, 0, 0, 0, 0};
    mp.fSessionState = kSessionGoing;
    gApplication->InstallIdler(&mp, true);
    // Each box is read and closed as a person would.
    os::SetMessageHandler(kBoxReader, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* box = gModalWindows.front();
        if (auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info"))))
            sShown.push_back(info->GetText());
        box->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(kBoxReader, 1, 20);
    // The session tells the transport it is lost.
    std::vector<uint8_t> notice(os::kSessSystemMessageBytes, 0);
    os::StoreU32LE(notice.data(), os::kSessSysSessionLost);
    gNetMgr->fHeldNotices.push_back(notice);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    EXPECT_EQ(sShown, (std::vector<std::string>{"The connection to the network game was lost.",
                                                "The network game could not be joined again. It ends here."}));
    // A fresh multiplayer manager waits for the next network game; this machine plays none now.
    EXPECT_EQ(gSimMgr->fNetworkRole, 0);
    EXPECT_NE(gMultiplayerMgr, &mp);
}

} // namespace
