// The network session's own word (a lost link, the host's end, a refusal, a hand-over) as the person sees it
// in a game, a great power at the controls: "A Note", in the frame without a coat of arms, as a note without
// a seat; a minister's message at the same moment keeps the minister's title and the power's coat. (The
// session's words were "A Message from the Foreign Minister", with the coat of the power at the controls:
// after a hand-over one the machine no longer played.)
#include "RunningGame.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr os::TargetId kBoxWatcher = 0x7FFF7B31;
constexpr uint64_t kSessionNoteHash = 0x55146a3ae7a56b84ull;

// A message box as it was posed: its frame, title, frame picture and whether it showed a coat of arms.
struct BoxLook {
    bool fSeen = false;
    std::vector<uint8_t> fFrame;
    std::string fTitle;
    int16_t fPicture = -1;
    bool fCoat = false;
};
BoxLook* gLook = nullptr;

class SessionNoteFrameTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::KillTimer(kBoxWatcher, 1);
        os::SetMessageHandler(kBoxWatcher, {});
        gLook = nullptr;
        RunningGameTest::TearDown();
    }
    // What `show` posed: the box is looked at and closed by a timer while it is up.
    static BoxLook Look(const std::function<void()>& show)
    {
        BoxLook look;
        gLook = &look;
        os::SetMessageHandler(kBoxWatcher, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || !gLook || gLook->fSeen) return 0;
            TWindow* box = gModalWindows.front();
            gLook->fSeen = true;
            if (auto* title = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("titl"))))
                gLook->fTitle = title->GetText();
            if (auto* frame = dynamic_cast<TPicture*>(box->FindSubView(MakeFourCC("DLOG"))))
                gLook->fPicture = frame->fPictureId;
            TView* coat = box->FindSubView(MakeFourCC("coat"));
            gLook->fCoat = coat && coat->fShown;
            os::ComposeAndPresent();
            gLook->fFrame = os::ComposedFrame();
            box->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kBoxWatcher, 1, 20);
        show();
        os::KillTimer(kBoxWatcher, 1);
        gLook = nullptr;
        return look;
    }
};

TEST_F(SessionNoteFrameTest, TheSessionsNoteHasNoMinistersTitleAndNoCoatWhileAPowerIsAtTheControls)
{
    ASSERT_TRUE(StartGame("Quiet Harbor", 2, 1));
    ASSERT_EQ(gSimMgr->GetCurrentPower(), 2);
    const BoxLook note = Look([] { gViewMgr->ShowSessionNote("The host has ended the network game."); });
    ASSERT_TRUE(note.fSeen);
    EXPECT_EQ(note.fTitle, "A Note\r\r");
    EXPECT_FALSE(note.fCoat);
    EXPECT_EQ(note.fPicture, kNoPowerMessagePicture);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        os::headless::WriteFrameBmp(std::string(keep) + "/sessionnote.bmp");
    if (!frametest::ArtDataFolder())
        frametest::ExpectFramePinned(note.fFrame, kSessionNoteHash, "SessionNote");

    const BoxLook minister =
        Look([] { gViewMgr->ShowMessageBox("Some words.", MessagePictureSpec{}, 0, false); });
    ASSERT_TRUE(minister.fSeen);
    EXPECT_EQ(minister.fTitle, "A Message from the Foreign Minister\r\r");
    EXPECT_TRUE(minister.fCoat);
}

} // namespace
