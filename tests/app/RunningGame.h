// The running program with a new game a few turns in, played headless up to there, whose given power a person
// plays: the fixture of the screen tests that open screens deep in a game.
#pragma once

#include "GameFolderFixture.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/TView.h"
#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "tests/support/FramePin.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class RunningGameTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    // Starts the program, plays `turns` turns of a new game on the seed text at the normal level with `power`
    // the person's, and puts that power at the controls.
    bool StartGame(const char* seed, int16_t power, int turns = 3)
    {
        if (!LayArtData()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        Run(1000);
        {
            THeadlessGame game;
            std::string error;
            if (!game.NewGame(seed, 2, &error, power)) return false;
            AutoPlayResult result;
            game.RunTurns(turns, result, AutoPlayOptions{});
        }
        gSimMgr->SetCurrentPower(power);
        return true;
    }
    // A person's look at the screens with the art data set: its Data folder laid over the test's (pinned
    // frames then differ, and the pin writes each as NAME.bmp in the working folder). False when it could
    // not be copied.
    bool LayArtData() const
    {
        return frametest::LayArtData(fGame + "/Data");
    }
    void Run(uint32_t ms) { os::RunLoopFor(ms, FrameworkIdleFunc()); }
    // A person's click at a point of the view (in its own coordinates).
    void Click(TView* view, Point at)
    {
        ASSERT_NE(view, nullptr);
        const Rect frame = view->GetGlobalFrame();
        os::headless::QueueMouseDown(os::NowMs() + 1, frame.left + at.h, frame.top + at.v);
        Run(30);
        os::headless::QueueMouseUp(os::NowMs() + 1, frame.left + at.h, frame.top + at.v);
        Run(80);
    }

    std::unique_ptr<CGameApp> fApp;
};
