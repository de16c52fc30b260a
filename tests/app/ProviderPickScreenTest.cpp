// Hosting from the multiplayer set-up with no protocol chosen there: the session service asks the player
// for a provider in the provider pick dialog, which lists the providers by name. OK on a line hosts over
// that provider and leads on to the random-map set-up; Cancel leaves the player on the set-up screen with
// no error shown.
#include "ScreenSession.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/WindowMessages.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ProviderPickDialog.h"
#include "screens/shell/ProviderPickLines.h"
#include "screens/shell/RandomMapSetup.h"

namespace {

constexpr os::TargetId kDialogWatcher = 0x7FFF7A3C;
constexpr uint64_t kProviderPickHash = 0xa8ef29c541cbadc2ull;

// What the watcher saw of the provider dialog and did with it.
struct Seen {
    bool answer = true;              // OK (on the TCP line) or Cancel
    int dialogs = 0;                 // provider dialogs posed
    int others = 0;                  // other modal windows (an error box would be one)
    std::vector<std::string> lines;  // the dialog's lines, top to bottom
    std::vector<uint8_t> frame;      // the frame while the dialog was up
};

Seen* gSeen = nullptr;

intptr_t Watch(const os::Message& m)
{
    if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || !gSeen) return 0;
    TWindow* window = gModalWindows.front();
    if (auto* field = dynamic_cast<TEditText*>(window->FindSubView(MakeFourCC("plan")))) {
        field->SetText("Tea Party", true);
        window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    }
    auto* dialog = dynamic_cast<TProviderPickDialog*>(window->FindSubView(MakeFourCC("DLOG")));
    if (!dialog) {
        ++gSeen->others;
        window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    }
    if (window->IsDismissed()) return 0;
    ++gSeen->dialogs;
    // Let the dialog draw, then keep the frame.
    os::KillTimer(kDialogWatcher, 1);
    os::RunLoopFor(200, FrameworkIdleFunc());
    os::ComposeAndPresent();
    gSeen->frame = os::ComposedFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        os::headless::WriteFrameBmp(std::string(keep) + "/providerpick.bmp");
    gSeen->lines = providerpicktest::Lines(dialog);
    if (gSeen->answer) {
        auto* list = dynamic_cast<TRadioTextCluster*>(dialog->FindSubView(MakeFourCC("prov")));
        for (size_t i = 0; list && i < gDirectPlayProviders.size(); ++i)
            if (gDirectPlayProviders[i].fGuid == os::kSessProviderTcp) list->SelectItem(FourCC(i), true);
    }
    TView* button = dialog->FindSubView(gSeen->answer ? MakeFourCC("okay") : MakeFourCC("canc"));
    if (button) button->HandleEvent(button->GetEventNumber(), button, nullptr);
    os::SetTimer(kDialogWatcher, 1, 20);
    return 0;
}

class ProviderPickScreenTest : public ScreenSessionTest {
protected:
    void TearDown() override
    {
        os::KillTimer(kDialogWatcher, 1);
        os::SetMessageHandler(kDialogWatcher, {});
        gSeen = nullptr;
        ScreenSessionTest::TearDown();
    }
    // The set-up screen with its protocol list showing no choice, then the 'rand' zone clicked.
    void HostWithoutAProtocol(Seen& seen)
    {
        ASSERT_TRUE(Start());
        gDirectPlay.fListenAddress = "127.0.0.1:0";
        Click("mult");
        ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }));
        auto* protocols = dynamic_cast<TRadioTextCluster*>(Find("prot"));
        ASSERT_NE(protocols, nullptr);
        protocols->SelectItem(TRadioTextCluster::kNone, true);
        gSeen = &seen;
        os::SetMessageHandler(kDialogWatcher, Watch);
        os::SetTimer(kDialogWatcher, 1, 20);
        Click("rand");
    }
};

TEST_F(ProviderPickScreenTest, OkOnALineHostsOverThatProvider)
{
    Seen seen;
    HostWithoutAProtocol(seen);
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; }));
    EXPECT_EQ(seen.dialogs, 1);
    EXPECT_EQ(seen.others, 0);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Internet TCP/IP Connection", "This Computer Only"}));
    EXPECT_EQ(gSimMgr->fNetworkRole, 1);
    EXPECT_NE(gDirectPlay.fInterface, nullptr);
    EXPECT_EQ(gMultiplayerMgr->fGameName, "Tea Party");
    // The set-up's list is not disturbed by the dialog's enumeration: each provider once.
    EXPECT_EQ(gNetProviders.size(), 2u);
    if (!frametest::ArtDataFolder()) frametest::ExpectFramePinned(seen.frame, kProviderPickHash, "providerpick");
}

TEST_F(ProviderPickScreenTest, CancelStaysOnTheSetUpWithNoErrorShown)
{
    Seen seen;
    seen.answer = false;
    HostWithoutAProtocol(seen);
    Run(500);
    EXPECT_EQ(seen.dialogs, 1);
    EXPECT_EQ(seen.others, 0);
    EXPECT_NE(dynamic_cast<TGameSetupMultiplayerPicture*>(Main()), nullptr);
    EXPECT_EQ(gDirectPlay.fInterface, nullptr);
    EXPECT_NE(gSimMgr->fNetworkRole, 1);
}

} // namespace
