// A game started from its screens in a test, as a person plays it: the program opened on its start menu,
// the loop run for a while or until something holds, clicks on the views of the screen shown, frames
// compared with their pinned hashes, and the turn run on to the map with its reports closed.
#pragma once

#include "GameFolderFixture.h"
#include "TurnReports.h"
#include "app/GameApp.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/UViewMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/Session.h"
#include "oslayer/WindowSurface.h"
#include "screens/shell/MapPreview.h"
#include "tests/support/FramePin.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class ScreenSessionTest : public GameFolderTest {
protected:
    static constexpr uint32_t kClockSeconds = 1700000000;

    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        SetSeedClock(nullptr);
        GameFolderTest::TearDown();
    }
    void Run(uint32_t ms) { os::RunLoopFor(ms, FrameworkIdleFunc()); }
    bool Start()
    {
        // A person's look at the screens with the art data set: its Data folder laid over the test's (the
        // frames are then kept with TV_KEEP_FRAMES, not compared with their pins).
        if (!frametest::LayArtData(fGame + "/Data")) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        FixSeedClock(kClockSeconds);
        if (!RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; })) return false;
        // Past the title picture that the opening leaves up for a while.
        Run(3000);
        return true;
    }
    template <typename Test> bool RunUntil(Test done, int32_t steps = 400)
    {
        for (int32_t i = 0; i < steps; ++i) {
            Run(50);
            if (done()) return true;
        }
        return false;
    }
    static TView* Main()
    {
        return gDisplayMgr ? gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("main")) : nullptr;
    }
    static TView* Find(const char (&id)[5])
    {
        TView* main = Main();
        return main ? main->FindSubView(MakeFourCC(id)) : nullptr;
    }
    // The network set-up's line of the provider of this process alone, through which no game hosted elsewhere
    // on the machine is found; null when the set-up is not shown.
    static TView* InProcessProviderLine()
    {
        auto* protocols = dynamic_cast<TRadioTextCluster*>(Find("prot"));
        if (!protocols) return nullptr;
        for (TView* item : protocols->fSubViews)
            if (item->fUserValue >= 0 && size_t(item->fUserValue) < gNetProviders.size() &&
                gNetProviders[size_t(item->fUserValue)].fGuid == os::kSessProviderInProcess)
                return item;
        return nullptr;
    }
    void ClickAt(Point global)
    {
        os::headless::QueueMouseDown(os::NowMs() + 1, global.h, global.v);
        Run(30);
        os::headless::QueueMouseUp(os::NowMs() + 1, global.h, global.v);
        Run(60);
    }
    void ClickView(TView* view)
    {
        ASSERT_NE(view, nullptr);
        const Rect frame = view->GetGlobalFrame();
        ClickAt(Point{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
    }
    // A key pressed and let go, as the window's keyboard gives it.
    void PressKeyInWindow(int vk)
    {
        os::headless::QueueKey(os::NowMs() + 1, vk);
        Run(60);
    }
    void Click(const char (&id)[5])
    {
        TView* view = Find(id);
        ASSERT_NE(view, nullptr) << id;
        ClickView(view);
    }
    // Composes the frame and keeps it as NAME.bmp in the folder TV_KEEP_FRAMES names, when it names one.
    void Keep(const char* name)
    {
        Run(100);
        os::ComposeAndPresent();
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/" + name + ".bmp");
    }
    void Pin(uint64_t hash, const char* name)
    {
        Keep(name);
        if (!frametest::ArtDataFolder()) frametest::ExpectFramePinned(os::ComposedFrame(), hash, name);
    }
    static bool AtMap()
    {
        return gViewMgr->fCurrentScreen == kScreenMainMap && gSimMgr->fPhase == kPhWaitingToEndTurn;
    }
    bool RunToMap()
    {
        TurnReportReader reader;
        return RunUntil(
            [&reader] {
                reader.CloseWhenShown();
                return AtMap();
            },
            600);
    }

    std::unique_ptr<CGameApp> fApp;
};
